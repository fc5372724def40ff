/*
 * Turns the tokens of a selector list into Selector values, or into nothing when the list is
 * invalid. A list is split at commas, each piece is read one compound at a time, and a compound is
 * an optional type name followed by ids, classes, attributes and pseudo-classes. A pseudo-class
 * that takes selectors starts a nested parser, whose Place says what is allowed there. Lookahead
 * works on a copy of the stream, which is assigned back only on success. Selectors are measured
 * innermost first, because the outer specificity and height are computed from those of the
 * arguments.
 */
#include "css/selectors/selector_parser.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "base/ascii.h"
#include "base/overloaded.h"
#include "css/selectors/an_plus_b.h"

namespace vesk::css {
namespace {

// Matching recurses once for each compound, so a selector that is taller than this is invalid.
constexpr std::uint32_t kMaxHeight = 256;

// These parse but become StateSelector::Never, so that one of them does not invalidate its
// neighbours: a:hover, b is still a valid list.
constexpr std::string_view kInertStates =
    "active autofill -webkit-autofill checked default defined focus focus-within focus-visible fullscreen host hover "
    "in-range indeterminate invalid modal open optional out-of-range placeholder-shown popover-open read-only "
    "read-write required target user-invalid user-valid valid visited -moz-meter-optimum -moz-meter-sub-optimum "
    "-moz-meter-sub-sub-optimum";
constexpr std::string_view kSingleColonPseudoElements = "before after first-line first-letter";
constexpr std::string_view kPseudoElements =
    "backdrop cue details-content file-selector-button grammar-error marker placeholder selection spelling-error "
    "target-text";
constexpr std::string_view kFunctionalPseudoElements = "cue highlight part slotted";

constexpr std::pair<std::string_view, StateSelector> kStates[] = {
    {"root scope", StateSelector::Root},         {"empty", StateSelector::Empty},
    {"link any-link", StateSelector::Link},      {"enabled", StateSelector::Enabled},
    {"disabled", StateSelector::Disabled},       {"only-child", StateSelector::OnlyChild},
    {"only-of-type", StateSelector::OnlyOfType}, {kInertStates, StateSelector::Never},
};

// Both lists run: child from the start, child from the end, type from the start, type from the end.
constexpr std::string_view kEdgePseudoClasses = "first-child last-child first-of-type last-of-type";
constexpr std::string_view kNthPseudoClasses = "nth-child nth-last-child nth-of-type nth-last-of-type";

// Decodes the position in either of the two lists above: the first two names count children, and
// odd positions count from the end. nth-last-of-type is at 3, hence SameType and from_end. Step 0
// and offset 1 stay at their defaults, which for the edge names already means the first sibling
// counted.
NthSelector nth_selector(std::size_t position_in_list) {
  return {.among = position_in_list < 2 ? NthSelector::Among::Children : NthSelector::Among::SameType,
          .from_end = position_in_list % 2 == 1};
}

bool is_delim(const Token& token, std::string_view delimiter) {
  return token.type == TokenType::Delim && token.value == delimiter;
}

// The arguments of a functional pseudo-element are not parsed; they only have to be there, so
// ::part() is refused.
bool is_pseudo_element(const Token& name) {
  if (name.type == TokenType::Function) return find_keyword(kFunctionalPseudoElements, name.value) && name.nested > 0;
  // Selectors Level 4, appendix B: every pseudo-element with this prefix is valid.
  return name.type == TokenType::Ident &&
         (find_keyword(kPseudoElements, name.value) || find_keyword(kSingleColonPseudoElements, name.value) ||
          starts_with_ignoring_ascii_case(name.value, "-webkit-"));
}

// Takes "::name", or one of the four pseudo-elements that may be written with a single colon.
bool take_pseudo_element(TokenStream& stream) {
  TokenStream rest = stream;
  if (rest.next_raw().type != TokenType::Colon) return false;
  const Token& second = rest.next_raw();
  // A single colon before any other name is left in the stream, so that parse_subclass can read
  // :hover as a pseudo-class.
  const bool found = second.type == TokenType::Colon
                         ? is_pseudo_element(rest.next_raw())
                         : second.type == TokenType::Ident && find_keyword(kSingleColonPseudoElements, second.value);
  if (found) stream = rest;
  return found;
}

std::optional<Combinator> take_combinator(TokenStream& stream) {
  if (stream.take_delim('>')) return Combinator::Child;
  if (stream.take_delim('+')) return Combinator::NextSibling;
  if (stream.take_delim('~')) return Combinator::SubsequentSibling;
  return std::nullopt;
}

std::optional<AttributeSelector::Operator> parse_attribute_operator(TokenStream& stream) {
  using enum AttributeSelector::Operator;
  constexpr std::pair<char, AttributeSelector::Operator> kOperators[] = {
      {'~', Includes}, {'|', DashMatch}, {'^', Prefix}, {'$', Suffix}, {'*', Substring}};
  if (stream.take_delim('=')) return Equals;
  for (const auto& [sign, op] : kOperators) {
    // The equals sign must be the very next token. Once a sign has been taken the answer is final,
    // and no other operator is tried.
    if (stream.take_delim(sign)) return is_delim(stream.next_raw(), "=") ? std::optional(op) : std::nullopt;
  }
  return std::nullopt;
}

std::optional<SimpleSelector> parse_language(TokenStream arguments) {
  LanguageSelector selector;
  do {
    const Token& range = arguments.next();
    if (range.type != TokenType::Ident && range.type != TokenType::String) return std::nullopt;
    selector.ranges.emplace_back(range.value);
  } while (arguments.take(TokenType::Comma));
  if (!arguments.at_end()) return std::nullopt;
  return selector;
}

// Works out specificity (Selectors Level 4 §17) and height from the compounds.
void measure(Selector& selector) {
  // The arguments were measured when their own parser finished them. For div:is(.a, #b) > p the
  // sum is one id and two types, and the height is 2 compounds plus 1 for the argument, 3.
  Specificity& sum = selector.specificity;
  // Only the most specific argument of a list counts, and an empty list adds nothing. For :where()
  // the specificity is dropped but the height still counts, since matching recurses into it all
  // the same.
  const auto add_arguments = [&](const SelectorList& arguments, bool are_specific) {
    Specificity most;
    for (const Selector& argument : arguments) {
      if (are_specific) most = std::max(most, argument.specificity);
      selector.height = std::max(selector.height, argument.height);
    }
    sum = {sum.ids + most.ids, sum.classes + most.classes, sum.types + most.types};
  };
  for (const CompoundSelector& compound : selector.compounds) {
    for (const SimpleSelector& part : compound.parts) {
      match(
          part, [&](const IdSelector&) { ++sum.ids; }, [&](const TypeSelector&) { ++sum.types; },
          [](const NamespaceSelector&) {},
          [&](const LogicalSelector& logical) {
            add_arguments(logical.arguments, logical.kind != LogicalSelector::Kind::Where);
          },
          [&](const NthSelector& nth) {
            ++sum.classes;
            add_arguments(nth.filter, true);
          },
          [&](const auto&) { ++sum.classes; });
    }
  }
  selector.height += static_cast<std::uint32_t>(selector.compounds.size());
}

// Where a selector stands, which decides what it may hold.
struct Place {
  bool is_argument = false;   // of a pseudo-class: no pseudo-elements
  bool is_forgiving = false;  // invalid selectors are left out of the list
  bool is_relative = false;   // it may start with a combinator
  bool is_inside_has = false;
};

// A name can come out in four ways: a leaves uri absent, *|a makes it null, |a points it to the
// empty text, and svg|a gives the namespace declared for svg.
struct QualifiedName {
  std::optional<NamespaceUri> uri;  // absent without a prefix, and null for "*|"
  std::string_view local_name;      // empty for "*"
};

class SelectorParser {
 public:
  SelectorParser(const Namespaces& namespaces, Place place) : namespaces_(namespaces), place_(place) {}

