// A parsed list of declarations: the body of a style rule, a style attribute or an element's presentational hints.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace vesk::css {

class Url;

// Invalid declarations are gone, and shorthands are expanded to their longhands.
class DeclarationBlock {
 public:
  // `base` is what url() values are resolved against; it need not outlive the call.
  static DeclarationBlock parse(std::string_view text, const Url& base);

  // The number of longhands and custom properties that are declared.
  std::size_t size() const;
  // Adds the declarations of `later` after this block's own.
  void append(const DeclarationBlock& later);
};

}  // namespace vesk::css
