/*
 * Brings a locator to canonical form: its own fields are checked first, then its href is matched
 * to a chapter, and last the href is rewritten to that chapter's file. A fragment moves into the
 * anchor id before the rewrite, because it is read from the old href. An unknown chapter and a bad
 * selector come back as different kinds of error.
 */
#include "runtime/locate/source_locator.h"

#include <algorithm>

#include <fmt/core.h>

#include "base/result.h"
#include "publication/loaded_document.h"
#include "publication/resources/paths.h"
#include "runtime/locate/chapter_file.h"

namespace vesk::runtime {
namespace {

std::optional<std::size_t> first_linear_chapter(const publication::LoadedEpubDocument& document) {
  const auto chapters = document.chapters();
  if (chapters.empty()) return std::nullopt;
  // With no linear chapter at all, chapter 0 stands in; only a book without chapters gives none.
  const auto linear = std::ranges::find_if(chapters, &publication::LoadedChapter::linear);
  // A spine may have named that file before, and the canonical locator's href will lead to the earlier item.
  return linear == chapters.end() ? 0 : document.chapter_of_file(static_cast<std::size_t>(linear - chapters.begin()));
}

std::optional<std::size_t> chapter_named_by(const publication::LoadedEpubDocument& document, std::string_view href) {
  if (href.empty()) return first_linear_chapter(document);
  // A bare fragment names no file, so it is not found, unlike an empty href.
  if (href.starts_with('#')) return std::nullopt;
  // Without a `#`, `find` returns npos and `substr` keeps the whole href.
  return document.find_chapter(href.substr(0, href.find('#')));
}

LocatorResult<void> fold_fragment_into_anchor(RuntimeSourceLocator& locator) {
  const std::size_t hash = locator.href.find('#');
  // A trailing `#` with nothing after it counts as no fragment.
  if (hash == std::string::npos || hash + 1 == locator.href.size()) return {};
  const std::string fragment = locator.href.substr(hash + 1);
  // `#a%20b` becomes `a b`; a fragment that does not decode is taken as it stands. The comparison
  // below therefore expects an explicit anchor id in decoded form.
  std::string anchor = publication::percent_decode_utf8(fragment).value_or(fragment);
  if (locator.anchor_id && *locator.anchor_id != anchor) {
    return invalid_selector("anchorId does not match the legacy href fragment");
  }
  locator.anchor_id = std::move(anchor);
  return {};
}

}  // namespace

// choose_page tests the same fields in the same order; the two must agree for the kind to name
// what decided the page.
SelectorKind RuntimeSourceLocator::selector_kind() const {
  if (source_range) return SelectorKind::SourceRange;
  if (source_point) return SelectorKind::SourcePoint;
  if (anchor_id) return SelectorKind::Anchor;
  return progression ? SelectorKind::Progression : SelectorKind::HrefOnly;
}

LocatorResult<CanonicalSourceLocator> canonicalize_source_locator(const publication::LoadedEpubDocument& document,
                                                                  RuntimeSourceLocator locator) {
  if (locator.source_point && locator.source_range) {
    return invalid_selector("sourcePoint and sourceRange are mutually exclusive");
  }
  // Negating the whole test also refuses NaN, for which both comparisons are false.
  if (locator.progression && !(*locator.progression >= 0 && *locator.progression <= 1)) {
    return invalid_selector("progression must be a finite value in [0, 1]");
  }
  const std::optional<std::size_t> chapter = chapter_named_by(document, locator.href);
  if (!chapter) {
    return std::unexpected(RuntimeSourceLocatorError{RuntimeSourceLocatorErrorKind::HrefNotFound,
                                                     fmt::format("source locator href not found: {}", locator.href)});
  }
  VESK_CHECK(fold_fragment_into_anchor(locator));
  locator.href = chapter_file_href(document, *chapter);
  return CanonicalSourceLocator{std::move(locator), *chapter};
}

}  // namespace vesk::runtime
