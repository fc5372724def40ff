// A snapshot of one spread: what a host draws, and all that it needs to make the pages selectable, tappable and
// accessible. It owns all it holds. Rectangles are CSS px from the spread's top-left corner.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "reader/requests.h"
#include "render/display_list_wire.h"
#include "runtime/fonts/required_font_face.h"
#include "runtime/locate/page_targets.h"
#include "runtime/pages/page_artifact.h"
#include "runtime/resources.h"

namespace vesk::reader {

using ReaderResourceKind = runtime::RuntimeResourceKind;
using ReaderFontRef = runtime::RuntimeRequiredFontFace;
using ReaderSemanticNode = runtime::PageArtifactSemanticNode;

struct ReaderResourceRef {
  ReaderResourceKind kind = ReaderResourceKind::Image;
  std::string href;

  bool operator==(const ReaderResourceRef&) const = default;
};

struct ReaderHitEntry {
  runtime::PageArtifactTarget target;
  std::optional<runtime::FootnoteHit> footnote;
};

// Offsets into the page's text, in UTF-16 code units.
struct ReaderPageTextRun {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  runtime::RunKey key;
};

struct ReaderPage {
  std::uint32_t page_index = 0;
  Size size;
  std::vector<ReaderHitEntry> hits;
  std::vector<ReaderSemanticNode> semantic_nodes;
  std::string text;
  std::uint64_t text_length = 0;
  std::vector<ReaderPageTextRun> text_runs;
};

// Where the spread on one side of an artifact lies.
enum class ReaderNavigation : std::uint8_t { SameRevision, OtherChapter, Terminal };

struct ReaderArtifactIds {
  SessionId session = 0;
  RequestId request = 0;
  RevisionId revision = 0;
  std::uint32_t revision_version = 0;
  ArtifactId artifact = 0;
};

struct ReaderArtifact {
  ReaderArtifactIds ids;
  ReaderLocator locator;
  // Counted in the artifact's revision, which is one chapter or the whole book.
  std::uint32_t page_index = 0;
  std::uint32_t spread_index = 0;
  std::optional<std::uint32_t> book_page_count;  // Only the whole book has one.
  Size viewport;
  ReaderNavigation previous = ReaderNavigation::Terminal;
  ReaderNavigation next = ReaderNavigation::Terminal;
  render::ReaderEncodedDisplayList display_list;
  std::vector<ReaderResourceRef> resources;  // Images, then fonts.
  std::vector<ReaderFontRef> fonts;
  std::vector<ReaderPage> pages;
  // All of the above as the host reads it, made before the artifact was committed.
  Bytes record;
};

}  // namespace vesk::reader
