#include "support/hostile_books.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include <fmt/format.h>

#include "host/client/book_reader.h"
#include "support/book_builder.h"
#include "support/repeat.h"
#include "support/test_fonts.h"

namespace vesk::testing {
namespace {

constexpr std::size_t kMebibyte = 1 << 20;
constexpr int kTurns = 3;

// Large inputs compress too well for the archive to accept them packed.
host::Bytes stored(const BookBuilder& book) {
  std::vector<ZipEntry> entries = book.entries();
  for (ZipEntry& entry : entries) entry.packing = ZipEntry::Packing::Stored;
  return make_zip(entries);
}

BookBuilder plain() {
  return BookBuilder().stylesheet("plain.css", "body, p { margin: 0; font-size: 16px; line-height: 20px }");
}

// A good chapter comes first, so that a turn, which changes the session's state, meets the hostile one.
host::Bytes with_chapter(BookBuilder book, std::string_view body, std::string_view css = {}) {
  std::string links = R"(<link rel="stylesheet" type="text/css" href="plain.css"/>)";
  if (!css.empty()) {
    book.resource("hostile.css", "text/css", css);
    links += R"(<link rel="stylesheet" type="text/css" href="hostile.css"/>)";
  }
  return stored(book.chapter("good.xhtml", "<p>good</p>").raw_chapter("a.xhtml", xhtml_document(body, links)));
}

host::Bytes chapter(std::string_view body) { return with_chapter(plain(), body); }

host::Bytes styled(std::string_view css, std::string_view body) { return with_chapter(plain(), body, css); }

// Every `stride`th byte from `from` on has its bits turned over.
std::string flipped(std::string bytes, std::size_t from, std::size_t stride) {
  for (std::size_t at = from; at < bytes.size(); at += stride) bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
  return bytes;
}

std::string font_file(TestFont font) {
  const Bytes& bytes = *font_bytes(font);
  return {bytes.begin(), bytes.end()};
}

host::Bytes bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

host::Bytes with_font(std::string_view font) {
  return stored(plain()
                    .resource("f.ttf", "font/ttf", font)
                    .stylesheet("font.css", "@font-face { font-family: F; src: url(f.ttf) } body { font-family: F }")
                    .chapter("a.xhtml", "<p>Quick brown fox, <b>jumps</b> <i>over</i> the lazy dog. ﬁ ﬀ ĳ</p>"));
}

host::Bytes with_image(std::string_view media_type, std::string_view image) {
  return stored(plain()
                    .resource("p.img", media_type, image)
                    .stylesheet("image.css", "div { height: 50px; background: url(p.img) }")
                    .chapter("a.xhtml", R"(<p>before<img src="p.img" alt="a"/>after</p><div/>)"));
}

std::string big_endian(std::uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
          static_cast<char>(value)};
}

// A PNG whose header claims a size that its data does not have.
std::string png_claiming(std::uint32_t width, std::uint32_t height) {
  std::string png = png_image(1, 1);
  png.replace(16, 8, big_endian(width) + big_endian(height));
  return png;
}

void add_archives(std::vector<HostileInput>& inputs) {
  const auto bomb = [](std::optional<std::uint32_t> stated_size) {
    std::vector<ZipEntry> entries = plain().chapter("a.xhtml", "<p>a</p>").entries();
    entries.back() = {.name = entries.back().name,
                      .content = xhtml_document(std::string(kMebibyte - 300, ' ')),
                      .packing = ZipEntry::Packing::Deflated,
                      .stated_size = stated_size};
    return make_zip(entries);
  };
  inputs.push_back({"zip bomb", bomb({})});
  inputs.push_back({"zip bomb that states a small size", bomb(1000)});
  inputs.push_back({"zip bomb that states the largest size", bomb(UINT32_MAX)});

  const host::Bytes good = good_book();
  inputs.push_back({"an empty archive", {}});
  inputs.push_back({"an archive cut in half", host::Bytes(good.begin(), good.begin() + good.size() / 2)});
  inputs.push_back({"an archive without its last byte", host::Bytes(good.begin(), good.end() - 1)});
  for (const std::size_t stride : {7, 61, 409}) {
    const std::string damaged = flipped({good.begin(), good.end()}, stride / 2, stride);
    inputs.push_back({fmt::format("an archive with every {}th byte flipped", stride), bytes_of(damaged)});
  }

  std::vector<ZipEntry> entries = plain().chapter("a.xhtml", "a").entries();
  entries.back().stated_crc = 0;
  inputs.push_back({"a chapter whose checksum is wrong", make_zip(entries)});
  entries = plain().chapter("a.xhtml", "a").entries();
  entries.back().stated_method = 99;
  inputs.push_back({"a chapter packed by an unknown method", make_zip(entries)});
  entries = plain().chapter("a.xhtml", "a").entries();
  entries.back().stated_compressed_size = UINT32_MAX;
  inputs.push_back({"a chapter that claims to run past the archive", make_zip(entries)});
  entries = plain().chapter("a.xhtml", "a").entries();
  entries.push_back(entries.back());
  inputs.push_back({"a chapter stored twice", make_zip(entries)});
  entries = plain().chapter("a.xhtml", "a").entries();
  for (int number = 0; number < 10'000; ++number) entries.push_back({.name = fmt::format("x/{}", number)});
  inputs.push_back({"10,005 entries", make_zip(entries)});
  entries = plain().chapter("a.xhtml", "a").entries();
  entries.back().name = "OEBPS/../../a.xhtml";
  inputs.push_back({"a chapter whose name climbs out of the archive", make_zip(entries)});
}

void add_nesting(std::vector<HostileInput>& inputs) {
  const auto deep = [](std::string_view what, std::string_view open, std::string_view close, std::size_t depth) {
    return HostileInput{fmt::format("{} nested {} deep", what, depth), chapter(nest(open, "x", close, depth))};
  };
  for (const std::size_t depth : {126, 20'000}) {
    inputs.push_back(deep("elements", "<div>", "</div>", depth));
    inputs.push_back(deep("inline elements", "<span>", "</span>", depth));
    inputs.push_back(deep("floats", R"(<div style="float: left">)", "</div>", depth));
    inputs.push_back(deep("inline-blocks", R"(<span style="display: inline-block">)", "</span>", depth));
    inputs.push_back(deep("lists", "<ol><li>", "</li></ol>", depth / 2));
    inputs.push_back(deep("ruby", "<ruby>", "<rt>r</rt></ruby>", depth));
  }
  inputs.push_back(deep("tables", "<table><tr><td>", "</td></tr></table>", 42));
  inputs.push_back(deep("tables", "<table><tr><td>", "</td></tr></table>", 10'000));
  inputs.push_back({"an unclosed element 100,000 times", chapter(repeat("<div>", 100'000))});

  const auto contents = [](std::size_t depth) {
    return stored(
        plain().chapter("a.xhtml", "a").contents(nest(R"(<li><a href="a.xhtml">A</a><ol>)", "", "</ol></li>", depth)));
  };
  inputs.push_back({"contents nested 64 deep", contents(64)});
  inputs.push_back({"contents nested 10,000 deep", contents(10'000)});

  const auto sheet = [](std::string_view what, std::string_view css) {
    return HostileInput{std::string(what), styled(css, "<p>x</p><div><p>y</p></div>")};
  };
  // A sheet keeps blocks, brackets and functions 64 deep, counting the rule's own block.
  for (const std::size_t depth : {63, 50'000}) {
    inputs.push_back(sheet(fmt::format("CSS blocks nested {} deep", depth),
                           nest("@media screen {", "p { color: red }", "}", depth)));
    inputs.push_back(
        sheet(fmt::format("CSS rules nested {} deep", depth + 1), nest("div {", "color: red;", "}", depth + 1)));
    inputs.push_back(sheet(fmt::format("calc() nested {} deep", depth),
                           "p { width: " + nest("calc(", "1px", " * 1.5)", depth) + " }"));
    inputs.push_back(
        sheet(fmt::format(":not() nested {} deep", depth + 1), nest(":not(", "q", ")", depth + 1) + " { color: red }"));
    inputs.push_back(sheet(fmt::format(":is() nested {} deep", depth + 1),
                           nest(":is(div, p, ", "q", ")", depth + 1) + " { color: red }"));
  }
  inputs.push_back(sheet("unclosed CSS blocks", repeat("p { x: [(", 100'000)));
  inputs.push_back({"a selector of 50,000 descendants on 120 elements",
                    styled(repeat("div ", 50'000) + "p { color: red }", nest("<div>", "<p>x</p>", "</div>", 120))});
  inputs.push_back({"a selector of 2,000 siblings on 2,000 elements",
                    styled(repeat("p ~ ", 2000) + "p { color: red }", repeat("<p>x</p>", 2000))});
}

void add_sizes(std::vector<HostileInput>& inputs) {
  const auto style = [](std::string_view css) {
    return HostileInput{std::string(css),
                        styled(css, "<p>Some words to lay out. <b>More</b> of them.</p><div>x</div>")};
  };
  for (const std::string_view css : {
           "p { font-size: 1e9px }",
           "p { font-size: 3.4e38px }",
           "p { font-size: 1e-9px }",
           "p { line-height: 1e9 }",
           "p { letter-spacing: 3e38px; word-spacing: -3e38px }",
           "p { text-indent: -3e38px }",
           "p { width: 1e30px } div { height: 1e9px }",
           "div { height: 3.4e38px; margin-top: -3.4e38px }",
           "p { padding: 1e20px; border: 1e20px solid }",
           "p { margin: -1e9px; width: -5px }",
           "p { width: 0; word-break: break-all }",
           "p { columns: 100000 }",
           "p { font-size: calc(1e38px * 1e38) }",
           "p { width: calc(1px / 0) }",
           "p { box-shadow: 0 0 1e9px 1e9px red; text-shadow: 0 0 1e9px red, 1px 1px red, 2px 2px red }",
           "p { border-radius: 1e30px; border: 1px solid; outline: 1e9px solid }",
           "p { counter-reset: c 2147483647; counter-increment: c 2147483647 } p::before { content: counter(c) }",
           "p { transform: scale(1e30) rotate(1e30deg) }",
           "p { float: left; width: 1e-30px } div { clear: both; float: right; width: 1e30px }",
           "p { font-size: 1e9px; writing-mode: vertical-rl }",
           "body { writing-mode: vertical-rl; height: 1e9px }",
       }) {
    inputs.push_back(style(css));
  }
  inputs.push_back(
      {"a cell spanning 65,535 columns and rows",
       chapter(R"(<table><tr><td colspan="65535" rowspan="65535">x</td></tr><tr><td>y</td></tr></table>)")});
  inputs.push_back({"a cell spanning 4,294,967,296 columns",
                    chapter(R"(<table><tr><td colspan="4294967296" rowspan="-1">x</td></tr></table>)")});
  inputs.push_back(
      {"a table of 20,000 columns", chapter("<table><tr>" + repeat("<td>x</td>", 20'000) + "</tr></table>")});
  inputs.push_back({"a list that starts at the largest number",
                    chapter(R"(<ol start="2147483647"><li>a</li><li>b</li><li value="-2147483648">c</li></ol>)")});
  inputs.push_back(
      {"an image that claims to be 1e9 wide",
       stored(plain().image("p.png", 1, 1).chapter("a.xhtml", R"(<img src="p.png" width="999999999" height="1"/>)"))});
  inputs.push_back({"100,000 paragraphs", chapter(repeat("<p>x</p>", 100'000))});
  inputs.push_back({"20,000 floats", chapter(repeat(R"(<div style="float: left; width: 1px">x</div>)", 20'000))});
  inputs.push_back({"100,000 line breaks", chapter("<p>" + repeat("<br/>", 100'000) + "</p>")});
  inputs.push_back({"a word of a megabyte", chapter("<p>" + std::string(kMebibyte - 400, 'a') + "</p>")});
  inputs.push_back(
      {"a megabyte of one character and spaces", chapter("<pre>" + repeat("a ", kMebibyte / 2 - 300) + "</pre>")});
  inputs.push_back({"100,000 combining marks on one letter", chapter("<p>a" + repeat("\u0301", 100'000) + "</p>")});
  inputs.push_back({"a mark in each of 50,000 elements on one letter",
                    chapter("<p>a" + repeat("<span style=\"color: red\">\u0301</span>", 50'000) + "</p>")});
  inputs.push_back({"20,000 words with a background on a line that never wraps",
                    chapter(R"(<p style="white-space: nowrap">)" +
                            repeat(R"(<span style="background: #ff0">w</span> )", 20'000) + "</p>")});
  inputs.push_back({"100,000 bidirectional controls", chapter("<p>" + repeat("\u202Ba\u202E", 50'000) + "</p>")});
  inputs.push_back({"2,000 chapters", [] {
                      BookBuilder book = plain();
                      for (int number = 0; number < 2000; ++number) book.chapter(fmt::format("{}.xhtml", number), "x");
                      return stored(book);
                    }()});
  inputs.push_back({"background tiles of a hundredth of a pixel",
                    stored(plain()
                               .image("p.png", 1, 1)
                               .stylesheet("tiles.css",
                                           "div { height: 200px; background: url(p.png) repeat;"
                                           " background-size: 0.01px 0.01px }")
                               .chapter("a.xhtml", "<div>x</div>"))});
  inputs.push_back(
      {"background tiles of a billionth of a pixel", stored(plain()
                                                                .image("p.png", 1, 1)
                                                                .stylesheet("tiles.css",
                                                                            "body { background: url(p.png) repeat;"
                                                                            " background-size: 1e-9px }")
                                                                .chapter("a.xhtml", "<div>x</div>"))});
}

// Markup that XML refuses and HTML reads, a megabyte of each kind.
void add_tag_soup(std::vector<HostileInput>& inputs) {
  const auto soup = [&](std::string_view what, std::string_view piece) {
    inputs.push_back({std::string(what), chapter(repeat(piece, (kMebibyte - 400) / piece.size()))});
  };
  soup("a megabyte of paragraphs left open", "<p>x");
  soup("a megabyte of list items left open", "<li>x");
  soup("a megabyte of table rows of two cells left open", "<tr><td>a<td>b");
  soup("a megabyte of paragraphs left open, each with bold left open", "<p><b>x");
  inputs.push_back({"a megabyte of cells in one row",
                    chapter("<table><tr>" + repeat("<td>x</td>", (kMebibyte - 400) / 10) + "</tr></table>")});
  inputs.push_back({"a megabyte of cells left open in one row",
                    chapter("<table><tr>" + repeat("<td>x", (kMebibyte - 400 - 11) / 5))});
  soup("a megabyte of formatting that ends out of order", "<b>x<i>y</b>z</i>");
  soup("a megabyte of bolds that end inside the paragraphs they hold", "<b>x<p>y</b>z");
  soup("a megabyte of formatting that ends across blocks", "<b><i><u><s><em>x<div>y</b>z</i>");
  soup("a megabyte of less-than signs", "<");
  soup("a megabyte of addresses in angle brackets", "<a@b> ");
  soup("a tag of a megabyte of quoted values, without spaces or names between them", "<a b=\"");
  soup("a megabyte of attributes as HTML writes them", "<p a=b c a=d o:e=f>x");
  soup("a megabyte of comments cut into tags", "<p a<!---->b=c<?x?>>x");
  soup("a megabyte of comments that XML refuses", "<!-- -- -->x");
  inputs.push_back(
      {"a tag of a megabyte of one attribute repeated", chapter("<p" + repeat(" a", kMebibyte / 2 - 200) + ">x")});
  // Deep content makes every node below it cost more where a node's place is kept as its whole path.
  const std::string divs = repeat("<div>", 120);
  const std::size_t room = kMebibyte - 400 - divs.size();
  inputs.push_back(
      {"120 nested divisions, then a megabyte of paragraphs left open", chapter(divs + repeat("<p>x", room / 4))});
  inputs.push_back({"120 nested divisions, then a megabyte of paragraphs",
                    chapter(nest("<div>", repeat("<p>x</p>", (room - 6 * 120) / 8), "</div>", 120))});
  soup("a megabyte of paragraphs, each with nine inline elements left open", "<p><b><i><u><s><em><tt><big><small>x");
  // Formatting that differs each time is opened again in every paragraph after it, so it nests ever deeper.
  std::string unlike;
  for (int number = 0; unlike.size() < kMebibyte - 400; ++number) unlike += fmt::format("<p><b class=c{}>x", number);
  inputs.push_back({"a megabyte of paragraphs, each with a bold of its own left open", chapter(unlike)});
}

void add_cycles(std::vector<HostileInput>& inputs) {
  inputs.push_back(
      {"a sheet that imports itself",
       stored(plain().stylesheet("a.css", R"(@import "a.css"; p { color: red })").chapter("a.xhtml", "x"))});
  inputs.push_back({"two sheets that import each other",
                    stored(plain()
                               .resource("b.css", "text/css", R"(@import "a.css"; p { color: blue })")
                               .stylesheet("a.css", R"(@import "b.css"; p { color: red })")
                               .chapter("a.xhtml", "x"))});
  BookBuilder chain = plain();
  for (int number = 0; number < 2000; ++number) {
    chain.resource(fmt::format("{}.css", number), "text/css", fmt::format(R"(@import "{}.css";)", number + 1));
  }
  inputs.push_back({"2,000 sheets that import the next",
                    stored(chain.stylesheet("top.css", R"(@import "0.css";)").chapter("a.xhtml", "x"))});
  BookBuilder fan = plain();
  fan.resource("leaf.css", "text/css", "p { color: red }");
  fan.resource("mid.css", "text/css", repeat(R"(@import "leaf.css";)", 1000));
  inputs.push_back({"1,000 imports of 1,000 imports",
                    stored(fan.stylesheet("top.css", repeat(R"(@import "mid.css";)", 1000)).chapter("a.xhtml", "x"))});

  std::string bomb = ":root { --v0: xx;";
  for (int level = 1; level < 40; ++level) bomb += fmt::format(" --v{0}: var(--v{1}) var(--v{1});", level, level - 1);
  inputs.push_back({"var() that doubles 40 times", styled(bomb + " } p { font-family: var(--v39) }", "<p>x</p>")});
  inputs.push_back(
      {"var() that refers to itself",
       styled(":root { --a: var(--b); --b: var(--a) } p { width: var(--a); color: var(--c, var(--a)) }", "<p>x</p>")});
  for (const int depth : {64, 20'000}) {
    std::string links = ":root { --v0: 1px;";
    for (int level = 1; level < depth; ++level) links += fmt::format(" --v{}: var(--v{});", level, level - 1);
    inputs.push_back({fmt::format("var() chained {} deep", depth),
                      styled(links + fmt::format(" }} p {{ width: var(--v{}) }}", depth - 1), "<p>x</p>")});
  }
  inputs.push_back({"counters() over 126 nested resets",
                    styled(R"(div { counter-reset: c } div::before, p::before { content: counters(c, "........") })",
                           nest("<div>", "<p>x</p>", "</div>", 126))});
}

void add_fonts_and_images(std::vector<HostileInput>& inputs) {
  const std::string font = font_file(TestFont::Arimo);
  inputs.push_back({"a declared font cut to 4 KiB", with_font(font.substr(0, 4096))});
  inputs.push_back({"a declared font cut in half", with_font(font.substr(0, font.size() / 2))});
  inputs.push_back({"a declared font whose table directory is flipped", with_font(flipped(font, 12, 5))});
  inputs.push_back({"a declared font with every 997th byte flipped", with_font(flipped(font, 500, 997))});
  inputs.push_back({"a declared font of nothing", with_font("")});
  inputs.push_back({"a declared font of text", with_font("OTTO" + std::string(2000, '\xFF'))});

  const std::string pinned = font_file(TestFont::Tinos);
  const auto with_pinned = [&](std::string what, std::string bytes) {
    HostileInput input{std::move(what), good_book()};
    input.faces.emplace_back(bytes_of(bytes));
    inputs.push_back(std::move(input));
  };
  with_pinned("a pinned font cut to 4 KiB", pinned.substr(0, 4096));
  with_pinned("a pinned font cut in half", pinned.substr(0, pinned.size() / 2));
  with_pinned("a pinned font with every 997th byte flipped", flipped(pinned, 500, 997));
  with_pinned("a pinned font with every 10,007th byte flipped", flipped(pinned, 5000, 10'007));

  const std::string png = png_image(40, 30);
  inputs.push_back({"a PNG cut after its signature", with_image("image/png", png.substr(0, 10))});
  inputs.push_back({"a PNG cut in half", with_image("image/png", png.substr(0, png.size() / 2))});
  inputs.push_back({"a PNG with every 3rd byte flipped", with_image("image/png", flipped(png, 1, 3))});
  inputs.push_back(
      {"a PNG that claims to be 2^31 square", with_image("image/png", png_claiming(0x7FFFFFFF, 0x7FFFFFFF))});
  inputs.push_back({"a PNG that claims to be 4 billion by 0", with_image("image/png", png_claiming(UINT32_MAX, 0))});
  inputs.push_back({"a JPEG cut after its start", with_image("image/jpeg", "\xFF\xD8\xFF")});
  inputs.push_back({"a JPEG of 65,535 square",
                    with_image("image/jpeg", std::string("\xFF\xD8\xFF\xC0\x00\x11\x08\xFF\xFF\xFF\xFF\x03", 12))});
  inputs.push_back({"a JPEG whose segments loop",
                    with_image("image/jpeg", "\xFF\xD8" + repeat(std::string_view("\xFF\xE0\x00\x02", 4), 100'000))});
  inputs.push_back({"a GIF of 65,535 square", with_image("image/gif", "GIF89a\xFF\xFF\xFF\xFF")});
  inputs.push_back(
      {"an SVG of 1e30 square",
       with_image("image/svg+xml", R"(<svg xmlns="http://www.w3.org/2000/svg" width="1e30" height="1e30"/>)")});
  inputs.push_back(
      {"an image of a megabyte of noise", with_image("image/png", flipped(std::string(kMebibyte - 2000, 'q'), 0, 3))});
}

// Notes that try to run something, or to lead the host's view out of the book.
void add_footnotes(std::vector<HostileInput>& inputs) {
  constexpr std::string_view kNotes[] = {
      R"x(<script>f()</script><style>p { x: y }</style><p onclick="f()" ONMOUSEOVER="f()" style="x">a</p>)x",
      R"x(<a href="javascript:f()">j</a><a href=" JaVaScRiPt:f()">k</a><a href="java&#x09;script:f()">t</a>)x"
      R"x(<a href="&#106;avascript:f()">e</a><a href="vbscript:f()">v</a><a href="data:text/html,&lt;script&gt;">d</a>)x",
      R"x(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" onload="f()">)x"
      R"x(<script>f()</script><a xlink:href="javascript:f()">s</a></svg><math><mi href="javascript:f()">m</mi></math>)x",
      R"x(<iframe src="a.xhtml"/><object data="a.xhtml"/><embed src="a.xhtml"/><form action="javascript:f()">)x"
      R"x(<button formaction="javascript:f()">b</button></form><meta http-equiv="refresh" content="0; url=javascript:f()"/>)x"
      R"x(<base href="javascript:f()"/><link rel="import" href="x.html"/>)x",
      R"x(<img src="javascript:f()" onerror="f()"/><img src="file:///etc/passwd"/><a href="file:///etc/passwd">f</a>)x"
      R"x(<a href="//elsewhere/">h</a><a href="\\elsewhere\x">b</a><q cite="javascript:f()">q</q>)x",
      R"x(<a href="../../../../etc/passwd">p</a><a href="/etc/passwd">r</a><img src="../../../../../x.png"/>)x"
      R"x(<blockquote cite="../../../x">c</blockquote>)x",
      R"x(<b xmlns:x="urn:x" x:onclick="f()" onfocus="f()" tabindex="1" autofocus="">x</b>)x",
  };
  std::string references;
  std::string notes;
  for (std::size_t number = 0; number < std::size(kNotes); ++number) {
    references += fmt::format(R"(<a epub:type="noteref" href="#n{}">{}</a> )", number, number);
    notes += fmt::format(R"(<aside epub:type="footnote" id="n{}">{}</aside>)", number, kNotes[number]);
  }
  inputs.push_back({"notes that hold scripts and links out of the book", chapter("<p>" + references + "</p>" + notes)});
}

void add_requests(std::vector<HostileInput>& inputs) {
  const auto request = [&](std::string what, host::Layout layout) {
    inputs.push_back({std::move(what), good_book(), std::move(layout)});
  };
  request("a page of one pixel", {.viewport_width = 1,
                                  .viewport_height = 1,
                                  .margin_top = 0,
                                  .margin_right = 0,
                                  .margin_bottom = 0,
                                  .margin_left = 0});
  request("a page of 1e9 pixels", {.viewport_width = 1e9, .viewport_height = 1e9});
  request("a page of 3.4e38 pixels", {.viewport_width = 3.4e38, .viewport_height = 3.4e38});
  request("margins wider than the page",
          {.viewport_width = 100, .viewport_height = 100, .margin_right = 1e6, .margin_left = 1e6});
  request("a root font size of 1e9", {.root_font_size = 1e9});
  request("a root font size of 1e-9", {.root_font_size = 1e-9});
  request("a line height of 1e9", {.line_height = 1e9});
  request("a render ratio of 1e9", {.render_ratio = 1e9});
  request("a render ratio of 1e-9", {.render_ratio = 1e-9});
  request("a spread whose gap is wider than it",
          {.viewport_width = 800, .viewport_height = 600, .spread_mode = host::SpreadMode::Double, .spread_gap = 1e6});
  request("a font family override of 100,000 commas", {.font_family = repeat(",", 100'000)});
  request("a font family override that is CSS", {.font_family = "serif; } p { font-size: 1e9px } * { x: \""});
}

constexpr host::Layout kOnePixel{.viewport_width = 1,
                                 .viewport_height = 1,
                                 .margin_top = 0,
                                 .margin_right = 0,
                                 .margin_bottom = 0,
                                 .margin_left = 0};
constexpr host::Layout kPhone{.viewport_width = 390, .viewport_height = 844};

// A long vertical chapter of short paragraphs, in type far larger than any page, with shadows blurred beyond it and
// words of 100,000 letters among them.
std::string long_chapter_of_short_paragraphs() {
  std::string body = R"(<aside style="background: red"><p>g</p></aside>)";
  for (int part = 0; part < 4; ++part) {
    body += "<p>g" + std::string(100'000, 'x') + "</p>";
    for (int paragraph = 0; paragraph < 2'500; ++paragraph) {
      body += fmt::format("<p>g{} x<em>y</em></p>", paragraph);
      if (paragraph % 500 == 0) body += nest("<blockquote>", "<p>q</p>", "</blockquote>", 20);
      if (paragraph % 250 == 0) {
        body += fmt::format(R"(<a epub:type="noteref" href="#n{0}_{1}">{1}</a>)"
                            R"(<aside epub:type="footnote" id="n{0}_{1}"><p>note</p></aside>)",
                            part, paragraph);
      }
    }
  }
  return body;
}

constexpr std::string_view kLongChapterSheet = R"(
body { writing-mode: vertical-rl; font-size: calc(1e308px * 10); line-height: calc(1e308px * 10) }
div { orphans: 1000000000; widows: 1000000000 }
p { border: solid red }
* { text-shadow: 1px 1px calc(infinity * 1px) red; outline: 2px solid }
)";

// Words of 100,000 letters and runs of 20,000 ideographs that no column can break, in cells and ruby, with heights that
// overflow.
std::string vertical_long_words() {
  std::string body;
  for (int part = 0; part < 6; ++part) {
    body += fmt::format("<table><tr><td>g{0} </td><td>{1}</td></tr></table>", part, std::string(100'000, 'a'));
    body += "<p>" + repeat("\u6f22\u5b57", 10'000) + "</p>";
    body += fmt::format("<p><ruby>g{}<rt>r</rt></ruby> {}</p>", part, std::string(1'000, 'b'));
    body += repeat("<p>g x y</p>", 200);
  }
  return body;
}

constexpr std::string_view kVerticalSheet = R"(
html { writing-mode: vertical-rl; line-height: 1e308 }
* { height: calc(1px * 1e400) }
img { inline-size: 1.7976931348623157e308px }
)";

void add_slow_turns(std::vector<HostileInput>& inputs) {
  for (const auto& [name, layout] : {std::pair{"on a page of one pixel", kOnePixel}, std::pair{"on a phone", kPhone}}) {
    inputs.push_back({fmt::format("a long chapter {}", name),
                      with_chapter(plain(), long_chapter_of_short_paragraphs(), kLongChapterSheet), layout});
    inputs.push_back({fmt::format("vertical words of 100,000 letters {}", name),
                      with_chapter(plain(), vertical_long_words(), kVerticalSheet), layout});
  }
}

}  // namespace

std::vector<HostileInput> slow_turning_inputs() {
  std::vector<HostileInput> inputs;
  add_slow_turns(inputs);
  return inputs;
}

host::Bytes good_book() {
  return plain()
      .chapter("a.xhtml", "<h1>One</h1><p>The first chapter, <em>which</em> is short.</p>")
      .chapter("b.xhtml", "<p>The second chapter.</p>")
      .build();
}

std::vector<HostileInput> hostile_inputs() {
  std::vector<HostileInput> inputs;
  add_archives(inputs);
  add_nesting(inputs);
  add_sizes(inputs);
  add_tag_soup(inputs);
  add_cycles(inputs);
  add_fonts_and_images(inputs);
  add_footnotes(inputs);
  add_requests(inputs);
  add_slow_turns(inputs);
  return inputs;
}

HostileOutcome read_hostile(const HostileInput& input) {
  static const std::vector faces = {host::PinnedFace(*font_bytes(TestFont::Tinos))};
  HostileOutcome outcome;
  auto reader = host::BookReader::open(input.epub, input.faces.empty() ? faces : input.faces, input.layout);
  if (!reader) return {reader.error()};
  const auto read_spread = [&]() -> host::Result<> {
    const host::Artifact& spread = reader->visible();
    for (const host::ResourceRef& resource : spread.resources) HOST_CHECK(reader->fetch(resource));
    for (const host::FontRef& font : spread.fonts) HOST_CHECK(reader->fetch({host::ResourceKind::Font, font.href}));
    for (const host::Page& page : spread.pages) {
      for (const host::Hit& hit : page.hits) {
        if (!hit.footnote_key) continue;
        auto note = host::read_footnote(reader->session_id(), spread.id, *hit.footnote_key);
        // A note in a chapter that has not been read yet is not known until it has.
        if (!note && note.error().status == VESK_NOT_PUBLISHED) continue;
        HOST_TRY(known, std::move(note));
        outcome.footnotes.push_back(std::move(known.html));
      }
    }
    return {};
  };
  const auto failed = [&](const auto& result) {
    if (!result) outcome.error = result.error();
    return !result;
  };
  outcome.error = {VESK_OK, ""};
  for (int turn = 0; turn < kTurns; ++turn) {
    if (failed(read_spread())) return outcome;
    const auto turned = reader->turn(host::Direction::Next);
    if (failed(turned)) return outcome;
    if (!*turned) break;
  }
  if (failed(reader->lay_out_whole_book()) || failed(reader->turn(host::Direction::Next))) return outcome;
  failed(read_spread());
  return outcome;
}

}  // namespace vesk::testing
