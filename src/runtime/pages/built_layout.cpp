/*
 * Builds a revision chapter by chapter and hands out its pages while holding the fragments of only
 * a few chapters. A chapter's record, with its page range, inputs and digest, outlives its
 * fragments, which pass through a short list ordered by use. A page request finds the record by
 * page number, then takes the fragments from that list, from the shared paginations, or from a new
 * layout of the recorded inputs. Page ranges must follow one another without gaps, since the
 * search by page relies on their order.
 */
#include "runtime/pages/built_layout.h"

#include <algorithm>

#include <fmt/core.h>

#include "base/result.h"
#include "runtime/fonts/fragment_engine.h"

namespace vesk::runtime {
namespace {

// Counted in pages over all the chapters held. One large chapter can exceed it.
constexpr std::size_t kMaterializedPageBudget = 128;
// Whatever their size, so that paging to and fro across the end of a chapter lays nothing out.
constexpr std::size_t kChaptersAlwaysKept = 2;

}  // namespace

FragmentBuiltLayout::FragmentBuiltLayout(RuntimeFragmentEngine& engine, SharedPaginations& shared, LayoutConfig config)
    : engine_(&engine), shared_(&shared), config_(std::move(config)) {}

std::expected<void, std::string> FragmentBuiltLayout::add_chapter(std::size_t chapter_index, ChapterInputs inputs,
                                                                  Restyle restyle) {
  // Both halves are needed to skip the layout: the digest for the record, and the pages for their
  // styles and fragments.
  if (SharedChapter shared = shared_->find(config_, chapter_index); shared.pages && shared.digest) {
    // The inputs are kept to lay the chapter out again, so they take the styles that the pages were settled with.
    inputs.style_tables = shared.pages->styles;
    // Read before `append`, which raises the page count. A chapter that starts at page 128 or
    // later gets a record but no fragments yet.
    const bool kept = page_count() < kMaterializedPageBudget;
    append(chapter_index, std::move(inputs), std::move(shared.digest));
    if (kept) {
      make_room_for(chapters_.back().pages.count);
      keep(chapters_.back(), std::move(shared.pages));
    }
    return {};
  }
  // The record is appended only after the last step that can fail, so an error leaves the chapters
  // as they were.
  VESK_TRY(source, build_settled_chapter_source(*engine_, inputs, restyle));
  // Further fragments would only push the earlier ones out, and are no likelier to be looked at.
  if (page_count() >= kMaterializedPageBudget) {
    VESK_TRY(digest, digest_chapter(*engine_, source, config_));
    append(chapter_index, std::move(inputs), std::make_shared<const ChapterDigest>(std::move(digest)));
    return {};
  }
  VESK_TRY(paginated, paginate_and_digest(*engine_, std::move(source), inputs, config_));
  append(chapter_index, std::move(inputs), std::make_shared<const ChapterDigest>(std::move(paginated.digest)));
  make_room_for(chapters_.back().pages.count);
  keep(chapters_.back(), std::move(paginated.pages));
  return {};
}

void FragmentBuiltLayout::append(std::size_t chapter_index, ChapterInputs inputs,
                                 std::shared_ptr<const ChapterDigest> digest) {
  // Computed before the push, because page_count reads the last record. After chapters of 3 and 5
  // pages, the next starts at 8.
  const PageRange pages{page_count(), digest->pages.size()};
  chapters_.push_back({chapter_index, pages, std::move(inputs), std::move(digest)});
  spreads_.add_chapter(pages.count, config_);
}

const FragmentBackendChapter* FragmentBuiltLayout::chapter(std::size_t chapter_index) const {
  // The book need not keep to the order of the spine.
  const auto found = std::ranges::find(chapters_, chapter_index, &FragmentBackendChapter::chapter_index);
  return found != chapters_.end() ? &*found : nullptr;
}

const FragmentBackendChapter* FragmentBuiltLayout::chapter_of_page(std::size_t page) const {
  // Finds the first chapter whose end lies beyond the page. With ends at 3 and 8, page 2 is in the
  // first chapter, page 3 in the second, and page 8 in none.
  const auto found = std::ranges::upper_bound(chapters_, page, {},
                                              [](const FragmentBackendChapter& record) { return record.pages.end(); });
  return found != chapters_.end() ? &*found : nullptr;
}

std::expected<FragmentPageRef, std::string> FragmentBuiltLayout::page(std::size_t page) {
  const FragmentBackendChapter* record = chapter_of_page(page);
  if (record == nullptr) return unknown_page(page);
  if (const auto kept = std::ranges::find(materialized_, record->chapter_index, &Materialized::chapter_index);
      kept != materialized_.end()) {
    // Moves the chapter to the back, as the most recently used. The code below reads `back()`,
    // where `keep` also puts a new one.
    std::rotate(kept, kept + 1, materialized_.end());
  } else {
    // Room is made before the layout, so this object does not hold the old fragments beside the
    // new ones. If the layout then fails, the released chapters have to be fetched again when next
    // needed.
    make_room_for(record->pages.count);
    std::shared_ptr<const PaginatedChapter> paginated = shared_->find(config_, record->chapter_index).pages;
    if (!paginated) {
      VESK_ASSIGN(paginated, paginate_chapter(*engine_, record->inputs, config_));
    }
    // Page numbers and spreads rest on the recorded count, so a chapter that comes back with
    // another count is refused instead of shifting its pages.
    if (paginated->page_count() != record->pages.count) {
      return std::unexpected(fmt::format("chapter {} rebuilt to {} pages, the page table recorded {}",
                                         record->inputs.id, paginated->page_count(), record->pages.count));
    }
    keep(*record, std::move(paginated));
  }
  const std::shared_ptr<MaterializedChapter>& chapter = materialized_.back().chapter;
  VESK_TRY(artifact, chapter->artifact(page - record->pages.first));
  return FragmentPageRef{chapter, page - record->pages.first, std::move(artifact)};
}

void FragmentBuiltLayout::make_room_for(std::size_t pages) {
  // With chapters of 60 and 40 pages held and 50 wanted, 150 exceeds 128, so the older 60 go. The
  // loop then ends whatever the sum, as one chapter may stay beside the new one. With two or more
  // held, release_one frees fragments here, never records.
  while (materialized_pages_ + pages > kMaterializedPageBudget && materialized_.size() >= kChaptersAlwaysKept) {
    release_one();
  }
}

void FragmentBuiltLayout::keep(const FragmentBackendChapter& record,
                               std::shared_ptr<const PaginatedChapter> paginated) {
  // `paginated` is copied here because it is still compared and perhaps moved below.
  shared_->offer(config_, record.chapter_index, {paginated, record.digest});
  // Another revision may already hold the same pages in memory: two copies of a page that holds a book's worth of cells
  // would not fit.
  std::shared_ptr<MaterializedChapter> chapter =
      shared_->find_materialized(config_, record.chapter_index, *paginated, *record.digest);
  if (!chapter) {
    chapter = std::make_shared<MaterializedChapter>(*engine_, std::move(paginated), record.digest, config_);
    shared_->offer_materialized(config_, record.chapter_index, chapter);
  }
  materialized_.push_back({record.chapter_index, std::move(chapter)});
  // release_one subtracts the chapter's own page count, so the two counts must match or the total
  // drifts. `page` checks this before it calls `keep`.
  materialized_pages_ += record.pages.count;
}

bool FragmentBuiltLayout::release_one() {
  // Fragments go first because they can be laid out again from the record, while a record has
  // nothing here to be rebuilt from.
  if (!materialized_.empty()) {
    materialized_pages_ -= materialized_.front().chapter->page_count();
    materialized_.erase(materialized_.begin());
    return true;
  }
  if (chapters_.empty()) return false;
  chapters_.pop_back();
  return true;
}

std::unexpected<std::string> unknown_page(std::size_t page) {
  return std::unexpected(fmt::format("unknown page index: {}", page));
}

}  // namespace vesk::runtime
