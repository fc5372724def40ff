// A parsed style sheet. It is immutable and depends on no document, device or origin, so any number can share it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "css/cascade/declaration_block.h"
#include "css/cascade/font_face.h"
#include "css/cascade/registered_property.h"
#include "css/selectors/selector.h"

namespace vesk::css {

class Url;

class Stylesheet {
 public:
  // The sheet itself, which is group 0, or a block within it that rules can stand in. A group follows its parent.
  struct Group {
    enum class Kind : std::uint8_t { Sheet, Media, Unsupported, NamedLayer, AnonymousLayer };

    Kind kind = Kind::Sheet;
    std::size_t parent = 0;
    std::string text;  // the media query list, or the layer's name within its parent layer
  };

  struct StyleRule {
    SelectorList selectors;
    DeclarationBlock declarations;
    std::size_t group = 0;
  };

  struct PropertyRule {
    RegisteredProperty property;
    std::size_t group = 0;
  };

  // Never fails: what cannot be parsed is dropped, and so is @import. `url` need not outlive the call.
  static std::shared_ptr<const Stylesheet> parse(std::string_view text, const Url& url);

  std::span<const Group> groups() const { return groups_; }
  std::span<const StyleRule> style_rules() const { return style_rules_; }
  std::span<const PropertyRule> property_rules() const { return property_rules_; }
  // Every @font-face rule that names a family, in order, whether or not the conditions around it hold.
  std::span<const FontFace> font_faces() const { return font_faces_; }

 private:
  class Parser;

  std::vector<Group> groups_;
  std::vector<StyleRule> style_rules_;
  std::vector<PropertyRule> property_rules_;
  std::vector<FontFace> font_faces_;
};

}  // namespace vesk::css
