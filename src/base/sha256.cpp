// The only file that knows who computes the digest; another system can put its own library here.
#include "base/sha256.h"

#include <openssl/sha.h>

#include "base/invariant.h"

namespace vesk {

Sha256Digest sha256(ByteSpan bytes) {
  Sha256Digest digest;
  invariant(SHA256(bytes.data(), bytes.size(), digest.data()) != nullptr, "SHA-256 is available");
  return digest;
}

}  // namespace vesk
