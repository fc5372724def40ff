/*
 * Turns a chapter's links and `style` elements into one ordered list of sheets, or into the first
 * rejection met. Each source in turn is looked up in the library, expanded depth first through its
 * imports, screened, and added to a CascadeOrder that the whole chapter shares. A chapter without
 * a link starts from the list for the whole publication, which is worked out once and kept. The
 * library owns the sheets; the lists hold bare pointers.
 */
#include "style/chapter/selection.h"

#include <algorithm>

#include <absl/container/flat_hash_map.h>
#include <absl/container/flat_hash_set.h>

#include "base/result.h"

namespace vesk::style {
namespace {

using publication::AuthorStylesheetSource;
using Rejection = CascaderSourceRejection;

// Of all the sheets that one link brings in, only this many have their own imports followed.
constexpr std::size_t kMaxExpandedSheets = 8;

// Only two appearances of a sheet can affect the cascade: the first orders its layers, and the last wins ties.
class CascadeOrder {
 public:
  // Sheets added as A, B, A, C, A take positions 0 to 4. A keeps 0 and 4, B has 1 and C has 3, so
  // sheets() yields A, B, C, A.
  void add(Sheet* sheet) {
    appearances_.try_emplace(sheet, Appearances{next_, next_}).first->second.last = next_;
    ++next_;
  }

  std::vector<Sheet*> sheets() const {
    std::vector<std::pair<std::size_t, Sheet*>> placed;
    for (const auto& [sheet, at] : appearances_) {
      placed.emplace_back(at.first, sheet);
      if (at.last != at.first) placed.emplace_back(at.last, sheet);
    }
    // No two entries share a position, so the sort never falls back on comparing pointers, whose
    // order could vary from run to run.
    std::ranges::sort(placed);
    std::vector<Sheet*> ordered;
    for (const auto& [position, sheet] : placed) ordered.push_back(sheet);
    return ordered;
  }

 private:
  struct Appearances {
    std::size_t first;
    std::size_t last;
  };

  absl::flat_hash_map<Sheet*, Appearances> appearances_;
  std::size_t next_ = 0;
};

// One linked or embedded sheet with all that it imports, depth first. A sheet that was met before is left out.
class ImportExpansion {
 public:
  ImportExpansion(const SheetLibrary& library, CascadeOrder& order) : library_(library), order_(order) {}

  Screening expand_css_imports(Sheet& root) && {
    // The root may be a copy decoded for one chapter, while imports point at the library's own
    // sheets. Marking the library's sheet for this path keeps an import cycle from adding the root
    // again.
    visited_.insert(library_.find(root.path()).first);  // Null for a <style> element, which still counts as one.
    expand(root);
    return std::move(screening_);
  }

 private:
  void expand(Sheet& sheet) {
    // The root counts too, so the ninth sheet met is the first whose imports are not followed. It
    // is screened with its @import rules left in.
    if (visited_.size() > kMaxExpandedSheets) {
      screening_.append(sheet.screening_with_imports());
    } else {
      for (Sheet* imported : sheet.imports()) {
        if (visited_.insert(imported).second) expand(*imported);
      }
      screening_.append(sheet.screening());
    }
    // Added after the loop, so that imports precede their importer and lose ties to it.
    order_.add(&sheet);
  }

  const SheetLibrary& library_;
  CascadeOrder& order_;
  absl::flat_hash_set<const Sheet*> visited_;
  Screening screening_;
};

}  // namespace

SheetSelector::Selection SheetSelector::select_cascader_sources(std::string_view chapter_path,
                                                                std::span<const AuthorStylesheetSource> sources,
                                                                std::string_view chapter_encoding) {
  CascadeOrder order;
  std::size_t index = 0;
  if (std::ranges::count(sources, AuthorStylesheetSource::Kind::Link, &AuthorStylesheetSource::kind) == 0) {
    VESK_TRY(resources, whole_publication());
    for (Sheet* sheet : resources) order.add(sheet);
    // Rejections count the publication's sheets first: with three resources and no link, the first
    // `style` element has index 3.
    index = library_.resources().size();
  }
  for (const AuthorStylesheetSource& source : sources) {
    auto sheet = sheet_of(chapter_path, chapter_encoding, source);
    if (!sheet) return std::unexpected(Rejection{index, std::move(sheet).error()});
    VESK_CHECK(ImportExpansion(library_, order).expand_css_imports(**sheet).verdict(index++));
  }
  return order.sheets();
}

const SheetSelector::Selection& SheetSelector::whole_publication() {
  const auto select = [this]() -> Selection {
    CascadeOrder order;
    std::size_t index = 0;
    for (Sheet& sheet : library_.resources()) {
      VESK_CHECK(ImportExpansion(library_, order).expand_css_imports(sheet).verdict(index++));
    }
    return order.sheets();
  };
  // A rejection is kept as well, so later chapters without a link get the same answer with no
  // second screening.
  if (!whole_publication_) whole_publication_.emplace(select());
  return *whole_publication_;
}

std::expected<Sheet*, Rejection::Reason> SheetSelector::sheet_of(std::string_view chapter_path,
                                                                 std::string_view chapter_encoding,
                                                                 const AuthorStylesheetSource& source) {
  const bool is_link = source.kind == AuthorStylesheetSource::Kind::Link;
  std::string name = is_link ? source.content : std::string();
  if (!source.selection_issues.empty()) {
    return std::unexpected(Rejection::SelectionIssue{std::move(name), source.selection_issues.front()});
  }
  if (!source.media_issues.empty()) {
    return std::unexpected(Rejection::MediaEnvironmentIssue{std::move(name), source.media_issues.front()});
  }
  if (source.kind == AuthorStylesheetSource::Kind::Style) return &library_.embedded(chapter_path, source.content);

  std::string path = resolve_stylesheet_href(chapter_path, source.content);
  const auto [first, count, texts_differ] = library_.find(path);
  if (!first) return std::unexpected(Rejection::ExternalStylesheetMissing{std::move(path)});
  // Resources that share a path and agree in text are no conflict; the first stands for them all.
  if (texts_differ) return std::unexpected(Rejection::ExternalStylesheetAmbiguous{std::move(path), count});
  return &library_.in_encoding(*first, chapter_encoding);
}

}  // namespace vesk::style
