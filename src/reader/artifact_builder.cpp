/*
 * Composes one spread of a laid-out revision into a frame and turns that frame into an artifact.
 * Paint commands are lowered and encoded first, and the encoded list then decides the rest: its
 * family stacks pick the fonts, and its image hrefs together with those fonts make up the
 * resources. The pages come last, each read from the frame's own page artifact and moved into
 * spread coordinates. A failure in composing, lowering or encoding returns before any page is
 * filled.
 */
#include "reader/artifact_builder.h"

#include <set>

#include "base/case_mapping.h"
#include "base/invariant.h"
#include "base/result.h"
#include "base/white_space.h"
#include "render/lower/lower.h"
#include "runtime/locate/chapter_file.h"
#include "runtime/pages/frame.h"
#include "style/chapter/font_face_sources.h"

namespace vesk::reader {
namespace {

// Lowering asks back through `image_size` for the pictures it meets, which is why the document is
// passed as mutable: dimensions may be loaded on demand here. Engine errors keep their message and
// come out with the kind `Engine`.
ReaderResult<render::ReaderEncodedDisplayList> encode_display_list(const render::DisplayCommands& commands,
                                                                   publication::LoadedEpubDocument& document,
                                                                   double render_ratio) {
  const auto image_size = [&](std::string_view href) -> std::optional<render::PixelSize> {
    const std::optional<std::size_t> image = document.find_image(href);
    const auto size = image ? document.ensure_image_dimensions_loaded(*image) : std::nullopt;
    // A background is drawn at its picture's own size, which an SVG picture that leaves out a side does not have.
    if (!size || (size->natural && !(size->natural->width && size->natural->height))) return std::nullopt;
    return std::optional(render::PixelSize{size->width, size->height});
  };
  VESK_TRY(primitives, from_engine(render::lower(commands, image_size, render_ratio)));
  return from_engine(render::encode_reader_primitive_list(primitives));
}

// Every face of a family that some text names, whatever its weight and style.
std::vector<ReaderFontRef> used_fonts(std::span<const ReaderFontRef> faces, std::span<const std::string> stacks) {
  // Without faces nothing could match, so the stacks need no parsing.
  if (faces.empty()) return {};
  // Both sides of the comparison go through this, so a stack that says `LORA` finds a face
  // declared as `Lora`.
  const auto folded = [](std::string_view family) { return to_lowercase(trim(family)); };
  std::set<std::string> families;
  for (const std::string& stack : stacks) {
    for (const std::string& family : style::parse_font_family_list(stack)) families.insert(folded(family));
  }
  std::vector<ReaderFontRef> used;
  for (const ReaderFontRef& face : faces) {
    // With faces Lora regular and Lora bold, the stack `Lora, serif` yields both, in the order of
    // `faces`. A generic name such as `serif` adds nothing unless a face bears it.
    if (families.contains(folded(face.family))) used.push_back(face);
  }
  return used;
}

std::vector<ReaderResourceRef> resources_of(const ReaderArtifact& artifact) {
  std::vector<ReaderResourceRef> resources;
  for (const std::string& href : artifact.display_list.image_hrefs) {
    resources.push_back({ReaderResourceKind::Image, href});
  }
  for (const ReaderFontRef& font : artifact.fonts) resources.push_back({ReaderResourceKind::Font, font.href});
  return resources;
}

ReaderPage reader_page(const publication::LoadedEpubDocument& document, const runtime::RuntimeRevision& revision,
                       std::size_t page_index, const runtime::PageArtifact& artifact, Point origin) {
  const runtime::LayoutConfig& config = revision.built_layout.config();
  const runtime::FragmentBackendChapter* chapter = revision.built_layout.chapter_of_page(page_index);
  invariant(chapter != nullptr, "a published page lies in a chapter of its revision");
  const std::string_view chapter_href = runtime::chapter_file_href(document, chapter->chapter_index);
  const runtime::PackedPageText& text = artifact.text();
  ReaderPage page{.page_index = static_cast<std::uint32_t>(page_index),
                  .size = {config.page_width, config.page_height},
                  .text = text.text,
                  .text_length = text.length};

  // A vector of its own, so the rects can be moved and the targets moved out while the frame's
  // artifact stays as it was.
  std::vector<runtime::PageArtifactTarget> targets = artifact.targets();
  page.hits.reserve(targets.size());
  for (runtime::PageArtifactTarget& target : targets) {
    target.rect = target.rect.translated(origin);
    // The target has been moved into the hit, so from here on its href must be read through
    // `hit.target`.
    ReaderHitEntry& hit = page.hits.emplace_back(ReaderHitEntry{std::move(target)});
    // A target that is no link keeps the default footnote.
    if (!hit.target.href) continue;
    const auto destination = runtime::canonical_destination(document, chapter_href, *hit.target.href);
    hit.footnote = runtime::resolve_footnote_hit(revision.footnotes(), destination, chapter->chapter_index);
  }
  page.semantic_nodes = artifact.semantic_nodes();
  for (ReaderSemanticNode& node : page.semantic_nodes) node.rect = node.rect.translated(origin);
  page.text_runs.reserve(text.run_count());
  for (const runtime::FragmentRunRecord& run : text.runs()) page.text_runs.push_back({run.start, run.end, run.key});
  return page;
}

}  // namespace

// The target's locator is moved into the artifact, while its position is copied out beforehand.
ReaderResult<ReaderArtifact> build_reader_artifact(publication::LoadedEpubDocument& document,
                                                   runtime::RuntimeRevision& revision, ResolvedArtifactTarget target,
                                                   double render_ratio) {
  runtime::FragmentBuiltLayout& layout = revision.built_layout;
  const auto [page_index, spread_index] = target.position;
  VESK_TRY(frame, from_engine(runtime::compose_frame(layout, spread_index, render_ratio)));

  // Each page costs memory, so there are never as many as 32 bits can count.
  ReaderArtifact artifact{.locator = std::move(target.locator),
                          .page_index = static_cast<std::uint32_t>(page_index),
                          .spread_index = static_cast<std::uint32_t>(spread_index),
                          .viewport = {layout.config().viewport_width, layout.config().viewport_height}};
  // A chapter-local revision counts just its own chapter's pages, so the field is left unset
  // there.
  if (!revision.chapter_index) artifact.book_page_count = static_cast<std::uint32_t>(layout.page_count());

  VESK_ASSIGN(artifact.display_list, encode_display_list(frame.commands, document, render_ratio));
  artifact.fonts = used_fonts(revision.required_font_faces, artifact.display_list.family_stacks);
  artifact.resources = resources_of(artifact);
  // The target's page may be the second of its spread, so the count starts from the spread's first
  // page: if that is 4, sides 0 and 1 are pages 4 and 5.
  const std::size_t first_page = layout.spreads().spread_pages(spread_index).first;
  for (std::size_t side = 0; side < frame.pages.size(); ++side) {
    artifact.pages.push_back(reader_page(document, revision, first_page + side, frame.pages[side].artifact(),
                                         page_display_origin(layout.config(), side)));
  }
  return artifact;
}

// With a left margin of 40, a top margin of 30 and a page offset of 620 for side 1, the right
// page's content starts at (660, 30).
Point page_display_origin(const runtime::LayoutConfig& config, std::size_t side) {
  return {config.margin_left + config.page_offset(side), config.margin_top};
}

}  // namespace vesk::reader
