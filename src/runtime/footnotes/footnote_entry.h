// Notes that have been lifted out of the reading flow. Each is known by a key: the href of the chapter that holds it,
// "#", and its id.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace vesk::runtime {

enum class FootnoteKind : std::uint8_t { Footnote, Endnote, Rearnote, Note };

struct FootnoteEntry {
  FootnoteKind kind = FootnoteKind::Footnote;
  std::string text;
  std::string html;  // sanitised: a host can show it without running anything from the publication

  bool operator==(const FootnoteEntry&) const = default;
};

using FootnoteMap = std::map<std::string, FootnoteEntry, std::less<>>;
using FootnoteTargetSet = std::set<std::string, std::less<>>;

// The notes that one revision knows of. It shares the index's data, so it is cheap to copy and may outlive the index.
class FootnoteView {
 public:
  // No notes.
  FootnoteView() = default;
  // Of `notes`, those that `references` names, or all of them when that is null.
  FootnoteView(std::shared_ptr<const FootnoteMap> notes, std::shared_ptr<const FootnoteTargetSet> references)
      : notes_(std::move(notes)), references_(std::move(references)) {}

  // Null when there is no such note.
  [[nodiscard]] const FootnoteEntry* footnote(std::string_view key) const;
  [[nodiscard]] bool contains_footnote(std::string_view key) const { return footnote(key) != nullptr; }
  // Whether a chapter's view has a note reference with this key that leads to no note. Never so for a whole book.
  [[nodiscard]] bool is_unresolved_target(std::string_view key) const;

 private:
  std::shared_ptr<const FootnoteMap> notes_;
  std::shared_ptr<const FootnoteTargetSet> references_;
};

}  // namespace vesk::runtime
