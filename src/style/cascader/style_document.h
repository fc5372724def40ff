// The CSS engine's view of one chapter, from which its two style tables are made.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "css/cascade/cascade.h"
#include "source/source_tree.h"
#include "style/cascader/dom_storage.h"
#include "style/cascader/style_error.h"
#include "style/cascader/style_tables.h"

namespace vesk::style {

// Parses a sheet with its break and table properties renamed (see break_properties.h). `url` must be absolute.
StyleResult<std::shared_ptr<const css::Stylesheet>> parse_stylesheet(std::string_view text, std::string_view url);

class StyleDocument {
 public:
  // The arena must outlive the document. `url` must be absolute.
  static StyleResult<StyleDocument> from_source(const source::SourceArena& arena, std::string_view url);

  // The cascade must hold `break_properties::registration_sheet`. The boxes are turned for a page of that writing
  // mode, or when it is not known, for a page written as the element `body` is.
  StyleResult<StyleTables> resolve_production_slice(const css::Cascade& cascade,
                                                    std::optional<WritingMode> page_writing_mode,
                                                    source::NodeId body) const;

 private:
  explicit StyleDocument(DomStorage storage) : storage_(std::move(storage)) {}

  WritingMode writing_mode_of(source::NodeId node, const css::DocumentStyles& styles) const;

  DomStorage storage_;
};

}  // namespace vesk::style
