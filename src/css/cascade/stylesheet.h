// A parsed style sheet. It is immutable and depends on no document, device or origin, so any number can share it.
#pragma once

#include <memory>
#include <span>
#include <string_view>

#include "css/cascade/font_face.h"

namespace vesk::css {

class Url;

class Stylesheet {
 public:
  // Never fails: what cannot be parsed is dropped, and so is @import. `url` need not outlive the call.
  static std::shared_ptr<const Stylesheet> parse(std::string_view text, const Url& url);

  // Every @font-face rule that names a family, in order, whether or not the conditions around it hold.
  std::span<const FontFace> font_faces() const;
};

}  // namespace vesk::css
