// What has to hold for any book, whichever target made it.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "reader/requests.h"
#include "runtime/runtime_document.h"

namespace vesk::fuzz {

// Reports a finding unless the promise holds.
void require(bool holds, std::string_view promise, std::string_view detail = {});

// Pages so small that a few sentences fill several.
reader::ReaderLayout small_layout();

// The document of a book with these fonts; null when the book is refused.
std::unique_ptr<runtime::RuntimeDocument> open_book(Bytes epub, const runtime::RuntimePinnedFontPolicy& fonts);

// Lays the whole book out, and checks that no page ends where it began.
runtime::RevisionResult<runtime::RuntimeRevision*> lay_out(runtime::RuntimeDocument& document,
                                                           const runtime::LayoutConfig& layout);

// Checks that no unit of the source's text is shown twice, and counts the characters shown besides white space.
std::size_t check_text_is_shown_once(const runtime::FragmentBuiltLayout& layout);

// Takes the first spreads and the last through to encoded artifacts, and checks that a host can read them.
void check_spreads(runtime::RuntimeDocument& document, runtime::RuntimeRevision& revision, double render_ratio);

// All of the above, in the small layout.
void check_book(runtime::RuntimeDocument& document);

}  // namespace vesk::fuzz
