#include "bench/growth.h"

#include <array>

#include <fmt/format.h>

#include "bench/memory.h"
#include "bench/reading.h"
#include "support/book_builder.h"

namespace vesk::bench {
namespace {

using testing::BookBuilder;

// `count` copies of `pattern`, in which "{0}" stands for the copy's number.
std::string repeat(std::string_view pattern, int count) {
  std::string text;
  for (int number = 0; number < count; ++number) text += fmt::format(fmt::runtime(pattern), number);
  return text;
}

BookBuilder one_element(std::string_view tag, std::string_view pattern, int count) {
  return BookBuilder().chapter("one.xhtml", fmt::format("<{0}>{1}</{0}>", tag, repeat(pattern, count)));
}

BookBuilder english_paragraph(int count) {
  return one_element("p", "On day {0} the keeper climbed the <em>winding</em> stair and lit the lamp. ", count);
}

BookBuilder japanese_paragraph(int count) {
  return one_element("p", "<ruby>灯台<rt>とうだい</rt></ruby>の番人は、「（第{0}夜）火をともそう。」と言った。", count);
}

BookBuilder broken_lines(int count) { return one_element("div", "Line {0} of the keeper's log<br/>", count); }

BookBuilder preformatted(int count) { return one_element("pre", "  lamp[{0}] = light(oil);\n", count); }

BookBuilder list(int count) { return one_element("ol", "<li>Barrel {0} of lamp oil</li>", count); }

BookBuilder table_rows(int count) { return one_element("table", "<tr><td>{0}</td><td>Fog at dawn</td></tr>", count); }

// One cell, whose column is measured whole, in a chapter long enough that most of its pages are laid out again when
// they are shown; the whole book's layout lays out the chapter after it in between.
BookBuilder table_cell(int count) {
  return BookBuilder()
      .chapter("one.xhtml", fmt::format("<table><tr><td>{}</td></tr></table>",
                                        repeat("<p>Entry {0}: fog at dawn, the lamp lit.</p>", count)))
      .chapter("two.xhtml", "<p>The log ends.</p>");
}

BookBuilder floats(int count) {
  return one_element("div", R"(<div style="float: left; width: 90px">Ship {0}</div>)", count);
}

BookBuilder chapters(int count) {
  BookBuilder book;
  for (int number = 0; number < count; ++number) {
    book.chapter(fmt::format("{}.xhtml", number), fmt::format("<h1>Night {}</h1><p>The lamp was lit.</p>", number));
  }
  return book;
}

BookBuilder footnotes(int count) {
  return BookBuilder()
      .chapter("one.xhtml", repeat(R"(<p>A ship<a epub:type="noteref" href="notes.xhtml#n{0}">{0}</a></p>)", count))
      .chapter("notes.xhtml", repeat(R"(<aside epub:type="footnote" id="n{0}"><p>Note {0}.</p></aside>)", count));
}

// Half of the elements have a box to paint, and every page shows a part of the paragraph.
BookBuilder spans(int count) {
  return one_element("p", R"(<span>Word</span> <span style="background: #ff0">{0}</span> )", count);
}

// The chapter grows with its sheet, so that trying every rule on every element would show.
BookBuilder rules(int count) {
  return BookBuilder()
      .stylesheet("style.css", repeat("body p.c{0} {{ margin-left: 1px; text-indent: 1em }}\n", count))
      .chapter("one.xhtml", repeat(R"(<p class="c{0}">Night {0}</p>)", count));
}

struct Shape {
  std::string_view name;
  BookBuilder (*make)(int count);
  int count;  // of the smaller book
  bool paints_every_page = false;
};

constexpr std::array kShapes = {
    Shape{"sentences in one English paragraph", english_paragraph, 2000},
    Shape{"sentences with ruby in one Japanese paragraph", japanese_paragraph, 2000},
    Shape{"`<br/>` lines in one `<div>`", broken_lines, 3000},
    Shape{"lines in one `<pre>`", preformatted, 3000},
    Shape{"list items", list, 3000},
    Shape{"table rows", table_rows, 2000},
    Shape{"floats", floats, 3000},
    Shape{"paragraphs in one table cell, each page painted", table_cell, 2000, true},
    Shape{"chapters", chapters, 900},
    Shape{"footnotes", footnotes, 2000},
    Shape{"CSS rules", rules, 2000},
    Shape{"`<span>` pairs in one paragraph, each page painted", spans, 10'000, true},
};

double open_and_lay_out_seconds(const BookBuilder& book, bool paints_every_page = false) {
  const host::Bytes epub = book.build();
  // Otherwise the smaller book would fit into memory that the process has already touched, and the larger would not.
  release_free_memory();
  std::optional<host::BookReader> reader;
  return cpu_seconds([&] {
    reader = open_book(epub);
    lay_out_whole_book(*reader);
    while (paints_every_page && must(reader->turn(host::Direction::Next))) {
    }
  });
}

}  // namespace

void add_growth_rows(Table& table) {
  for (const Shape& shape : kShapes) {
    const int count = table.scaled(shape.count);
    const auto work = [&shape](int size) {
      return Table::Work{fmt::format("growth/{}/{}", shape.name, size), [&shape, size] {
                           return open_and_lay_out_seconds(shape.make(size), shape.paints_every_page);
                         }};
    };
    // Opening any book copies and hashes the fonts. Left in, that would flatter the ratios.
    const Table::Work nothing{fmt::format("growth/{}/nothing", shape.name),
                              [] { return open_and_lay_out_seconds(chapters(1)); }};
    // By turns, so that the load of other programs weighs on all three alike.
    const std::vector<Figure> times =
        table.measure_by_turns(fmt::format("growth/{}", shape.name), {work(10 * count), work(count), nothing});
    table.add({"Growth", fmt::format("{} {}", 10 * count, shape.name), times[0] + -1 * times[2], "a tenth",
               times[1] + -1 * times[2], 15});
  }
}

}  // namespace vesk::bench
