/*
 * Turns the host's font input into a policy. Each face is checked alone and its bytes become
 * shared, then the accepted faces are sorted, and last the sorted list is searched for duplicates.
 * A failing check ends the construction with its error, so a partly filled policy is not returned.
 * The encoding walks the sorted list, which keeps the order of the host's input out of the encoded
 * bytes.
 */
#include "runtime/fonts/pinned_font_policy.h"

#include <algorithm>
#include <bit>
#include <set>
#include <tuple>

#include <fmt/core.h>

#include "base/ascii.h"
#include "base/byte_writer.h"
#include "base/result.h"
#include "text/face.h"

namespace vesk::runtime {
namespace {

using publication::epub_error;
using publication::EpubResult;

constexpr std::string_view kReservedFamilyPrefix = "__VeskPinned";
constexpr std::size_t kMaxLanguageLength = 63;
constexpr std::size_t kMaxSubtagLength = 8;
constexpr std::uint32_t kEncodingVersion = 1;
constexpr std::uint16_t kPinnedWeight = 400;

bool is_subtag(std::string_view text) {
  return !text.empty() && text.size() <= kMaxSubtagLength && std::ranges::all_of(text, is_ascii_alphanumeric<char>);
}

std::string_view message_for(text::FaceDefect defect) {
  // `Unshapeable` shares the return after the switch, so a value outside the cases also gets a
  // message.
  switch (defect) {
    case text::FaceDefect::Unparseable: return "pinned font face is not a parseable TTF/OTF face 0";
    case text::FaceDefect::Variable: return "the pinned font policy does not support variable font faces";
    case text::FaceDefect::Unshapeable: break;
  }
  return "pinned font face is not shapeable as TTF/OTF face 0";
}

EpubResult<RuntimePinnedFontFace> validate_face(RuntimePinnedFontFaceInput input) {
  if (input.bytes.empty()) return epub_error("pinned font face bytes must not be empty");
  // The digests are compared as text below, so a host may write its hex digits in either case.
  const std::string expected = to_ascii_lower(input.expected_sha256);
  // Two hex digits stand for one byte, so a digest of 32 bytes needs 64 of them.
  if (expected.size() != 2 * sizeof(Sha256Digest) || !std::ranges::all_of(expected, is_ascii_hex_digit<char>)) {
    return epub_error("pinned font face expected SHA-256 must contain 64 hexadecimal digits");
  }
  const Sha256Digest digest = sha256(input.bytes);
  if (const std::string actual = to_hex(digest); actual != expected) {
    return epub_error(fmt::format("pinned font face SHA-256 mismatch: expected {}, got {}", expected, actual));
  }
  // Parsing comes after the digest check, so a file that was damaged on its way is reported as a
  // mismatch and not as a bad font.
  if (const auto defect = text::check_static_face(input.bytes)) return epub_error(std::string(message_for(*defect)));
  // The bytes are moved out here, so the digest and the font check have to come first. A face
  // without a language gets "und".
  return RuntimePinnedFontFace{.bytes = share(std::move(input.bytes)),
                               .digest = digest,
                               .language = input.language.value_or(RuntimePinnedFontLanguageTag()),
                               .role = input.role};
}

// The set of purposes holds views into `faces`, which has to stay unchanged while this runs. Two
// faces of one role that both lack a language collide, since each has become "und". A digest may
// occur once because the alias family is made from it alone.
EpubResult<void> refuse_duplicates(std::span<const RuntimePinnedFontFace> faces) {
  std::set<std::pair<GenericRole, std::string_view>> purposes;
  std::set<Sha256Digest> digests;
  for (const RuntimePinnedFontFace& face : faces) {
    if (!purposes.emplace(face.role, face.language.text()).second) {
      return epub_error("pinned font policy contains a duplicate generic role and language");
    }
    if (!digests.insert(face.digest).second) return epub_error("pinned font policy contains a duplicate face SHA-256");
  }
  return {};
}

}  // namespace

EpubResult<RuntimePinnedFontLanguageTag> RuntimePinnedFontLanguageTag::parse(std::string_view text) {
  // The limit of 63 bytes also lets the encoding store the length in one byte. "zh-Hant" passes as
  // two subtags and is kept as "zh-hant", so tags that differ only in case are equal.
  if (text.size() > kMaxLanguageLength || !std::ranges::all_of(split(text, '-'), is_subtag)) {
    return epub_error("pinned font face language must be an ASCII BCP47-style tag");
  }
  RuntimePinnedFontLanguageTag tag;
  tag.text_ = to_ascii_lower(text);
  return tag;
}

std::string RuntimePinnedFontFace::alias_family() const {
  return fmt::format("{}_{}", kReservedFamilyPrefix, to_hex(digest));
}

bool is_reserved_family(std::string_view family) {
  // The prefix alone decides, whatever follows it: "__veskpinnedX" is reserved although it holds
  // no digest.
  return starts_with_ignoring_ascii_case(family, kReservedFamilyPrefix);
}

EpubResult<RuntimePinnedFontPolicy> RuntimePinnedFontPolicy::from_input(RuntimePinnedFontPolicyInput input) {
  if (input.faces.empty()) return epub_error("pinned font policy must contain at least one face");
  RuntimePinnedFontPolicy policy;
  for (RuntimePinnedFontFaceInput& face_input : input.faces) {
    VESK_TRY(face, validate_face(std::move(face_input)));
    policy.faces_.push_back(std::move(face));
  }
  // Roles sort by their enum values, so reordering `GenericRole` would change both this order and
  // the encoding.
  std::ranges::sort(policy.faces_, {},
                    [](const RuntimePinnedFontFace& face) { return std::tie(face.role, face.language, face.digest); });
  VESK_CHECK(refuse_duplicates(policy.faces_));
  return policy;
}

Bytes RuntimePinnedFontPolicy::canonical_encoding() const {
  // Identity digests are taken over big-endian numbers.
  ByteWriter out;
  out.raw("VESK-PINNED-FONT-POLICY");
  out.u8(0);
  out.u32(std::byteswap(kEncodingVersion));
  out.u64(std::byteswap(std::uint64_t{faces_.size()}));
  for (const RuntimePinnedFontFace& face : faces_) {
    out.u8(std::to_underlying(face.role));
    // The length goes before the text, which keeps the boundary between a tag and the fields after
    // it unambiguous.
    out.u8(static_cast<std::uint8_t>(face.language.text().size()));
    out.raw(face.language.text());
    out.u8(0);
    out.u16(std::byteswap(kPinnedWeight));
    out.raw(face.digest);
  }
  return std::move(out).take();
}

}  // namespace vesk::runtime
