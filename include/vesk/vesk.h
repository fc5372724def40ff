/* Vesk, an EPUB reading engine. This header is its whole interface.
 *
 * A host opens a book as a *session* under an id of its own choosing, and gets back *artifacts*: immutable snapshots of
 * one spread each, with a display list to draw and the text, hit areas and semantics of its pages. The engine draws
 * nothing, reads no file and no system font, and keeps nothing between sessions.
 *
 * Records
 *   Requests and responses are little-endian records that begin with an 8-byte tag such as "VESKREQ1".
 *   docs/wire-format.md gives every field, and docs/hosting.md the order in which to call.
 *
 * Ownership
 *   Input stays the host's: a call copies what it needs and keeps no pointer. A call that succeeds fills its output
 *   buffer and leaves `error_out` zero; one that fails leaves its output zero and puts a UTF-8 message, without a
 *   terminator, in `error_out`. Every call first zeroes both without freeing them, so give a filled buffer to
 *   vesk_buffer_free before using it again.
 *
 * Threads
 *   Any thread may call any function at any time. Each session has one thread of its own that serves its calls in turn,
 *   and every function but vesk_buffer_free blocks, without a timeout, until that thread has answered. A session takes
 *   at most 8 calls at once.
 *
 * Statuses
 *   Each function lists its own. Besides those, all may give VESK_INVALID_ARGUMENT and VESK_PANIC, and all that take a
 *   `session_id`, except vesk_dispose, may give VESK_NOT_FOUND, VESK_BUSY and VESK_TERMINATED. Only a fault in the
 *   library ends a session with VESK_TERMINATED. After any other failure the session goes on as it was: a chapter that
 *   cannot be read, whose style sheets are refused, or that exceeds a limit of layout, painting or the wire format, is
 *   refused with VESK_ENGINE_ERROR, and a message that names it, to the call that needs it and to no other.
 */
#ifndef VESK_VESK_H
#define VESK_VESK_H

#include <stddef.h>
#include <stdint.h>

#if defined(__GNUC__)
#define VESK_API __attribute__((visibility("default")))
#else
#define VESK_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t VeskStatus;

enum {
  VESK_OK = 0,
  /* A null, overlapping or out-of-range argument, a malformed record, a layout or locator that makes no sense, or no
   * room for another artifact. When `error_out` itself is null, nothing is written at all. */
  VESK_INVALID_ARGUMENT = 1,
  /* No such session or artifact, or the session is still opening or is closing. */
  VESK_NOT_FOUND = 2,
  /* A session with this id is open or opening. */
  VESK_ALREADY_EXISTS = 3,
  /* The engine cannot do it: the book, a font or a resource is unusable. */
  VESK_ENGINE_ERROR = 4,
  /* The request was overtaken by a newer one, or the host's idea of what is visible is out of date. */
  VESK_STALE = 5,
  /* There is nothing there: the book ends, the position lies on no page, or the footnote is unknown. */
  VESK_NOT_PUBLISHED = 6,
  /* The request asks for positioned glyphs. */
  VESK_UNSUPPORTED = 7,
  /* The session has too many calls waiting. Nothing was done. */
  VESK_BUSY = 8,
  /* The session ended during this call. Its id is free again. */
  VESK_TERMINATED = 11,
  /* A fault in the library stopped the call. */
  VESK_PANIC = 255
};

enum { VESK_RESOURCE_IMAGE = 0, VESK_RESOURCE_FONT = 1, VESK_RESOURCE_STYLESHEET = 2 };

enum { VESK_ROLE_SERIF = 0, VESK_ROLE_SANS_SERIF = 1, VESK_ROLE_MONOSPACE = 2 };

/* Bytes that the library hands to the host. All three words are zero when there are none. */
typedef struct VeskBuffer {
  uint8_t* ptr;
  uint64_t len;
  uint64_t cap; /* For vesk_buffer_free; leave it and `ptr` as they are. */
} VeskBuffer;

/* A font that text may be laid out with: the first face of a TrueType or OpenType file, not a variable one.
 *
 * Faces are tried in ascending order of role, then language ("und" for none), and no two may share both, nor their
 * bytes. Display lists call a face "__VeskPinned_" followed by its digest in lower case. */
typedef struct VeskPinnedFontFace {
  const uint8_t* bytes;
  uint64_t bytes_len;      /* 1 to 64 MiB. */
  char sha256[64];         /* The digest of the bytes in hex digits of either case, without a terminator. */
  uint32_t role;           /* A VESK_ROLE_ value. */
  uint32_t reserved;       /* Not read. */
  const uint8_t* language; /* A tag such as "ja" or "zh-Hant", or null for none. */
  uint64_t language_len;   /* At most 63; 0 for none. */
} VeskPinnedFontFace;

