/*
 * Checks what goes into a URL or a list of rotations: the constructors that take content are
 * private, so callers go through `make` and get a bad argument back as an error value.
 */
#include "style/contract/decoration.h"

#include <utility>

#include "base/uri.h"

namespace vesk::style {

bool has_absolute_url_scheme(std::string_view text) { return uri_scheme(text).has_value(); }

std::expected<ResolvedUrl, ResolvedUrlError> ResolvedUrl::make(std::string_view url) {
  // The first failed check names the error, so an empty text is `Empty` and not `NotAbsolute`. A
  // length of 65,536 passes and 65,537 is `TooLong`, whatever the scheme.
  if (url.empty()) return std::unexpected(ResolvedUrlError::Empty);
  if (url.size() > kMaxLength) return std::unexpected(ResolvedUrlError::TooLong);
  if (!has_absolute_url_scheme(url)) return std::unexpected(ResolvedUrlError::NotAbsolute);
  return ResolvedUrl(url);
}

std::expected<TransformList, TransformListError> TransformList::make(std::vector<FiniteF32> angles) {
  // 256 angles pass; 257 give an error whose count is 257.
  if (angles.size() > kMaxListLength) return std::unexpected(TransformListError{angles.size()});
  return TransformList(std::move(angles));
}

}  // namespace vesk::style
