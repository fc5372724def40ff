#pragma once

#include <memory>
#include <string>

#include "host/client/result.h"

namespace vesk::host {

enum class FontRole : std::uint32_t {
  Serif = VESK_ROLE_SERIF,
  SansSerif = VESK_ROLE_SANS_SERIF,
  Monospace = VESK_ROLE_MONOSPACE,
};

/// A font file for the library to lay text out with, and for the host to draw that text with. Copies share the bytes.
class PinnedFace {
 public:
  /// `language` is a tag such as "ja", or empty.
  explicit PinnedFace(Bytes bytes, FontRole role = FontRole::Serif, std::string language = {});

  ByteView bytes() const { return *bytes_; }

  /// What the family stacks of display lists call it.
  std::string family() const { return "__VeskPinned_" + digest_; }

  /// It points into this face.
  VeskPinnedFontFace record() const;

 private:
  std::shared_ptr<const Bytes> bytes_;
  std::string digest_;
  FontRole role_;
  std::string language_;
};

}  // namespace vesk::host
