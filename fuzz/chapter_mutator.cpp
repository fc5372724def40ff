/*
 * Makes a changed copy of a fuzzing input, which is split into layout, CSS and body and joined
 * again after one change. A scan of the body finds its elements as ranges of bytes, and the seeded
 * generator chooses the change, the place and any new markup. The ranges hold only until the body
 * is edited, so a change that edits two places starts with the later one.
 */
#include "fuzz/chapter_mutator.h"

#include <algorithm>
#include <vector>

#include <fmt/core.h>

#include "base/ascii.h"
#include "base/utf8.h"
#include "fuzz/common/chapter_input.h"
#include "fuzz/markup_generator.h"

namespace vesk::fuzz {
namespace {

constexpr auto kNowhere = std::string::npos;

// Byte offsets. An empty-element tag has no content.
struct Element {
  // For `<p>Hi</p>` the four are 0, 3, 5 and 9; for `<br/>` they are 0, 5, 5 and 5.
  std::size_t start = 0;
  std::size_t content_start = 0;
  std::size_t content_end = 0;
  std::size_t end = 0;

  std::size_t length() const { return end - start; }
};

// Tags are paired by nesting alone, whatever their names: in `<b><i></b>` the closing tag ends
// `<i>`, and `<b>` is dropped as never closed. Tags inside a comment count too, since the search
// goes on just after its '<'.
std::vector<Element> elements_of(std::string_view markup) {
  std::vector<Element> closed, open;
  for (std::size_t start = markup.find('<'); start != kNowhere; start = markup.find('<', start + 1)) {
    // Without a '>' the npos wraps round to 0.
    const std::size_t end = markup.find('>', start) + 1;
    if (end == 0) break;
    if (markup[start + 1] == '/') {
      if (open.empty()) continue;
      closed.push_back({open.back().start, open.back().content_start, start, end});
      open.pop_back();
    } else if (markup[start + 1] != '!') {
      (markup[end - 2] == '/' ? closed : open).push_back({start, end, end, end});
    }
  }
  return closed;
}

class Mutator {
 public:
  Mutator(const ChapterInput& input, unsigned seed)
      : random_(seed), layout_(input.layout), css_(input.css), body_(input.body) {}

  // Can be called only on a temporary, because it edits the parts in place and uses them up.
  std::string mutate() && {
    const std::vector<Element> elements = elements_of(body_);
    if (elements.empty()) {
      body_ = random_.expand("$block;");
    } else if (random_.below(4) == 0) {
      change_setting();
    } else {
      change(elements[random_.below(elements.size())], elements[random_.below(elements.size())]);
    }
    return layout_ + '\n' + css_ + body_;
  }

 private:
  void change_setting() {
    switch (random_.below(6)) {
      case 0: layout_ = random_.expand("$layout;"); break;
      case 1: css_ += random_.expand("$rule;"); break;
      case 2: remove_rule(); break;
      case 3: change_number(css_); break;
      default: change_number(body_);
    }
  }

  void change(const Element& element, const Element& other) {
    // Just inside the element or just after it, which for an empty-element tag is the same place.
    const std::size_t gap = random_.below(2) == 0 ? element.content_start : element.end;
    switch (random_.below(12)) {
      case 0: body_.insert(gap, random_.expand("$element;")); break;
      case 1: body_.insert(gap, random_.expand("$text;")); break;
      // substr copies before the insertion, so `other` may be the element itself or one around the
      // gap.
      case 2: body_.insert(gap, body_.substr(other.start, other.length())); break;
      case 3: body_.replace(element.start, element.length(), random_.expand("$element;")); break;
      case 4: body_.erase(element.start, element.length()); break;
      case 5: unwrap(element); break;
      case 6: wrap(element); break;
      case 7: change_text(gap); break;
      case 8: remove_declaration(); break;
      default: add_declaration(element);
    }
  }

  void unwrap(const Element& element) {
    // The end tag goes first, as erasing the start tag would shift its offsets. An empty-element
    // tag goes entirely in the second step.
    body_.erase(element.content_end, element.end - element.content_end);
    body_.erase(element.start, element.content_start - element.start);
  }

  void wrap(const Element& element) {
    const std::string name = random_.expand("$wrapper;");
    // The name is drawn once so that both tags agree.
    body_.insert(element.end, fmt::format("</{}>", name));
    body_.insert(element.start, fmt::format("<{}{}>", name, random_.expand("$attribute;")));
  }

  void add_declaration(const Element& element) {
    constexpr std::string_view kStyle = " style='";
    const std::string_view tag = std::string_view(body_).substr(element.start, element.content_start - element.start);
    if (const std::size_t style = tag.find(kStyle); style != kNowhere) {
      // The new declaration goes before the closing quote. If a '>' inside the value cut the tag
      // short, there is no quote to find and it goes at the end of `tag`.
      body_.insert(element.start + std::min(tag.find('\'', style + kStyle.size()), tag.size()),
                   random_.expand(";$declaration;"));
    } else {
      // The first of these characters ends the name, so `<br/>` becomes `<br style='...'/>`.
      body_.insert(element.start + tag.find_first_of(" />"), random_.expand(" style='$declaration;'"));
    }
  }

  // Of the text that begins at `start`, an end is replaced.
  void change_text(std::size_t start) {
    const std::size_t end = std::min(body_.find('<', start), body_.size());
    // The cut may fall anywhere from `start` to `end`, both included, then moves on past
    // continuation bytes so that no character is split. With no text here, the word is simply
    // inserted.
    std::size_t cut = start + random_.below(end - start + 1);
    while (cut < end && is_utf8_continuation(body_[cut])) ++cut;
    body_.replace(cut, end - cut, random_.expand("$word;"));
  }

  void change_number(std::string& text) {
    // A search that starts inside a number finds a digit with another before it, and then changes
    // nothing.
    const std::size_t start = text.find_first_of("0123456789", random_.below(text.size() + 1));
    // Digits after a letter are part of a name, as in "h1".
    if (start == kNowhere || start == 0 || is_ascii_alphanumeric(text[start - 1])) return;
    text.replace(start, text.find_first_not_of("0123456789.", start) - start,
                 random_.below(2) == 0 ? random_.expand("$number;") : std::to_string(random_.below(300)));
  }

  void remove_rule() {
    // A rule reaches from after the previous '}', or from 0 as npos + 1 wraps, to its own. In
    // `a{x:1}b{y:2}` a search from 7 finds 11 and erases 6 to 11. An `end` of 0 is turned away
    // because `end - 1` would wrap.
    const std::size_t end = css_.find('}', random_.below(css_.size() + 1));
    if (end == kNowhere || end == 0) return;
    const std::size_t start = css_.rfind('}', end - 1) + 1;
    css_.erase(start, end + 1 - start);
  }

  void remove_declaration() {
    // The semicolon before a declaration goes with it: `a:1;b:2'` becomes `a:1'`. Meeting '<'
    // first means that the semicolon stood outside a style, and nothing is erased.
    const std::size_t start = body_.find(';', random_.below(body_.size() + 1));
    const std::size_t end = start == kNowhere ? kNowhere : body_.find_first_of(";'<", start + 1);
    if (end != kNowhere && body_[end] != '<') body_.erase(start, end - start);
  }

  MarkupGenerator random_;
  std::string layout_;
  std::string css_;
  std::string body_;
};

}  // namespace

std::string mutate_chapter(std::string_view input, unsigned seed) {
  return Mutator(ChapterInput::split(input), seed).mutate();
}

}  // namespace vesk::fuzz
