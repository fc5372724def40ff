// A chapter as the rest of the engine sees it: the body's content as elements, text runs and images. An inline
// element never has a block child, and no list is nested deeper than `source::kMaxElementDepth + 1`.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "publication/xhtml/source_place.h"
#include "source/source_tree.h"

namespace vesk::publication {

struct ElementAttributes {
  struct Entry {
    std::string name;  // the local name, behind "epub:", "xlink:" or "xml:" in those three namespaces
    std::string value;
  };

  std::vector<Entry> all;  // sorted by name, each name once
  std::optional<std::string> class_name;
  std::optional<std::string> href;  // of an `a` element, or of the `a` that a block was lifted out of
  std::optional<std::string> id;
  std::optional<std::string> lang;
  std::optional<std::string> style;
  std::optional<std::uint32_t> colspan;  // of a table cell: 2 to 1000
  std::optional<std::uint32_t> rowspan;  // of a table cell: at least 2

  [[nodiscard]] std::optional<std::string_view> find(std::string_view name) const;
};

// Null for an element without attributes.
using SharedAttributes = std::shared_ptr<const ElementAttributes>;

// An inline element that held a block, and so left its content to its parent's list.
struct DissolvedInline {
  std::string tag;
  SourcePlace source_path;
  source::NodeId source_node;
  std::shared_ptr<const std::string> href;  // of an `a` element; null for none
};

// Shared by every block lifted out of the same innermost element.
using DissolvedInlines = std::shared_ptr<const std::vector<DissolvedInline>>;

// The outermost inline element that a block was lifted out of. The text that the block leaves beside it lies inside
// these elements too, which its path shows.
struct InlineWrapperSource {
  SourcePlace source_path;
  source::NodeId source_node;
  DissolvedInlines dissolved;  // every element that the block was lifted out of, the outermost first; never null

  bool operator==(const InlineWrapperSource& other) const {
    return source_path == other.source_path && source_node == other.source_node;
  }
};

struct DocumentNode;

// One of these stands for every element of a chapter, so its fields are ordered to waste little room between them.
struct ElementNode {
  std::string tag;  // the local name, as written
  SharedAttributes attributes;
  std::vector<DocumentNode> children;
  SourcePlace source_path;
  source::NodeId source_node;
  bool is_block = false;                                      // by its tag alone, whatever its style says
  std::shared_ptr<const InlineWrapperSource> inline_wrapper;  // null for a block that was not lifted out
};

struct TextNode {
  // Never empty. Runs of white space are collapsed to one space except inside `pre`; a `br` is a single line feed.
  std::string text;
  std::optional<std::string> source_text;  // the character data as written, when that differs from `text`
  SourcePlace source_path;
  source::NodeId source_node;  // the text node, or the `br` element
};

// An `img` element, or an `svg` element that only wraps an image.
struct ImageNode {
  struct IntrinsicSize {
    double width = 0;
    double height = 0;
  };

  // A size that may be absent, in the room of the size alone: a present one is finite and positive, so an absent one
  // is held as zero. Images sit beside elements and text in one node, so their size sets what every node costs.
  class OptionalIntrinsicSize {
   public:
    OptionalIntrinsicSize() = default;
    OptionalIntrinsicSize(std::optional<IntrinsicSize> size) : size_(size.value_or(IntrinsicSize{})) {}

    [[nodiscard]] bool has_value() const { return size_.width > 0; }
    explicit operator bool() const { return has_value(); }
    // The size must be present.
    [[nodiscard]] const IntrinsicSize& operator*() const { return value(); }
    [[nodiscard]] const IntrinsicSize* operator->() const { return &value(); }
    [[nodiscard]] const IntrinsicSize& value() const;

   private:
    IntrinsicSize size_;
  };

  // Trimmed and otherwise as written, unless only the chapter's directory tells which image is meant: then it is that
  // image's href. Either way `LoadedEpubDocument::find_image` finds the image by it.
  std::string src;
  std::string alt;
  SharedAttributes attributes;
  SourcePlace source_path;
  OptionalIntrinsicSize intrinsic_size;  // of an `svg` wrapper: finite and positive
  source::NodeId source_node;            // the `img` or the `svg` element
  bool preserve_aspect_ratio = false;    // an `svg` wrapper fits its image inside the box
};

struct DocumentNode {
  std::variant<ElementNode, TextNode, ImageNode> value;

  // Each is null when the node is of another kind.
  [[nodiscard]] const ElementNode* element() const { return std::get_if<ElementNode>(&value); }
  [[nodiscard]] const TextNode* text() const { return std::get_if<TextNode>(&value); }
  [[nodiscard]] const ImageNode* image() const { return std::get_if<ImageNode>(&value); }
  [[nodiscard]] const ElementNode* block() const {
    const ElementNode* node = element();
    return node != nullptr && node->is_block ? node : nullptr;
  }
  [[nodiscard]] const SourcePlace& source_path() const {
    return std::visit([](const auto& kind) -> const SourcePlace& { return kind.source_path; }, value);
  }
};

}  // namespace vesk::publication
