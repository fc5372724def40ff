// A chapter styled from a few lines of XHTML and CSS, whose elements are then looked up by id.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "publication/xhtml/parse.h"
#include "style/chapter/publication_styler.h"

namespace vesk::testing {

struct SheetFile {
  std::string href;
  std::string css;
};

style::PublicationStyler make_styler(const std::vector<SheetFile>& sheets);

struct ChapterToStyle {
  std::string head{};
  std::string body = R"(<p id="x">text</p>)";
  std::string body_attributes{};
  std::string path = "text/chapter.xhtml";
  std::optional<style::StyleViewport> viewport = style::StyleViewport{400, 600};
  style::ChapterStyleOptions options{};
};

class StyledChapter {
 public:
  StyledChapter(style::PublicationStyler& styler, const ChapterToStyle& chapter);
  explicit StyledChapter(const ChapterToStyle& chapter, const std::vector<SheetFile>& sheets = {});

  // Empty when the chapter has its tables.
  const std::string& error() const { return error_; }

  // These throw when no element has the id, and the references also when its slot is empty.
  bool has_inline_style(std::string_view id = "x") const;
  bool has_layout_style(std::string_view id = "x") const;
  const style::InlineFormattingStyle& inline_style(std::string_view id = "x") const;
  const style::LayoutStyle& layout_style(std::string_view id = "x") const;

 private:
  void resolve(style::PublicationStyler& styler, const ChapterToStyle& chapter);
  std::size_t node(std::string_view id) const;

  publication::ParseResult parse_;
  style::StyleTables tables_;
  std::string error_;
};

// One <div id="x"> with these declarations.
StyledChapter styled_div(std::string_view declarations);

}  // namespace vesk::testing
