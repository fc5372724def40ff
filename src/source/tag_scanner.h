// Finds the tags of a text that may not be well-formed, in time linear in the text whatever it holds.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace vesk::source {

struct ScannedTag {
  std::string_view name;  // as written, with its prefix
  std::size_t start = 0;  // of the "<"
  std::size_t end = 0;    // just after the ">"
  bool is_end_tag = false;
  bool self_closing = false;
};

[[nodiscard]] bool is_void_element(std::string_view name);

// Whether a "<!DOCTYPE" keyword starts at `at`. HTML reads the keyword in any case, and so do we.
[[nodiscard]] bool starts_doctype_keyword(std::string_view text, std::size_t at);
// Where the first such keyword at or after `from` starts; `npos` when there is none.
[[nodiscard]] std::size_t find_doctype_keyword(std::string_view text, std::size_t from = 0);
// Where the last one starts; `npos` when there is none.
[[nodiscard]] std::size_t rfind_doctype_keyword(std::string_view text);

// Just after the ">" that ends the declaration ("<!...") at `start`: the first one outside quotes and brackets.
[[nodiscard]] std::optional<std::size_t> find_declaration_end(std::string_view text, std::size_t start);

// Just after the comment, CDATA section, processing instruction or declaration at `start`, if one starts there. One
// that never ends runs to the end of the text.
[[nodiscard]] std::optional<std::size_t> find_protected_section_end(std::string_view text, std::size_t start);

class TagScanner {
 public:
  explicit TagScanner(std::string_view text) : text_(text) {}

  // The next tag outside protected sections. `script` and `style` elements are passed over whole.
  [[nodiscard]] std::optional<ScannedTag> next();

 private:
  [[nodiscard]] std::optional<ScannedTag> scan_tag(std::size_t start);
  [[nodiscard]] std::size_t find_name_end(std::size_t name_start);
  [[nodiscard]] std::optional<std::size_t> find_tag_close(std::size_t name_end);
  [[nodiscard]] std::size_t find_raw_text_element_end(const ScannedTag& start_tag);
  void map_closable_offsets();

  std::string_view text_;
  std::size_t position_ = 0;

  // A "<" that is no tag is passed over after a scan that may have read to the end of the text. These two keep the
  // next "<" from reading all that again.
  std::size_t last_name_end_ = 0;
  std::vector<bool> closable_;  // by offset: an unquoted ">" follows; filled when a scan first finds none
};

}  // namespace vesk::source
