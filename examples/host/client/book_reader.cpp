#include "host/client/book_reader.h"

namespace vesk::host {

Result<BookReader> BookReader::open(ByteView epub, std::span<const PinnedFace> faces, const Layout& layout,
                                    const Locator& locator) {
  BookReader reader(layout);
  HOST_TRY(first, host::open(epub, {reader.session_, ++reader.last_request_id_, layout, locator}, faces));
  HOST_CHECK(adopt_foreground_candidate({reader.session_, std::nullopt, first.id}));
  reader.visible_ = std::move(first);
  return reader;
}

Result<bool> BookReader::turn(Direction direction) {
  if ((direction == Direction::Next ? visible_.next : visible_.previous) == Navigation::Terminal) return false;
  HOST_TRY(candidate, request_adjacent({session_, ++last_request_id_, visible_.id, direction}));
  HOST_CHECK(adopt(std::move(candidate)));
  return true;
}

Result<> BookReader::go_to(const Locator& locator) { return request(layout_, locator); }

Result<> BookReader::change_layout(const Layout& layout) {
  HOST_CHECK(request(layout, visible_.locator));
  layout_ = layout;
  return {};
}

Result<bool> BookReader::lay_out_whole_book() {
  while (!visible_.book_page_count) {
    HOST_TRY(step, advance_background({session_, visible_.id}));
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
