/*
 * Parses a sheet into flat lists, in which each style or property rule carries the index of its
 * group. The groups form a tree through the indices of their parents, with the sheet itself at 0,
 * and RuleIndex walks it to decide which rules apply. Media conditions are kept as text until
 * then, while `@supports` is settled during the parse. An invalid rule is dropped without harm to
 * its neighbours, so a parse always yields a sheet.
 */
#include "css/cascade/stylesheet.h"

#include <optional>
#include <utility>

#include "base/ascii.h"
#include "css/cascade/supports.h"
#include "css/selectors/selector_parser.h"
#include "css/syntax/rules.h"
#include "css/syntax/tokenizer.h"
#include "css/url.h"
#include "css/values/value_parser.h"

namespace vesk::css {
namespace {

// The parts of a dotted name, outermost layer first.
using LayerName = std::vector<std::string_view>;

std::optional<LayerName> parse_layer_name(TokenStream stream) {
  LayerName name;
  stream.skip_whitespace();
  do {
    // Raw tokens keep whitespace visible: `base.reset` gives two parts, but `base. reset` fails,
    // as a space is not an identifier.
    const Token& part = stream.next_raw();
    if (part.type != TokenType::Ident || find_keyword(kCssWideKeywords, part.value)) return std::nullopt;
    name.push_back(part.value);
  } while (stream.peek_raw().type == TokenType::Delim && stream.take_delim('.'));
  if (!stream.at_end()) return std::nullopt;
  return name;
}

}  // namespace

class Stylesheet::Parser {
 public:
  Parser(Stylesheet& sheet, const Url& url) : sheet_(sheet), url_(std::make_shared<const Url>(url)) {}

  void parse_sheet(TokenStream rules) {
    // Has to come first, because top-level rules are filed under group 0.
    sheet_.groups_.emplace_back();
    // @namespace may follow only statements such as @charset and @import, and rules that were dropped as invalid.
    bool is_in_preamble = true;
    while (const std::optional<RawRule> rule = next_rule(rules, RuleLevel::Sheet)) {
      if (is_in_preamble && !rule->block && equals_ignoring_ascii_case(rule->at_name, "namespace")) {
        parse_namespace(rule->prelude);
      } else if (parse_rule(*rule, 0) && rule->block) {
        is_in_preamble = false;
      }
    }
  }

 private:
  // This and the members that it calls tell whether the rule was valid.
  bool parse_rule(const RawRule& rule, std::size_t group) {
    const std::string name = to_ascii_lower(rule.at_name);
    // A `@namespace` after the preamble also ends up here and is refused.
    if (!rule.block) return name == "layer" && parse_layer_statement(rule.prelude, group);
    if (name.empty()) return parse_style_rule(rule, group);
    if (name == "media") return parse_group(rule, add_group(Group::Kind::Media, group, rule.prelude.text()));
    if (name == "supports") return parse_supports(rule, group);
    if (name == "layer") return parse_layer_block(rule, group);
    if (name == "font-face") return parse_font_face_rule(rule);
    if (name == "property") return parse_property(rule, group);
    // These are not stored, but the answer matters: a valid rule with a block ends the preamble.
    return find_keyword("page keyframes counter-style", name).has_value();
  }

  // Ignores the results of the nested rules, so a bad one is dropped alone and the group stays
  // valid.
  bool parse_group(const RawRule& rule, std::size_t group) {
    TokenStream rules = *rule.block;
    while (const std::optional<RawRule> nested = next_rule(rules, RuleLevel::Nested)) parse_rule(*nested, group);
    return true;
  }

  // Parents are added before their children, so a group's index is greater than its parent's,
  // which place_groups depends on. The text is copied because the tokens do not outlive the parse.
  std::size_t add_group(Group::Kind kind, std::size_t parent, std::string_view text = {}) {
    sheet_.groups_.push_back({kind, parent, std::string(text)});
    return sheet_.groups_.size() - 1;
  }

