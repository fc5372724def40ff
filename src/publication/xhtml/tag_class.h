#pragma once

#include <cstdint>
#include <string_view>

#include "source/source_tree.h"

namespace vesk::publication {

// `Skip` is for the elements that the engine does not render, with all they hold.
enum class TagClass : std::uint8_t { Block, Inline, Skip };

// By local name, case-sensitively. Every unknown name is inline.
[[nodiscard]] TagClass classify_tag(std::string_view local_name);

// The blocks whose text keeps its white space as written, whatever they hold.
[[nodiscard]] bool holds_preformatted_text(std::string_view local_name);

// The element that holds a chapter's content: the first `body`, or else the root element.
[[nodiscard]] source::NodeId find_body(const source::SourceArena& arena);

}  // namespace vesk::publication
