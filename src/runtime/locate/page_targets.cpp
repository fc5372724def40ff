/*
 * Describes the targets on a page for the host. Each href is brought to a canonical locator, where
 * it has one, and a key in the form the footnote index uses; the key decides between a note and a
 * plain link, and the locator finds a link's title among the table of contents entries, which
 * TocDestinationLabels gathers beforehand.
 */
#include "runtime/locate/page_targets.h"

#include <algorithm>

#include "publication/resources/paths.h"
#include "runtime/footnotes/discovery.h"
#include "runtime/locate/chapter_file.h"

namespace vesk::runtime {

CanonicalDestination canonical_destination(const publication::LoadedEpubDocument& document,
                                           std::string_view chapter_href, std::string_view href) {
  if (publication::is_external_href(href)) return {.key = std::string(href)};
  std::string candidate = publication::join_epub_href(publication::directory_of(chapter_href), href);
  // The fragment is added only after this test, so a link for which the join gives nothing becomes
  // the chapter's own path plus the link's fragment.
  if (candidate.empty()) candidate = chapter_href;
  // Without a '#', find returns npos, which substr would reject by throwing; min turns it into the
  // length and so gives an empty suffix.
  candidate += href.substr(std::min(href.find('#'), href.size()));

  auto canonical = canonicalize_source_locator(document, {.href = candidate});
  if (!canonical) return {.key = std::move(candidate)};
  RuntimeSourceLocator& locator = canonical->locator;
  std::string key = locator.anchor_id ? footnote_key(locator.href, *locator.anchor_id) : locator.href;
  return {std::move(locator), std::move(key)};
}

std::optional<FootnoteHit> resolve_footnote_hit(const FootnoteView& footnotes, const CanonicalDestination& destination,
                                                std::size_t chapter) {
  const bool has_entry = footnotes.contains_footnote(destination.key);
  if (!has_entry && !footnotes.is_unresolved_target(destination.key, chapter)) return std::nullopt;
  return FootnoteHit{destination.key, has_entry};
}

TocDestinationLabels::TocDestinationLabels(const publication::LoadedEpubDocument& document) {
  collect(document, document.toc());
}

void TocDestinationLabels::collect(const publication::LoadedEpubDocument& document,
                                   std::span<const publication::TocEntry> entries) {
  for (const publication::TocEntry& entry : entries) {
    if (const auto canonical = canonicalize_source_locator(document, {.href = entry.href})) {
      // Parents come before their children and the first title stays, so a section that shares its
      // place with its parent's entry does not replace the parent's title.
      labels_.try_emplace({canonical->locator.href, canonical->locator.anchor_id}, entry.title);
    }
    collect(document, entry.children);
  }
}

std::optional<std::string> TocDestinationLabels::label_of(const RuntimeSourceLocator& destination) const {
  auto found = labels_.find({destination.href, destination.anchor_id});
  if (found == labels_.end()) found = labels_.find({destination.href, std::nullopt});
  return found == labels_.end() ? std::nullopt : std::optional(found->second);
}

std::vector<RuntimePageTarget> runtime_page_targets(const publication::LoadedEpubDocument& document,
                                                    const TocDestinationLabels& labels, const FootnoteView& footnotes,
                                                    std::size_t chapter, const PageArtifact& page) {
  const std::string_view chapter_href = chapter_file_href(document, chapter);
  std::vector<RuntimePageTarget> targets;
  for (PageArtifactTarget& raw : page.targets()) {
    if (raw.text.empty()) raw.text = raw.image_alt.value_or("");
    RuntimePageTarget& described = targets.emplace_back(RuntimePageTarget{
        .kind = raw.image_src ? PageTargetKind::Image : PageTargetKind::Text, .target = std::move(raw)});
    // Without an href the target stays Text or Image; with one, the link decides, so a linked
    // image is reported as a link or a note.
    if (!described.target.href) continue;

    CanonicalDestination destination = canonical_destination(document, chapter_href, *described.target.href);
    if (std::optional<FootnoteHit> note = resolve_footnote_hit(footnotes, destination, chapter)) {
      described.kind = note->has_entry ? PageTargetKind::Footnote : PageTargetKind::UnresolvedFootnote;
      described.footnote_key = std::move(note->key);
    } else {
      described.kind = PageTargetKind::Link;
      if (destination.locator) described.label = labels.label_of(*destination.locator);
    }
    // Moved out last, as label_of still reads the locator above. It stays empty for a link out of
    // the book.
    described.destination = std::move(destination.locator);
  }
  return targets;
}

}  // namespace vesk::runtime
