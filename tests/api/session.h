// A session as the tests drive it: through vesk.h alone, and with no help beyond counting request ids.
#pragma once

#include <functional>
#include <initializer_list>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <gmock/gmock.h>

#include "host/client/book_reader.h"
#include "host/client/display_list.h"
#include "support/book_builder.h"

namespace vesk::host {

void PrintTo(const Error& error, std::ostream* out);
void PrintTo(const Locator& locator, std::ostream* out);

// Ends the test when the call has failed.
template <class T>
T ok(Result<T> result) {
  if (!result) throw std::runtime_error(::testing::PrintToString(result.error()));
  if constexpr (!std::is_void_v<T>) return std::move(*result);
}

template <class T>
Error error_of(const Result<T>& result) {
  return result ? Error{VESK_OK, ""} : result.error();
}

Error invalid(std::string message);
Error stale(std::string message);
Error not_found(std::string message);
Error no_such_session(Id session);

std::span<const PinnedFace> serif_face();

// Its content box is 340 by 240 at (40, 30).
Layout small_page();
// Two such pages, 20 apart.
Layout small_spread();

// Nothing has a margin, lines are 20 high, and a paragraph of the class "page" fills a small page.
testing::BookBuilder plain_book();
// One page for each text.
std::string pages(std::initializer_list<std::string_view> texts);
// The pages a0 to a2 in a.xhtml, and b0 and b1 in b.xhtml.
testing::BookBuilder two_chapters();
// Those, and then c.xhtml, whose style sheet is refused.
testing::BookBuilder with_refused_chapter();

// The texts of its pages, joined by "|".
std::string text_of(const Artifact& artifact);

// The primitives of one kind, in the order they are drawn.
template <class T>
std::vector<T> all_of(const std::vector<Primitive>& primitives) {
  std::vector<T> found;
  for (const Primitive& primitive : primitives) {
    if (const auto* one = std::get_if<T>(&primitive)) found.push_back(*one);
  }
  return found;
}

class Session {
 public:
  explicit Session(const testing::BookBuilder& book, const Layout& layout = small_page(), const Locator& locator = {})
      : Session(book.build(), layout, locator) {}
  explicit Session(ByteView epub, const Layout& layout = small_page(), const Locator& locator = {});

  Id id() const { return id_; }
  // Not adopted.
  const Artifact& first() const { return first_; }

  Result<Artifact> request(const Locator& locator, const Layout& layout = small_page());
  Result<Artifact> turn(const Artifact& from, Direction direction = Direction::Next);
  Result<Artifact> peek(const Artifact& from, Direction direction = Direction::Next);
  Result<ForegroundAck> adopt(std::optional<Id> visible, const Artifact& candidate) const;
  Result<ForegroundAck> commit(std::optional<Id> visible, const Artifact& peeked) const;
  Result<BackgroundAdvance> advance(const Artifact& visible) const;
  Result<> release(const Artifact& artifact) const;

  // Adopts the first artifact, and then its place in the whole book.
  Artifact show_whole_book() const;

 private:
  SessionId id_;
  Id last_request_id_ = 1;
  Artifact first_;
};

// One way for a host to meet `chapter` in a book of a.xhtml (pages a0, a1), `chapter` and c.xhtml (c0, c1): a session
// opened at `opened_at` meets it, then turns `away` to a page that shows `away_text`.
struct Meeting {
  std::string why;
  Locator opened_at;
  std::function<Result<Artifact>(Session&, const Artifact&)> meet;
  Direction away;
  std::string away_text;
};

// Turning and peeking into it both ways, asking for it, and asking for it in `larger`, a layout of its own.
std::vector<Meeting> ways_to_meet(const std::string& chapter, const Layout& larger);

}  // namespace vesk::host