  std::size_t add_layer(const LayerName& name, std::size_t group) {
    // With three groups so far, `a.b` in group 0 adds `a` as 3 under 0 and `b` as 4 under 3, and
    // returns 4.
    for (const std::string_view part : name) group = add_group(Group::Kind::NamedLayer, group, part);
    return group;
  }

  void parse_namespace(TokenStream prelude) {
    const Token* prefix = prelude.take(TokenType::Ident);
    const Token* quoted = prelude.take(TokenType::String);
    const std::optional<std::string_view> uri = quoted ? quoted->value : prelude.take_url();
    if (!uri || !prelude.at_end()) return;
    // The lookup creates a missing prefix, so it must follow the check above. A repeated prefix
    // takes the later URI.
    NamespaceUri& slot = prefix ? namespaces_.by_prefix[std::string(prefix->value)] : namespaces_.default_uri;
    slot = std::make_shared<const std::string>(*uri);
  }

  bool parse_style_rule(const RawRule& rule, std::size_t group) {
    std::optional<SelectorList> selectors = parse_selector_list(rule.prelude, namespaces_);
    if (!selectors) return false;
    DeclarationBlock declarations = DeclarationBlock::parse(*rule.block, url_);
    // A rule with no declarations is not stored, yet counts as valid.
    if (declarations.size() > 0) sheet_.style_rules_.push_back({std::move(*selectors), std::move(declarations), group});
    return true;
  }

  bool parse_supports(const RawRule& rule, std::size_t group) {
    const std::optional<bool> is_supported = evaluate_supports(rule.prelude, namespaces_);
    // Supported rules join the enclosing group directly. Unsupported ones are still parsed, in a
    // group that place_groups leaves without a layer.
    return is_supported && parse_group(rule, *is_supported ? group : add_group(Group::Kind::Unsupported, group));
  }

  bool parse_layer_block(const RawRule& rule, std::size_t group) {
    if (rule.prelude.at_end()) return parse_group(rule, add_group(Group::Kind::AnonymousLayer, group));
    // In `@layer a, b {}` tokens remain after the first name, so the rule is invalid; only the
    // statement takes several names.
    const std::optional<LayerName> name = parse_layer_name(rule.prelude);
    return name && parse_group(rule, add_layer(*name, group));
  }

  bool parse_layer_statement(TokenStream prelude, std::size_t group) {
    std::vector<LayerName> names;
    do {
      std::optional<LayerName> name = parse_layer_name(prelude.take_until(TokenType::Comma));
      if (!name) return false;
      names.push_back(std::move(*name));
    } while (prelude.take(TokenType::Comma));
    // Nothing is added until the whole list has parsed, so one bad name keeps all of them from
    // being declared.
    for (const LayerName& name : names) add_layer(name, group);
    return true;
  }

  bool parse_font_face_rule(const RawRule& rule) {
    if (!rule.prelude.at_end()) return false;
    if (std::optional<FontFace> face = parse_font_face(*rule.block)) sheet_.font_faces_.push_back(std::move(*face));
    return true;
  }

  bool parse_property(const RawRule& rule, std::size_t group) {
    std::optional<RegisteredProperty> property = parse_property_rule(rule.prelude, *rule.block);
    if (property) sheet_.property_rules_.push_back({std::move(*property), group});
    // Moving the content out leaves the optional engaged, so this still tells whether the rule
    // parsed.
    return property.has_value();
  }

  Stylesheet& sheet_;
  std::shared_ptr<const Url> url_;
  Namespaces namespaces_;
};

std::shared_ptr<const Stylesheet> Stylesheet::parse(std::string_view text, const Url& url) {
  // The parser's streams read from this list, so it must live until parse_sheet returns.
  const TokenList tokens(text);
  auto sheet = std::make_shared<Stylesheet>();
  Parser(*sheet, url).parse_sheet(TokenStream(tokens.tokens()));
  return sheet;
}

}  // namespace vesk::css
