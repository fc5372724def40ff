// The tree of elements that selectors are matched against. Names are compared exactly as written, as in XML, except
// in a document that HTML's rules read: there a type selector matches an element in HTML's namespace whatever the ASCII
// case of either name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

namespace vesk::css {

class DeclarationBlock;

// Elements are numbered from 0 in document order.
using ElementIndex = std::uint32_t;
inline constexpr ElementIndex kNoElement = std::numeric_limits<ElementIndex>::max();
inline constexpr std::string_view kHtmlNamespace = "http://www.w3.org/1999/xhtml";

struct Attribute {
  std::string_view local_name;
  std::string_view namespace_uri;  // empty for none
  std::string_view value;
};

enum class FormState : std::uint8_t { NotAControl, Enabled, Disabled };

// What the document language says about an element. Everything is borrowed and must outlive the document.
struct Element {
  std::string_view local_name;
  std::string_view namespace_uri;  // empty for none
  std::string_view id;             // empty for none
  std::string_view language;       // its own or the inherited one; empty for none
  bool has_text = false;           // some child is a text of at least one byte
  bool is_link = false;
  FormState form_state = FormState::NotAControl;

  // Elements share a computed style only if these are the same objects, so equal texts should be parsed once.
  const DeclarationBlock* presentational_hints = nullptr;
  const DeclarationBlock* style_attribute = nullptr;
};

class Document {
 public:
  struct Links {
    ElementIndex parent = kNoElement;
    ElementIndex first_child = kNoElement;
    ElementIndex last_child = kNoElement;
    ElementIndex previous_sibling = kNoElement;
    ElementIndex next_sibling = kNoElement;
  };

  // Adds the next element in document order: `parent` is the element added last or one of its ancestors, and
  // kNoElement for the root. The classes are taken from the "class" attribute without a namespace.
  ElementIndex add(ElementIndex parent, const Element& element, std::span<const Attribute> attributes);
  // Makes room for that many elements at once, which a chapter of many small elements would otherwise hold twice over
  // while it grows.
  void reserve(std::size_t elements) { nodes_.reserve(elements); }

  void set_reads_as_html(bool reads_as_html) { reads_as_html_ = reads_as_html; }
  // Whether the element's name is matched as HTML matches it, without regard to ASCII case.
  [[nodiscard]] bool names_ignore_case(ElementIndex index) const {
    return reads_as_html_ && nodes_[index].element.namespace_uri == kHtmlNamespace;
  }

  std::size_t size() const { return nodes_.size(); }
  const Element& element(ElementIndex index) const { return nodes_[index].element; }
  const Links& links(ElementIndex index) const { return nodes_[index].links; }
  std::span<const Attribute> attributes(ElementIndex index) const;
  // Sorted, each class once.
  std::span<const std::string_view> classes(ElementIndex index) const;
  // The descendants of an element are those after it and before this one.
  ElementIndex subtree_end(ElementIndex index) const;

 private:
  struct Slice {
    std::size_t start = 0;
    std::size_t count = 0;
  };
  struct Node {
    Element element;
    Links links;
    ElementIndex subtree_end = kNoElement;  // unknown while descendants may still be added
    Slice attributes;
    Slice classes;
  };

  void close_up_to(ElementIndex parent);
  Slice add_classes(std::span<const Attribute> attributes);

  std::vector<Node> nodes_;
  std::vector<Attribute> attributes_;
  std::vector<std::string_view> classes_;
  bool reads_as_html_ = false;
};

}  // namespace vesk::css
