// The eighteen functions of vesk.h. Which check comes first decides what a host is told, so each keeps its order.
#include <vesk/vesk.h>

#include "base/result.h"
#include "ffi/boundary.h"
#include "ffi/command.h"
#include "ffi/input.h"
#include "ffi/registry.h"

namespace {

using namespace vesk::ffi;
using input::HostBytes;
using vesk::Bytes;

// Reserves the id before copying the EPUB, so a refused reservation costs no copy of up to 512
// MiB. A host that gets both the id and the EPUB wrong therefore hears about the id.
FfiResult<Bytes> open_session(HostBytes epub, SessionInputs inputs) {
  VESK_TRY(reservation, Registry::instance().reserve_open(inputs.request.session_id));
  VESK_ASSIGN(inputs.epub, input::epub(epub));
  return Registry::instance().open(std::move(reservation), std::move(inputs));
}

// The place lasts as long as the returned object, so callers keep it in a local until call has
// given its answer.
FfiResult<CommandAdmission> admit(vesk::reader::SessionId session) { return Registry::instance().try_admit(session); }

// A malformed record never takes up one of the session's places.
FfiResult<Bytes> decode_and_call(std::int64_t session_id, HostBytes record, auto decode, auto make_command) {
  // The ABI id is checked first because decode compares it with the id inside the record.
  VESK_TRY(session, input::id(session_id, "session_id"));
  VESK_TRY(request, decode(record, session));
  VESK_TRY(admission, admit(session));
  return admission.call(make_command(std::move(request)));
}

}  // namespace

// No session id comes in beside the record, so the request's own session_id names the new session.
// A request that fails to decode is reported before the id is reserved or the EPUB looked at.
VeskStatus vesk_open(const uint8_t* epub, uint64_t epub_len, const uint8_t* request, uint64_t request_len,
                     VeskBuffer* artifact_out, VeskBuffer* error_out) {
  return guarded(artifact_out, "artifact_out", error_out, [&]() -> FfiResult<Bytes> {
    VESK_TRY(decoded, input::opening_request({request, request_len}));
    return open_session({epub, epub_len}, {.request = std::move(decoded)});
  });
}

// Works like vesk_open with one more step: the faces are checked after the request and before the
// id is reserved, so a bad face is found while nothing is reserved. A face_count of 0 is refused,
// not taken as opening without pinned fonts.
VeskStatus vesk_open_with_pinned_fonts(const uint8_t* epub, uint64_t epub_len, const uint8_t* request,
                                       uint64_t request_len, const VeskPinnedFontFace* faces, uint32_t face_count,
                                       VeskBuffer* artifact_out, VeskBuffer* error_out) {
  return guarded(artifact_out, "artifact_out", error_out, [&]() -> FfiResult<Bytes> {
    VESK_TRY(decoded, input::opening_request({request, request_len}));
    VESK_TRY(fonts, input::pinned_font_policy(faces, face_count));
    return open_session({epub, epub_len}, {.request = std::move(decoded), .pinned_fonts = std::move(fonts)});
  });
}

// Goes straight to the registry without asking for one of the session's places, which calls in
// progress may all hold.
VeskStatus vesk_dispose(int64_t session_id, VeskBuffer* error_out) {
  return guarded(error_out, [&]() -> FfiResult<void> {
    VESK_TRY(session, input::id(session_id, "session_id"));
    return Registry::instance().dispose(session);
  });
}

VeskStatus vesk_read_publication(int64_t session_id, VeskBuffer* publication_out, VeskBuffer* error_out) {
  return guarded(publication_out, "publication_out", error_out, [&]() -> FfiResult<Bytes> {
    VESK_TRY(session, input::id(session_id, "session_id"));
    VESK_TRY(admission, admit(session));
    return admission.call(command::request_publication());
  });
}

VeskStatus vesk_request_artifact(int64_t session_id, const uint8_t* request, uint64_t request_len,
                                 VeskBuffer* artifact_out, VeskBuffer* error_out) {
  return guarded(artifact_out, "artifact_out", error_out, [&]() -> FfiResult<Bytes> {
    VESK_TRY(session, input::id(session_id, "session_id"));
    // Admission comes before decoding here, the reverse of decode_and_call. If the session refuses
    // the call and the record is malformed too, the host hears of the refusal, where
    // vesk_request_adjacent would report the record. When decoding fails, the place is given back
    // as admission goes out of scope.
    VESK_TRY(admission, admit(session));
    VESK_TRY(decoded, input::request({request, request_len}, session));
    return admission.call(command::request_artifact(std::move(decoded)));
  });
}

VeskStatus vesk_request_adjacent(int64_t session_id, const uint8_t* request, uint64_t request_len,
                                 VeskBuffer* artifact_out, VeskBuffer* error_out) {
  return guarded(artifact_out, "artifact_out", error_out, [&] {
    return decode_and_call(session_id, {request, request_len}, input::adjacent_request, command::request_adjacent);
  });
}

// Reads the same record as vesk_request_adjacent and differs only in the command it makes, so a
// change to that record's decoding reaches both.
VeskStatus vesk_peek_adjacent(int64_t session_id, const uint8_t* request, uint64_t request_len,
                              VeskBuffer* artifact_out, VeskBuffer* error_out) {
  return guarded(artifact_out, "artifact_out", error_out, [&] {
    return decode_and_call(session_id, {request, request_len}, input::adjacent_request, command::peek_adjacent);
  });
}

