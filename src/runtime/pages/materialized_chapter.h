// A chapter whose fragments are in memory, or, for a long chapter, can be laid out again page by page. A page's
// artifact and display commands are made when first asked for, and are kept for the few pages that were asked for last.
#pragma once

#include <cstddef>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "render/display_command.h"
#include "runtime/pages/chapter_digest.h"
#include "runtime/pages/page_artifact.h"
#include "runtime/pages/pagination.h"

namespace vesk::runtime {

class MaterializedChapter {
 public:
  // The engine has to outlive it. Revisions in the same layout may share `chapter` and `digest`, which holds the texts
  // of its pages.
  MaterializedChapter(RuntimeFragmentEngine& engine, std::shared_ptr<const PaginatedChapter> chapter,
                      std::shared_ptr<const ChapterDigest> digest, LayoutConfig config);

  std::size_t page_count() const { return chapter_->page_count(); }
  const layout::ChapterRecords& records() const { return chapter_->source; }
  // Whether it shows these very pages with these very texts.
  bool made_from(const PaginatedChapter& pages, const ChapterDigest& digest) const {
    return chapter_.get() == &pages && digest_.get() == &digest;
  }

  std::expected<std::shared_ptr<const PageArtifact>, std::string> artifact(std::size_t page);
  // In CSS px from the page's corner; `scale` only decides what is snapped to device pixels.
  std::expected<std::shared_ptr<const render::DisplayCommands>, std::string> commands_for(std::size_t page,
                                                                                          double scale);

 private:
  struct Painted {
    double scale = 0;
    std::shared_ptr<const render::DisplayCommands> commands;
  };

  struct FragmentBackendPage {
    std::size_t index = 0;
    std::optional<layout::BoxFragment> laid_out_again;  // Of a page whose chapter does not keep it.
    std::shared_ptr<const PageArtifact> artifact;
    std::vector<Painted> painted;  // The oldest first.
  };

  std::expected<FragmentBackendPage*, std::string> recall(std::size_t page);
  const layout::BoxFragment& fragment(const FragmentBackendPage& page) const;
  std::expected<render::DisplayCommands, std::string> paint_page(const FragmentBackendPage& page, double scale) const;

  RuntimeFragmentEngine* engine_;
  std::shared_ptr<const PaginatedChapter> chapter_;  // Never null.
  std::shared_ptr<const ChapterDigest> digest_;      // Never null.
  LayoutConfig config_;
  std::vector<FragmentBackendPage> recent_pages_;  // The least recently used first.
};

// A page, which keeps its chapter in memory for as long as it is held. It must not outlive its revision.
struct FragmentPageRef {
  std::shared_ptr<MaterializedChapter> chapter;
  std::size_t page_in_chapter = 0;
  std::shared_ptr<const PageArtifact> page_artifact;

  const PageArtifact& artifact() const { return *page_artifact; }
  auto commands_for(double scale) const { return chapter->commands_for(page_in_chapter, scale); }
};

}  // namespace vesk::runtime
