#include "publication/xhtml/parse.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include <fmt/core.h>

#include "base/ascii.h"
#include "base/result.h"
#include "publication/xhtml/attributes.h"
#include "publication/xhtml/images.h"
#include "publication/xhtml/tag_class.h"

namespace vesk::publication {
namespace {

using source::NodeId;
using source::SourceArena;
using source::SourceElement;

// Every block lifted out of an inline element gets a copy of that element's href and style, so one long value around
// many small blocks would multiply. Once a chapter has handed down this many bytes, further blocks get none.
constexpr std::size_t kInheritanceBudget = 8 * 1024 * 1024;

// Nothing when the text has no white space but single spaces.
std::optional<std::string> collapse_white_space(std::string_view text) {
  bool changes = !text.empty() && text[0] != ' ' && is_ascii_whitespace(text[0]);
  // No early exit and no branches, so that the common case is a vector loop. XML text has no other control characters.
  for (std::size_t i = 1; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    changes |= (byte < ' ') | ((byte == ' ') & (text[i - 1] == ' '));
  }
  if (!changes) return std::nullopt;

  std::string collapsed(text);
  std::ranges::replace_if(collapsed, [](char c) { return is_ascii_whitespace(c); }, ' ');
  collapsed.erase(std::ranges::unique(collapsed, [](char a, char b) { return a == ' ' && b == ' '; }).begin(),
                  collapsed.end());
  return collapsed;
}

// An inline element being converted, in a chain up to the nearest block.
struct OpenInline {
  const OpenInline* outer = nullptr;
  NodeId id;
  SourcePlace place;
  std::optional<std::string_view> href;
  std::optional<std::string_view> style;
  // Made for the first block lifted out of this element, and shared by the others.
  mutable DissolvedInlines dissolved;
  mutable std::shared_ptr<const InlineWrapperSource> wrapper;
  mutable std::shared_ptr<const std::string> href_copy;

  // Copied once, however many elements inside it dissolve.
  const std::shared_ptr<const std::string>& shared_href() const {
    if (href && !href_copy) href_copy = std::make_shared<const std::string>(*href);
    return href_copy;
  }
};

struct Context {
  bool preformatted = false;
  const OpenInline* enclosing_inline = nullptr;
};

// Finished nodes wait on one stack until their parent takes them. An inline element that turns out to hold a block
// dissolves by not taking its own, which leaves them to its parent.
class Converter {
 public:
  explicit Converter(const SourceArena& arena) : arena_(arena) {}

  void convert_body(NodeId body, ParseResult& result) && {
    convert_children(body, {});
    result.nodes = take_nodes_from(0);
    result.warnings = std::move(warnings_);
  }

 private:
  // Whether any of the new nodes is a block.
  bool convert_children(NodeId parent, Context context) {
    const std::size_t first = nodes_.size();
    bool has_block = false;
    const auto first_child = arena_.node(parent).first_child;
    if (!first_child) return false;
    // The children share one copy of the parent's place.
    const SourcePlace parent_place = place_;
    const std::shared_ptr<const SourcePlace::Shared> shared_parent = parent_place.share();
    for (auto child = first_child; child; child = arena_.node(*child).next_sibling) {
      place_ = SourcePlace(shared_parent, static_cast<std::uint32_t>(nodes_.size() - first));
      if (const source::SourceText* run = arena_.node(*child).text()) {
        append_text(*child, run->text, context);
      } else {
        has_block |= convert_element(*child, context);
      }
    }
    place_ = parent_place;
    return has_block;
  }

  bool convert_element(NodeId id, Context context) {
    const std::string_view tag = arena_.element(id).name.local;
    if (tag == "svg") {
      if (!append_image(convert_svg_wrapper(arena_, id))) warn_skipped("SVG");
    } else if (tag == "img") {
      append_image(convert_img(arena_, id));
    } else if (tag == "br") {
      append_text(id, "\n", {.preformatted = true});
    } else if (const TagClass tag_class = classify_tag(tag); tag_class == TagClass::Skip) {
      warn_skipped(tag);
    } else if (tag_class == TagClass::Inline) {
      return convert_inline(id, context);
    } else {
      convert_block(id, context);
      return true;
    }
    return false;
  }

  void convert_block(NodeId id, Context context) {
    const SourceElement& element = arena_.element(id);
    const std::size_t first = nodes_.size();
    convert_children(id, {.preformatted = context.preformatted || holds_preformatted_text(element.name.local)});

    ElementNode& block = append_element(id, first);
    block.is_block = true;
    if (context.enclosing_inline == nullptr) {
      block.attributes = extract_attributes(element);
    } else {
      block.attributes = lifted_attributes(element, *context.enclosing_inline);
      block.inline_wrapper = outermost_wrapper(*context.enclosing_inline);
    }
  }

