// The cascades that were used last. Most chapters of a book have the same sheets, and so share one index of rules.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "css/cascade/cascade.h"
#include "style/cascader/style_error.h"
#include "style/chapter/sheet_library.h"

namespace vesk::style {

class CascadeCache {
 public:
  // The built-in sheets, then `user_sheet` unless it is empty, then the author's.
  StyleResult<css::Cascade> get(const css::Device& device, std::string_view user_sheet,
                                std::span<Sheet* const> author_sheets);

 private:
  struct Entry {
    css::Device device;
    std::string user_sheet;
    std::vector<Sheet*> author_sheets;
    css::Cascade cascade;
  };

  StyleResult<css::Cascade> build(const css::Device& device, std::string_view user_sheet,
                                  std::span<Sheet* const> author_sheets);

  std::vector<css::CascadeSheet> built_in_;
  std::vector<Entry> entries_;  // The most recently used is last.
};

}  // namespace vesk::style
