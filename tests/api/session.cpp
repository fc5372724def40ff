/*
 * Supplies the books, layouts, expected errors and printers that the tests share, and wraps the
 * host calls in Session. The constructor opens the book and keeps the resulting artifact; later
 * calls name artifacts by id. Session does not track what is on screen, so the caller says which
 * artifact is visible.
 */
#include "api/session.h"

#include <fmt/core.h>

#include "support/test_fonts.h"

namespace vesk::host {

void PrintTo(const Error& error, std::ostream* out) { *out << error.status << " \"" << error.message << '"'; }

void PrintTo(const Locator& locator, std::ostream* out) {
  *out << locator.href;
  if (locator.anchor) *out << " #" << *locator.anchor;
  if (const auto& point = locator.source_point) *out << ::testing::PrintToString(point->path) << ':' << point->offset;
  if (locator.source_range) *out << " with a range";
  if (locator.progression) *out << " at " << *locator.progression;
}

Error invalid(std::string message) { return {VESK_INVALID_ARGUMENT, std::move(message)}; }
Error stale(std::string message) { return {VESK_STALE, std::move(message)}; }
Error not_found(std::string message) { return {VESK_NOT_FOUND, std::move(message)}; }
Error no_such_session(Id session) { return not_found(fmt::format("reader session does not exist: {}", session)); }

std::span<const PinnedFace> serif_face() {
  // Static because the returned span points at it and must stay valid after the call.
  static const PinnedFace face(*testing::font_bytes(testing::TestFont::Tinos));
  return {&face, 1};
}

Layout small_page() {
  return {.viewport_width = 400,
          .viewport_height = 300,
          .margin_top = 30,
          .margin_right = 20,
          .margin_bottom = 30,
          .margin_left = 40};
}

Layout small_spread() {
  Layout layout = small_page();
  // 400 + 20 + 400, so that each half keeps the width of a small page.
  layout.viewport_width = 820;
  layout.spread_mode = SpreadMode::Double;
  layout.spread_gap = 20;
  return layout;
}

testing::BookBuilder plain_book() {
  // One line of 20 and the padding of 220 make 240, the height of the content box; text that wraps
  // to a second line would no longer fit.
  return testing::BookBuilder().stylesheet(
      "plain.css", "body, p, h2 { margin: 0; font-size: 16px; line-height: 20px } .page { padding-bottom: 220px }");
}

std::string pages(std::initializer_list<std::string_view> texts) {
  std::string body;
  // The texts go in unescaped, so they may hold markup such as a span with an id.
  for (const std::string_view text : texts) body += fmt::format(R"(<p class="page">{}</p>)", text);
  return body;
}

testing::BookBuilder two_chapters() {
  return plain_book().chapter("a.xhtml", pages({"a0", "a1", "a2"})).chapter("b.xhtml", pages({"b0", "b1"}));
}

testing::BookBuilder with_refused_chapter() {
  return two_chapters().stylesheet("escapes.css", R"(p\:q {})").chapter("c.xhtml", "c0");
}

std::string text_of(const Artifact& artifact) {
  std::string text;
  // The address tells the first page from the rest, so the loop must bind by reference: a copy
  // would put a bar before "a0" too. Without pages the result is empty.
  for (const Page& page : artifact.pages) text += (&page == &artifact.pages.front() ? "" : "|") + page.text;
  return text;
}

Session::Session(ByteView epub, const Layout& layout, const Locator& locator)
    : first_(ok(open(epub, {id_, last_request_id_, layout, locator}, serif_face()))) {}

Result<Artifact> Session::request(const Locator& locator, const Layout& layout) {
  // Incremented before use, so the first request after opening sends 2; a failed call uses up its
  // id as well.
  return request_artifact({id_, ++last_request_id_, layout, locator});
}

Result<Artifact> Session::turn(const Artifact& from, Direction direction) {
  return request_adjacent({id_, ++last_request_id_, from.id, direction});
}

Result<Artifact> Session::peek(const Artifact& from, Direction direction) {
  return peek_adjacent({id_, ++last_request_id_, from.id, direction});
}

Result<ForegroundAck> Session::adopt(std::optional<Id> visible, const Artifact& candidate) const {
  return adopt_foreground_candidate({id_, visible, candidate.id});
}

Result<ForegroundAck> Session::commit(std::optional<Id> visible, const Artifact& peeked) const {
  return commit_peeked_artifact({id_, visible, peeked.id});
}

Result<BackgroundAdvance> Session::advance(const Artifact& visible) const {
  return advance_background({id_, visible.id});
}

Result<> Session::release(const Artifact& artifact) const { return release_artifact(id_, artifact.id); }

// For a session that shows nothing yet. The order matters: advance names first_ as visible, so it
// is adopted before. A single advance has to yield the candidate, or value() throws.
Artifact Session::show_whole_book() const {
  ok(adopt({}, first_));
  Artifact candidate = ok(advance(first_)).candidate.value();
  ok(adopt_background_candidate({id_, first_.id, candidate.id}));
  return candidate;
}

std::vector<Meeting> ways_to_meet(const std::string& chapter, const Layout& larger) {
  using enum Direction;
  // The final 1 opens a.xhtml at its end, on a1, one turn from the chapter; the href alone opens
  // it on a0.
  const Locator on_a1{"a.xhtml", {}, {}, {}, 1};
  // The texts expected fit a turn away from the page opened at, not from the chapter: back from a1
  // is a0, where back from the chapter would be a1. The last two capture by copy, since they
  // outlive the arguments.
  return {
      {"turning forward into it", on_a1, [](Session& s, const Artifact& at) { return s.turn(at); }, Previous, "a0"},
      {"turning back into it",
       {"c.xhtml"},
       [](Session& s, const Artifact& at) { return s.turn(at, Previous); },
       Next,
       "c1"},
      {"peeking forward at it", on_a1, [](Session& s, const Artifact& at) { return s.peek(at); }, Previous, "a0"},
      {"peeking back at it",
       {"c.xhtml"},
       [](Session& s, const Artifact& at) { return s.peek(at, Previous); },
       Next,
       "c1"},
      {"asking for it", {"a.xhtml"}, [=](Session& s, const Artifact&) { return s.request({chapter}); }, Next, "a1"},
      {"changing the layout on it",
       {"a.xhtml"},
       [=](Session& s, const Artifact&) { return s.request({chapter}, larger); },
       Next,
       "a1"},
  };
}

}  // namespace vesk::host
