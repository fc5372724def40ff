// A sequence of calls through vesk.h on the small book. Each byte of the input is one choice, of a call or of one of
// its arguments, and 0 is always what a careful host would choose.

#include "host/client/calls.h"

#include "fuzz/common/checks.h"
#include "fuzz/common/small_book.h"
#include "fuzz/common/small_font.h"
#include "fuzz/target.h"

namespace vesk::fuzz {
namespace {

using host::Id;

// Drives one session through the host calls, with every choice drawn from the front of the input.
// Host opens the session, makes calls until the input is used up, and disposes of it. What a call
// returns is remembered as ids and a locator, from which later arguments are drawn, so a call can
// build on the ones before it. The seeds are written in the same order in which the arguments are
// drawn, and the order of the enumerators decides which byte stands for which call.
enum class Call : std::uint8_t {
  Open,
  Dispose,
  ReadPublication,
  RequestArtifact,
  RequestAdjacent,
  PeekAdjacent,
  AdoptForeground,
  CommitPeeked,
  Release,
  AdvanceBackground,
  AdoptBackground,
  Search,
  TextRange,
  ExactRange,
  ReadFootnote,
  ReadResource,
};
// Follows from the last enumerator, 15 + 1 = 16. A call added after ReadResource would not be
// drawn until this names it instead.
constexpr std::uint32_t kCallCount = std::to_underlying(Call::ReadResource) + 1;

// Keeps only a view of the input, whose bytes must outlive it. The ids mirror what the session
// should hold and change only when a call succeeds or the session is disposed of.
class Host {
 public:
  explicit Host(ByteSpan choices) : choices_(choices) {}

  // Empty input still opens and disposes. The loop ends because each pass takes at least the byte
  // that picks the call.
  void run() {
    open();
    while (!choices_.empty()) make(static_cast<Call>(below(kCallCount)));
    dispose();
  }

 private:
  // Gives 0 once the input has run out, so a call cut short still gets all its arguments. The
  // limit must not be 0. With a limit of 16, the byte 200 gives 8.
  std::uint32_t below(std::uint32_t limit) {
    if (choices_.empty()) return 0;
    // The exchange moves the view on by one byte and returns the old view, whose front is the byte
    // to use.
    return std::exchange(choices_, choices_.subspan(1)).front() % limit;
  }

  // The first value is what exhausted input gets, so the usual one belongs there. A value that is
  // listed more than once is drawn more often.
  template <typename T>
  T one_of(std::initializer_list<T> values) {
    return values.begin()[below(static_cast<std::uint32_t>(values.size()))];
  }

  // The bytes 0 to 2 give the usual id and the rest try others. With newest_ at 7, the bytes 5 and
  // 6 give 6 and 4, which may have been released.
  Id artifact(Id usual) { return one_of<Id>({usual, usual, usual, visible_, newest_, newest_ - 1, newest_ - 3, 0}); }
  // Three choices in four give a fresh id. The fourth repeats the last one, which the session has
  // to refuse if it was used up, since request ids must rise strictly.
  Id request_id() { return one_of({true, true, true, false}) ? ++last_request_ : last_request_; }
  std::string href() {
    return one_of({"one.xhtml", "two.xhtml", "three.xhtml", "four.xhtml", "five.xhtml", "", "two.xhtml#n", "../x"});
  }

  host::Layout layout() {
    return {.viewport_width = one_of({200.0, 500.0, 81.0}),
            .viewport_height = one_of({130.0, 500.0, 80.0}),
            .spread_mode = one_of({host::SpreadMode::Single, host::SpreadMode::Double}),
            .first_page_alone = one_of({false, true}),
            .render_ratio = one_of({1.0, 2.5})};
  }

  // Draws the length of the path, then the offset, then each step, so a point takes 2 to 5
  // choices.
  host::SourcePoint point() {
    host::SourcePoint point{.path = std::vector<std::uint32_t>(below(4)), .offset = below(12)};
    for (std::uint32_t& child : point.path) child = below(6);
    return point;
  }

  host::Locator locator() {
    switch (below(6)) {
      case 0: return {.href = href()};
      case 1: return {.href = href(), .anchor = one_of({"end", "top", "n", "none"})};
      case 2: return {.href = href(), .source_point = point()};
      case 3: return {.href = href(), .source_range = host::SourceRange{point(), point()}};
      // Runs from 0 to 1.25, so that a position beyond the end of the chapter is tried too.
      case 4: return {.href = href(), .progression = below(6) / 4.0};
      default: return last_locator_;
    }
  }

  host::TextPosition position() { return {below(3), below(3), below(4), below(12)}; }
  host::AdjacentRequest adjacent() {
    return {session_, request_id(), artifact(visible_), one_of({host::Direction::Next, host::Direction::Previous})};
  }
  host::ForegroundHandoff handoff() {
    // Drawn in a statement of its own because it is used twice. An id of 0 means that nothing is
    // visible, which the request expresses as no value, as in the first adoption after opening.
    const Id expected = artifact(visible_);
    return {session_, expected == 0 ? std::nullopt : std::optional(expected), artifact(newest_)};
  }

  // Nothing in this book gives a session a reason to end.
  template <typename T>
  bool succeeded(const host::Result<T>& result) const {
    if (result) return true;
    const auto& [status, message] = result.error();
    // Careless choices make ordinary refusals normal, and those just return false. A panic or an
    // ended session is never an acceptable answer.
    require(status != VESK_PANIC && status != VESK_TERMINATED && !message.contains("reader actor"),
            "the reader thread lives on", message);
    require(status != host::kHostFailure, "a host can read a response", message);
    require(!message.empty(), "a failure says why");
    return false;
  }

