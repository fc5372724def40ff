// What every export does around its work: it checks and zeroes the host's buffers, lets no exception out, and hands the
// result or the message over.
#pragma once

#include <string_view>

#include <absl/functional/function_ref.h>
#include <vesk/vesk.h>

#include "base/bytes.h"
#include "ffi/error.h"

namespace vesk::ffi {

VeskStatus guarded(VeskBuffer* error_out, absl::FunctionRef<FfiResult<void>()> work) noexcept;

// `out_name` is the argument's name in vesk.h.
VeskStatus guarded(VeskBuffer* out, std::string_view out_name, VeskBuffer* error_out,
                   absl::FunctionRef<FfiResult<Bytes>()> work) noexcept;

void free_buffer(VeskBuffer& buffer) noexcept;

}  // namespace vesk::ffi
