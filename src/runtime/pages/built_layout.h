// The pages of a revision. It keeps every page's text but few fragments: when a page of another chapter is needed, that
// chapter is laid out again, so a whole book takes little more memory than the chapters that were looked at last.
#pragma once

#include <cstddef>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "runtime/pages/chapter_digest.h"
#include "runtime/pages/materialized_chapter.h"
#include "runtime/pages/shared_paginations.h"
#include "runtime/pages/spreads.h"

namespace vesk::runtime {

struct FragmentBackendChapter {
  std::size_t chapter_index = 0;  // In the spine.
  PageRange pages;
  ChapterInputs inputs;
  std::shared_ptr<const ChapterDigest> digest;  // Never null. Revisions in the same layout may share it.

  const PackedPageText& text_of(std::size_t page) const { return digest->pages[page - pages.first]; }
};

class FragmentBuiltLayout {
 public:
  // The engine and the shared paginations have to outlive the layout.
  FragmentBuiltLayout(RuntimeFragmentEngine& engine, SharedPaginations& shared, LayoutConfig config);

  // Paginates a chapter, or takes the pages that another revision has of it, and appends them. Chapters come in spine
  // order.
  std::expected<void, std::string> add_chapter(std::size_t chapter_index, ChapterInputs inputs, Restyle restyle);

  const LayoutConfig& config() const { return config_; }
  const SpreadSlots& spreads() const { return spreads_; }
  std::size_t page_count() const { return chapters_.empty() ? 0 : chapters_.back().pages.end(); }
  std::span<const FragmentBackendChapter> chapters() const { return chapters_; }

  // Null for a chapter or a page that the layout does not have.
  const FragmentBackendChapter* chapter(std::size_t chapter_index) const;
  const FragmentBackendChapter* chapter_of_page(std::size_t page) const;

  // May lay the page's chapter out again.
  std::expected<FragmentPageRef, std::string> page(std::size_t page);

  // Frees one chapter's fragments or, when none are left, one chapter's records. False when there was nothing to free.
  bool release_one();

 private:
  struct Materialized {
    std::size_t chapter_index = 0;
    std::shared_ptr<MaterializedChapter> chapter;
  };

  void append(std::size_t chapter_index, ChapterInputs inputs, std::shared_ptr<const ChapterDigest> digest);
  // For one more chapter, of that many pages.
  void make_room_for(std::size_t pages);
  void keep(const FragmentBackendChapter& record, std::shared_ptr<const PaginatedChapter> paginated);

  RuntimeFragmentEngine* engine_;
  SharedPaginations* shared_;
  LayoutConfig config_;
  std::vector<FragmentBackendChapter> chapters_;
  SpreadSlots spreads_;
  std::vector<Materialized> materialized_;  // The least recently used first.
  std::size_t materialized_pages_ = 0;
};

std::unexpected<std::string> unknown_page(std::size_t page);

}  // namespace vesk::runtime
