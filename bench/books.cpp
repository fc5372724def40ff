/*
 * Registers measurements of real books and builds the rows that compare them. Each path becomes a
 * shared book whose floor is prepared at once, while its timings wait in closures that keep the
 * book alive until the table runs. The books are then put longest first, and the rows for opening,
 * turning, searching and memory draw on the front of that order. Rows hold figures rather than
 * numbers, so sums and products of them can be written down before a single timing exists.
 */
#include "bench/books.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include <fmt/format.h>

#include "bench/floor.h"
#include "bench/memory.h"
#include "bench/reading.h"
#include "host/client/digest.h"
#include "support/corpus.h"

namespace vesk::bench {
namespace {

using host::BookReader;
using host::Direction;

constexpr double kMebibyte = 1 << 20;

struct Book {
  std::string name;
  Bytes epub;
  // Must stay declared after `epub`, from which it is built: members are initialised in order of
  // declaration. enlist_book gives only the name and the bytes.
  Floor floor{epub};
  Figure floor_time;
  Figure layout_time;

  host::Locator longest_chapter() const { return {.href = floor.longest_chapter()}; }
};

// Measurements run long after their rows are added, so they share the book.
using SharedBook = std::shared_ptr<const Book>;

// With an even count this is the upper of the two middle values: of 4 samples it returns the third
// smallest. With no samples it throws, which fails the measurement.
double median(std::vector<double> values) {
  if (values.empty()) throw std::runtime_error("the longest chapter has a single page");
  std::ranges::sort(values);
  return values[values.size() / 2];
}

double whole_book_seconds(const Bytes& epub) {
  // Opened before the clock starts, so that the figure holds layout alone.
  BookReader reader = open_book(epub);
  return cpu_seconds([&] { lay_out_whole_book(reader); });
}

double font_hash_seconds() {
  return cpu_seconds([] {
    for (const host::PinnedFace& face : pinned_faces()) host::sha256(face.bytes());
  });
}

double opening_seconds(const Book& book) {
  // Declared outside the timed work, so that destroying the reader is not counted as opening.
  std::optional<BookReader> reader;
  return cpu_seconds([&] { reader = open_book(book.epub, book.longest_chapter()); });
}

// The median of `sample` over the turns through the longest chapter, in the layout of the whole book.
double median_over_turns(const Book& book, const std::function<double(BookReader&)>& sample) {
  BookReader reader = open_book(book.epub, book.longest_chapter());
  lay_out_whole_book(reader);
  std::vector<double> samples;
  // `sample` must turn a page itself, or this loop would not end. The check precedes the sample,
  // so the turn that leaves the chapter can be counted too.
  while (reader.visible().next != host::Navigation::Terminal &&
         reader.visible().locator.href == book.floor.longest_chapter()) {
    samples.push_back(sample(reader));
  }
  return median(std::move(samples));
}

// A whole turn as the host sees it: request, decode, adopt and release.
double turn_seconds(BookReader& reader) {
  return cpu_seconds([&] { must(reader.turn(Direction::Next)); });
}

double next_page_length(BookReader& reader) {
  // The turn comes first, so a sample is the length of the page arrived at.
  must(reader.turn(Direction::Next));
  return static_cast<double>(reader.visible().pages.at(0).text_length);
}

double search_seconds(const Book& book) {
  BookReader reader = open_book(book.epub);
  lay_out_whole_book(reader);
  // Most of its letters are common ones, so it cannot be ruled out at a glance.
  const host::SearchRequest request{reader.session_id(), reader.visible().id, {.text = "thereabouter"}};
  return cpu_seconds([&] {
    if (!must(host::search(request)).results.empty()) throw std::runtime_error("the book has the word");
  });
}

// The library holds a copy of the book and of the fonts, which does not count.
double peak_bytes(const Book& book) {
  std::size_t copies = book.epub.size();
  for (const host::PinnedFace& face : pinned_faces()) copies += face.bytes().size();
  const double peak = peak_resident_growth([&] {
    BookReader reader = open_book(book.epub);
    lay_out_whole_book(reader);
    // A turn gives false at the end of the book, which ends the loop; an error throws.
    while (must(reader.turn(Direction::Next))) {
    }
  });
  // A growth of 60 MiB with a 2 MiB book and 10 MiB of faces is reported as 48 MiB.
  return peak - static_cast<double>(copies);
}

// Pages to and fro through the book, then tries layout after layout, each one new, and ends where it began.
void read_restlessly(BookReader& reader, int turns, int layouts, double first_width) {
  lay_out_whole_book(reader);
  Direction direction = Direction::Next;
  for (int turn = 0; turn < turns; ++turn) {
    // False means that there is no page that way, so the direction flips and this turn moves
    // nothing. Over three single pages: two turns forward, a flip, two turns back, a flip.
    if (!must(reader.turn(direction))) direction = direction == Direction::Next ? Direction::Previous : Direction::Next;
  }
  host::Layout layout = phone_layout();
  for (int change = 0; change < layouts; ++change) {
    // With 200 layouts the first round tries widths 300 to 499 and font sizes that cycle from 12
    // to 23. The second starts at 300.5, so it repeats none of those widths.
    layout.viewport_width = first_width + change;
    layout.root_font_size = 12 + change % 12;
    must(reader.change_layout(layout));
  }
  // Each round must end in the same layout and place, or what is held after one round and after
  // two could not be compared.
  must(reader.change_layout(phone_layout()));
  must(reader.go_to({}));
}

// What a session holds after some rounds of restless reading. The first round fills its caches.
double held_bytes(const Book& book, int rounds, int turns, int layouts) {
  const double before = heap_in_use();
  BookReader reader = open_book(book.epub);
  for (int round = 0; round < rounds; ++round) read_restlessly(reader, turns, layouts, 300 + 0.5 * round);
  // The reader is still alive here, so what its session holds is counted.
  return heap_in_use() - before;
}

SharedBook enlist_book(Table& table, const std::string& path) {
  const auto book = std::make_shared<Book>(std::filesystem::path(path).stem().string(), testing::read_file(path));
  book->floor_time = table.measure("floor/" + book->name, [book] { return book->floor.seconds(); });
  book->layout_time = table.measure("layout/" + book->name, [book] { return whole_book_seconds(book->epub); });
  return book;
}

void add_layout_rows(Table& table, std::span<const SharedBook> books, std::size_t judged) {
  // The sums grow as chains of figures; the adding itself happens when the row is printed.
  Figure layout_time = constant(0), floor_time = constant(0);
  for (std::size_t index = 0; index < books.size(); ++index) {
    const Book& book = *books[index];
    // Only the first `judged` books have a target; the others are shown for information.
    const auto target = index < judged ? std::optional(3.0) : std::nullopt;
    table.add({"Whole book", book.name, book.layout_time, "floor", book.floor_time, target});
    layout_time = layout_time + book.layout_time;
    floor_time = floor_time + book.floor_time;
  }
  if (books.size() > 1) table.add({"Whole book", "all together", layout_time, "floor", floor_time, 5});
}

void add_opening_row(Table& table, const SharedBook& book, const Figure& hash_time) {
  const Figure time = table.measure("open/" + book->name, [book] { return opening_seconds(*book); });
  // With a hash time of 20 ms and a layout time of 800 ms, the reference is 220 ms, and opening
  // may take no longer.
  table.add(
      {"Open at longest chapter", book->name, time, "font hash + ¼ book", hash_time + 0.25 * book->layout_time, 1});
}

void add_turn_row(Table& table, const SharedBook& book) {
  const Figure time = table.measure("turn/" + book->name, [book] { return median_over_turns(*book, turn_seconds); });
  const Figure page_length =
      table.measure_once("page/" + book->name, [book] { return median_over_turns(*book, next_page_length); });
  // The book's floor, scaled to a page of median length. A floor of 500 ms, a page of 1,000 units
  // and a book of 500,000 give 1 ms, so a turn may take 8 ms.
  const Figure page_floor = [book, page_length] {
    return book->floor_time() * page_length() / static_cast<double>(book->floor.text_length());
  };
  table.add({"Page turn, median", book->name, time, "a page's floor", page_floor, 8});
}

void add_search_row(Table& table, const SharedBook& book) {
  const Figure time = table.measure("search/" + book->name, [book] { return search_seconds(*book); });
  table.add({"Search, no match", book->name, time, "floor", book->floor_time, 0.25});
}

void add_memory_rows(Table& table, const SharedBook& book) {
  const Figure peak = table.measure_once("memory/peak", [book] { return peak_bytes(*book); });
  table.add({"Peak memory", book->name, peak, "budget", constant(96 * kMebibyte), 1, Unit::Bytes});

  // A quick run makes do with 200 turns and 4 layouts.
  const int turns = table.scaled(10'000), layouts = table.scaled(200);
  const auto held_after = [&](int rounds) {
    return table.measure_once(fmt::format("memory/held/{}", rounds),
                              [=] { return held_bytes(*book, rounds, turns, layouts); });
  };
  // Two rounds are set against one, each in a fresh session. A session that kept something for
  // every turn or layout would exceed the 1% allowed.
  table.add({fmt::format("Held after {} more turns, {} layouts", turns, layouts), book->name, held_after(2), "before",
             held_after(1), 1.01, Unit::Bytes});
}

}  // namespace

void add_book_rows(Table& table, std::span<const std::string> paths) {
  if (paths.empty()) return;
  std::vector<SharedBook> books;
  for (const std::string& path : paths) books.push_back(enlist_book(table, path));
  // Longest first; books of equal length stay in the order of their paths.
  std::ranges::stable_sort(books, std::greater{}, [](const SharedBook& book) { return book->floor.text_length(); });
  // A view into `books`, which must not change size from here on. A single book gives a span of
  // one.
  const std::span longest = std::span(books).first(std::min<std::size_t>(books.size(), 2));

  add_layout_rows(table, books, longest.size());
  const Figure hash_time = table.measure("hash", font_hash_seconds);
  for (const SharedBook& book : longest) add_opening_row(table, book, hash_time);
  for (const SharedBook& book : longest) add_turn_row(table, book);
  add_search_row(table, books.front());
  add_memory_rows(table, books.front());
}

}  // namespace vesk::bench