typedef char vesk_buffer_takes_24_bytes[sizeof(VeskBuffer) == 24 ? 1 : -1];
typedef char vesk_pinned_font_face_takes_104_bytes[sizeof(VeskPinnedFontFace) == 104 ? 1 : -1];

/* ---- Sessions ---------------------------------------------------------------------------------------------------- */

/* Opens a book of up to 512 MiB with 1 to 16 faces, lays out the chapter that the request names, and gives the spread
 * that it asks for. The session takes the id in the request. The artifact is a foreground candidate: nothing is visible
 * until vesk_adopt_foreground_candidate. A failed call leaves no session.
 *
 * Request VESKREQ1, response VESKART1.
 * VESK_ALREADY_EXISTS; VESK_ENGINE_ERROR for a book, face or chapter that is refused; VESK_NOT_PUBLISHED and
 * VESK_UNSUPPORTED as for vesk_request_artifact; VESK_NOT_FOUND when the id is disposed of meanwhile. */
VESK_API VeskStatus vesk_open_with_pinned_fonts(const uint8_t* epub, uint64_t epub_len, const uint8_t* request,
                                                uint64_t request_len, const VeskPinnedFontFace* faces,
                                                uint32_t face_count, VeskBuffer* artifact_out, VeskBuffer* error_out);

/* The same without faces. No page can be laid out without one, so even a sound book gives VESK_ENGINE_ERROR. */
VESK_API VeskStatus vesk_open(const uint8_t* epub, uint64_t epub_len, const uint8_t* request, uint64_t request_len,
                              VeskBuffer* artifact_out, VeskBuffer* error_out);

/* Ends a session and releases its artifacts. Calls that are already waiting are answered first, and it returns when the
 * session's thread has ended. An id without a session is no error. Buffers that the host holds stay valid.
 *
 * VESK_ENGINE_ERROR when a fault had stopped that thread. */
VESK_API VeskStatus vesk_dispose(int64_t session_id, VeskBuffer* error_out);

/* Gives the book's metadata, spine and table of contents.
 *
 * Response VESKPUB1. */
VESK_API VeskStatus vesk_read_publication(int64_t session_id, VeskBuffer* publication_out, VeskBuffer* error_out);

/* ---- Artifacts ---------------------------------------------------------------------------------------------------
 *
 * A session holds at most 6 artifacts, each until it is released. The request ids of the three calls that make one
 * must rise strictly, and an id is used up once its request has passed its checks, even if it then fails. */

/* Gives the spread at a position, in a layout, as the new foreground candidate. A position that the chapter does not
 * have falls back to its progression, then to the start of the chapter. It may lay a whole chapter out.
 *
 * Request VESKREQ1, response VESKART1.
 * VESK_STALE for an old request id, or when a newer call replaced this one while it waited; VESK_NOT_PUBLISHED for
 * source text that lies on no page; VESK_UNSUPPORTED; VESK_ENGINE_ERROR for a chapter that is refused. */
VESK_API VeskStatus vesk_request_artifact(int64_t session_id, const uint8_t* request, uint64_t request_len,
                                          VeskBuffer* artifact_out, VeskBuffer* error_out);

/* Gives the spread before or after an artifact, in the same layout, as the new foreground candidate. Across a chapter's
 * end it may lay a whole chapter out.
 *
 * Request VESKNAV1, response VESKART1.
 * VESK_STALE for an old request id; VESK_NOT_PUBLISHED at either end of the book; VESK_ENGINE_ERROR when the chapter
 * beyond is refused. */
VESK_API VeskStatus vesk_request_adjacent(int64_t session_id, const uint8_t* request, uint64_t request_len,
                                          VeskBuffer* artifact_out, VeskBuffer* error_out);

/* The same, but the artifact is only a preview, until vesk_commit_peeked_artifact. It does use up a request id, so a
 * foreground candidate has to be adopted before peeking. */
VESK_API VeskStatus vesk_peek_adjacent(int64_t session_id, const uint8_t* request, uint64_t request_len,
                                       VeskBuffer* artifact_out, VeskBuffer* error_out);

/* Makes the foreground candidate the visible artifact. The one it replaces stays live until the host releases it.
 *
 * Request VESKFGH1, response VESKFGA1.
 * VESK_STALE when another artifact is visible than the request expects, or the candidate is not the latest request's.
 */
VESK_API VeskStatus vesk_adopt_foreground_candidate(int64_t session_id, const uint8_t* request, uint64_t request_len,
                                                    VeskBuffer* ack_out, VeskBuffer* error_out);

