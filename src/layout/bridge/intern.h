#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "publication/epub_error.h"
#include "style/contract/style_table.h"

namespace vesk::layout {

// Interns a style that the tree builder derived. `what` names it in the error.
template <class Record>
publication::EpubResult<style::RecordId<Record>> intern_derived(style::StyleTable<Record>& table, Record record,
                                                                std::string_view what) {
  const auto id = table.intern(std::move(record));
  if (!id) return publication::epub_error(std::string(what) + " interns: " + id.error().message);
  return *id;
}

}  // namespace vesk::layout
