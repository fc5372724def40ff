// The legacy attributes that style an element: `bgcolor` on <body>, `dir`, `type` on lists and their items, `width`
// and `height` on <svg>, and a table's `border`, `cellspacing` and `cellpadding`, which style its cells too.
#pragma once

#include <string>
#include <string_view>

#include "css/cascade/declaration_block.h"
#include "css/url.h"
#include "source/source_tree.h"
#include "style/cascader/style_error.h"

namespace vesk::style {

// The element's hints as declarations, each ended by a semicolon. Only a `bgcolor` that names no colour is an error.
StyleResult<std::string> presentational_hints(const source::SourceArena& arena, source::NodeId node);

// Each declaration is parsed alone, so that a malformed one cannot spoil the next.
css::DeclarationBlock parse_presentational_hints(std::string_view hints, const css::Url& base);

}  // namespace vesk::style
