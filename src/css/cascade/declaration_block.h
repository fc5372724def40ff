// A parsed list of declarations: the body of a style rule, a style attribute or an element's presentational hints.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "css/cascade/longhands.h"
#include "css/syntax/rules.h"

namespace vesk::css {

class Url;
struct Property;

enum class WideKeyword : std::uint8_t { Initial, Inherit, Unset, Revert, RevertLayer };

// The keyword, if it is the whole value.
std::optional<WideKeyword> parse_wide_keyword(TokenStream value);

// A value that can only be computed for an element, because it holds var() or something relative.
struct DeferredValue {
  std::string text;
  bool has_variables = false;
};

struct Declaration {
  const Property* property = nullptr;  // null for a custom property
  std::string custom_name;
  std::variant<WideKeyword, DeferredValue, std::vector<Value>> value;  // the last has one for each target
  std::shared_ptr<const Url> base;                                     // of a deferred value
  bool is_important = false;
};

// Nothing if the declaration is invalid, or sets nothing in a computed style.
std::optional<Declaration> parse_declaration(const RawDeclaration& raw, const std::shared_ptr<const Url>& base);

class DeclarationBlock {
 public:
  // `base` is what url() values are resolved against; it need not outlive the call.
  static DeclarationBlock parse(std::string_view text, const Url& base);
  static DeclarationBlock parse(TokenStream block, const std::shared_ptr<const Url>& base);

  // The valid declarations, in the order in which they were written.
  std::span<const Declaration> declarations() const { return declarations_; }
  std::size_t size() const { return declarations_.size(); }
  // Adds the declarations of `later` after this block's own.
  void append(const DeclarationBlock& later);

 private:
  std::vector<Declaration> declarations_;
};

}  // namespace vesk::css
