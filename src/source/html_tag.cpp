#include "source/html_tag.h"

#include <algorithm>

#include <absl/container/flat_hash_set.h>

#include "base/ascii.h"
#include "base/scanning.h"

namespace vesk::source {
namespace {

constexpr std::size_t npos = std::string_view::npos;

bool is_name_start(char c) { return is_ascii_alpha(c) || c == '_'; }
bool is_name_character(char c) { return is_name_start(c) || is_ascii_digit(c) || c == '-' || c == '.'; }

bool is_unprefixed_name(std::string_view name) {
  return !name.empty() && is_name_start(name.front()) && std::ranges::all_of(name, is_name_character);
}

// HTML §13.2.5, from the tag open state to the end of the tag.
class TagReader {
 public:
  TagReader(std::string_view text, std::size_t start) : text_(text), at_(start) {}

  std::optional<HtmlTag> read() && {
    tag_.start = at_++;
    tag_.is_end_tag = at_ < text_.size() && text_[at_] == '/';
    if (tag_.is_end_tag) ++at_;
    if (at_ >= text_.size() || !is_ascii_alpha(text_[at_])) return std::nullopt;
    const std::size_t name_start = at_;
    while (at_ < text_.size() && !ends_name(text_[at_])) ++at_;
    tag_.name = text_.substr(name_start, at_ - name_start);

    while (true) {
      skip_white_space();
      if (at_ >= text_.size()) return std::nullopt;
      if (text_[at_] == '>') break;
      if (text_.substr(at_).starts_with("/>")) {
        tag_.self_closing = true;
        ++at_;
        break;
      }
      if (text_[at_] == '/') {
        ++at_;
      } else if (!read_attribute()) {
        return std::nullopt;
      }
    }
    tag_.end = at_ + 1;
    return std::move(tag_);
  }

 private:
  static bool ends_name(char c) { return c == '>' || c == '/' || is_ascii_whitespace(c); }

  bool read_attribute() {
    HtmlAttribute& attribute = tag_.attributes.emplace_back();
    attribute.name += text_[at_++];  // even an "=", which HTML takes as the first letter of a name
    while (at_ < text_.size() && !ends_name(text_[at_]) && text_[at_] != '=') append_unless_section(attribute.name);
    skip_white_space();
    if (at_ >= text_.size() || text_[at_] != '=') return true;
    ++at_;
    skip_white_space();
    if (at_ >= text_.size()) return false;
    if (is_quote(text_[at_])) {
      const std::size_t close = text_.find(text_[at_], at_ + 1);
      if (close == npos) return false;
      attribute.quote = text_[at_];
      attribute.value = text_.substr(at_ + 1, close - at_ - 1);
      at_ = close + 1;
      return true;
    }
    // HTML would take the "/" of a "/>" into the value, but XHTML means it to close the tag, as the normaliser does.
    while (at_ < text_.size() && text_[at_] != '>' && !is_ascii_whitespace(text_[at_]) &&
           !text_.substr(at_).starts_with("/>")) {
      append_unless_section(attribute.value);
    }
    return true;
  }

  void skip_white_space() {
    while (at_ < text_.size()) {
      if (is_ascii_whitespace(text_[at_])) {
        ++at_;
      } else if (!skip_section()) {
        return;
      }
    }
  }

  void append_unless_section(std::string& piece) {
    if (!skip_section()) piece += text_[at_++];
  }

  // A comment or a processing instruction inside a tag comes out, and joins what stands on either side of it: most
  // often a tool has cut a name or a value in two with it. One that never ends is read as HTML reads it, as letters.
  bool skip_section() {
    const std::string_view rest = text_.substr(at_);
    const bool is_comment = rest.starts_with("<!--");
    if (!is_comment && !rest.starts_with("<?")) return false;
    const std::string_view terminator = is_comment ? "-->" : "?>";
    const std::size_t close = text_.find(terminator, at_ + (is_comment ? 4 : 2));
    if (close == npos) return false;
    at_ = close + terminator.size();
    tag_.holds_section = true;
    return true;
  }

  std::string_view text_;
  std::size_t at_;
  HtmlTag tag_;
};

void append_escaped(std::string& output, std::string_view value, char quote) {
  for (const char c : value) {
    if (c == '<') {
      output += "&lt;";
    } else if (c == quote) {
      output += quote == '"' ? "&quot;" : "&apos;";
    } else {
      output += c;
    }
  }
}

}  // namespace

bool is_xml_name(std::string_view name) {
  const std::size_t colon = name.find(':');
  if (colon == npos) return is_unprefixed_name(name);
  return is_unprefixed_name(name.substr(0, colon)) && is_unprefixed_name(name.substr(colon + 1));
}

std::optional<HtmlTag> read_html_tag(std::string_view text, std::size_t start) { return TagReader(text, start).read(); }

std::string write_xml_tag(const HtmlTag& tag) {
  std::string output = tag.is_end_tag ? "</" : "<";
  output += tag.name;
  if (!tag.is_end_tag) {
    absl::flat_hash_set<std::string_view> written;
    for (const auto& [name, value, quote] : tag.attributes) {
      if (!is_xml_name(name) || !written.insert(name).second) continue;
      output.append(" ").append(name).append("=").append(1, quote);
      append_escaped(output, value, quote);
      output += quote;
    }
  }
  output += tag.self_closing && !tag.is_end_tag ? "/>" : ">";
  return output;
}

}  // namespace vesk::source
