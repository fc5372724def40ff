/*
 * Lets values travel through the CSS engine under internal names: `rewrite` puts those names into
 * CSS text before it is parsed, and the `project` functions turn the cascaded values into layout
 * types. `Rewriter` walks the text once, tracking brackets and the braces of custom values to know
 * where a declaration may begin, and copies the text in pieces around each name that it replaces.
 * The rules from `registration_sheet` have to reach the engine too, since syntax, inheritance and
 * initial values come from there.
 */
#include "style/cascader/break_properties.h"

#include <algorithm>
#include <utility>

#include "base/ascii.h"
#include "base/number.h"
#include "base/scanning.h"
#include "base/white_space.h"
#include "css/syntax/trivia.h"

namespace vesk::style::break_properties {
namespace {

constexpr auto kNowhere = std::string_view::npos;

constexpr std::string_view kBreakBefore = "--vesk-internal-break-before";
constexpr std::string_view kBreakAfter = "--vesk-internal-break-after";
constexpr std::string_view kBorderCollapse = "--vesk-internal-border-collapse-v1";
constexpr std::string_view kBorderSpacing = "--vesk-internal-border-spacing-v1";
constexpr std::string_view kRubyAlign = "--vesk-internal-ruby-align-v1";
constexpr std::string_view kCaptionSide = "--vesk-internal-caption-side-v1";

struct Renaming {
  std::string_view from;
  std::string_view to;
};

// Names that share a target compete in the cascade as one property, so of `page-break-before` and
// `break-before` the winning declaration is the one read back. The prefixed writing modes go to
// the standard property and are not read back here.
constexpr Renaming kRenamings[] = {
    {"break-before", kBreakBefore},    {"page-break-before", kBreakBefore},    {"break-after", kBreakAfter},
    {"page-break-after", kBreakAfter}, {"border-collapse", kBorderCollapse},   {"border-spacing", kBorderSpacing},
    {"ruby-align", kRubyAlign},        {"-epub-writing-mode", "writing-mode"}, {"-webkit-writing-mode", "writing-mode"},
    {"caption-side", kCaptionSide},
};

// Matches lower case exactly, so text from a style sheet has to be lowered first, as
// `is_ruby_align_value` does.
std::optional<RubyAlign> ruby_align_named(std::string_view keyword) {
  if (keyword == "space-around") return RubyAlign::SpaceAround;
  if (keyword == "start") return RubyAlign::Start;
  if (keyword == "center") return RubyAlign::Center;
  if (keyword == "space-between") return RubyAlign::SpaceBetween;
  return std::nullopt;
}

bool is_name_character(char c) { return is_ascii_alphanumeric(c) || c == '-' || c == '_'; }

// One pass that knows just enough of CSS to tell where a declaration's name stands.
class Rewriter {
 public:
  // A declaration list may open with a name. In a stylesheet the first one can come only after a
  // `{` or `;`.
  Rewriter(std::string_view text, TextKind kind) : text_(text), at_name_(kind == TextKind::DeclarationList) {}

  std::optional<std::string> rewrite() && {
    for (at_ = css::after_trivia(text_, 0); at_ < text_.size(); at_ = css::after_trivia(text_, at_)) {
      const char c = text_[at_];
      // The flag is spent on the first token after a boundary, whatever that is. In `color:red`
      // the word `red` is therefore not taken for a name.
      const bool was_at_name = std::exchange(at_name_, false);
      if (is_quote(c)) {
        skip_string(c);
      } else if (is_name_character(c)) {
        consume_word(was_at_name);
      } else {
        follow_punctuation(c);
        ++at_;
      }
    }
    // A rename leaves `copied_` just past the old name, which is never empty, so zero means that
    // nothing was renamed.
    if (copied_ == 0) return std::nullopt;
    return std::move(output_.append(text_.substr(copied_)));
  }

 private:
  // A line break ends a string that lacks its closing quote (CSS Syntax §4.3.5).
  void skip_string(char quote) {
    for (++at_; at_ < text_.size() && text_[at_] != quote && text_[at_] != '\n'; ++at_) {
      if (text_[at_] == '\\') ++at_;
    }
    // Steps past the closing quote. The clamp is for a string cut off by the end of the text,
    // where a final backslash has already pushed `at_` beyond it.
    at_ = std::min(at_ + 1, text_.size());
  }