// Takes a handoff of at most 48 bytes; a longer one is refused on its length alone, before
// decoding.
VeskStatus vesk_adopt_foreground_candidate(int64_t session_id, const uint8_t* request, uint64_t request_len,
                                           VeskBuffer* ack_out, VeskBuffer* error_out) {
  return guarded(ack_out, "ack_out", error_out, [&] {
    return decode_and_call(session_id, {request, request_len}, input::foreground_handoff,
                           command::adopt_foreground_candidate);
  });
}

// Shares its decoder with vesk_adopt_foreground_candidate, so the function called, not the record,
// decides which of the two is done.
VeskStatus vesk_commit_peeked_artifact(int64_t session_id, const uint8_t* request, uint64_t request_len,
                                       VeskBuffer* ack_out, VeskBuffer* error_out) {
  return guarded(ack_out, "ack_out", error_out, [&] {
    return decode_and_call(session_id, {request, request_len}, input::foreground_handoff,
                           command::commit_peeked_artifact);
  });
}

VeskStatus vesk_release_artifact(int64_t session_id, int64_t artifact_id, VeskBuffer* error_out) {
  return guarded(error_out, [&]() -> FfiResult<void> {
    VESK_TRY(session, input::id(session_id, "session_id"));
    VESK_TRY(artifact, input::id(artifact_id, "artifact_id"));
    VESK_TRY(admission, admit(session));
    // The answer's bytes are dropped, as this function has no buffer for them; only a failure goes
    // on to the host.
    VESK_CHECK(admission.call(command::request_release(artifact)));
    return {};
  });
}

VeskStatus vesk_advance_background(int64_t session_id, const uint8_t* request, uint64_t request_len,
                                   VeskBuffer* advance_out, VeskBuffer* error_out) {
  return guarded(advance_out, "advance_out", error_out, [&] {
    return decode_and_call(session_id, {request, request_len}, input::background_request, command::advance_background);
  });
}

// Background handoffs have a decoder and a 44-byte limit of their own, apart from those for the
// foreground.
VeskStatus vesk_adopt_background_candidate(int64_t session_id, const uint8_t* request, uint64_t request_len,
                                           VeskBuffer* ack_out, VeskBuffer* error_out) {
  return guarded(ack_out, "ack_out", error_out, [&] {
    return decode_and_call(session_id, {request, request_len}, input::background_handoff,
                           command::adopt_background_candidate);
  });
}

VeskStatus vesk_search(int64_t session_id, const uint8_t* request, uint64_t request_len, VeskBuffer* response_out,
                       VeskBuffer* error_out) {
  return guarded(response_out, "response_out", error_out, [&] {
    return decode_and_call(session_id, {request, request_len}, input::search_request, command::request_search);
  });
}

// Waits its turn in the same queue as commands that move the session, so the geometry is worked
// out after those queued before it.
VeskStatus vesk_get_text_range_geometry(int64_t session_id, const uint8_t* request, uint64_t request_len,
                                        VeskBuffer* geometry_out, VeskBuffer* error_out) {
  return guarded(geometry_out, "geometry_out", error_out, [&] {
    return decode_and_call(session_id, {request, request_len}, input::text_range_request,
                           command::request_text_range_geometry);
  });
}

VeskStatus vesk_resolve_exact_source_range(int64_t session_id, const uint8_t* request, uint64_t request_len,
                                           VeskBuffer* resolution_out, VeskBuffer* error_out) {
  return guarded(resolution_out, "resolution_out", error_out, [&] {
    return decode_and_call(session_id, {request, request_len}, input::exact_source_range_request,
                           command::request_exact_source_range);
  });
}

VeskStatus vesk_read_footnote(int64_t session_id, int64_t artifact_id, const uint8_t* key, uint64_t key_len,
                              VeskBuffer* footnote_out, VeskBuffer* error_out) {
  return guarded(footnote_out, "footnote_out", error_out, [&]() -> FfiResult<Bytes> {
    VESK_TRY(session, input::id(session_id, "session_id"));
    VESK_TRY(artifact, input::id(artifact_id, "artifact_id"));
    VESK_TRY(admission, admit(session));
    // The key is read after admission, so a refused call is told so before an empty or non-UTF-8
    // key is reported.
    VESK_TRY(footnote, input::footnote_key({key, key_len}));
    return admission.call(command::request_footnote(artifact, std::move(footnote)));
  });
}

VeskStatus vesk_read_resource(int64_t session_id, int64_t artifact_id, uint32_t kind, const uint8_t* href,
                              uint64_t href_len, VeskBuffer* resource_out, VeskBuffer* error_out) {
  return guarded(resource_out, "resource_out", error_out, [&]() -> FfiResult<Bytes> {
    VESK_TRY(session, input::id(session_id, "session_id"));
    VESK_TRY(artifact, input::id(artifact_id, "artifact_id"));
    // An unknown kind is reported before admission and a bad href after it. With both wrong and
    // the session full, the host hears of the kind first, then of the refusal, and of the href
    // last.
    VESK_TRY(resource_kind, input::resource_kind(kind));
    VESK_TRY(admission, admit(session));
    VESK_TRY(resource_href, input::resource_href({href, href_len}));
    return admission.call(command::request_resource(artifact, {resource_kind, std::move(resource_href)}));
  });
}

void vesk_buffer_free(VeskBuffer* buffer) {
  // A null pointer is accepted and does nothing, so a host may call this without checking first.
  if (buffer != nullptr) free_buffer(*buffer);
}
