#include "publication/xhtml/element_scan.h"

#include <algorithm>
#include <utility>

#include "base/ascii.h"
#include "base/scanning.h"
#include "publication/xhtml/attributes.h"
#include "publication/xhtml/tag_class.h"
#include "source/normalizer.h"
#include "source/text_encoding.h"

namespace vesk::publication {
namespace {

using source::NodeId;
using source::SourceElement;

class FootnoteAttributeScan {
 public:
  explicit FootnoteAttributeScan(const source::SourceArena& arena) : arena_(arena) {}

  std::vector<EpubTypeAttributeHint> run() && {
    scan_children(find_body(arena_), std::nullopt);
    return std::move(hints_);
  }

 private:
  // `link` is the href that a block here would take from the inline elements around it. Tells whether there is one.
  bool scan_children(NodeId parent, std::optional<std::string_view> link) {
    bool has_block = false;
    for (auto child = arena_.node(parent).first_child; child; child = arena_.node(*child).next_sibling) {
      if (const SourceElement* element = arena_.node(*child).element()) has_block |= scan(*child, *element, link);
    }
    return has_block;
  }

  bool scan(NodeId id, const SourceElement& element, std::optional<std::string_view> link) {
    const std::string_view tag = element.name.local;
    const TagClass tag_class = classify_tag(tag);
    if (tag_class == TagClass::Skip || tag == "img" || tag == "br") return false;
    if (tag_class == TagClass::Block) {
      scan_children(id, std::nullopt);
      record(element, link, tag_class);
      return true;
    }
    // An inline element that holds a block dissolves, and its type goes with it.
    const auto href = link_href(element);
    if (scan_children(id, href ? href : link)) return true;
    record(element, href, tag_class);
    return false;
  }

  void record(const SourceElement& element, std::optional<std::string_view> href, TagClass tag_class) {
    if (const auto epub_type = element.attribute_ns(source::kOpsNamespace, "type")) {
      hints_.push_back({*epub_type, href, element.attribute("id"), tag_class == TagClass::Block});
    }
  }

  const source::SourceArena& arena_;
  std::vector<EpubTypeAttributeHint> hints_;
};

// The value that follows an attribute's name, quoted or, as HTML allows, not; empty when `text` does not go on like
// that. One "=" stands between the two: HTML reads any "=" after it as the first letter of a value without quotes.
std::string_view attribute_value_after_name(std::string_view text) {
  const auto not_space = [](char c) { return !is_ascii_whitespace(c); };
  auto start = std::ranges::find_if(text, not_space);
  if (start != text.end() && *start == '=') start = std::find_if(start + 1, text.end(), not_space);
  if (start == text.end()) return {};
  if (is_quote(*start)) return {start + 1, std::find(start + 1, text.end(), *start)};
  return {start, std::find_if(start, text.end(), [](char c) { return c == '>' || is_ascii_whitespace(c); })};
}

}  // namespace

std::vector<EpubTypeAttributeHint> scan_epub_type_attribute_hints(const source::SourceArena& arena) {
  return FootnoteAttributeScan(arena).run();
}

bool may_declare_epub_type(std::string_view text, std::string_view word) {
  // What normalising cuts out can stand inside a name or a value, so such a text is read in full.
  if (source::may_join_pieces(text)) return true;
  // Any prefix may be bound to the namespace, and a reference or a control character may hide in the word. Tag soup
  // is read as HTML reads it, which takes a name in any case.
  constexpr std::string_view kName = ":type";
  const auto may_hide_letters = [](char c) { return c == '&' || static_cast<unsigned char>(c) < ' '; };
  for (std::size_t at = text.find(':'); at != std::string_view::npos; at = text.find(':', at + 1)) {
    if (!equals_ignoring_ascii_case(text.substr(at, kName.size()), kName)) continue;
    const std::string_view value = attribute_value_after_name(text.substr(at + kName.size()));
    if (value.contains(word) || std::ranges::any_of(value, may_hide_letters)) return true;
  }
  return false;
}

}  // namespace vesk::publication
