// Notes that have been lifted out of the reading flow. Each is known by a key: the href of the chapter that holds it,
// "#", and its id.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
  // The references of each spine item, in spine order.
  using ChapterReferences = std::vector<std::shared_ptr<const FootnoteTargetSet>>;

  // No notes.
  FootnoteView() = default;
  // Of `notes`, those that one chapter's `references` name.
  FootnoteView(std::shared_ptr<const FootnoteMap> notes, std::shared_ptr<const FootnoteTargetSet> references)
      : notes_(std::move(notes)), references_(std::move(references)) {}
  // All of `notes`, for a layout of every chapter.
  FootnoteView(std::shared_ptr<const FootnoteMap> notes, std::shared_ptr<const ChapterReferences> chapters)
      : notes_(std::move(notes)), chapters_(std::move(chapters)) {}

  // Null when there is no such note.
  [[nodiscard]] const FootnoteEntry* footnote(std::string_view key) const;
  [[nodiscard]] bool contains_footnote(std::string_view key) const { return footnote(key) != nullptr; }
  // Whether the chapter at that spine position has a note reference with this key that leads to no note. A view of one
  // chapter knows only that chapter's references.
  [[nodiscard]] bool is_unresolved_target(std::string_view key, std::size_t chapter) const;

 private:
  std::shared_ptr<const FootnoteMap> notes_;
  std::shared_ptr<const FootnoteTargetSet> references_;
  std::shared_ptr<const ChapterReferences> chapters_;
};

}  // namespace vesk::runtime
