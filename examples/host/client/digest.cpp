/*
 * Computes SHA-256 with OpenSSL and writes digests as two hex digits a byte, high half first: 0x2F
 * gives "2f".
 */
#include "host/client/digest.h"

#include <openssl/sha.h>

namespace vesk::host {

Digest sha256(ByteView bytes) {
  Digest digest{};
  SHA256(bytes.data(), bytes.size(), digest.data());
  return digest;
}

std::string to_hex(const Digest& digest) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const std::uint8_t byte : digest) hex += {kDigits[byte / 16], kDigits[byte % 16]};
  return hex;
}

}  // namespace vesk::host
