// What a host is told about bad arguments and records, and which of several faults it hears of.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include <fmt/core.h>

#include "api/session.h"

namespace vesk::host {
namespace {

constexpr Id kNobody = 77;  // No session has this id.
// Sixty-four bits wide on purpose of use with `patched`, which writes as many bytes as its
// argument has: a length built from this constant fills a whole 64-bit field.
constexpr std::uint64_t kMiB = 1 << 20;

using Call = std::function<VeskStatus(Id session, VeskBuffer* out, VeskBuffer* error_out)>;
using RecordCall = decltype(&vesk_search);

// The state that a call leaves an output buffer in when it fails, and that `vesk_buffer_free`
// leaves behind.
bool is_zero(const VeskBuffer& buffer) { return buffer.ptr == nullptr && buffer.len == 0 && buffer.cap == 0; }

// The buffers start out as rubbish, which a call has to clear without freeing it.
Error refusal(const Call& call, Id session = kNobody) {
  // A byte on the stack, which no allocator handed out, so a call that tried to free the old
  // contents would not go unnoticed for long.
  std::uint8_t rubbish = 0;
  VeskBuffer out{&rubbish, 1, 1};
  VeskBuffer error = out;
  // Braces evaluate their items from left to right, so the call has filled `error` before the
  // string copies its text. With the two the other way round, the string would read the rubbish.
  Error result{call(session, &out, &error), std::string(error.ptr, error.ptr + error.len)};
  EXPECT_TRUE(is_zero(out)) << result.message;
  // The message has been copied by now, so the library's buffer can go back to it.
  vesk_buffer_free(&error);
  return result;
}

// Binds a record to a call and leaves the session id and the buffers open. The pointer alone is
// captured, so the bytes must outlive the returned call; a null pointer with any length is
// allowed, which lets a test claim a size without allocating it.
Call with(RecordCall function, const std::uint8_t* data, std::uint64_t length) {
  return [=](Id session, VeskBuffer* out, VeskBuffer* error) { return function(session, data, length, out, error); };
}

Error refusal(RecordCall function, const Bytes& record, Id session = kNobody) {
  // The call runs before this returns, so a temporary record lives long enough.
  return refusal(with(function, record.data(), record.size()), session);
}

// As a call that takes a record, and whose EPUB is missing.
VeskStatus open_nothing(Id, const std::uint8_t* request, std::uint64_t length, VeskBuffer* out, VeskBuffer* error) {
  // Has the signature of a `RecordCall`, so requests to open can share a table with the other
  // records. The session id is dropped because the request carries its own. A request without
  // fault gets as far as the complaint about the empty EPUB, which shows that the request is
  // decoded first.
  return vesk_open(nullptr, 0, request, length, out, error);
}

// Overwrites the bytes at `offset` with the object representation of `value`. The type of the
// argument decides how many bytes change, hence the `u8`, `u32` and `u64` casts in the tables
// below. The whole value has to fit in the record, as `at` checks its first byte alone.
template <class T>
Bytes patched(Bytes record, std::size_t offset, T value) {
  std::memcpy(&record.at(offset), &value, sizeof value);
  return record;
}

// Cut or padded, with a total length to match.
Bytes resized(Bytes record, std::size_t size) {
  // The total length is a 64-bit field at 12, so `size` must be at least 20 for the patch to fit.
  // Keeping it in step with the real size means that a decoder gets past the length check and
  // meets the missing or surplus bytes themselves.
  record.resize(size);
  return patched(std::move(record), 12, std::uint64_t{size});
}

// Each call is given several faults at once, and the message shows which check came first: the two
// buffers being distinct, then the output pointer, then the session id. The null records and zero
// artifact ids in the table must not be heard of before those.
TEST(Arguments, EveryCallChecksItsBuffersAndThenItsSessionId) {
  const struct {
    // The name that the call's own message uses for its output buffer.
    std::string_view out_name;
    Call call;
    // False for the two calls that open a session: they take no id as an argument, and the lambda
    // or `open_nothing` ignores the one it is handed.
    bool takes_session = true;
  } calls[] = {
      {"artifact_out", with(open_nothing, nullptr, 0), false},
      {"artifact_out",
       [](Id, auto* out, auto* error) {
         return vesk_open_with_pinned_fonts(nullptr, 0, nullptr, 0, nullptr, 0, out, error);
       },
       false},
      {"publication_out", vesk_read_publication},
      {"artifact_out", with(vesk_request_artifact, nullptr, 0)},
      {"artifact_out", with(vesk_request_adjacent, nullptr, 0)},
      {"artifact_out", with(vesk_peek_adjacent, nullptr, 0)},
      {"ack_out", with(vesk_adopt_foreground_candidate, nullptr, 0)},
      {"ack_out", with(vesk_commit_peeked_artifact, nullptr, 0)},
      {"advance_out", with(vesk_advance_background, nullptr, 0)},
      {"ack_out", with(vesk_adopt_background_candidate, nullptr, 0)},
      {"response_out", with(vesk_search, nullptr, 0)},
      {"geometry_out", with(vesk_get_text_range_geometry, nullptr, 0)},
      {"resolution_out", with(vesk_resolve_exact_source_range, nullptr, 0)},
      {"footnote_out", [](Id id, auto* out, auto* error) { return vesk_read_footnote(id, 0, nullptr, 0, out, error); }},
      {"resource_out",
       [](Id id, auto* out, auto* error) { return vesk_read_resource(id, 0, 9, nullptr, 0, out, error); }},
  };
  const Error bad_session = invalid("session_id must be in 1..=i64::MAX");
  for (const auto& [out_name, call, takes_session] : calls) {
    SCOPED_TRACE(out_name);
    // Without an error buffer there is nowhere to put a message, so the status is all that a host
    // gets. The length of 5 shows that the output buffer is not cleared in that case, unlike in
    // `refusal`.
    VeskBuffer untouched{nullptr, 5, 5};
    EXPECT_EQ(call(0, &untouched, nullptr), VESK_INVALID_ARGUMENT);
    EXPECT_EQ(untouched.len, 5U);

    Buffer error;
    // One buffer in both roles. The message still arrives in it, since it is the error buffer as
    // well.
    VeskBuffer* const both = error.out();
    EXPECT_EQ(call(0, both, both), VESK_INVALID_ARGUMENT);
    EXPECT_EQ(error.text(), fmt::format("{} and error_out must be different pointers", out_name));
    // The session id is 0 here too, yet the null pointer is what gets reported.
    EXPECT_EQ(call(0, nullptr, error.out()), VESK_INVALID_ARGUMENT);
    EXPECT_EQ(error.text(), "output buffer pointer is null");

    if (!takes_session) continue;
    // Zero and the most negative number stand at the two ends of the range that is refused.
    EXPECT_EQ(refusal(call, 0), bad_session);
    EXPECT_EQ(refusal(call, INT64_MIN), bad_session);
  }
  // The id 77 is in range and belongs to no session, so a lookup would report a different error;
  // the null buffer is refused before that.
  EXPECT_EQ(vesk_dispose(kNobody, nullptr), VESK_INVALID_ARGUMENT);
  EXPECT_EQ(vesk_release_artifact(kNobody, 1, nullptr), VESK_INVALID_ARGUMENT);
  EXPECT_EQ(error_of(dispose(0)), bad_session);
  // Both ids are out of range, and the session's is named first.
  EXPECT_EQ(error_of(release_artifact(-1, 0)), bad_session);
}

// Walks each call through its checks in order by mending one fault at a time: the length, the
// pointer, the decoding, the match between the two session ids, and at last whether the session
// exists. No session is open, so any earlier message proves that its check does not wait for the
// lookup.
TEST(Arguments, RecordsAreMeasuredMatchedAndOnlyThenAdmitted) {
  // The two families of calls word a mismatch differently. The braces take the record's eight-byte
  // tag.
  const std::string_view command = "{} session_id does not match the ABI session_id";
  const std::string_view query = "{} session_id must match the session";
  const struct {
    RecordCall function;
    Bytes record;
    std::string_view name;
    // The longest input accepted, in bytes: a length equal to it passes and one more is refused.
    std::uint64_t limit;
    // Doubles as the mark of the family: `query` here also means that an empty record is called
    // truncated instead of empty.
    std::string_view mismatch;
  } cases[] = {
      {vesk_request_adjacent, encode(AdjacentRequest{kNobody, 1, 1}), "VESKNAV1 input", 16 * kMiB, command},
      {vesk_peek_adjacent, encode(AdjacentRequest{kNobody, 1, 1}), "VESKNAV1 input", 16 * kMiB, command},
      {vesk_adopt_foreground_candidate, encode(ForegroundHandoff{kNobody, {}, 1}), "VESKFGH1 input", 48, command},
      {vesk_commit_peeked_artifact, encode(ForegroundHandoff{kNobody, 1, 1}), "VESKFGH1 input", 48, command},
      {vesk_advance_background, encode(BackgroundRequest{kNobody, 1, 0}), "VESKBGQ1 input", 40, command},
      {vesk_adopt_background_candidate, encode(BackgroundHandoff{kNobody, 1, 1}), "VESKHOF1 input", 44, command},
      {vesk_search, encode(SearchRequest{kNobody, 1}), "search request", 16 * kMiB, query},
      {vesk_get_text_range_geometry, encode(TextRangeRequest{kNobody, 1}), "text range request", 16 * kMiB, query},
      {vesk_resolve_exact_source_range, encode(ExactSourceRangeRequest{kNobody, 1}), "exact source range request",
       16 * kMiB, query},
  };
  for (const auto& [function, record, name, limit, mismatch] : cases) {
    SCOPED_TRACE(name);
    const Error truncated = invalid("wire message is truncated");
    EXPECT_EQ(refusal(with(function, nullptr, 0)),
              mismatch == query ? truncated : invalid(fmt::format("{} must not be empty", name)));
    // The pointer is null as well, so the length must be judged before it. That also spares the
    // test an allocation of 16 MiB.
    EXPECT_EQ(refusal(with(function, nullptr, limit + 1)),
              invalid(fmt::format("{} exceeds the {}-byte ABI limit", name, limit)));
    // At exactly the limit the length passes, and the null pointer is the next fault in line.
    EXPECT_EQ(refusal(with(function, nullptr, limit)), invalid(fmt::format("{} pointer is null", name)));
    // Starts at 20, where the total length field ends, and stops one byte short of the whole
    // record. `resized` corrects the stated length each time, so missing bytes are the sole fault.
    for (std::size_t size = 20; size < record.size(); ++size) {
      EXPECT_EQ(refusal(function, resized(record, size)), truncated) << size;
    }
    // A record opens with its eight-byte tag, such as VESKNAV1.
    const std::string tag(record.begin(), record.begin() + 8);
    // The record says 77 and the call says 78. Neither session exists, but the disagreement is
    // reported before either is looked up. The format is picked at run time, which `fmt` has to be
    // told.
    EXPECT_EQ(refusal(function, record, kNobody + 1), invalid(fmt::format(fmt::runtime(mismatch), tag)));
    // With the ids in agreement nothing is left to refuse but the session itself, so the unchanged
    // record was sound all along.
    EXPECT_EQ(refusal(function, record), no_such_session(kNobody));
  }
}

// Damages records one field at a time and expects the message to name that field. Where a record
// has two bad fields, the one that is decoded first is named: a request with both ids at 0 is
// refused for `sessionId`. Bad fields of the session calls are reported although session 77 does
// not exist.
TEST(Arguments, TheFirstBadFieldOfARecordIsNamed) {
  // Its layout's body lies at 44 and is 79 long; its locator's lies at 131.
  const Bytes request = encode(ArtifactRequest{kNobody, 1, {}, {.href = "a"}});
  // The same request with a source point, so that the count of its path lies at 131 + 15.
  const Bytes pointed = encode(ArtifactRequest{kNobody, 1, {}, {.href = "a", .source_point = SourcePoint{}}});
  const Bytes adjacent = encode(AdjacentRequest{kNobody, 1, 1});
  const Bytes handoff = encode(ForegroundHandoff{kNobody, {}, 1});
  // The two letters of the query lie at 40 and 41. Writing 0x80 over the first leaves a
  // continuation byte with nothing before it, which is not UTF-8.
  const Bytes query = encode(SearchRequest{kNobody, 1, {"ab"}});
  // `encode` writes what it is given, NaN and unknown enum values included, so many faults need no
  // patching.
  const auto with_layout = [](const Layout& layout) { return encode(ArtifactRequest{kNobody, 1, layout}); };
  const auto at = [](const Locator& locator) { return encode(ArtifactRequest{kNobody, 1, {}, locator}); };
  // Ids inside a record are described by their field name and the number in full, whereas the ids
  // passed as arguments are described with `i64::MAX`.
  const auto bad_id = [](std::string name) { return name + " must be within 1..=9223372036854775807"; };
  using u8 = std::uint8_t;
  using u32 = std::uint32_t;
  using u64 = std::uint64_t;

  // The layout's 64-bit length lies at 36, right before its body at 44. The body is 79 bytes long,
  // so it ends at 123, and another eight bytes of length put the locator at 131. A change to the
  // encoding of the layout moves the offsets of the locator too.
  const struct {
    RecordCall function;
    // Limits are tried from both sides. A layout length of 256 MiB + 1 breaks the record limit,
    // while 256 MiB passes it and then runs out of input. Likewise 78 cuts the 79-byte layout
    // short, and 80 leaves a byte over. A path of 1,000,001 items is too long, and one of
    // 1,000,000 is merely truncated.
    Bytes record;
    std::string message;
  } cases[] = {
      {open_nothing, {}, "VESKREQ1 input must not be empty"},
      {open_nothing, Bytes(7), "wire message is truncated"},
      {open_nothing, Bytes(8), "wire message magic is invalid"},
      {open_nothing, adjacent, "wire message magic is invalid"},
      {open_nothing, Bytes(request.begin(), request.begin() + 11), "wire message is truncated"},
      {open_nothing, patched(request, 8, u32{2}), "unsupported wire version: 2"},
      {open_nothing, patched(request, 12, u64{20}), "wire message total length does not match input"},
      {open_nothing, resized(request, request.size() + 1), "request wire message contains trailing bytes"},
      {open_nothing, encode(ArtifactRequest{0, 0}), bad_id("sessionId")},
      {open_nothing, encode(ArtifactRequest{1, INT64_MIN}), bad_id("requestId")},
      {open_nothing, patched(request, 36, 256 * kMiB + 1), "layout exceeds the record byte limit"},
      {open_nothing, patched(request, 36, 256 * kMiB), "wire message is truncated"},
      {open_nothing, patched(request, 36, u64{78}), "wire message is truncated"},
      {open_nothing, patched(request, 36, u64{80}), "layout contains trailing bytes"},
      {open_nothing, with_layout({.margin_top = NAN, .render_ratio = NAN}), "top margin must be finite"},
      {open_nothing, with_layout({.line_height = INFINITY}), "line height override must be finite"},
      {open_nothing, with_layout({.spread_mode = SpreadMode{2}}), "unknown spread mode: 2"},
      {open_nothing, with_layout({.font_family = "\xC3\x28"}), "font family override is not valid UTF-8"},
      {open_nothing, patched(request, 44 + 52, u8{2}), "unknown first page alone boolean tag: 2"},
      {open_nothing, patched(request, 44 + 69, u8{255}), "unknown line height option tag: 255"},
      {open_nothing, patched(request, 131, u32{16 * kMiB + 1}), "locator href exceeds the string byte limit"},
      {open_nothing, patched(request, 131 + 7, u8{2}), "unknown source range option tag: 2"},
      {open_nothing, patched(pointed, 131 + 15, u32{1'000'001}), "source point path exceeds the item limit"},
      {open_nothing, patched(pointed, 131 + 15, u32{1'000'000}), "wire message is truncated"},
      {open_nothing, at({.anchor = "\xFF"}), "locator anchor is not valid UTF-8"},
      {open_nothing, at({.progression = NAN}), "locator progression must be finite"},
      {open_nothing, patched(request, request.size() - 4, u32{2}), "unknown text profile: 2"},
      {open_nothing, request, "EPUB input must not be empty"},
      {vesk_request_adjacent, encode(AdjacentRequest{kNobody, 1, 0, Direction{2}}), bad_id("fromArtifactId")},
      {vesk_request_adjacent, patched(adjacent, 44, u32{2}), "unknown adjacent direction: 2"},
      {vesk_peek_adjacent, resized(adjacent, 49), "adjacent request wire message contains trailing bytes"},
      {vesk_commit_peeked_artifact, patched(handoff, 32, u64{7}),
       "expectedVisibleArtifactId none tag must carry a zero payload"},
      {vesk_commit_peeked_artifact, patched(handoff, 28, u32{1}), bad_id("expectedVisibleArtifactId")},
      {vesk_commit_peeked_artifact, patched(handoff, 28, u32{2}), "unknown expectedVisibleArtifactId option tag: 2"},
      {vesk_advance_background, encode(BackgroundRequest{kNobody, 0}), bad_id("expectedVisibleArtifactId")},
      {vesk_adopt_background_candidate, encode(BackgroundHandoff{kNobody, 1, -1}), bad_id("candidateArtifactId")},
      {vesk_search, patched(query, 43, u8{2}), "unknown search whole word boolean tag: 2"},
      {vesk_search, patched(query, 40, u8{0x80}), "search query is not valid UTF-8"},
      {vesk_search, resized(query, 49), "search request wire message contains trailing bytes"},
      {vesk_get_text_range_geometry, encode(TextRangeRequest{kNobody, 0}), bad_id("artifactId")},
      {vesk_get_text_range_geometry, resized(encode(TextRangeRequest{kNobody, 1}), 73),
       "text range request wire message contains trailing bytes"},
      {vesk_resolve_exact_source_range, encode(ExactSourceRangeRequest{kNobody, 1, "\xFF"}),
       "exact source range href is not valid UTF-8"},
  };
  // The records of the session calls name `kNobody`, which is also the default session here, so a
  // mismatch of ids cannot hide the fault in the field.
  for (const auto& [function, record, message] : cases) EXPECT_EQ(refusal(function, record), invalid(message));
}

// Shows on which side of the session lookup each check lies. The same bad input is sent to an id
// that has no session and to one that has, and the answer changes if the input is read after
// admission. A bad artifact id or resource kind is reported even for `kNobody`, so those are
// checked before it.
TEST(Arguments, SomeInputIsOnlyReadOnceTheSessionHasAdmittedTheCall) {
  const Session session(two_chapters());
  const Id id = session.id();
  // Sound in itself, but sent below to a session other than the one it names.
  const Bytes for_nobody = encode(ArtifactRequest{kNobody, 2});
  // The calls run while the table is being built, in the order of its rows; the loop afterwards
  // just compares.
  const std::pair<Error, Error> cases[] = {
      {refusal(vesk_request_artifact, Bytes(8)), no_such_session(kNobody)},
      {refusal(vesk_request_artifact, Bytes(8), id), invalid("wire message magic is invalid")},
      {refusal(vesk_request_artifact, {}, id), invalid("VESKREQ1 input must not be empty")},
      {refusal(with(vesk_request_artifact, nullptr, 16 * kMiB + 1), id),
       invalid("VESKREQ1 input exceeds the 16777216-byte ABI limit")},
      {refusal(vesk_request_artifact, for_nobody, id),
       invalid("VESKREQ1 session_id does not match the ABI session_id")},
      {error_of(read_footnote(kNobody, 0, "")), invalid("artifact_id must be in 1..=i64::MAX")},
      {error_of(read_footnote(kNobody, 1, "")), no_such_session(kNobody)},
      {error_of(read_footnote(id, 9, "")), invalid("footnote key must not be empty")},
      {error_of(read_footnote(id, 9, "\xC3\x28")), invalid("footnote key must be valid UTF-8")},
      {error_of(read_resource(kNobody, 0, {ResourceKind{3}})), invalid("artifact_id must be in 1..=i64::MAX")},
      {error_of(read_resource(kNobody, 1, {ResourceKind{3}})), invalid("unknown resource kind: 3")},
      {error_of(read_resource(kNobody, 1, {})), no_such_session(kNobody)},
      {error_of(read_resource(id, 9, {})), invalid("resource href must not be empty")},
      {error_of(read_resource(id, 9, {.href = "\xFF"})), invalid("resource href must be valid UTF-8")},
      {error_of(release_artifact(kNobody, -1)), invalid("artifact_id must be in 1..=i64::MAX")},
      {error_of(release_artifact(kNobody, 1)), no_such_session(kNobody)},
      {error_of(read_publication(kNobody)), no_such_session(kNobody)},
  };
  for (const auto& [actual, expected] : cases) EXPECT_EQ(actual, expected);
  // More calls were refused after their admission than the session has places.
  EXPECT_TRUE(read_publication(id));
}

// The request is sound, so what is refused must be the faces, the book or the session id. That id
// travels inside the request; the one that `refusal` passes to the lambda is ignored. `faces` may
// be null with any count, to test the count by itself.
Error refusal_to_open(ByteView epub, const VeskPinnedFontFace* faces, std::uint32_t count, Id session = kNobody) {
  const Bytes request = encode(ArtifactRequest{session, 1});
  return refusal([&](Id, VeskBuffer* out, VeskBuffer* error) {
    return vesk_open_with_pinned_fonts(epub.data(), epub.size(), request.data(), request.size(), faces, count, out,
                                       error);
  });
}

TEST(Arguments, PinnedFaces) {
  using Face = VeskPinnedFontFace;
  // Returns a change that points a face at `tag`. The characters are not copied, so they must live
  // until the face has been used.
  const auto language = [](std::string_view tag) {
    return [tag](Face& face) {
      face.language = reinterpret_cast<const std::uint8_t*>(tag.data());
      face.language_len = tag.size();
    };
  };
  // One character above the limit of 63.
  const std::string long_tag(64, 'a');
  const Error bad_tag = invalid("pinned font face language must be an ASCII BCP47-style tag");
  // Each change is applied to the second of two copies of a good face. Messages that number the
  // faces count from zero, so they speak of face 1.
  const std::pair<std::function<void(Face&)>, Error> cases[] = {
      {[](Face& face) { face.bytes_len = 64 * kMiB + 1; },
       invalid("pinned font face bytes exceeds the 67108864-byte ABI limit")},
      {[](Face& face) { face.bytes = nullptr; }, invalid("pinned font face bytes pointer is null")},
      {[](Face& face) { face = {}; }, invalid("pinned font face 1 bytes must not be empty")},
      {[](Face& face) { face.sha256[63] = 'G'; },
       invalid("pinned font face 1 SHA-256 must contain 64 hexadecimal digits")},
      {[](Face& face) { face.role = 3; }, invalid("pinned font face 1 has an unknown generic role: 3")},
      {[](Face& face) { face.language_len = 5; }, invalid("pinned font face language pointer is null")},
      {language(long_tag), invalid("pinned font face language exceeds the 63-byte ABI limit")},
      {language("\xFF"), invalid("pinned font face 1 language must be UTF-8")},
      {language(""), bad_tag},
      {language("en-"), bad_tag},
      {language("zh-Hant"), {VESK_ENGINE_ERROR, "pinned font policy contains a duplicate face SHA-256"}},
      {[](Face& face) {
         // Turns hexadecimal digits to upper case without touching the decimal ones. For 'a', 0x61
         // shifted right is 0x30, which has the bit 0x20, so that bit is cleared and 0x41 remains.
         // For '3', 0x33 shifted right is 0x19, which lacks it, and the digit stays. The spelling
         // is accepted, and the face is refused for its role and language.
         std::ranges::transform(face.sha256, face.sha256, [](char c) { return c & ~(c >> 1 & 0x20); });
       },
       {VESK_ENGINE_ERROR, "pinned font policy contains a duplicate generic role and language"}},
  };
  const Bytes epub = two_chapters().build();
  const Face good = serif_face().front().record();
  for (const auto& [change, expected] : cases) {
    // Made afresh for each case, so that one change does not carry over into the next.
    Face faces[] = {good, good};
    change(faces[1]);
    EXPECT_EQ(refusal_to_open(epub, faces, 2), expected);
  }
  EXPECT_EQ(refusal_to_open(epub, nullptr, 0), invalid("pinned font policy must contain at least one face"));
  // With a null array and 17 faces the count is reported, and with 16 the array, so the count is
  // checked before any face is read.
  EXPECT_EQ(refusal_to_open(epub, nullptr, 17), invalid("pinned font policy exceeds the 16-face ABI limit"));
  EXPECT_EQ(refusal_to_open(epub, nullptr, 16), invalid("pinned font face array must not be null"));

  Face forged = good;
  // Sixty-four digits F are a well-formed hash, so the face gets past the checks of its fields and
  // fails when its bytes are hashed. The message repeats the expected hash in lower case.
  std::ranges::fill(forged.sha256, 'F');
  EXPECT_EQ(refusal_to_open(epub, &forged, 1),
            Error(VESK_ENGINE_ERROR, fmt::format("pinned font face SHA-256 mismatch: expected {}, got {}",
                                                 std::string(64, 'f'), std::string_view(good.sha256, 64))));
}

// Places the check for an id in use between two others: having no faces is reported before it, and
// the empty book is not reached.
TEST(Arguments, AnIdInUseIsReportedAfterTheFacesAndBeforeTheBook) {
  const Session session(two_chapters());
  const VeskPinnedFontFace face = serif_face().front().record();
  EXPECT_EQ(refusal_to_open({}, &face, 0, session.id()).status, VESK_INVALID_ARGUMENT);
  EXPECT_EQ(refusal_to_open({}, &face, 1, session.id()),
            Error(VESK_ALREADY_EXISTS, fmt::format("reader session already exists: {}", session.id())));
  // The refused attempts have left the session that holds the id in working order.
  EXPECT_TRUE(read_publication(session.id()));

  const Bytes request = encode(ArtifactRequest{kNobody, 1});
  // Claims a length for a null book. The request is sound and the id free, so the book is what
  // gets refused.
  const auto open_null = [&](std::uint64_t length) {
    return refusal([&](Id, VeskBuffer* out, VeskBuffer* error) {
      return vesk_open(nullptr, length, request.data(), request.size(), out, error);
    });
  };
  // The length is judged before the pointer: 512 MiB is 536870912 bytes, which passes, and one
  // byte more does not.
  EXPECT_EQ(open_null(512 * kMiB + 1), invalid("EPUB input exceeds the 536870912-byte ABI limit"));
  EXPECT_EQ(open_null(512 * kMiB), invalid("EPUB input pointer is null"));
}

// The margins fit the viewport, but not a page of the spread, which is 490 wide.
const Layout kNoRoomOnAPage{.viewport_width = 1000,
                            .margin_right = 300,
                            .margin_left = 300,
                            .spread_mode = SpreadMode::Double,
                            .spread_gap = 20};

// Checks the wording and the order of the complaints about a layout. A negative render ratio is
// named before a zero width, a negative gap before margins that leave no room, and those before a
// negative line height.
TEST(Arguments, Layouts) {
  // The upper limit of 16777216 is 2 to the power of 24. A root font size of 1e-46 is positive as
  // a double but rounds to zero in single precision, and it is refused as not greater than zero,
  // whereas the 1e-30 further down is accepted.
  const std::pair<Layout, std::string> cases[] = {
      {{.viewport_width = 0, .render_ratio = -0.5}, "render ratio must be finite and positive, got -0.5"},
      {{.viewport_width = 0, .viewport_height = 0}, "viewportWidth must be finite and greater than zero, got 0"},
      {{.viewport_height = -0.0}, "viewportHeight must be finite and greater than zero, got -0"},
      {{.margin_top = -1, .root_font_size = -16}, "rootFontSize must be finite and greater than zero, got -16"},
      {{.margin_right = -1, .margin_bottom = -2}, "marginRight must be finite and non-negative, got -1"},
      {{.margin_left = 900, .spread_gap = -1e-7}, "spreadGap must be finite and non-negative, got -0.0000001"},
      {{.margin_top = 400, .margin_bottom = 400, .line_height = -1}, "margins must leave a positive content box"},
      {{.margin_right = 300, .margin_left = 300}, "margins must leave a positive content box"},
      {{.line_height = -1}, "lineHeightOverride must be finite and non-negative"},
      // What styling would refuse for every chapter is the host's to mend.
      {{.root_font_size = 1e39}, "rootFontSize must be at most 16777216, got 1000000000000000000000000000000000000000"},
      {{.root_font_size = 1e-46},
       "rootFontSize must be finite and greater than zero, got 0.0000000000000000000000000000000000000000000001"},
      {{.viewport_width = 1e39},
       "viewportWidth must be at most 16777216, got 1000000000000000000000000000000000000000"},
      {{.viewport_height = 1e39},
       "viewportHeight must be at most 16777216, got 1000000000000000000000000000000000000000"},
      {{.spread_gap = 16'777'217}, "spreadGap must be at most 16777216, got 16777217"},
      {{.line_height = 1e39},
       "lineHeightOverride must be at most 16777216, got 1000000000000000000000000000000000000000"},
      {{.font_family = "1abc"}, R"(fontFamilyOverride must be a CSS font-family list, got "1abc")"},
      {{.font_family = ""}, R"(fontFamilyOverride must be a CSS font-family list, got "")"},
      {kNoRoomOnAPage, "margins and spreadGap must leave a positive content box on each page"},
      {{.viewport_width = 1000,
        .margin_right = 0,
        .margin_left = 0,
        .spread_mode = SpreadMode::Double,
        .spread_gap = 1000},
       "margins and spreadGap must leave a positive content box on each page"},
  };
  const Session session(two_chapters());
  for (const auto& [layout, message] : cases) {
    // The request id is 2 each time, so that its later use can show whether a refusal consumed it.
    EXPECT_EQ(error_of(request_artifact({session.id(), 2, layout})), invalid(message));
  }
  // None of them has used the request id up, or dropped the candidate.
  EXPECT_TRUE(session.adopt({}, session.first()));
  // Id 2 is still free. A margin of negative zero counts as non-negative, and a line height may be
  // zero although a viewport side may not.
  EXPECT_TRUE(request_artifact({session.id(), 2, {.margin_left = -0.0, .line_height = 0}}));
  // In quotes a family name may start with a digit; the bare 1abc above may not.
  EXPECT_TRUE(request_artifact({session.id(), 4, {.root_font_size = 1e-30, .font_family = "\"1abc\", serif"}}));
  // A page of the spread is narrower than the viewport, and that is what the margins have to fit.
  EXPECT_TRUE(request_artifact({session.id(),
                                5,
                                {.viewport_width = 1000,
                                 .margin_right = 240,
                                 .margin_left = 240,
                                 .spread_mode = SpreadMode::Double,
                                 .spread_gap = 20}}));
  // Opening a book applies the same rule as a later request. A page is (1000 - 20) / 2 = 490 wide:
  // margins of 240 each leave 10 in the request above, while 300 each need 600.
  EXPECT_EQ(error_of(BookReader::open(two_chapters().build(), serif_face(), kNoRoomOnAPage)),
            invalid("margins and spreadGap must leave a positive content box on each page"));
}

// A buffer belongs to the host from the moment it is returned, and freeing it also zeroes the
// host's record, which is what makes a second call on that record harmless.
TEST(Buffers, OutliveTheirSessionAndAreFreedOnce) {
  VeskBuffer record{};
  // Starts with a length and a capacity that are not zero, to show that a call that succeeds
  // clears the error buffer too.
  VeskBuffer error{nullptr, 1, 1};
  {
    // The inner scope ends the session before its record is decoded.
    const Session session(two_chapters());
    ASSERT_EQ(vesk_read_publication(session.id(), &record, &error), VESK_OK);
  }
  EXPECT_TRUE(is_zero(error));
  // Reads the bytes after the session has gone, so they cannot lie in memory that the session
  // owned.
  EXPECT_EQ(ok(decode<Publication>({record.ptr, record.len})).spine.size(), 2U);
  vesk_buffer_free(&record);
  EXPECT_TRUE(is_zero(record));
  // The pointer is null by now, so there is nothing left to free. A null argument is accepted in
  // the same way.
  vesk_buffer_free(&record);
  vesk_buffer_free(nullptr);

  std::uint8_t not_from_the_library[2] = {};
  // A length of 2 exceeds the capacity of 1, and the bytes lie on the stack. The record has to be
  // zeroed without its pointer being handed to the allocator.
  VeskBuffer damaged{not_from_the_library, 2, 1};
  vesk_buffer_free(&damaged);
  EXPECT_TRUE(is_zero(damaged));
}

}  // namespace
}  // namespace vesk::host
