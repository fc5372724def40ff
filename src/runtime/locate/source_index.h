// A chapter's source as locators see it: all its text in a row, where each text node lies in that row, and where each
// id stands. It covers the whole chapter, whatever a layout hides or lifts out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <absl/container/flat_hash_map.h>

#include "publication/xhtml/parse.h"
#include "runtime/locate/source_locator.h"

namespace vesk::runtime {

// Where an id stands in its chapter.
struct RuntimeSourceAnchor {
  bool is_chapter_start = false;  // It is the body's id.
  std::size_t first_span = 0;     // The first text node in or after its element; it may be one past the last.
};

class RuntimeSourceChapterIndex {
 public:
  explicit RuntimeSourceChapterIndex(std::shared_ptr<const publication::ParseResult> chapter);

  // In UTF-16 code units, like every chapter offset.
  std::size_t length() const { return text_.size(); }

  // The place of a text node among the chapter's text nodes.
  std::optional<std::size_t> span_position(const publication::SourcePath& path) const;
  std::optional<std::size_t> span_position(const publication::SourcePlace& place) const;
  // None when the path names no text node, or the offset lies past the end of its text.
  std::optional<std::size_t> chapter_offset(const publication::SourcePath& path, std::uint64_t offset) const;
  std::optional<std::size_t> chapter_offset(const publication::SourcePlace& place, std::uint64_t offset) const;
  // None when a point is not in the chapter, the range runs backwards, or an end splits a surrogate pair.
  std::optional<std::string> text_of(const RuntimeSourceRange& range) const;

  // The first element with that id counts.
  std::optional<RuntimeSourceAnchor> anchor(std::string_view id) const;

  // Whether all that the locator names is in this chapter.
  LocatorResult<void> validate_source_selectors(const RuntimeSourceLocator& locator) const;

 private:
  void add(const std::vector<publication::DocumentNode>& nodes);
  void add_anchor(const publication::SharedAttributes& attributes, RuntimeSourceAnchor anchor);
  LocatorResult<std::size_t> require_point(const RuntimeSourcePoint& point) const;

  std::shared_ptr<const publication::ParseResult> chapter_;  // Owns what the keys of the maps point to.
  std::u16string text_;
  std::vector<std::size_t> span_starts_;  // One for each text node, and one for the end.
  template <typename Key>
  std::optional<std::size_t> find_span(const Key& key) const;
  template <typename Key>
  std::optional<std::size_t> offset_in(const Key& key, std::uint64_t offset) const;

  // A chapter can have a text node for each of its few bytes, so the table keeps where each place lies, not a copy.
  struct PlaceHash {
    using is_transparent = void;
    std::size_t operator()(const publication::SourcePlace* place) const { return hash(*place); }
    std::size_t operator()(const publication::SourcePlace& place) const { return hash(place); }
    std::size_t operator()(const publication::SourcePath& path) const { return hash(path); }
    publication::SourcePlaceHash hash;
  };
  struct PlaceEqual {
    using is_transparent = void;
    template <typename Key>
    bool operator()(const publication::SourcePlace* kept, const Key& key) const {
      return equal(*kept, key);
    }
    template <typename Key>
    bool operator()(const Key& key, const publication::SourcePlace* kept) const {
      return equal(*kept, key);
    }
    bool operator()(const publication::SourcePlace* a, const publication::SourcePlace* b) const {
      return equal(*a, *b);
    }
    publication::SourcePlaceEqual equal;
  };
  absl::flat_hash_map<const publication::SourcePlace*, std::size_t, PlaceHash, PlaceEqual> span_by_path_;
  absl::flat_hash_map<std::string_view, RuntimeSourceAnchor> anchors_;
};

}  // namespace vesk::runtime
