// The host's pointers and lengths into values of our own, each under its limit. Nothing keeps a host pointer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "ffi/error.h"
#include "reader/artifact.h"
#include "reader/requests.h"
#include "runtime/fonts/pinned_font_policy.h"

namespace vesk::ffi::input {

// Not checked yet: the pointer may be null and the length anything.
struct HostBytes {
  const std::uint8_t* data = nullptr;
  std::uint64_t length = 0;
};

FfiResult<std::uint64_t> id(std::int64_t value, std::string_view name);
FfiResult<reader::ReaderResourceKind> resource_kind(std::uint32_t kind);

FfiResult<Bytes> epub(HostBytes bytes);
FfiResult<std::string> footnote_key(HostBytes bytes);
FfiResult<std::string> resource_href(HostBytes bytes);
// Checks only the form of each face; the reader thread verifies the fonts.
FfiResult<runtime::RuntimePinnedFontPolicyInput> pinned_font_policy(const VeskPinnedFontFace* faces,
                                                                    std::uint32_t count);

// A request that opens a session, and so is free to name any.
FfiResult<reader::ReaderArtifactRequest> opening_request(HostBytes bytes);

// Each of these has to name the session that the call is for.
FfiResult<reader::ReaderArtifactRequest> request(HostBytes bytes, reader::SessionId session);
FfiResult<reader::ReaderAdjacentRequest> adjacent_request(HostBytes bytes, reader::SessionId session);
FfiResult<reader::ReaderBackgroundRequest> background_request(HostBytes bytes, reader::SessionId session);
FfiResult<reader::ReaderBackgroundHandoff> background_handoff(HostBytes bytes, reader::SessionId session);
FfiResult<reader::ReaderForegroundHandoff> foreground_handoff(HostBytes bytes, reader::SessionId session);
FfiResult<reader::ReaderSearchRequest> search_request(HostBytes bytes, reader::SessionId session);
FfiResult<reader::ReaderTextRangeRequest> text_range_request(HostBytes bytes, reader::SessionId session);
FfiResult<reader::ReaderExactSourceRangeRequest> exact_source_range_request(HostBytes bytes, reader::SessionId session);

}  // namespace vesk::ffi::input
