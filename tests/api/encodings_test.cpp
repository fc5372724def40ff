// A chapter, and a table of contents, is decoded by the name that the web gives its encoding, wherever its head
// declares it.
#include <string>
#include <string_view>

#include <fmt/core.h>

#include "api/session.h"
#include "host/client/calls.h"

namespace vesk::host {
namespace {

using namespace std::string_view_literals;

// The bytes of each text as a codec of that encoding writes it, under a label by which the web knows the encoding.
struct Encoded {
  std::string_view label, bytes, text;
};
constexpr Encoded kEncoded[] = {
    {"EUC-KR", "\x8C\x63\xB9\xE6\xB0\xA2\xC7\xCF\x20\xC1\x64", "똠방각하 햏"},  // windows-949's extensions
    {"ks_c_5601-1987", "\xC7\xD1\xB1\xB9\xBE\xEE", "한국어"},
    {"Big5", "\x9D\xEF\x20\x92\xC3\x20\x88\x40\x20\xA4\xA4\xA4\xE5", "嘅 𠜎 ㇀ 中文"},               // HKSCS
    {"GBK", "\x95\x32\x82\x36\x20\x81\x30\x84\x36\x20\xA2\xE3\x20\xD6\xD0\xCE\xC4", "𠀀 ¥ € 中文"},  // GB18030
    {"gb2312", "\xD6\xD0\xCE\xC4\x20\xA2\xE3\x20\x80", "中文 € €"},  // and GBK's euro sign in one byte
    {"chinese", "\xD6\xD0\xCE\xC4", "中文"},
    {"iso-8859-16", "\xAA\x74\x69\x69\x6E\xFE\x65", "Științe"},
    {"koi8-ru", "\xBD\xC1\xCE\xCF\xCB \xBE\xAE", "Ґанок Ўў"},  // the short U, which no codec here writes
    {"logical", "\xF9\xEC\xE5\xED", "שלום"},
    {"Windows-1251", "\xCF\xF0\xE8\xE2\xE5\xF2", "Привет"},
    {"Shift_JIS", "\x83\x65\x83\x58\x83\x67", "テスト"},
    {"iso-2022-jp", "\x1B\x24\x42\x25\x46\x25\x39\x25\x48\x1B\x28\x42\x20\x1B\x24\x42\x46\x7C\x4B\x5C\x1B\x28\x42",
     "テスト 日本"},
    // A declaration of UTF-16 in a text that is not in it is read as UTF-8, whose stray byte costs one character.
    {"unicode", "caf\xC3\xA9 \xFF", "café \uFFFD"},
};

std::string declared_in_xml(const Encoded& encoded) {
  return fmt::format(R"(<?xml version="1.0" encoding="{}"?>)", encoded.label) +
         testing::xhtml_document(fmt::format("<p>{}</p>", encoded.bytes));
}

std::string declared_in_meta(const Encoded& encoded, std::string_view before = {}) {
  return fmt::format(R"(<html><head>{}<meta charset="{}"><title>t</title></head><body><p>{}</p></body></html>)", before,
                     encoded.label, encoded.bytes);
}

std::string shown(Session& session, const std::string& href) {
  const Artifact artifact = ok(session.request({href}));
  ok(session.release(artifact));
  return text_of(artifact);
}

TEST(Encodings, ReadEachLabelAsTheWebDoes) {
  testing::BookBuilder book = plain_book();
  for (std::size_t index = 0; index < std::size(kEncoded); ++index) {
    book.raw_chapter(fmt::format("x{}.xhtml", index), declared_in_xml(kEncoded[index]))
        .raw_chapter(fmt::format("m{}.xhtml", index), declared_in_meta(kEncoded[index]));
  }
  Session session(book);
  for (std::size_t index = 0; index < std::size(kEncoded); ++index) {
    for (const char* form : {"x", "m"}) {
      EXPECT_EQ(shown(session, fmt::format("{}{}.xhtml", form, index)), kEncoded[index].text)
          << form << " " << kEncoded[index].label;
    }
  }
}

// Encodings that the web does not decode at all, so as not to be misled by them, refuse their chapter by name.
TEST(Encodings, RefuseThoseThatTheWebDoesNotDecode) {
  const Encoded korean_by_escapes{"iso-2022-kr", "\x1B\x24\x29\x43\x0E\x47\x51\x0F\xE9", ""};
  Session session(
      plain_book().chapter("a.xhtml", "<p>a</p>").raw_chapter("b.xhtml", declared_in_xml(korean_by_escapes)));
  const Error refused = error_of(session.request({"b.xhtml"}));
  EXPECT_EQ(refused.status, VESK_ENGINE_ERROR);
  EXPECT_THAT(refused.message, ::testing::HasSubstr(R"("iso-2022-kr")"));
}

// However long the head before it, a `meta` element names the encoding, and a label is read whole wherever it stands.
TEST(Encodings, AreFoundWhereverTheHeadDeclaresThem) {
  constexpr Encoded kCyrillic{"windows-1251", "\xCF\xF0\xE8\xE2\xE5\xF2", "Привет"};
  constexpr Encoded kEuro{"iso-8859-15", "5 \xA4", "5 €"};
  constexpr Encoded kStrayByte{"utf-8", "caf\xC3\xA9 \xFF", "café \uFFFD"};
  // A comment that puts the end of the label at `edge`, which a head of "<html><head>" and `<meta charset="` precede.
  const auto comment_up_to = [](std::size_t edge, std::string_view label) {
    const std::size_t before = std::string_view(R"(<html><head><!----><meta charset=")").size() + label.size();
    return fmt::format("<!--{}-->", std::string(edge - before, 'x'));
  };
  const struct {
    std::string why;
    Encoded encoded;
    std::string before;
  } cases[] = {
      {"after a comment of 4,200 bytes", kCyrillic, fmt::format("<!--{}-->", std::string(4200, 'x'))},
      {"at 8 KB", kCyrillic, std::string(8 * 1024, ' ')},
      {"after a commented meta", kCyrillic, R"(<!-- <meta charset="iso-8859-2"> -->)"},
      {"across 4,096 bytes", kCyrillic, comment_up_to(4096 + 3, kCyrillic.label)},
      {"Latin-9 across 4,096 bytes", kEuro, comment_up_to(4096 + 1, kEuro.label)},
      {"UTF-8 across 4,096 bytes", kStrayByte, comment_up_to(4096 + 1, kStrayByte.label)},
      {"after a label that names nothing", kCyrillic, R"(<meta charset="x-none">)"},
  };
  testing::BookBuilder book = plain_book();
  for (std::size_t index = 0; index < std::size(cases); ++index) {
    book.raw_chapter(fmt::format("c{}.xhtml", index), declared_in_meta(cases[index].encoded, cases[index].before));
  }
  Session session(book);
  for (std::size_t index = 0; index < std::size(cases); ++index) {
    EXPECT_EQ(shown(session, fmt::format("c{}.xhtml", index)), cases[index].encoded.text) << cases[index].why;
  }
}

// The navigation document and the NCX are decoded as chapters are.
TEST(Encodings, ReadTheTablesOfContentsInTheirOwn) {
  const auto navigation = [](const Encoded& encoded) {
    return fmt::format(R"(<?xml version="1.0" encoding="{}"?>)", encoded.label) +
           testing::xhtml_document(
               fmt::format(R"(<nav epub:type="toc"><ol><li><a href="c0.xhtml">{}</a></li></ol></nav>)", encoded.bytes));
  };
  const auto ncx = [](const Encoded& encoded) {
    return fmt::format(R"(<?xml version="1.0" encoding="{}"?>)"
                       R"(<ncx xmlns="http://www.daisy.org/z3986/2005/ncx/" version="2005-1"><navMap>)"
                       R"(<navPoint id="p"><navLabel><text>{}</text></navLabel><content src="c0.xhtml"/></navPoint>)"
                       "</navMap></ncx>",
                       encoded.label, encoded.bytes);
  };
  for (const Encoded& encoded : {kEncoded[0], kEncoded[2], kEncoded[3]}) {
    for (const bool as_ncx : {false, true}) {
      testing::BookBuilder book = plain_book();
      book.chapter("c0.xhtml", "<p>x</p>");
      if (as_ncx) {
        book.manifest_item("toc.ncx", "application/x-dtbncx+xml").file("OEBPS/toc.ncx", ncx(encoded));
      } else {
        book.manifest_item("nav.xhtml", "application/xhtml+xml", "nav").file("OEBPS/nav.xhtml", navigation(encoded));
      }
      const Session session(book);
      const Publication publication = ok(read_publication(session.id()));
      ASSERT_EQ(publication.toc.size(), 1U) << encoded.label << (as_ncx ? " NCX" : " navigation");
      EXPECT_EQ(publication.toc[0].label, encoded.text) << encoded.label << (as_ncx ? " NCX" : " navigation");
    }
  }
}

}  // namespace
}  // namespace vesk::host
