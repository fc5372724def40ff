// A chapter's source tree as the CSS engine's document: its elements, with what XHTML says about each worked out once.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "css/cascade/declaration_block.h"
#include "css/selectors/document.h"
#include "css/url.h"
#include "source/source_tree.h"
#include "style/cascader/style_error.h"
#include "style/contract/font.h"

namespace vesk::style {

class DomStorage {
 public:
  struct ElementMetadata {
    source::NodeId node;
    std::optional<std::uint32_t> language;  // Its own or the inherited one; equal tags have one number.
  };

  // The arena must outlive the storage. `url` is the base of the URLs in `style` attributes.
  static StyleResult<DomStorage> build(const source::SourceArena& arena, const css::Url& url);

  const css::Document& document() const { return document_; }
  std::size_t node_count() const { return node_count_; }
  // Indexed like the document's elements.
  std::span<const ElementMetadata> elements() const { return elements_; }
  const LanguageTag& language(std::uint32_t number) const { return languages_[number]; }

 private:
  class Builder;

  css::Document document_;
  std::size_t node_count_ = 0;
  std::vector<ElementMetadata> elements_;
  std::vector<LanguageTag> languages_;
  std::vector<std::unique_ptr<const css::DeclarationBlock>> blocks_;
};

}  // namespace vesk::style
