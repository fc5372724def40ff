/*
 * Hashes a font file once, at construction, and fills the library's C record with pointers into
 * the face.
 */
#include "host/client/pinned_face.h"

#include "host/client/digest.h"

namespace vesk::host {

// `bytes_` is declared before `digest_`, so the hash reads the stored bytes; the parameter has
// been moved from by then.
PinnedFace::PinnedFace(Bytes bytes, FontRole role, std::string language)
    : bytes_(std::make_shared<const Bytes>(std::move(bytes))),
      digest_(to_hex(sha256(*bytes_))),
      role_(role),
      language_(std::move(language)) {}

VeskPinnedFontFace PinnedFace::record() const {
  VeskPinnedFontFace face{
      .bytes = bytes_->data(),
      .bytes_len = bytes_->size(),
      .role = std::to_underlying(role_),
      .language = language_.empty() ? nullptr : reinterpret_cast<const std::uint8_t*>(language_.data()),
      .language_len = language_.size(),
  };
  digest_.copy(face.sha256, sizeof face.sha256);
  return face;
}

}  // namespace vesk::host