/* Makes a peeked artifact the visible one, and drops any foreground candidate.
 *
 * Request VESKFGH1, response VESKFGA1.
 * VESK_STALE when another artifact is visible than the request expects. */
VESK_API VeskStatus vesk_commit_peeked_artifact(int64_t session_id, const uint8_t* request, uint64_t request_len,
                                                VeskBuffer* ack_out, VeskBuffer* error_out);

/* Lets go of an artifact, and of its layout when no other artifact needs that. Releasing one twice is no error.
 * Releasing the visible artifact leaves nothing visible. */
VESK_API VeskStatus vesk_release_artifact(int64_t session_id, int64_t artifact_id, VeskBuffer* error_out);

/* ---- The whole book ----------------------------------------------------------------------------------------------
 *
 * The first artifacts come from a layout of one chapter. Page numbers and search across the book need a layout of all
 * of it, which is only made when the host asks. */

/* Takes one step towards showing the visible position in a layout of the whole book, and says which. The step that lays
 * the book out takes long, and other calls of the session wait for it. A step may give a background candidate. A book
 * with a chapter that is refused has no such layout, and the step that meets it has nothing left to do.
 *
 * Request VESKBGQ1, response VESKBGA1.
 * VESK_STALE while a foreground candidate is pending, or when another artifact is visible than the request expects. */
VESK_API VeskStatus vesk_advance_background(int64_t session_id, const uint8_t* request, uint64_t request_len,
                                            VeskBuffer* advance_out, VeskBuffer* error_out);

/* Makes the background candidate the visible artifact. Paging from it stays in the whole-book layout.
 *
 * Request VESKHOF1, response VESKHOA1.
 * VESK_STALE as for vesk_advance_background, and when the candidate is no longer on offer. */
VESK_API VeskStatus vesk_adopt_background_candidate(int64_t session_id, const uint8_t* request, uint64_t request_len,
                                                    VeskBuffer* ack_out, VeskBuffer* error_out);

/* ---- Content -----------------------------------------------------------------------------------------------------
 *
 * These ask about a live artifact. They change nothing, and their failures never end the session. */

/* Searches the pages of the artifact's layout: one chapter, or the whole book.
 *
 * Request VESKSRQ1, response VESKSRS1. */
VESK_API VeskStatus vesk_search(int64_t session_id, const uint8_t* request, uint64_t request_len,
                                VeskBuffer* response_out, VeskBuffer* error_out);

/* Gives the rectangles of the text between two positions on one of the artifact's pages.
 *
 * Request VESKTRQ1, response VESKTRG1.
 * VESK_ENGINE_ERROR when there is no text between them. */
VESK_API VeskStatus vesk_get_text_range_geometry(int64_t session_id, const uint8_t* request, uint64_t request_len,
                                                 VeskBuffer* geometry_out, VeskBuffer* error_out);

/* Finds a stretch of a chapter's source, such as a stored highlight, in the artifact's layout.
 *
 * Request VESKESQ1, response VESKESR1, which has a status of its own for a range that is not on the pages.
 * VESK_ENGINE_ERROR for a range that is not in the source. */
VESK_API VeskStatus vesk_resolve_exact_source_range(int64_t session_id, const uint8_t* request, uint64_t request_len,
                                                    VeskBuffer* resolution_out, VeskBuffer* error_out);

/* Gives a footnote as plain text and as sanitised HTML. The key, in UTF-8, comes from one of the artifact's hits.
 *
 * Response VESKFTN1.
 * VESK_NOT_PUBLISHED when there is no such footnote. */
VESK_API VeskStatus vesk_read_footnote(int64_t session_id, int64_t artifact_id, const uint8_t* key, uint64_t key_len,
                                       VeskBuffer* footnote_out, VeskBuffer* error_out);

/* Gives an image of up to 32 MiB or a font of up to 16 MiB. The kind, a VESK_RESOURCE_ value, and the href, in UTF-8,
 * must be exactly those of a resource that the artifact lists.
 *
 * Response VESKRES1.
 * VESK_ENGINE_ERROR when the book lacks the resource or it is damaged. */
VESK_API VeskStatus vesk_read_resource(int64_t session_id, int64_t artifact_id, uint32_t kind, const uint8_t* href,
                                       uint64_t href_len, VeskBuffer* resource_out, VeskBuffer* error_out);

/* ---- Buffers ----------------------------------------------------------------------------------------------------- */

/* Gives a buffer's bytes back and zeroes it; there is no other way to free them. A null pointer and a zero buffer are
 * left alone. It never blocks. */
VESK_API void vesk_buffer_free(VeskBuffer* buffer);

#ifdef __cplusplus
}
#endif

#endif /* VESK_VESK_H */