  std::optional<SelectorList> parse_list(TokenStream stream) const {
    SelectorList list;
    do {
      // In a forgiving list a bad piece just vanishes, and the result may be empty: :is() yields a
      // valid selector without arguments. Elsewhere a, , b fails as a whole.
      if (std::optional<Selector> selector = parse_complex(stream.take_until(TokenType::Comma))) {
        list.push_back(std::move(*selector));
      } else if (!place_.is_forgiving) {
        return std::nullopt;
      }
    } while (stream.take(TokenType::Comma));
    return list;
  }

 private:
  std::optional<Selector> parse_complex(TokenStream stream) const {
    Selector selector;
    do {
      // Outside :has() a leading combinator is not taken, so parse_compound meets it and fails.
      // Inside, :has(> img) stores Child in the first compound.
      const bool may_combine = place_.is_relative || !selector.compounds.empty();
      const std::optional<Combinator> combinator = may_combine ? take_combinator(stream) : std::nullopt;
      std::optional<CompoundSelector> compound = parse_compound(stream);
      if (!compound || selector.compounds.size() == kMaxHeight) return std::nullopt;
      compound->combinator = combinator.value_or(Combinator::Descendant);
      selector.compounds.push_back(std::move(*compound));
    } while (!stream.at_end());
    measure(selector);
    // Nested arguments count too: 200 compounds with a 100-tall :is() inside make 300, which is
    // invalid.
    if (selector.height > kMaxHeight) return std::nullopt;
    return selector;
  }

