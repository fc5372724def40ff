// Parsed selectors (Selectors Level 4).
#pragma once

#include <compare>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace vesk::css {

struct Selector;
using SelectorList = std::vector<Selector>;

// Shared by all the selectors of a sheet that name it. The empty text is "no namespace".
using NamespaceUri = std::shared_ptr<const std::string>;

struct TypeSelector {
  std::string local_name;
};

struct NamespaceSelector {
  NamespaceUri uri;
};

struct IdSelector {
  std::string id;
};

struct ClassSelector {
  std::string name;
};

struct AttributeSelector {
  enum class Operator : std::uint8_t { Exists, Equals, Includes, DashMatch, Prefix, Suffix, Substring };

  NamespaceUri uri;  // null for any namespace
  std::string local_name;
  Operator op = Operator::Exists;
  bool ignores_case = false;
  std::string value;  // in lower case if the case is ignored
};

// `Never` stands for pseudo-elements, and for the states that nothing in a static document is in.
enum class StateSelector : std::uint8_t { Root, Empty, Link, Enabled, Disabled, OnlyChild, OnlyOfType, Never };

struct LanguageSelector {
  std::vector<std::string> ranges;
};

// The element is the (step × n + offset)th of the siblings that count, for some n ≥ 0.
struct NthSelector {
  enum class Among : std::uint8_t { Children, SameType, Matching };

  Among among = Among::Children;
  bool from_end = false;
  std::int32_t step = 0;
  std::int32_t offset = 1;
  SelectorList filter;  // for `Matching`
};

struct LogicalSelector {
  enum class Kind : std::uint8_t { Is, Where, Not, Has };

  Kind kind = Kind::Is;
  SelectorList arguments;
};

using SimpleSelector = std::variant<TypeSelector, NamespaceSelector, IdSelector, ClassSelector, AttributeSelector,
                                    StateSelector, LanguageSelector, NthSelector, LogicalSelector>;

enum class Combinator : std::uint8_t { Descendant, Child, NextSibling, SubsequentSibling };

struct CompoundSelector {
  // To the compound on its left. The first compound's only matters in :has(), where it leads to the anchor.
  Combinator combinator = Combinator::Descendant;
  std::vector<SimpleSelector> parts;
};

struct Specificity {
  std::uint32_t ids = 0;
  std::uint32_t classes = 0;
  std::uint32_t types = 0;

  auto operator<=>(const Specificity&) const = default;
};

struct Selector {
  std::vector<CompoundSelector> compounds;  // from left to right; never empty
  Specificity specificity;
  std::uint32_t height = 0;  // its compounds and those of its tallest argument: how deep matching it recurses
};

}  // namespace vesk::css
