// Turns one spread of a revision into an artifact.
#pragma once

#include <cstddef>

#include "reader/artifact.h"
#include "reader/error.h"
#include "runtime/locate/resolution.h"
#include "runtime/revision/revision.h"

namespace vesk::reader {

// The spread to show, and the reading position that it stands for.
struct ResolvedArtifactTarget {
  ReaderLocator locator;
  runtime::PagePosition position;
};

// The caller adds the ids and the navigation.
ReaderResult<ReaderArtifact> build_reader_artifact(publication::LoadedEpubDocument& document,
                                                   runtime::RuntimeRevision& revision, ResolvedArtifactTarget target,
                                                   double render_ratio);

// Where the content box of the left (0) or right (1) page lies in its spread.
Point page_display_origin(const runtime::LayoutConfig& config, std::size_t side);

}  // namespace vesk::reader