  // Works on its own copy, so the combinator or whitespace it finds is still there for
  // parse_complex.
  static bool at_compound_end(TokenStream stream) {
    return stream.at_end() || stream.skip_whitespace() || take_combinator(stream);
  }

  std::optional<CompoundSelector> parse_compound(TokenStream& stream) const {
    stream.skip_whitespace();
    // Catches an empty selector and two combinators in a row, as in a > > b.
    if (at_compound_end(stream)) return std::nullopt;
    CompoundSelector compound;
    const std::optional<QualifiedName> name = take_qualified_name(stream);
    // A universal selector adds no part, so parts can end up empty, as for a plain * without a
    // default namespace.
    if (name && !name->local_name.empty()) compound.parts.emplace_back(TypeSelector{std::string(name->local_name)});

    bool has_pseudo_element = false;
    while (!at_compound_end(stream)) {
      if (!place_.is_argument && take_pseudo_element(stream)) {
        has_pseudo_element = true;
        compound.parts.emplace_back(StateSelector::Never);
        continue;
      }
      // Only further colons may follow a pseudo-element: p::before:hover is valid, p::before.x is
      // not.
      if (has_pseudo_element && stream.peek_raw().type != TokenType::Colon) return std::nullopt;
      std::optional<SimpleSelector> part = parse_subclass(stream);
      if (!part) return std::nullopt;
      compound.parts.push_back(std::move(*part));
    }
    // A pseudo-element must be in the last compound, so p::before a is invalid.
    if (has_pseudo_element && !stream.at_end()) return std::nullopt;

    // The default namespace binds every compound, except the subject of an argument that names no type.
    if (name || !place_.is_argument || !stream.at_end()) {
      // Null here means any namespace, either from *| or for want of a default, and needs no test.
      NamespaceUri uri = name && name->uri ? *name->uri : namespaces_.default_uri;
      if (uri) compound.parts.emplace_back(NamespaceSelector{std::move(uri)});
    }
    return compound;
  }

  // Takes nothing when the prefix is undeclared, and so leaves a token that no selector can start with.
  std::optional<QualifiedName> take_qualified_name(TokenStream& stream) const {
    const auto is_name = [](const Token& token) { return token.type == TokenType::Ident || is_delim(token, "*"); };
    const auto text_of = [](const Token& token) { return token.type == TokenType::Ident ? token.value : ""; };

    TokenStream rest = stream;
    const Token* first = is_name(rest.peek_raw()) ? &rest.next_raw() : nullptr;
    // The token after the bar decides whether it belongs to a prefix. In [lang|=en] an equals sign
    // follows, so only lang is taken and the bar is left for parse_attribute_operator.
    if (!is_delim(rest.next_raw(), "|") || !is_name(rest.peek_raw())) {
      if (!first) return std::nullopt;
      return QualifiedName{.local_name = text_of(stream.next_raw())};
    }
    QualifiedName name{.uri = NamespaceUri(), .local_name = text_of(rest.next_raw())};
    if (!first) {
      name.uri = no_namespace();
    } else if (first->type == TokenType::Ident) {
      const auto declared = namespaces_.by_prefix.find(std::string(first->value));
      if (declared == namespaces_.by_prefix.end()) return std::nullopt;
      name.uri = declared->second;
    }
    stream = rest;
    return name;
  }

  // Not the same as a null pointer, which stands for any namespace. Each call makes a new string,
  // so equal namespaces need not share a pointer.
  static NamespaceUri no_namespace() { return std::make_shared<const std::string>(); }

