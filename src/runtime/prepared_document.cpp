#include "runtime/prepared_document.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include <fmt/core.h>

#include "base/debug_form.h"
#include "base/result.h"
#include "runtime/footnotes/discovery.h"

namespace vesk::runtime {
namespace {

using publication::EpubResult;
using publication::LoadedEpubDocument;

// The chapters of the whole book, each file once. A file that a linear item names comes where turning from chapter to
// chapter reads it, at the first such item; one that only items outside the reading order name, where it first stands.
std::vector<std::size_t> book_order(const LoadedEpubDocument& document) {
  const std::size_t count = document.chapters().size();
  std::vector<std::size_t> place(count, SIZE_MAX);
  for (std::size_t position = 0; position < count; ++position) {
    const std::size_t file = document.chapter_of_file(position);
    if (document.chapters()[position].linear && place[file] == SIZE_MAX) place[file] = position;
  }
  std::vector<std::size_t> order;
  for (std::size_t position = 0; position < count; ++position) {
    if (document.chapter_of_file(position) != position) continue;
    if (place[position] == SIZE_MAX) place[position] = position;
    order.push_back(position);
  }
  std::ranges::stable_sort(order, {}, [&](std::size_t file) { return place[file]; });
  return order;
}

EpubResult<PreparedLoadedDocument> prepare_chapters(LoadedEpubDocument& document, const FootnoteTargetSet& targets,
                                                    std::span<const std::size_t> positions, FootnoteView footnotes) {
  PreparedLoadedDocument prepared{.chapters = {}, .footnotes = std::move(footnotes)};
  prepared.chapters.reserve(positions.size());
  for (const std::size_t position : positions) {
    VESK_TRY(source, document.parsed_chapter(position));
    auto stripped =
        targets.empty() ? std::nullopt : remove_matching_footnotes(source->parse->nodes, source->href, targets);
    prepared.chapters.push_back({position, std::move(source), std::move(stripped)});
  }
  return prepared;
}

}  // namespace

// A chapter beyond repair would show as a blank page, which is no way of saying that it cannot be read.
EpubResult<void> require_parsed(const PreparedChapter& chapter) {
  const publication::ParseResult& parse = *chapter.source->parse;
  if (!parse.source) {
    const std::string_view why = parse.warnings.empty() ? std::string_view("it cannot be parsed") : parse.warnings[0];
    return publication::epub_error(fmt::format("chapter {} cannot be read: {}", quoted(chapter.source->href), why));
  }
  // A body that is empty as the book has it is shown so; one that the engine emptied is not.
  if (parse.nodes.empty() && !parse.warnings.empty()) {
    return publication::epub_error(
        fmt::format("chapter {} has nothing that can be shown: {}", quoted(chapter.source->href), parse.warnings[0]));
  }
  return {};
}

EpubResult<PreparedLoadedDocument> prepare_loaded_document(LoadedEpubDocument& document,
                                                           PublicationFootnoteIndex& index) {
  index.complete(document);
  return prepare_chapters(document, index.targets(), book_order(document), index.publication_footnotes());
}

EpubResult<PreparedLoadedDocument> prepare_loaded_chapter(LoadedEpubDocument& document, PublicationFootnoteIndex& index,
                                                          std::size_t position) {
  index.complete(document);
  // A file that the spine names again is read once, where it first comes.
  const std::vector<std::size_t> positions =
      document.chapter_of_file(position) == position ? std::vector{position} : std::vector<std::size_t>();
  return prepare_chapters(document, index.targets(), positions, index.chapter_footnotes(position));
}

}  // namespace vesk::runtime