  bool convert_inline(NodeId id, Context context) {
    const SourceElement& element = arena_.element(id);
    const OpenInline open{context.enclosing_inline, id, place_, link_href(element), element.attribute("style")};
    const std::size_t first = nodes_.size();
    if (convert_children(id, {context.preformatted, &open})) return true;
    append_element(id, first).attributes = extract_attributes(element);
    return false;
  }

  // The innermost link wins, and outer styles come before inner ones.
  SharedAttributes lifted_attributes(const SourceElement& block, const OpenInline& innermost) {
    auto attributes = extract_attributes(block);
    for (const OpenInline* open = &innermost; open != nullptr; open = open->outer) {
      if (!open->href && !open->style) continue;
      if (inherited_bytes_ > kInheritanceBudget) break;
      if (!attributes) attributes = std::make_shared<ElementAttributes>();
      if (open->href && !attributes->href) {
        attributes->href = *open->href;
        inherited_bytes_ += attributes->href->size();
      }
      if (open->style) {
        attributes->style =
            attributes->style ? fmt::format("{}; {}", *open->style, *attributes->style) : std::string(*open->style);
        inherited_bytes_ += attributes->style->size();
      }
    }
    return attributes;
  }

  std::shared_ptr<const InlineWrapperSource> outermost_wrapper(const OpenInline& innermost) const {
    if (!innermost.dissolved) {
      std::vector<DissolvedInline> chain;
      for (const OpenInline* open = &innermost; open != nullptr; open = open->outer) {
        chain.push_back({std::string(arena_.element(open->id).name.local), open->place, open->id, open->shared_href()});
      }
      std::ranges::reverse(chain);
      innermost.dissolved = std::make_shared<const std::vector<DissolvedInline>>(std::move(chain));
      const DissolvedInline& outermost = innermost.dissolved->front();
      innermost.wrapper = std::make_shared<const InlineWrapperSource>(
          InlineWrapperSource{outermost.source_path, outermost.source_node, innermost.dissolved});
    }
    return innermost.wrapper;
  }

  // The nodes from `first_child` on become its children.
  ElementNode& append_element(NodeId id, std::size_t first_child) {
    std::vector<DocumentNode> children = take_nodes_from(first_child);
    auto& element = nodes_.emplace_back().value.emplace<ElementNode>();
    element.tag = arena_.element(id).name.local;
    element.children = std::move(children);
    element.source_path = place_;
    element.source_node = id;
    return element;
  }

  void append_text(NodeId id, std::string_view text, Context context) {
    auto& run = nodes_.emplace_back().value.emplace<TextNode>();
    if (auto collapsed = context.preformatted ? std::nullopt : collapse_white_space(text)) {
      run.text = std::move(*collapsed);
      run.source_text = text;
    } else {
      run.text = text;
    }
    run.source_path = place_;
    run.source_node = id;
  }

  bool append_image(std::optional<ImageNode> image) {
    if (!image) return false;
    image->source_path = place_;
    nodes_.push_back({std::move(*image)});
    return true;
  }

  void warn_skipped(std::string_view tag) { warnings_.push_back(fmt::format("Unsupported element <{}> skipped", tag)); }

  std::vector<DocumentNode> take_nodes_from(std::size_t first) {
    const auto start = nodes_.begin() + static_cast<std::ptrdiff_t>(first);
    std::vector<DocumentNode> taken(std::make_move_iterator(start), std::make_move_iterator(nodes_.end()));
    nodes_.erase(start, nodes_.end());
    return taken;
  }

  const SourceArena& arena_;
  std::vector<DocumentNode> nodes_;
  SourcePlace place_;  // of the node being converted
  std::vector<std::string> warnings_;
  std::size_t inherited_bytes_ = 0;
};

}  // namespace

namespace {

EpubResult<std::shared_ptr<const SourceArena>> shared_source_tree(source::SourceResult<SourceArena> arena) {
  if (!arena) return epub_error(fmt::format("Invalid XHTML: {}", arena.error().message()));
  return std::make_shared<const SourceArena>(std::move(*arena));
}

}  // namespace

EpubResult<std::shared_ptr<const SourceArena>> parse_source_tree(std::string_view text) {
  return shared_source_tree(SourceArena::from_xhtml(text));
}

EpubResult<std::shared_ptr<const SourceArena>> parse_utf8_source_tree(std::string_view text) {
  return shared_source_tree(SourceArena::from_utf8_xhtml(text));
}

ParseResult convert_source_tree(std::shared_ptr<const SourceArena> arena) {
  const NodeId body = find_body(*arena);
  ParseResult result;
  Converter(*arena).convert_body(body, result);
  result.body_attributes = extract_attributes(arena->element(body));
  result.stylesheets = collect_author_stylesheets(*arena);
  result.body_source_node = body;
  result.source = std::move(arena);
  return result;
}

EpubResult<ParseResult> parse_xhtml_with_source(std::string_view text) {
  VESK_TRY(arena, parse_source_tree(text));
  return convert_source_tree(std::move(arena));
}

}  // namespace vesk::publication
