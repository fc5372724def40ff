#include "host/client/book_reader.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace vesk::host {
namespace {

std::string file_of(std::string_view href) { return std::string(href.substr(0, href.find('#'))); }

}  // namespace

Result<BookReader> BookReader::open(ByteView epub, std::span<const PinnedFace> faces, const Layout& layout,
                                    const Locator& locator) {
  BookReader reader(layout);
  HOST_TRY(first, host::open(epub, {reader.session_, ++reader.last_request_id_, layout, locator}, faces));
  HOST_CHECK(adopt_foreground_candidate({reader.session_, std::nullopt, first.id}));
  reader.visible_ = std::move(first);
  HOST_TRY(publication, read_publication(reader.session_));
  reader.spine_ = std::move(publication.spine);
  std::set<std::string> met;
  for (const SpineItem& item : reader.spine_) {
    std::string file = file_of(item.href);
    if (item.linear_index && met.insert(file).second) reader.stops_.push_back({std::move(file), item.index});
  }
  if (locator.href.empty()) HOST_CHECK(reader.note_passed_at_start());
  return reader;
}

/// The start of the book is where its first chapter that the library shows begins. Those before it are asked for once
/// more, for the reason that each was refused.
Result<> BookReader::note_passed_at_start() {
  const std::string shown = file_of(visible_.locator.href);
  for (const Stop& stop : stops_) {
    if (stop.file == shown) break;
    Result<Artifact> passed = request_artifact({session_, ++last_request_id_, layout_, {.href = stop.file}});
    if (passed) {
      HOST_CHECK(release_artifact(session_, passed->id));
    } else if (passed.error().status == VESK_ENGINE_ERROR) {
      note_refused(stop.file, passed.error().message);
    } else {
      return std::unexpected(passed.error());
    }
  }
  return {};
}

Result<bool> BookReader::turn(Direction direction) {
  if ((direction == Direction::Next ? visible_.next : visible_.previous) == Navigation::Terminal) return false;
  Result<Artifact> candidate = request_adjacent({session_, ++last_request_id_, visible_.id, direction});
  if (!candidate && candidate.error().status == VESK_ENGINE_ERROR) return step_past(direction, candidate.error());
  HOST_CHECK(candidate);
  HOST_CHECK(adopt(std::move(*candidate)));
  return true;
}

/// The library refuses a chapter that it cannot read, or whose style sheets it cannot apply as the book means them, and
/// the session goes on. The chapter that it refused is the next one in the reading order, so the one after that is
/// asked for by its href.
Result<bool> BookReader::step_past(Direction direction, const Error& refusal) {
  const std::vector<const Stop*> ahead = stops_beyond_visible(direction);
  if (ahead.empty()) return std::unexpected(refusal);
  note_refused(ahead.front()->file, refusal.message);
  for (auto stop = ahead.begin() + 1; stop != ahead.end(); ++stop) {
    Locator edge{.href = (*stop)->file};
    if (direction == Direction::Previous) edge.progression = 1;
    const Result<> shown = request(layout_, edge);
    if (shown) return true;
    if (shown.error().status != VESK_ENGINE_ERROR) return std::unexpected(shown.error());
    note_refused((*stop)->file, shown.error().message);
  }
  return false;
}

/// Nearest first. A file that no linear item names has its neighbours by its place in the spine.
std::vector<const BookReader::Stop*> BookReader::stops_beyond_visible(Direction direction) const {
  const std::string file = file_of(visible_.locator.href);
  const auto stop = std::ranges::find(stops_, file, &Stop::file);
  const auto item = std::ranges::find_if(spine_, [&](const SpineItem& named) { return file_of(named.href) == file; });
  const std::uint32_t place = stop != stops_.end() ? stop->place : item != spine_.end() ? item->index : 0;

  std::vector<const Stop*> beyond;
  for (const Stop& each : stops_) {
    if (direction == Direction::Next ? each.place > place : each.place < place) beyond.push_back(&each);
  }
  if (direction == Direction::Previous) std::ranges::reverse(beyond);
  return beyond;
}

void BookReader::note_refused(const std::string& file, const std::string& message) {
  if (std::ranges::find(refused_, file, &RefusedChapter::href) == refused_.end()) refused_.push_back({file, message});
}

Result<> BookReader::go_to(const Locator& locator) { return request(layout_, locator); }

Result<> BookReader::change_layout(const Layout& layout) {
  HOST_CHECK(request(layout, visible_.locator));
  layout_ = layout;
  return {};
}

Result<bool> BookReader::lay_out_whole_book() {
  while (!visible_.book_page_count) {
    Result<BackgroundAdvance> advanced = advance_background({session_, visible_.id});
    // A book with a chapter that is refused has no layout of the whole, and is read chapter by chapter.
    if (!advanced && advanced.error().status == VESK_ENGINE_ERROR) return false;
    HOST_TRY(step, std::move(advanced));
    if (step.candidate) {
      HOST_CHECK(adopt_background_candidate({session_, visible_.id, step.candidate->id}));
      HOST_CHECK(replace_visible(std::move(*step.candidate)));
    } else if (step.status != BackgroundStatus::FootnotesIndexed) {
      return false;
    }
  }
  return true;
}

Result<Resource> BookReader::fetch(const ResourceRef& resource) const {
  return read_resource(session_, visible_.id, resource);
}

Result<> BookReader::request(const Layout& layout, const Locator& locator) {
  HOST_TRY(candidate, request_artifact({session_, ++last_request_id_, layout, locator}));
  return adopt(std::move(candidate));
}

Result<> BookReader::adopt(Artifact candidate) {
  HOST_CHECK(adopt_foreground_candidate({session_, visible_.id, candidate.id}));
  return replace_visible(std::move(candidate));
}

// The old artifact goes only now: releasing the visible one would take the candidate's standing with it.
Result<> BookReader::replace_visible(Artifact adopted) {
  return release_artifact(session_, std::exchange(visible_, std::move(adopted)).id);
}

}  // namespace vesk::host
