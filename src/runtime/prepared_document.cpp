#include "runtime/prepared_document.h"

#include <utility>

#include <fmt/core.h>

#include "base/debug_form.h"
#include "base/result.h"
#include "runtime/footnotes/discovery.h"

namespace vesk::runtime {
namespace {

using publication::EpubResult;
using publication::LoadedEpubDocument;

EpubResult<PreparedLoadedDocument> prepare_range(LoadedEpubDocument& document, const FootnoteTargetSet& targets,
                                                 std::size_t start, std::size_t end, FootnoteView footnotes) {
  PreparedLoadedDocument prepared{.chapters = {}, .footnotes = std::move(footnotes)};
  prepared.chapters.reserve(end - start);
  for (std::size_t position = start; position < end; ++position) {
    // A file that the spine names again is read once, where it first comes.
    if (document.chapter_of_file(position) != position) continue;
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
  if (parse.source) return {};
  const std::string_view why = parse.warnings.empty() ? std::string_view("it cannot be parsed") : parse.warnings[0];
  return publication::epub_error(fmt::format("chapter {} cannot be read: {}", quoted(chapter.source->href), why));
}

EpubResult<PreparedLoadedDocument> prepare_loaded_document(LoadedEpubDocument& document,
                                                           PublicationFootnoteIndex& index) {
  index.complete(document);
  return prepare_range(document, index.targets(), 0, document.chapters().size(), index.publication_footnotes());
}

EpubResult<PreparedLoadedDocument> prepare_loaded_chapter(LoadedEpubDocument& document, PublicationFootnoteIndex& index,
                                                          std::size_t position) {
  index.complete(document);
  return prepare_range(document, index.targets(), position, position + 1, index.chapter_footnotes(position));
}

}  // namespace vesk::runtime
