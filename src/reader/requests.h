// What a host can ask of a session. docs/wire-format.md gives the record that each is decoded from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/layout_config.h"
#include "runtime/locate/source_locator.h"
#include "runtime/pages/page_text.h"

namespace vesk::reader {

using SessionId = std::uint64_t;
using RequestId = std::uint64_t;
using RevisionId = std::uint64_t;
using ArtifactId = std::uint64_t;

// Positions cross the wire just as the engine holds them.
using ReaderLocator = runtime::RuntimeSourceLocator;
using ReaderSourcePoint = runtime::RuntimeSourcePoint;
using ReaderSourceRange = runtime::RuntimeSourceRange;
using ReaderTextPosition = runtime::PageAddress;
using ReaderSpreadMode = runtime::SpreadMode;

// Lengths are CSS px.
struct ReaderLayout {
  double viewport_width = 0;
  double viewport_height = 0;
  double margin_top = 0;
  double margin_right = 0;
  double margin_bottom = 0;
  double margin_left = 0;
  ReaderSpreadMode spread_mode = ReaderSpreadMode::Single;
  bool first_page_alone = false;
  double spread_gap = 0;
  double root_font_size = 0;
  std::optional<double> line_height_override;
  std::optional<std::string> font_family_override;
  // The session keeps it once a request with it succeeds. Adjacent turns and background
  // candidates, which carry no ratio, are then drawn with it.
  double render_ratio = 1;  // Device pixels per CSS px.
};

// A request for PositionedGlyphs is refused as Unsupported before its id is used up, so the same
// id can be sent again with Text.
enum class ReaderTextProfile : std::uint8_t { Text, PositionedGlyphs };

struct ReaderArtifactRequest {
  SessionId session_id = 0;
  // Must be greater than the last id that the session accepted: after 5, a request with 5 or less
  // is Stale. Artifact requests, adjacent turns and peeks share one sequence.
  RequestId request_id = 0;
  ReaderLayout layout;
  ReaderLocator locator;
  ReaderTextProfile text_profile = ReaderTextProfile::Text;
};

enum class ReaderAdjacentDirection : std::uint8_t { Previous, Next };

struct ReaderAdjacentRequest {
  SessionId session_id = 0;
  RequestId request_id = 0;
  // Must be live in the store but need not be visible, so a host can turn on from an artifact that
  // it has only peeked at.
  ArtifactId from_artifact_id = 0;
  ReaderAdjacentDirection direction = ReaderAdjacentDirection::Next;
};

struct ReaderBackgroundRequest {
  SessionId session_id = 0;
  ArtifactId expected_visible_artifact_id = 0;
  std::uint32_t work_budget = 0;  // Must not be 0, but does not bound the step.
};

struct ReaderBackgroundHandoff {
  SessionId session_id = 0;
  ArtifactId expected_visible_artifact_id = 0;
  // Must be the candidate that the visible intent has pending; another id is Stale.
  ArtifactId candidate_artifact_id = 0;
};

struct ReaderForegroundHandoff {
  SessionId session_id = 0;
  // Empty says that the host believes nothing to be visible, as before the first adoption or after
  // the visible artifact was released.
  std::optional<ArtifactId> expected_visible_artifact_id;
  ArtifactId candidate_artifact_id = 0;
};

struct ReaderSearchRequest {
  SessionId session_id = 0;
  ArtifactId artifact_id = 0;
  std::string query;
  bool case_sensitive = false;
  bool whole_word = false;
  std::uint32_t limit = 0;  // 0 for none.
};

struct ReaderTextRangeRequest {
  SessionId session_id = 0;
  ArtifactId artifact_id = 0;
  std::uint32_t page_index = 0;
  ReaderTextPosition start;
  ReaderTextPosition end;
};

struct ReaderExactSourceRangeRequest {
  SessionId session_id = 0;
  ArtifactId artifact_id = 0;
  std::string href;
  ReaderSourceRange range;
};

}  // namespace vesk::reader