  void follow_punctuation(char c) {
    // A `;` inside brackets ends no declaration: in `url(data:image/png;base64,AA)` it is met at
    // depth one and is passed over.
    const bool is_outermost = parentheses_ == 0 && brackets_ == 0;
    if (c == '(' || c == '[') {
      ++(c == '(' ? parentheses_ : brackets_);
    } else if (c == ')' || c == ']') {
      // The depths are unsigned. Without the check a stray closer would wrap the count, and no
      // later `;` would seem outermost.
      if (std::size_t& depth = c == ')' ? parentheses_ : brackets_; depth > 0) --depth;
    } else if (c == '{' && is_outermost && in_custom_value_) {
      // In `--x:{break-before:page};break-after:page` this brace belongs to the value, so the
      // inner name stays as it is. The `}` brings the count back to zero, the `;` then ends the
      // value, and `break-after` is renamed.
      ++value_braces_;
    } else if (c == '}' && value_braces_ > 0) {
      --value_braces_;
    } else if ((c == ';' || c == '{' || c == '}') && is_outermost && value_braces_ == 0) {
      in_custom_value_ = false;
      at_name_ = c != '}';
    }
  }

  void consume_word(bool may_be_name) {
    const std::size_t start = at_;
    while (at_ < text_.size() && is_name_character(text_[at_])) ++at_;
    if (!may_be_name) return;
    // `at_` stays just past the word, so the main loop still meets the colon itself. At the end of
    // the text the one-character view is empty and the word is no name.
    const std::size_t colon = css::after_trivia(text_, at_);
    if (text_.substr(colon, 1) != ":") return;

    const std::string_view name = text_.substr(start, at_ - start);
    // Only a custom property can hold braces. After any other name they show that this was a selector like `a:hover`.
    in_custom_value_ = name.starts_with("--");
    const auto* renaming = std::ranges::find_if(
        kRenamings, [&](const Renaming& candidate) { return equals_ignoring_ascii_case(candidate.from, name); });
    if (renaming == std::end(kRenamings) || (renaming->to == kRubyAlign && !is_ruby_align_value(colon + 1))) return;
    // In `color:red;page-break-before:always` the name spans 10 to 27: `color:red;` and the new
    // name are appended, `copied_` becomes 27, and `:always` follows with the next piece or the
    // tail.
    output_.append(text_.substr(copied_, start - copied_)).append(renaming->to);
    copied_ = at_;
  }

  // An unknown value must be dropped by the parser. As that of a custom property it would reset the alignment instead.
  bool is_ruby_align_value(std::size_t at) const {
    std::string value;
    // Looks ahead with an index of its own, so the main loop still reads the value afterwards and
    // keeps its bracket counts right.
    while (at < text_.size() && !std::string_view(";{}").contains(text_[at])) {
      if (const std::size_t next = css::after_comment(text_, at); next != at) {
        at = next;
      } else {
        value += to_ascii_lower(text_[at++]);
      }
    }
    const std::string_view whole = value;
    // In `start !important` the `!` is at 6, which leaves `important` after it and `start` before
    // it once trimmed. Without a `!`, `substr(0, npos)` is the whole value.
    const std::size_t bang = whole.rfind('!');
    return (bang == kNowhere || trim(whole.substr(bang + 1)) == "important") &&
           ruby_align_named(trim(whole.substr(0, bang)));
  }

