// A reading position in the publication's source. It says nothing of pages, so it survives any change of layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "publication/xhtml/document_model.h"

namespace vesk::publication {
class LoadedEpubDocument;
}

namespace vesk::runtime {

struct RuntimeSourcePoint {
  publication::SourcePath path;  // Of a text node.
  std::uint64_t offset = 0;      // In UTF-16 code units of that node's text.

  bool operator==(const RuntimeSourcePoint&) const = default;
};

struct RuntimeSourceRange {
  RuntimeSourcePoint start;
  RuntimeSourcePoint end;

  bool operator==(const RuntimeSourceRange&) const = default;
};

// The part of a locator that decides its page, in order of precedence.
enum class SelectorKind : std::uint8_t { SourceRange, SourcePoint, Anchor, Progression, HrefOnly };

struct RuntimeSourceLocator {
  std::string href;  // Empty for the first linear chapter. A fragment stands for `anchor_id`.
  std::optional<std::string> anchor_id;
  std::optional<RuntimeSourcePoint> source_point;
  std::optional<RuntimeSourceRange> source_range;
  std::optional<double> progression;  // A fraction of the chapter.

  SelectorKind selector_kind() const;
  bool is_exact() const { return anchor_id || source_point || source_range; }

  bool operator==(const RuntimeSourceLocator&) const = default;
};

enum class RuntimeSourceLocatorErrorKind : std::uint8_t { HrefNotFound, InvalidSelector, SourceUnavailable };

struct RuntimeSourceLocatorError {
  RuntimeSourceLocatorErrorKind kind = RuntimeSourceLocatorErrorKind::InvalidSelector;
  std::string message;
};

template <typename T>
using LocatorResult = std::expected<T, RuntimeSourceLocatorError>;

inline std::unexpected<RuntimeSourceLocatorError> invalid_selector(std::string message) {
  return std::unexpected(RuntimeSourceLocatorError{RuntimeSourceLocatorErrorKind::InvalidSelector, std::move(message)});
}

// A locator whose href is its chapter's own, without a fragment, and whose selectors do not contradict each other.
struct CanonicalSourceLocator {
  RuntimeSourceLocator locator;
  std::size_t chapter_index = 0;
};

// Reads no chapter, so the selectors may still name something that is not there.
LocatorResult<CanonicalSourceLocator> canonicalize_source_locator(const publication::LoadedEpubDocument& document,
                                                                  RuntimeSourceLocator locator);

}  // namespace vesk::runtime
