#include "source/encoding_declaration.h"

#include <algorithm>
#include <utility>

#include "base/ascii.h"
#include "base/utf8.h"
#include "source/encoding_labels.h"

namespace vesk::source {
namespace {

constexpr std::size_t npos = std::string_view::npos;
constexpr std::string_view kWhitespace = " \t\n\r\f";

bool is_whitespace(char c) { return kWhitespace.find(c) != npos; }

std::string_view skip_whitespace(std::string_view text) {
  while (!text.empty() && is_whitespace(text.front())) text.remove_prefix(1);
  return text;
}

// The value after `name`, "=" and perhaps a quote in an XML declaration, up to that quote or, without one, to a
// space, ";" or the end.
std::optional<std::string_view> xml_declaration_value(std::string_view declaration, std::string_view name) {
  const std::string lowered = to_ascii_lower(declaration);
  for (std::size_t at = lowered.find(name); at != npos; at = lowered.find(name, at + 1)) {
    std::string_view rest = skip_whitespace(declaration.substr(at + name.size()));
    if (!rest.starts_with('=')) continue;
    rest = skip_whitespace(rest.substr(1));
    const bool quoted = rest.starts_with('"') || rest.starts_with('\'');
    const std::size_t end = quoted ? rest.find(rest.front(), 1) : rest.find_first_of(" \t\n\r\f;\"'>/");
    const std::string_view value = quoted ? rest.substr(1, end == npos ? npos : end - 1) : rest.substr(0, end);
    if (!value.empty()) return trim_ascii_whitespace(value);
  }
  return std::nullopt;
}

// The label after "charset=" in a `meta` element's `content`: HTML's reading of a content type.
std::optional<std::string_view> charset_in_content(std::string_view content) {
  for (std::size_t at = 0; at + 7 <= content.size(); ++at) {
    if (!starts_with_ignoring_ascii_case(content.substr(at), "charset")) continue;
    std::string_view rest = skip_whitespace(content.substr(at + 7));
    if (!rest.starts_with('=')) {
      at += 6;
      continue;
    }
    rest = skip_whitespace(rest.substr(1));
    if (rest.starts_with('"') || rest.starts_with('\'')) {
      const std::size_t end = rest.find(rest.front(), 1);
      if (end == npos) return std::nullopt;
      return rest.substr(1, end - 1);
    }
    const std::string_view value = rest.substr(0, rest.find_first_of(" \t\n\r\f;"));
    if (value.empty()) return std::nullopt;
    return value;
  }
  return std::nullopt;
}

struct Attribute {
  std::string_view name;  // in the case it is written in
  std::string_view value;
};

// HTML's prescan of a byte stream for its encoding: it walks the markup by comments and tags alone, so it finds a
// `meta` element wherever it stands and reads its attributes whole.
class Prescan {
 public:
  explicit Prescan(std::string_view text) : text_(text) {}

  std::optional<std::string_view> run() {
    while (at_ < text_.size()) {
      const std::string_view rest = text_.substr(at_);
      if (!rest.starts_with('<')) {
        at_ = std::min(text_.find('<', at_), text_.size());
      } else if (rest.starts_with("<!--")) {
        const std::size_t end = text_.find("-->", at_ + 2);
        at_ = end == npos ? text_.size() : end + 3;
      } else if (starts_with_ignoring_ascii_case(rest, "<meta") && rest.size() > 5 &&
                 (is_whitespace(rest[5]) || rest[5] == '/')) {
        at_ += 5;
        if (const auto label = read_meta()) return label;
      } else if (rest.size() > 1 &&
                 (is_ascii_alpha(rest[1]) || (rest[1] == '/' && rest.size() > 2 && is_ascii_alpha(rest[2])))) {
        at_ = std::min(text_.find_first_of(" \t\n\r\f>", at_), text_.size());
        while (next_attribute()) {
        }
      } else if (rest.starts_with("<!") || rest.starts_with("</") || rest.starts_with("<?")) {
        const std::size_t end = text_.find('>', at_);
        at_ = end == npos ? text_.size() : end + 1;
      } else {
        ++at_;
      }
    }
    return std::nullopt;
  }

 private:
  // The encoding that the `meta` element whose attributes start here names: by `charset`, or by `content` together
  // with an `http-equiv` of "content-type".
  std::optional<std::string_view> read_meta() {
    bool seen_http_equiv = false, seen_content = false, seen_charset = false;
    bool is_content_type = false;
    std::optional<std::string_view> from_content, from_charset;
    while (const auto attribute = next_attribute()) {
      if (equals_ignoring_ascii_case(attribute->name, "http-equiv") && !std::exchange(seen_http_equiv, true)) {
        is_content_type = equals_ignoring_ascii_case(attribute->value, "content-type");
      } else if (equals_ignoring_ascii_case(attribute->name, "content") && !std::exchange(seen_content, true)) {
        from_content = charset_in_content(attribute->value);
      } else if (equals_ignoring_ascii_case(attribute->name, "charset") && !std::exchange(seen_charset, true)) {
        from_charset = attribute->value;
      }
    }
    // As HTML does, a label that names no encoding is passed over, and the prescan goes on.
    const auto known = [](std::optional<std::string_view> label) {
      return label && encoding_for_label(*label) ? std::optional(trim_ascii_whitespace(*label)) : std::nullopt;
    };
    if (from_charset) return known(from_charset);
    return is_content_type ? known(from_content) : std::nullopt;
  }

  // The next attribute of the tag whose attributes start here; nothing at its ">" or the end of the text.
  std::optional<Attribute> next_attribute() {
    while (at_ < text_.size() && (is_whitespace(text_[at_]) || text_[at_] == '/')) ++at_;
    if (at_ >= text_.size() || text_[at_] == '>') return std::nullopt;

    const std::size_t name_start = at_;
    for (; at_ < text_.size(); ++at_) {
      const char c = text_[at_];
      if ((c == '=' && at_ > name_start) || is_whitespace(c) || c == '/' || c == '>') break;
    }
    const std::string_view name = text_.substr(name_start, at_ - name_start);
    while (at_ < text_.size() && is_whitespace(text_[at_])) ++at_;
    if (at_ >= text_.size() || text_[at_] != '=') return Attribute{name, {}};
    ++at_;
    while (at_ < text_.size() && is_whitespace(text_[at_])) ++at_;
    if (at_ >= text_.size()) return Attribute{name, {}};

    const char first = text_[at_];
    if (first == '"' || first == '\'') {
      const std::size_t end = text_.find(first, at_ + 1);
      const std::size_t value_end = end == npos ? text_.size() : end;
      const std::string_view value = text_.substr(at_ + 1, value_end - at_ - 1);
      at_ = end == npos ? text_.size() : end + 1;
      return Attribute{name, value};
    }
    if (first == '>') return Attribute{name, {}};
    const std::size_t value_start = at_;
    while (at_ < text_.size() && !is_whitespace(text_[at_]) && text_[at_] != '>') ++at_;
    return Attribute{name, text_.substr(value_start, at_ - value_start)};
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

std::optional<EncodingDeclaration> declared_encoding(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  if (text.starts_with("<?xml")) {
    if (const auto label = xml_declaration_value(text.substr(0, text.find("?>")), "encoding")) {
      return EncodingDeclaration{*label, EncodingDeclaration::Place::XmlDeclaration};
    }
  }
  if (const auto label = Prescan(text).run()) {
    return EncodingDeclaration{*label, EncodingDeclaration::Place::Meta};
  }
  return std::nullopt;
}

}  // namespace vesk::source
