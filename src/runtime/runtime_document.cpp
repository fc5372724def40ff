/*
 * Opens a book and turns layout requests into revisions. A build takes an id, prepares chapters,
 * resolves their styles and lays them out; only a finished build is stored, so a failed one leaves
 * the live revisions as they were. Whole-book builds share one prepared document, kept from the
 * first success, while a chapter build prepares its own. Both use the same engine, styler and
 * shared paginations, which lets a chapter that a live revision holds in a matching layout skip
 * its styling.
 */
#include "runtime/runtime_document.h"

#include <fmt/core.h>

#include "base/debug_form.h"
#include "base/result.h"
#include "runtime/fonts/fragment_engine.h"
#include "runtime/revision/layout_key.h"

namespace vesk::runtime {
namespace {

using enum RuntimeRevisionErrorKind;
using publication::EpubResult;

std::unexpected<RuntimeRevisionError> build_failed(std::string_view stage, std::string_view message) {
  return revision_error(OperationFailed, fmt::format("{}{}", stage, message));
}

// What the book holds, and not what the engine did, stops the build, and it stops before a revision is stored.
std::unexpected<RuntimeRevisionError> chapter_refused(std::string_view stage, std::string_view message) {
  return revision_error(ChapterRefused, fmt::format("{}{}", stage, message));
}

EpubResult<std::unique_ptr<RuntimeDocument>> open_document(Bytes epub, RuntimePinnedFontPolicy pinned_fonts) {
  VESK_TRY(publication, publication::open_document_with_chapter_loading_owned(std::move(epub)));
  return std::make_unique<RuntimeDocument>(std::move(publication), std::move(pinned_fonts));
}

}  // namespace

EpubResult<std::unique_ptr<RuntimeDocument>> RuntimeDocument::open_owned(Bytes epub) {
  return open_document(std::move(epub), {});
}

EpubResult<std::unique_ptr<RuntimeDocument>> RuntimeDocument::open_owned_with_pinned_font_policy(
    Bytes epub, RuntimePinnedFontPolicyInput faces) {
  // The faces are checked before the book is opened, so bad font input fails without any work on
  // the book.
  VESK_TRY(policy, RuntimePinnedFontPolicy::from_input(std::move(faces)));
  return open_document(std::move(epub), std::move(policy));
}

// Members are initialised in the order of their declaration, not of this list, so publication_ has
// to be declared before styler_ and sources_, which are made from it.
RuntimeDocument::RuntimeDocument(publication::LoadedEpubDocument publication, RuntimePinnedFontPolicy pinned_fonts)
    : publication_(std::move(publication)),
      pinned_font_policy_(std::move(pinned_fonts)),
      styler_(publication_.stylesheets()),
      sources_(publication_) {}

RuntimeDocument::~RuntimeDocument() = default;

RevisionResult<RuntimeBuiltRevision> RuntimeDocument::build_revision(const LayoutConfig& layout) {
  std::string id = revisions_.allocate_id();
  // A book of many chapters could otherwise be laid out anew faster than its old editions are torn down.
  revisions_.finish_cleanup();
  // Preparation does not depend on the layout, so one result serves all later whole-book builds. A
  // failure leaves prepared_ empty, and the next build tries again.
  if (!prepared_) {
    auto prepared = prepare_loaded_document(publication_, footnote_index_);
    if (!prepared) return chapter_refused(kSourceLoad, prepared.error().message);
    prepared_ = std::make_shared<const PreparedLoadedDocument>(std::move(*prepared));
  }
  // Styles are resolved for all chapters before any is laid out, so a chapter that cannot be read
  // or styled stops the build before the costlier work.
  auto tables = chapter_style_tables(*prepared_, layout);
  if (!tables) return chapter_refused("", tables.error().message);
  auto revision = lay_out(prepared_, std::move(*tables), layout);
  // Only a failure of the engine or the layout gets the pagination prefix. A refused chapter
  // already has its full message and goes on unchanged below.
  if (!revision && revision.error().kind == OperationFailed) {
    return build_failed("fragment pagination failed: ", revision.error().message);
  }
  if (!revision) return std::unexpected(std::move(revision.error()));
  if ((*revision)->built_layout.page_count() == 0) {
    return build_failed("fragment pagination failed: ", "the publication paginated to no pages");
  }
  return RuntimeBuiltRevision{std::move(id), std::move(*revision)};
}

RevisionResult<RuntimeBuiltChapterLocalRevision> RuntimeDocument::build_chapter_local_revision(
    RuntimeChapterLocalRevisionRequest request) {
  // Comes first, so that a request with a bad locator uses up no id and prepares no chapter.
  VESK_TRY(locator, validate_chapter_local_target(request.target_chapter_index, std::move(request.locator)));
  std::string id = revisions_.allocate_id();
  // The chapter's first page is page 0 of this revision and would otherwise stand alone as if it
  // began the book. The layout key is made from the changed value too.
  request.layout.first_page_alone = false;

  auto prepared = prepare_loaded_chapter(publication_, footnote_index_, request.target_chapter_index);
  // The list is empty when the spine names the file earlier, so front() needs the test. Checking
  // the parse here reports a broken chapter as a load failure; chapter_style_tables would find it
  // too, but under the style prefix.
  if (prepared && !prepared->chapters.empty()) {
    if (auto parsed = require_parsed(prepared->chapters.front()); !parsed) prepared = std::unexpected(parsed.error());
  }
  if (!prepared) return chapter_refused(kSourceLoad, prepared.error().message);
  auto tables = chapter_style_tables(*prepared, request.layout);
  if (!tables) return chapter_refused("chapter style resolution: ", tables.error().message);
  VESK_TRY(revision, lay_out(std::make_shared<const PreparedLoadedDocument>(std::move(*prepared)), std::move(*tables),
                             request.layout));
  // lay_out leaves this empty, which means the whole book. It must be set before the revision is
  // stored, since the handle copies it then.
  revision->chapter_index = request.target_chapter_index;

  auto resolution = resolve_source_locator(sources_, revision->built_layout, std::move(locator));
  // The same locator passed validation at the start, so a failure here is a broken promise inside
  // the engine and not a bad request.
  invariant(resolution.has_value(), "preflight-validated chapter-local locator remains resolvable");
  revisions_.advance_cleanup();
  return RuntimeBuiltChapterLocalRevision{{std::move(id), std::move(revision)}, std::move(*resolution)};
}

RuntimeRevisionSummary RuntimeDocument::store_revision(RuntimeBuiltRevision built) {
  // Read everything from the revision first: the insertion below moves it into the store.
  RuntimeRevisionSummary summary{.layout_key = built.revision->layout_key,
                                 .page_count = built.revision->built_layout.page_count(),
                                 .spread_count = built.revision->built_layout.spreads().count()};
  summary.handle = revisions_.insert_new_revision(std::move(built.id), std::move(built.revision));
  return summary;
}

RevisionResult<RuntimeRevisionSummary> RuntimeDocument::create_revision(const LayoutConfig& layout) {
  VESK_TRY(built, build_revision(layout));
  return store_revision(std::move(built));
}

RevisionResult<RuntimeCreatedChapterLocalRevision> RuntimeDocument::create_chapter_local_revision(
    RuntimeChapterLocalRevisionRequest request) {
  VESK_TRY(built, build_chapter_local_revision(std::move(request)));
  return RuntimeCreatedChapterLocalRevision{store_revision(std::move(built.built)), std::move(built.resolution)};
}

RevisionResult<RuntimeSourceLocatorResolution> RuntimeDocument::resolve_chapter_local_source_locator(
    const RuntimeRevisionHandle& handle, RuntimeSourceLocator locator) {
  VESK_TRY(revision, revisions_.validate_revision_handle(handle));
  // The handle has been checked against the revision, so comparing the locator with the handle's
  // chapter compares it with the revision's. The handle must be chapter-local, as value() throws
  // when there is no chapter.
  VESK_TRY(canonical, validate_chapter_local_target(handle.chapter_index.value(), std::move(locator)));
  auto resolution = resolve_source_locator(sources_, revision->built_layout, std::move(canonical));
  if (!resolution) return revision_error(InvalidTarget, std::move(resolution.error().message));
  return std::move(*resolution);
}

std::expected<std::vector<RuntimePageTarget>, std::string> RuntimeDocument::page_targets(RuntimeRevision& revision,
                                                                                         std::size_t page) {
  VESK_TRY(page_ref, revision.built_layout.page(page));
  // The labels come from the publication and not from a revision, so they are made at the first
  // call and kept for the later ones.
  if (!toc_labels_) toc_labels_.emplace(publication_);
  // The page is known to exist, since the lookup above would have returned an error, so the result
  // can be dereferenced.
  const std::size_t chapter = revision.built_layout.chapter_of_page(page)->chapter_index;
  return runtime_page_targets(publication_, *toc_labels_, revision.footnotes(), chapter, page_ref.artifact());
}

RevisionResult<RuntimeSourceLocator> RuntimeDocument::validate_chapter_local_target(std::size_t target,
                                                                                    RuntimeSourceLocator locator) {
  auto canonical = sources_.validate_source_locator(std::move(locator));
  if (!canonical) return revision_error(InvalidTarget, std::move(canonical.error().message));
  // The chapter compared is the one that validation worked out. A target of 3 with a locator in
  // chapter 5 is refused as an invalid target.
  if (canonical->chapter_index != target) {
    return revision_error(InvalidTarget, fmt::format("targetChapterIndex {} does not match locator chapter {}", target,
                                                     canonical->chapter_index));
  }
  return std::move(canonical->locator);
}

// Gives one table for each prepared chapter, in the same order, because lay_out pairs the two
// lists by index.
EpubResult<RuntimeDocument::ChapterStyleTables> RuntimeDocument::chapter_style_tables(
    const PreparedLoadedDocument& prepared, const LayoutConfig& layout) {
  ChapterStyleTables tables;
  for (const PreparedChapter& chapter : prepared.chapters) {
    VESK_CHECK(require_parsed(chapter));
    // A live revision's pagination brings its styles along. The list shares ownership of them, so
    // they stay valid even if that revision goes before the layout is done.
    if (const auto shared = shared_paginations_.find(layout, chapter.position).pages) {
      tables.push_back(shared->styles);
      continue;
    }
    // The page's writing mode is not settled yet; lay_out can ask for the styles again once it is.
    VESK_TRY(chapter_tables, chapter_styles(chapter, layout, std::nullopt));
    tables.push_back(std::make_shared<const style::StyleTables>(std::move(chapter_tables)));
  }
  return tables;
}

EpubResult<style::StyleTables> RuntimeDocument::chapter_styles(const PreparedChapter& chapter,
                                                               const LayoutConfig& layout,
                                                               std::optional<style::WritingMode> page) {
  const Rect content = layout.content_box();
  const auto viewport = style::StyleViewport::of_content_box(content.width, content.height);
  // An absent force flag counts as false here, although the JSON behind the layout key tells
  // absent and false apart.
  const style::ChapterStyleOptions options{.root_font_size = layout.root_font_size,
                                           .line_height_override = layout.line_height_override,
                                           .force_line_height = layout.line_height_force.value_or(false),
                                           .font_family_override = layout.font_family_override,
                                           .force_font_family = layout.font_family_force.value_or(false),
                                           .page_writing_mode = page};
  return styler_.chapter_style_tables(*chapter.source, viewport, options);
}

RevisionResult<std::unique_ptr<RuntimeRevision>> RuntimeDocument::lay_out(
    std::shared_ptr<const PreparedLoadedDocument> prepared, ChapterStyleTables tables, const LayoutConfig& layout) {
  RuntimeFragmentEngine* const engine = fragment_engine();
  if (engine == nullptr) return build_failed("", "pinned-alias collision or no fragment engine");
  // Not a fault of any chapter's.
  if (!layout.content_box().has_area()) return build_failed("", "page content box is empty");
  // The engine is kept from one layout to the next, so its caches are emptied before each.
  engine->block_context().clear_caches();

  FragmentBuiltLayout built(*engine, shared_paginations_, layout);
  for (std::size_t i = 0; i < prepared->chapters.size(); ++i) {
    const PreparedChapter& chapter = prepared->chapters[i];
    // Lets add_chapter ask for the styles again with a given page writing mode. It captures this
    // pass's chapter by reference, so it must not be kept beyond the call.
    const auto restyle = [&](style::WritingMode page) -> std::expected<style::StyleTables, std::string> {
      auto restyled = chapter_styles(chapter, layout, page);
      if (!restyled) return std::unexpected(std::move(restyled.error().message));
      return std::move(*restyled);
    };
    auto added = built.add_chapter(chapter.position,
                                   {.id = chapter.source->idref,
                                    .flow = chapter.flow(),
                                    .body = chapter.source->parse->body_source_node,
                                    .style_tables = std::move(tables[i]),
                                    .image_sizes = collect_image_dimensions(chapter.flow(), publication_)},
                                   restyle);
    // One refused chapter ends the whole layout, and the chapters added so far are dropped with
    // `built`.
    if (!added) {
      return chapter_refused(
          "", fmt::format("chapter {} cannot be laid out: {}", quoted(chapter.source->href), added.error()));
    }
  }
  // Moving the pointer leaves the prepared document where it is, so the flows given to the layout
  // stay valid as long as the revision holds it. The required faces are only a span, so the
  // engine's list has to outlive the revision.
  return std::make_unique<RuntimeRevision>(RuntimeRevision{.layout_key = layout_key(layout, pinned_font_policy_),
                                                           .required_font_faces = engine->required_faces(),
                                                           .prepared = std::move(prepared),
                                                           .built_layout = std::move(built)});
}

RuntimeFragmentEngine* RuntimeDocument::fragment_engine() {
  // The outcome of the first attempt is kept even when it is null, so a failed engine is not made
  // again and each later layout fails in the same way.
  if (!fragment_engine_) {
    fragment_engine_ =
        RuntimeFragmentEngine::make(pinned_font_policy_, publication_, styler_.font_face_sources(publication_));
  }
  return fragment_engine_->get();
}

}  // namespace vesk::runtime
