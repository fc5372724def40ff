#include "style/contract/decoration.h"

#include <algorithm>
#include <utility>

#include "base/ascii.h"

namespace vesk::style {

bool has_absolute_url_scheme(std::string_view text) {
  const auto continues_scheme = [](char c) {
    return is_ascii_alpha(c) || is_ascii_digit(c) || c == '+' || c == '-' || c == '.';
  };
  const auto scheme_end = std::find_if_not(text.begin(), text.end(), continues_scheme);
  return scheme_end != text.end() && *scheme_end == ':' && is_ascii_alpha(text.front());
}

std::expected<ResolvedUrl, ResolvedUrlError> ResolvedUrl::make(std::string_view url) {
  if (url.empty()) return std::unexpected(ResolvedUrlError::Empty);
  if (url.size() > kMaxLength) return std::unexpected(ResolvedUrlError::TooLong);
  if (!has_absolute_url_scheme(url)) return std::unexpected(ResolvedUrlError::NotAbsolute);
  return ResolvedUrl(url);
}

std::expected<TransformList, TransformListError> TransformList::make(std::vector<FiniteF32> angles) {
  if (angles.size() > kMaxListLength) return std::unexpected(TransformListError{angles.size()});
  return TransformList(std::move(angles));
}

}  // namespace vesk::style
