// Reads a tag as HTML's tokenizer does, which is more forgiving than XML: values without quotes, attributes without
// values, and a comment or processing instruction standing inside the tag. Writes it back in a form that XML accepts.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::source {

struct HtmlAttribute {
  std::string name;
  std::string value;
  char quote = '"';  // the one it was written with; a value written without quotes takes a double quote
};

struct HtmlTag {
  std::string name;       // as written, or as HTML reads it
  std::size_t start = 0;  // of the "<"
  std::size_t end = 0;    // just after the ">"
  bool is_end_tag = false;
  bool self_closing = false;
  bool holds_section = false;             // a comment or processing instruction, which the reading cuts out
  std::vector<HtmlAttribute> attributes;  // in the order written; an end tag's are read but never written
};

// Names as XML with namespaces takes them, kept to ASCII so that every XML parser agrees: a letter or "_", then also
// digits, "-" and "."; and perhaps a prefix of that form before a ":".
[[nodiscard]] bool is_xml_name(std::string_view name);

// The tag whose "<" is at `start`: one that starts with a letter after "<" or "</" and ends with a ">". Nothing when
// no tag starts there, or when it runs to the end of the text.
[[nodiscard]] std::optional<HtmlTag> read_html_tag(std::string_view text, std::size_t start);

// The tag as XML takes it, without the attributes that XML cannot take: those whose name is no XML name, and those
// that repeat an earlier name (HTML keeps the first). Its name must be an XML name.
[[nodiscard]] std::string write_xml_tag(const HtmlTag& tag);

}  // namespace vesk::source
