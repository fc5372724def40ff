// Documents for the CSS engine's tests, written in a forgiving little markup.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "css/cascade/declaration_block.h"
#include "css/selectors/document.h"
#include "css/url.h"

namespace vesk::testing {

// https://books.invalid/styles/main.css
const css::Url& sheet_url();

// `<a id=x class='b c'>text<b/></>`. A prefix is taken for the namespace URI itself, except `html`, which stands for
// HTML's; the attributes `style` and `hints` become the element's two declaration blocks, and `id`, `lang`, `href`
// and `disabled` mean what they do in HTML. A document read as HTML matches HTML's names as HTML does.
class Markup {
 public:
  enum class Reading : std::uint8_t { Xml, Html };
  explicit Markup(std::string text, Reading reading = Reading::Xml);
  Markup(const Markup&) = delete;
  Markup& operator=(const Markup&) = delete;

  const css::Document& document() const { return document_; }
  css::ElementIndex find(std::string_view id) const;

 private:
  css::ElementIndex add_element(css::ElementIndex parent, std::string_view& rest);

  std::string text_;
  std::deque<css::DeclarationBlock> blocks_;
  css::Document document_;
};

std::string repeat(std::string_view piece, std::size_t count);

}  // namespace vesk::testing
