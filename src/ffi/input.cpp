/*
 * Checks what the host passed in and turns it into owned values or decoded requests. Pointer and
 * length pairs go through borrow, which gives a view of host memory that is then copied or handed
 * to a wire decoder. Records for an open session pass through command or query, which compare the
 * session id inside with the one given to the call. Failed checks give VESK_INVALID_ARGUMENT,
 * while a wire decoder's error keeps the status of its kind.
 */
#include "ffi/input.h"

#include <algorithm>
#include <cstring>

#include <fmt/core.h>

#include "base/ascii.h"
#include "base/result.h"
#include "base/utf8.h"
#include "reader/wire/decode.h"

namespace vesk::ffi::input {
namespace {

namespace wire = reader::wire;

constexpr std::uint64_t kMaxEpubBytes = 512 << 20;
constexpr std::uint64_t kMaxFontBytes = 64 << 20;
constexpr std::uint64_t kMaxRequestBytes = 16 << 20;
constexpr std::uint64_t kMaxLanguageBytes = 63;
// Also sizes the array on the stack in pinned_font_policy, so raising it costs stack on the
// calling thread.
constexpr std::uint32_t kMaxFaces = 16;

// These records have one size only.
constexpr std::uint64_t kBackgroundRequestBytes = 40;
constexpr std::uint64_t kBackgroundHandoffBytes = 44;
constexpr std::uint64_t kForegroundHandoffBytes = 48;

// The length is tested first, so a null pointer with an excessive length is reported as too long.
// Null with length 0 is a valid empty input. The limit itself is allowed: at 40, a record of 40
// bytes passes and one of 41 fails.
FfiResult<ByteSpan> borrow(HostBytes bytes, std::uint64_t limit, std::string_view name) {
  if (bytes.length > limit) return invalid_argument(fmt::format("{} exceeds the {}-byte ABI limit", name, limit));
  if (bytes.data == nullptr && bytes.length != 0) return invalid_argument(fmt::format("{} pointer is null", name));
  return ByteSpan(bytes.data, bytes.length);
}

FfiResult<ByteSpan> borrow_non_empty(HostBytes bytes, std::uint64_t limit, std::string_view name) {
  if (bytes.length == 0) return invalid_argument(fmt::format("{} must not be empty", name));
  return borrow(bytes, limit, name);
}

FfiResult<std::string> text(HostBytes bytes, std::string_view name) {
  VESK_TRY(borrowed, borrow_non_empty(bytes, kMaxRequestBytes, name));
  std::string copy(as_text(borrowed));
  // The check runs on the copy, so the bytes checked are the ones returned, even if the host
  // writes to its buffer meanwhile.
  if (!is_valid_utf8(copy)) return invalid_argument(fmt::format("{} must be valid UTF-8", name));
  return copy;
}

// A function type, so that passing a decoder by reference lets the compiler work out Request from
// it.
template <typename Request>
using Decoder = reader::ReaderResult<Request>(ByteSpan);

// A record that moves the session.
template <typename Request>
FfiResult<Request> command(HostBytes bytes, reader::SessionId session, std::string_view tag, std::uint64_t limit,
                           Decoder<Request>& decode) {
  VESK_TRY(message, borrow_non_empty(bytes, limit, fmt::format("{} input", tag)));
  VESK_TRY(decoded, from_reader(decode(message)));
  // The id is inside the record, so it can be compared only after decoding. A malformed record for
  // another session is thus reported as malformed.
  if (decoded.session_id == session) return std::move(decoded);
  return invalid_argument(fmt::format("{} session_id does not match the ABI session_id", tag));
}

// A record that asks about an artifact.
template <typename Request>
FfiResult<Request> query(HostBytes bytes, reader::SessionId session, std::string_view tag, std::string_view name,
                         Decoder<Request>& decode) {
  // Uses borrow and not borrow_non_empty, so an empty record is left to the decoder, whereas
  // command refuses it outright.
  VESK_TRY(message, borrow(bytes, kMaxRequestBytes, name));
  VESK_TRY(decoded, from_reader(decode(message)));
  if (decoded.session_id == session) return std::move(decoded);
  return invalid_argument(fmt::format("{} session_id must match the session", tag));
}

std::unexpected<FfiError> invalid_face(std::uint32_t index, std::string_view fault) {
  return invalid_argument(fmt::format("pinned font face {} {}", index, fault));
}

FfiResult<std::optional<runtime::RuntimePinnedFontLanguageTag>> face_language(const VeskPinnedFontFace& face,
                                                                              std::uint32_t index) {
  // Null with length 0 means that the face names no language. A non-null pointer with length 0 is
  // different: it goes on to the parser as an empty tag.
  if (face.language == nullptr && face.language_len == 0) return std::nullopt;
  VESK_TRY(borrowed, borrow({face.language, face.language_len}, kMaxLanguageBytes, "pinned font face language"));
  const std::string language(as_text(borrowed));
  if (!is_valid_utf8(language)) return invalid_face(index, "language must be UTF-8");
  auto tag = runtime::RuntimePinnedFontLanguageTag::parse(language);
  if (!tag) return invalid_argument(std::move(tag.error().message));
  return std::move(*tag);
}

// Checks bytes, digest, role and language in that order and copies the font only once they have
// passed, so a face with a bad role costs no copy of up to 64 MiB.
FfiResult<runtime::RuntimePinnedFontFaceInput> pinned_face(const VeskPinnedFontFace& face, std::uint32_t index) {
  VESK_TRY(font, borrow({face.bytes, face.bytes_len}, kMaxFontBytes, "pinned font face bytes"));
  if (font.empty()) return invalid_face(index, "bytes must not be empty");
  // Looks at the whole fixed-size array, so a shorter digest padded with zero bytes fails here.
  if (!std::ranges::all_of(face.sha256, is_ascii_hex_digit<char>)) {
    return invalid_face(index, "SHA-256 must contain 64 hexadecimal digits");
  }
  if (face.role > VESK_ROLE_MONOSPACE) {
    return invalid_face(index, fmt::format("has an unknown generic role: {}", face.role));
  }
  VESK_TRY(language, face_language(face, index));
  // The digest needs an explicit length because the array, all hexadecimal digits by now, has no
  // terminating zero. The role cast relies on GenericRole numbering its values like the ABI's
  // roles.
  return runtime::RuntimePinnedFontFaceInput{.bytes = Bytes(font.begin(), font.end()),
                                             .expected_sha256 = std::string(face.sha256, sizeof face.sha256),
                                             .language = std::move(language),
                                             .role = static_cast<runtime::GenericRole>(face.role)};
}

}  // namespace

FfiResult<std::uint64_t> id(std::int64_t value, std::string_view name) {
  // Refusing values below 1 also keeps the conversion to unsigned from wrapping: -1 would become
  // 18446744073709551615.
  if (value < 1) return invalid_argument(fmt::format("{} must be in 1..=i64::MAX", name));
  return value;
}

FfiResult<reader::ReaderResourceKind> resource_kind(std::uint32_t kind) {
  if (kind > VESK_RESOURCE_STYLESHEET) return invalid_argument(fmt::format("unknown resource kind: {}", kind));
  return static_cast<reader::ReaderResourceKind>(kind);
}

FfiResult<Bytes> epub(HostBytes bytes) {
  VESK_TRY(borrowed, borrow_non_empty(bytes, kMaxEpubBytes, "EPUB input"));
  return Bytes(borrowed.begin(), borrowed.end());
}

FfiResult<std::string> footnote_key(HostBytes bytes) { return text(bytes, "footnote key"); }
FfiResult<std::string> resource_href(HostBytes bytes) { return text(bytes, "resource href"); }

FfiResult<runtime::RuntimePinnedFontPolicyInput> pinned_font_policy(const VeskPinnedFontFace* faces,
                                                                    std::uint32_t count) {
  if (count == 0) return invalid_argument("pinned font policy must contain at least one face");
  if (count > kMaxFaces) {
    return invalid_argument(fmt::format("pinned font policy exceeds the {}-face ABI limit", kMaxFaces));
  }
  if (faces == nullptr) return invalid_argument("pinned font face array must not be null");
  // The count has to be checked against kMaxFaces before this, or the copy could run past the
  // array. The loop reads only these copied records, but the fonts and languages they point to
  // stay in host memory until pinned_face copies them.
  VeskPinnedFontFace records[kMaxFaces];
  std::memcpy(records, faces, count * sizeof *faces);

  runtime::RuntimePinnedFontPolicyInput policy;
  for (std::uint32_t index = 0; index < count; ++index) {
    VESK_TRY(face, pinned_face(records[index], index));
    policy.faces.push_back(std::move(face));
  }
  return policy;
}

FfiResult<reader::ReaderArtifactRequest> opening_request(HostBytes bytes) {
  VESK_TRY(message, borrow_non_empty(bytes, kMaxRequestBytes, "VESKREQ1 input"));
  return from_reader(wire::decode_reader_artifact_request(message));
}

FfiResult<reader::ReaderArtifactRequest> request(HostBytes bytes, reader::SessionId session) {
  return command(bytes, session, "VESKREQ1", kMaxRequestBytes, wire::decode_reader_artifact_request);
}

FfiResult<reader::ReaderAdjacentRequest> adjacent_request(HostBytes bytes, reader::SessionId session) {
  return command(bytes, session, "VESKNAV1", kMaxRequestBytes, wire::decode_reader_adjacent_request);
}

FfiResult<reader::ReaderBackgroundRequest> background_request(HostBytes bytes, reader::SessionId session) {
  // A record of 41 bytes is refused for its length; one of 1 to 39 bytes gets past the limit and
  // is left to the decoder.
  return command(bytes, session, "VESKBGQ1", kBackgroundRequestBytes, wire::decode_reader_background_request);
}

FfiResult<reader::ReaderBackgroundHandoff> background_handoff(HostBytes bytes, reader::SessionId session) {
  return command(bytes, session, "VESKHOF1", kBackgroundHandoffBytes, wire::decode_reader_background_handoff);
}

FfiResult<reader::ReaderForegroundHandoff> foreground_handoff(HostBytes bytes, reader::SessionId session) {
  return command(bytes, session, "VESKFGH1", kForegroundHandoffBytes, wire::decode_reader_foreground_handoff);
}

FfiResult<reader::ReaderSearchRequest> search_request(HostBytes bytes, reader::SessionId session) {
  // The two names serve different messages: a record that is too long is called "search request",
  // and one for the wrong session "VESKSRQ1".
  return query(bytes, session, "VESKSRQ1", "search request", wire::decode_reader_search_request);
}

FfiResult<reader::ReaderTextRangeRequest> text_range_request(HostBytes bytes, reader::SessionId session) {
  return query(bytes, session, "VESKTRQ1", "text range request", wire::decode_reader_text_range_request);
}

FfiResult<reader::ReaderExactSourceRangeRequest> exact_source_range_request(HostBytes bytes,
                                                                            reader::SessionId session) {
  return query(bytes, session, "VESKESQ1", "exact source range request",
               wire::decode_reader_exact_source_range_request);
}

}  // namespace vesk::ffi::input
