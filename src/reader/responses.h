// What a session answers, besides artifacts and the publication record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "reader/artifact.h"
#include "runtime/footnotes/footnote_entry.h"
#include "runtime/locate/exact_range.h"
#include "runtime/search/search.h"

namespace vesk::reader {

enum class BackgroundOutcome : std::uint8_t {
  RevisionCreated = 0,  // With a candidate, when one could be made at once.
  CandidatePublished = 2,
  CandidatePending = 3,
  Idle = 4,
  FootnoteIndexAdvanced = 5,
};

struct ReaderBackgroundAdvance {
  BackgroundOutcome outcome = BackgroundOutcome::Idle;
  RequestId intent_request_id = 0;
  ArtifactId replaces_artifact_id = 0;
  bool moves_visible_content = false;  // The candidate shows other text than the visible artifact.
  std::optional<ReaderArtifact> candidate;
};

struct ReaderBackgroundHandoffAck {
  RequestId intent_request_id = 0;
  ArtifactId replaced_artifact_id = 0;
  ArtifactId visible_artifact_id = 0;
};

struct ReaderForegroundHandoffAck {
  RequestId intent_request_id = 0;
  std::optional<ArtifactId> replaced_artifact_id;
  ArtifactId visible_artifact_id = 0;
};

using ReaderSearchResult = runtime::RuntimeSearchResult;

struct ReaderSearchResponse {
  ArtifactId artifact_id = 0;
  std::string query;
  bool truncated = false;
  std::uint32_t searched_page_count = 0;
  std::vector<ReaderSearchResult> results;
};

using ReaderTextRect = runtime::TextRangeRect;

struct ReaderTextRangeGeometry {
  ArtifactId artifact_id = 0;
  std::uint32_t page_index = 0;
  std::vector<ReaderTextRect> rects;
};

enum class ExactRangeStatus : std::uint8_t { Resolved, NotPlaced, NotResolved };

using ReaderExactSourceRect = runtime::ExactSourceRect;

struct ReaderExactSourceRangeResolution {
  ArtifactId artifact_id = 0;
  ExactRangeStatus status = ExactRangeStatus::NotPlaced;
  std::optional<std::uint32_t> first_page_index;  // Of the whole range, on whichever spread that is.
  std::string text;
  std::vector<ReaderExactSourceRect> rects;  // Only those on the artifact's pages.
};

struct ReaderFootnote {
  ArtifactId artifact_id = 0;
  std::string key;
  runtime::FootnoteEntry entry;
};

struct ReaderResource {
  ArtifactId artifact_id = 0;
  ReaderResourceRef ref;  // As the host asked for it.
  runtime::RuntimeResource content;
};

}  // namespace vesk::reader
