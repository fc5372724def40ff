// Which author sheets apply to a chapter, and in which order. Nothing is ever fetched: a sheet is one of the
// publication's resources or the text of a <style> element.
#pragma once

#include <cstddef>
#include <expected>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "publication/xhtml/author_stylesheets.h"
#include "style/chapter/rejection.h"
#include "style/chapter/sheet_library.h"

namespace vesk::style {

class SheetSelector {
 public:
  using Selection = std::expected<std::vector<Sheet*>, CascaderSourceRejection>;

  explicit SheetSelector(SheetLibrary& library) : library_(library) {}

  // In cascade order, imports before their importer, all screened. A chapter without a link gets every sheet of the
  // publication. A sheet that is named many times is listed at most twice. A linked sheet that names no encoding of
  // its own is read in `chapter_encoding`, that of the chapter, when it is not UTF-8.
  Selection select_cascader_sources(std::string_view chapter_path,
                                    std::span<const publication::AuthorStylesheetSource> sources,
                                    std::string_view chapter_encoding = {});

 private:
  const Selection& whole_publication();
  std::expected<Sheet*, CascaderSourceRejection::Reason> sheet_of(std::string_view chapter_path,
                                                                  std::string_view chapter_encoding,
                                                                  const publication::AuthorStylesheetSource& source);

  SheetLibrary& library_;
  std::optional<Selection> whole_publication_;
};

}  // namespace vesk::style