  std::optional<SimpleSelector> parse_subclass(TokenStream& stream) const {
    const Token& token = stream.next_raw();
    if (token.type == TokenType::Hash && token.is_identifier) return IdSelector{std::string(token.value)};
    if (token.type == TokenType::SquareBlock) return parse_attribute(TokenStream::inside(token));

    const Token& name = stream.next_raw();
    if (is_delim(token, ".") && name.type == TokenType::Ident) return ClassSelector{std::string(name.value)};
    if (token.type != TokenType::Colon) return std::nullopt;
    if (name.type == TokenType::Function) return parse_functional(name.value, TokenStream::inside(name));
    if (name.type != TokenType::Ident) return std::nullopt;
    if (const auto edge = find_keyword(kEdgePseudoClasses, name.value)) return nth_selector(*edge);
    for (const auto& [names, state] : kStates) {
      if (find_keyword(names, name.value)) return state;
    }
    return std::nullopt;
  }

  std::optional<SimpleSelector> parse_attribute(TokenStream stream) const {
    stream.skip_whitespace();
    const std::optional<QualifiedName> name = take_qualified_name(stream);
    if (!name || name->local_name.empty()) return std::nullopt;
    // An attribute without a prefix is in no namespace; the default namespace applies only to
    // elements.
    AttributeSelector selector{.uri = name->uri ? *name->uri : no_namespace(),
                               .local_name = std::string(name->local_name)};
    if (stream.at_end()) return selector;

    const std::optional<AttributeSelector::Operator> op = parse_attribute_operator(stream);
    const Token& value = stream.next();
    if (!op || (value.type != TokenType::Ident && value.type != TokenType::String)) return std::nullopt;
    selector.op = *op;
    // The flag s is accepted but changes nothing: it yields 1, and a missing flag yields nullopt,
    // neither of which equals 0.
    selector.ignores_case = stream.take_keyword("i s") == 0u;
    selector.value = selector.ignores_case ? to_ascii_lower(value.value) : std::string(value.value);
    if (!stream.at_end()) return std::nullopt;
    return selector;
  }

  std::optional<SimpleSelector> parse_functional(std::string_view name, TokenStream arguments) const {
    // The names are in the order of LogicalSelector::Kind, because the position found is cast to
    // it.
    if (const auto kind = find_keyword("is where not has", name)) {
      return parse_logical(static_cast<LogicalSelector::Kind>(*kind), arguments);
    }
    if (const auto nth = find_keyword(kNthPseudoClasses, name)) return parse_nth(nth_selector(*nth), arguments);
    if (find_keyword("lang", name)) return parse_language(arguments);
    if (find_keyword("state", name) && arguments.take(TokenType::Ident) && arguments.at_end()) {
      return StateSelector::Never;
    }
    return std::nullopt;
  }

  std::optional<SimpleSelector> parse_logical(LogicalSelector::Kind kind, TokenStream arguments) const {
    using enum LogicalSelector::Kind;
    // :has(:has(a)) is invalid. In :has(:is(:has(a))) the forgiving :is() drops the inner selector
    // instead, and the whole stays valid.
    if (kind == Has && place_.is_inside_has) return std::nullopt;
    const Place place{.is_argument = true,
                      .is_forgiving = kind == Is || kind == Where,
                      .is_relative = kind == Has,
                      .is_inside_has = place_.is_inside_has || kind == Has};
    std::optional<SelectorList> list = SelectorParser(namespaces_, place).parse_list(arguments);
    if (!list) return std::nullopt;
    return LogicalSelector{kind, std::move(*list)};
  }

  std::optional<SimpleSelector> parse_nth(NthSelector selector, TokenStream arguments) const {
    const std::optional<AnPlusB> formula = parse_an_plus_b(arguments);
    if (!formula) return std::nullopt;
    selector.step = formula->step;
    selector.offset = formula->offset;
    if (arguments.at_end()) return selector;

    // Only the child forms accept "of". Their filter is not forgiving, so one bad selector in it
    // invalidates the pseudo-class.
    if (selector.among != NthSelector::Among::Children || !arguments.take_keyword("of")) return std::nullopt;
    const Place place{.is_argument = true, .is_inside_has = place_.is_inside_has};
    std::optional<SelectorList> filter = SelectorParser(namespaces_, place).parse_list(arguments);
    if (!filter) return std::nullopt;
    selector.among = NthSelector::Among::Matching;
    selector.filter = std::move(*filter);
    return selector;
  }

  const Namespaces& namespaces_;
  Place place_;
};

}  // namespace

// The default Place is that of a style rule: pseudo-elements are allowed, a leading combinator is
// not, and one invalid selector loses the whole list.
std::optional<SelectorList> parse_selector_list(TokenStream stream, const Namespaces& namespaces) {
  return SelectorParser(namespaces, {}).parse_list(stream);
}

}  // namespace vesk::css
