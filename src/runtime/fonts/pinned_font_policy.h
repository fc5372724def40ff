// The faces that the host pins when it opens a session, verified and in an order that does not depend on the host's.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.h"
#include "base/sha256.h"
#include "publication/epub_error.h"

namespace vesk::runtime {

// Lower-case subtags of 1 to 8 ASCII letters or digits, joined by "-", in at most 63 bytes.
class RuntimePinnedFontLanguageTag {
 public:
  RuntimePinnedFontLanguageTag() = default;
  static publication::EpubResult<RuntimePinnedFontLanguageTag> parse(std::string_view text);

  const std::string& text() const { return text_; }

  auto operator<=>(const RuntimePinnedFontLanguageTag&) const = default;

 private:
  std::string text_ = "und";
};

// Only tells faces apart and orders them: every generic family falls back to all the pinned faces.
enum class GenericRole : std::uint8_t { Serif, SansSerif, Monospace };

struct RuntimePinnedFontFaceInput {
  Bytes bytes;
  std::string expected_sha256;
  std::optional<RuntimePinnedFontLanguageTag> language;
  GenericRole role = GenericRole::Serif;
};

struct RuntimePinnedFontPolicyInput {
  std::vector<RuntimePinnedFontFaceInput> faces;
};

struct RuntimePinnedFontFace {
  SharedBytes bytes;
  Sha256Digest digest{};
  RuntimePinnedFontLanguageTag language;
  GenericRole role = GenericRole::Serif;

  // The name of the face in painted text, which a host can work out from the digest that it gave.
  std::string alias_family() const;
};

// Whether a family of the publication could be taken for the alias of a pinned face.
bool is_reserved_family(std::string_view family);

class RuntimePinnedFontPolicy {
 public:
  // Without faces, so that no page can be laid out.
  RuntimePinnedFontPolicy() = default;
  static publication::EpubResult<RuntimePinnedFontPolicy> from_input(RuntimePinnedFontPolicyInput input);

  // By role, then language. No two share both, and no two share a digest.
  std::span<const RuntimePinnedFontFace> faces() const { return faces_; }

  // Equal for two policies exactly when they pin the same faces for the same purposes.
  Bytes canonical_encoding() const;
  std::string fingerprint() const { return to_hex(sha256(canonical_encoding())); }

 private:
  std::vector<RuntimePinnedFontFace> faces_;
};

}  // namespace vesk::runtime
