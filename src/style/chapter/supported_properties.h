// The declarations that the gate's inventory reads past without a finding.
#pragma once

#include <cstdint>
#include <string_view>

namespace vesk::style {

enum class BlockKind : std::uint8_t { StyleOrPage, FontFace };

// `name` is in lower case.
bool is_supported_declaration(BlockKind block, std::string_view name, std::string_view value);

}  // namespace vesk::style