  std::string_view text_;
  std::size_t at_ = 0;
  // Whether the next token may be a declaration's name.
  bool at_name_;
  bool in_custom_value_ = false;
  std::size_t parentheses_ = 0;
  std::size_t brackets_ = 0;
  // Braces open inside a custom property's value. While this is above zero, no `;` or brace ends
  // the declaration.
  std::size_t value_braces_ = 0;
  std::string output_;
  // Everything before this offset is already in `output_`, renamed where needed.
  std::size_t copied_ = 0;
};

std::string_view value_of(const css::ComputedStyle& style, std::string_view property) {
  return trim(style.custom_property(property).value_or(""));
}

// Takes the first length off a list of them.
std::optional<NonNegativeCssPx> take_spacing(std::string_view& lengths) {
  // Without a space `find` gives `npos` and the whole rest is taken. The list is shortened even
  // when the length turns out to be unusable.
  std::string_view length = lengths.substr(0, lengths.find(' '));
  lengths = trim_start(lengths.substr(length.size()));
  if (length.ends_with("px")) length.remove_suffix(2);
  const auto px = parse_float(length);
  // Written as a negated comparison so that NaN is refused along with negative numbers.
  if (!px || !(*px >= 0)) return std::nullopt;
  return NonNegativeCssPx::make(*px).value_or(NonNegativeCssPx());
}

}  // namespace

// The names are spelled out again here and must stay equal to the constants above, or renamed
// declarations would land in properties that have no registration.
std::string_view registration_sheet() {
  return R"css(
@property --vesk-internal-break-before {
  syntax: "auto | always | page | avoid | left | right | column";
  inherits: false;
  initial-value: auto;
}
@property --vesk-internal-break-after {
  syntax: "auto | always | page | avoid | left | right | column";
  inherits: false;
  initial-value: auto;
}
@property --vesk-internal-border-collapse-v1 {
  syntax: "separate | collapse";
  inherits: true;
  initial-value: separate;
}
@property --vesk-internal-border-spacing-v1 {
  syntax: "<length>+";
  inherits: true;
  initial-value: 0px;
}
@property --vesk-internal-ruby-align-v1 {
  syntax: "space-around | start | center | space-between";
  inherits: true;
  initial-value: space-around;
}
@property --vesk-internal-caption-side-v1 {
  syntax: "top | bottom | block-start | block-end";
  inherits: true;
  initial-value: top;
}
)css";
}

std::optional<std::string> rewrite(std::string_view text, TextKind kind) { return Rewriter(text, kind).rewrite(); }

std::optional<BreakBetween> project(const css::ComputedStyle& style, Edge edge) {
  // A missing property gives an empty string, which matches no keyword and so ends in `nullopt`.
  const std::string value = to_ascii_lower(value_of(style, edge == Edge::Before ? kBreakBefore : kBreakAfter));
  // Layout honours no hint that keeps boxes together or picks a side, so those are read as `auto`.
  if (value == "auto" || value == "always" || value == "page" || value == "avoid" || value == "left" ||
      value == "right") {
    return BreakBetween::Auto;
  }
  if (value == "column") return BreakBetween::Column;
  return std::nullopt;
}

bool project_border_collapse(const css::ComputedStyle& style) {
  return equals_ignoring_ascii_case(value_of(style, kBorderCollapse), "collapse");
}

BorderSpacing project_border_spacing(const css::ComputedStyle& style) {
  // Collapsed borders have no gaps between them, so a declared spacing is ignored.
  if (project_border_collapse(style)) return {};
  std::string_view lengths = value_of(style, kBorderSpacing);
  // The horizontal length must be taken first, since each call shortens the list. `3px 5px` gives
  // 3 and 5, while `3px` leaves nothing for the second call and gives 3 twice.
  const NonNegativeCssPx horizontal = take_spacing(lengths).value_or(NonNegativeCssPx());
  return {horizontal, take_spacing(lengths).value_or(horizontal)};
}

CaptionSide project_caption_side(const css::ComputedStyle& style) {
  const std::string_view side = value_of(style, kCaptionSide);
  const bool below = equals_ignoring_ascii_case(side, "bottom") || equals_ignoring_ascii_case(side, "block-end");
  return below ? CaptionSide::Bottom : CaptionSide::Top;
}

// The fallback is the same as the registered initial value, so a missing property and an
// undeclared one read alike.
RubyAlign project_ruby_align(const css::ComputedStyle& style) {
  return ruby_align_named(value_of(style, kRubyAlign)).value_or(RubyAlign::SpaceAround);
}

}  // namespace vesk::style::break_properties
