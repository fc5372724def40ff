/*
 * Turns a reader error into a host failure: the kind picks the status and the message moves along
 * unchanged, so kinds that share a status differ only in their text.
 */
#include "ffi/error.h"

namespace vesk::ffi {
namespace {

VeskStatus status_of(reader::ReaderErrorKind kind) {
  using enum reader::ReaderErrorKind;
  switch (kind) {
    case WrongSession:
    case UnknownArtifact: return VESK_NOT_FOUND;
    case InvalidArgument:
    case InvalidLayout:
    case InvalidLocator:
    case Limit:
    case WireFormat: return VESK_INVALID_ARGUMENT;
    case Unsupported: return VESK_UNSUPPORTED;
    case Stale: return VESK_STALE;
    case NotPublished: return VESK_NOT_PUBLISHED;
    case Engine:
    case Refused: break;
  }
  // Stands outside the switch, so a kind without a case gets a status too.
  return VESK_ENGINE_ERROR;
}

}  // namespace

FfiError FfiError::from(reader::ReaderError error) { return {status_of(error.kind), std::move(error.message)}; }

}  // namespace vesk::ffi
