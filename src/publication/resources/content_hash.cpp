/*
 * Hashes all the bytes before shortening the digest, so equal results do not prove equal content.
 */
#include "publication/resources/content_hash.h"

#include "base/sha256.h"

namespace vesk::publication {

std::string hash_bytes(std::span<const std::uint8_t> bytes) {
  const Sha256Digest digest = sha256(bytes);
  return to_hex(std::span(digest).first(8));
}

}  // namespace vesk::publication