  void keep(const host::Result<host::Artifact>& artifact) {
    if (!succeeded(artifact)) return;
    // Holds within one session only, which is why dispose sets newest_ back to 0.
    require(artifact->id > newest_, "artifact ids never return");
    newest_ = artifact->id;
    last_locator_ = artifact->locator;
  }

  void show(const auto& ack) {
    if (succeeded(ack)) visible_ = ack->visible_artifact_id;
  }

  void open() {
    // The book and the face are the same for every input, so they are made once. Opening while the
    // session is live is refused, and keep then leaves the ids alone.
    static const Bytes book = stored_archive(small_book().entries());
    static const host::PinnedFace face(small_font());
    keep(host::open(book, {session_, request_id(), layout(), locator()}, {&face, 1}));
  }

  void dispose() {
    // Also holds when the session is already gone, because an id without a session is no error.
    // Thus run can dispose at the end whatever the calls did.
    require(host::dispose(session_).has_value(), "a session can be disposed of");
    visible_ = newest_ = 0;
  }

  void release(Id id) {
    if (succeeded(host::release_artifact(session_, id)) && id == visible_) visible_ = 0;
  }

  void advance_background() {
    const auto step = host::advance_background({session_, artifact(visible_)});
    // A candidate counts as the newest artifact, so the usual arguments of AdoptBackground name
    // it.
    if (succeeded(step) && step->candidate) keep(*step->candidate);
  }

  void search() {
    const auto found = host::search(
        {session_, artifact(visible_), {one_of({"the", "e d", "İ𝒳", "あ", ""}), below(2) > 0, below(2) > 0, below(3)}});
    if (!succeeded(found) || found->results.empty()) return;
    last_locator_ = found->results.back().locator.value_or(last_locator_);
  }

  void make(Call call) {
    using enum Call;
    switch (call) {
      case Open: return open();
      case Dispose: return dispose();
      case ReadPublication: succeeded(host::read_publication(session_)); return;
      case RequestArtifact: return keep(host::request_artifact({session_, request_id(), layout(), locator()}));
      case RequestAdjacent: return keep(host::request_adjacent(adjacent()));
      case PeekAdjacent: return keep(host::peek_adjacent(adjacent()));
      case AdoptForeground: return show(host::adopt_foreground_candidate(handoff()));
      case CommitPeeked: return show(host::commit_peeked_artifact(handoff()));
      case Release: return release(newest_ - below(8));
      case AdvanceBackground: return advance_background();
      case AdoptBackground:
        return show(host::adopt_background_candidate({session_, artifact(visible_), artifact(newest_)}));
      case Search: return search();
      case TextRange:
        succeeded(host::get_text_range_geometry({session_, artifact(visible_), below(8), position(), position()}));
        return;
      case ExactRange:
        succeeded(host::resolve_exact_source_range({session_, artifact(visible_), href(), {point(), point()}}));
        return;
      case ReadFootnote: {
        // Drawn before the call, since the order in which function arguments are evaluated is not
        // fixed. Within braces it is left to right, which the other calls rely on.
        const Id id = artifact(visible_);
        succeeded(host::read_footnote(session_, id, one_of({"two.xhtml#n", "one.xhtml#n", ""})));
        return;
      }
      case ReadResource: {
        // A kind of 3 lies past those that vesk.h lists.
        const host::ResourceRef resource{static_cast<host::ResourceKind>(below(4)),
                                         one_of({"a.png", "s.ttf", "a.css"})};
        succeeded(host::read_resource(session_, artifact(visible_), resource));
        return;
      }
    }
  }

  ByteSpan choices_;
  host::SessionId session_;
  Id last_request_ = 0;
  Id visible_ = 0;  // 0 for none.
  Id newest_ = 0;
  host::Locator last_locator_;
};

// The calls of a careful host, each with how many choices its arguments take.
Bytes script(std::initializer_list<std::pair<Call, std::size_t>> calls) {
  // One for the request id, five for the layout and two for the locator.
  constexpr std::size_t kChoicesOfOpening = 8;
  Bytes choices(kChoicesOfOpening);
  for (const auto& [call, argument_count] : calls) {
    choices.push_back(std::to_underlying(call));
    // Adds a zero for each argument, so kAdopt becomes 6, 0, 0. With too small a count, the byte
    // of the next call would be taken as an argument.
    choices.resize(choices.size() + argument_count);
  }
  return choices;
}

std::vector<Bytes> make_seeds() {
  using enum Call;
  constexpr std::pair<Call, std::size_t> kAdopt{AdoptForeground, 2}, kTurn{RequestAdjacent, 3},
      kStep{AdvanceBackground, 1};
  return {
      script({kAdopt, kTurn, kAdopt, {PeekAdjacent, 3}, {CommitPeeked, 2}, {Release, 1}, {RequestArtifact, 8}, kAdopt}),
      script({kAdopt, kStep, kStep, kStep, {AdoptBackground, 2}, kTurn, kAdopt, {Search, 5}}),
      script({kAdopt, {ReadFootnote, 2}, {ReadResource, 3}, {TextRange, 10}, {ExactRange, 6}, {ReadPublication, 0}}),
      script({{Dispose, 0}, kAdopt, {Open, 8}, {Open, 8}}),
  };
}

}  // namespace

const Target kCalls{"calls", [](ByteSpan input) { Host(input).run(); }, make_seeds};

}  // namespace vesk::fuzz
