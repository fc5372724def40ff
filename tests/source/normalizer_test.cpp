/*
 * Checks the two steps that make loose XHTML fit for an XML parser: one rewrites doctypes,
 * references, void elements and control characters, the other closes, drops and adds tags until
 * they nest. Both return the new text, or nothing when the text can stay as it is, and the tests
 * pin down both outcomes. The last test feeds them very long runs of unfinished markup.
 */
#include "source/normalizer.h"

#include <gtest/gtest.h>

#include "support/repeat.h"

namespace vesk::source {
namespace {

using namespace std::string_view_literals;
using testing::repeat;

struct Rewrite {
  std::string_view why, from, to;
};

// A doctype stays only if it stands before the root and declares a general entity with its value.
// Then "&b;" stays too, while "&e;", which it does not declare, becomes "&amp;e;". A doctype that
// never ends takes the rest of the text with it. The row of control characters needs its sv
// suffix, since a plain literal would end at the NUL.
TEST(Normalizer, Rewrites) {
  const Rewrite cases[] = {
      {"declaration quotes", "<?xml version='1.0'?><a b='c'/>", R"(<?xml version="1.0"?><a b='c'/>)"},
      {"a doctype with a subset", R"(<!DOCTYPE a [<!ELEMENT a ANY><!ATTLIST a b CDATA "c">]><a/>)", "<a/>"},
      {"one that declares entities stays for the parser, and their references too",
       R"(<?xml version="1.0"?><!-- c --> <!DOCTYPE a [<!ENTITY b ">"><!-- c --><!ENTITY d '&#60;'>]><a>&b;&d;&e;</a>)"
       "<!DOCTYPE f>",
       R"(<?xml version="1.0"?><!-- c --> <!DOCTYPE a [<!ENTITY b ">"><!-- c --><!ENTITY d '&#60;'>]><a>&b;&d;&amp;e;</a>)"},
      {"but not after the root", R"(<a>&b;</a><!DOCTYPE a [<!ENTITY b "x">]>)", "<a>&amp;b;</a>"},
      {"nor for entities from elsewhere, or of parameters",
       R"(<!DOCTYPE a [<!ENTITY % p "x"><!ENTITY e SYSTEM "e.xml">]><a>&e;&p;</a>)", "<a>&amp;e;&amp;p;</a>"},
      {"a comment in a subset that holds a quote", R"(<!DOCTYPE a [<!-- it's --><!ELEMENT a ANY>]><a/>)", "<a/>"},
      {"an instruction in a subset that holds \"]>\"", R"(<!DOCTYPE a [<?pi a ]> ?><!ELEMENT a ANY>]><a/>)", "<a/>"},
      {"an unterminated doctype", "<a/><!DOCTYPE a [ <b/>", "<a/>"},
      {"an unterminated comment in a subset", "<a/><!DOCTYPE a [ <!-- ]> <b/>", "<a/>"},
      {"a doctype in any case", "<!doctype html>\n<!Doctype a><a/><!DOCTYPEa>", "\n<a/><!DOCTYPEa>"},
      {"void elements", R"(<p>a<br>b<img alt=">" ></p>)", R"(<p>a<br/>b<img alt=">" /></p>)"},
      {"a tag after one that never ends", R"(<a "<br>)", R"(<a "<br/>)"},
      {"a stray ampersand", "Tom & Jerry &amp; &;", "Tom &amp; Jerry &amp; &amp;;"},
      {"named references", "caf&eacute;&nbsp;&mdash;&Omega;&star;", "café\u00A0—Ω☆"},
      {"unknown names", "&MDASH; &a b;", "&amp;MDASH; &amp;a b;"},
      {"references to no character", "a&#31;&#xD800;&#x110000;&#99999999999;b", "ab"},
      {"numbers that XML does not accept as written", "&#X41;&#+65;&#x+41;", "&#65;&#65;&#65;"},
      {"what only looks numeric", "item &#a is first; &#; &#x;", "item &amp;#a is first; &amp;#; &amp;#x;"},
      {"control characters", "a\0b\vc\t<!--\v-->"sv, "abc\t<!--\v-->"},
  };
  for (const auto& [why, from, to] : cases) EXPECT_EQ(normalize_xhtml_source(from), to) << why;
}

// No value means that nothing had to change, which differs from a rewrite that gives equal text.
// In the script row neither "</scripts>" nor "</SCRIPT>" ends the raw text; if one did, the later
// "<br>" would be rewritten as "<br/>".
TEST(Normalizer, LeavesSoundTextAlone) {
  for (const std::string_view text : {
           "",
           " <?xml version='1.0'?><a/>",
           "<p><br/><br></br>&#65;&#x41;&lt;&apos;</p>",
           "<script>'<br>'</scripts></SCRIPT><br></script>",
           "<!-- <!DOCTYPE a> <br> & --><![CDATA[&nbsp; &#1; <br>]]><?pi & ?>",
           "<!DOCTYPEhtml>",
       }) {
    EXPECT_EQ(normalize_xhtml_source(text), std::nullopt) << text;
  }
}

// An end tag closes whatever is still open inside its element, and an end tag left with nothing to
// close is dropped. In the first row "</p>" closes the bold first, so the late "</b>" goes.
TEST(Normalizer, RepairsTags) {
  const Rewrite cases[] = {
      {"overlap", "<html><p><b>x</p></b>", "<html><body><p><b>x</b></p></body></html>"},
      {"open at the end", "<html><div><p>x", "<html><body><div><p>x</p></div></body></html>"},
      {"several closed at once", "<html><a><b><c></a>", "<html><body><a><b><c></c></b></a></body></html>"},
      {"a void element loses its end tag", "<html><p><img></img></i></p>", "<html><body><p><img/></p></body></html>"},
      {"raw text holds no tags", "<html><p><style></p></style>",
       "<html><body><p><style>&lt;/p></style></p></body></html>"},
      {"a sound tag stays as written", "<html><p id='a'>x", "<html><body><p id='a'>x</p></body></html>"},
      {"a tag that XML refuses is written again", "<html><p id=a   b>x",
       R"(<html><body><p id="a" b="">x</p></body></html>)"},
      {"the root, head and body that HTML implies", "<title>t</title><p>x",
       "<html><head><title>t</title></head><body><p>x</p></body></html>"},
  };
  for (const auto& [why, from, to] : cases) EXPECT_EQ(repair_mismatched_tags(from), to) << why;
  EXPECT_EQ(repair_mismatched_tags("<html><body><p><br/></p></body></html>"), std::nullopt);
}

// Each would take minutes if every "<" were scanned to the end of the text. What never ends is text.
TEST(Normalizer, GetsThroughTagsThatNeverEnd) {
  for (const std::string_view piece : {"<a ", "<", "<a '\"", "<a b=\"", "</script ", "<!--", "<![CDATA[", "<?"}) {
    for (const std::string_view start : {"", "<script>"}) {
      const std::string text = std::string(start) + repeat(piece, 200'000);
      EXPECT_EQ(normalize_xhtml_source(text), std::nullopt) << piece;
      const std::string repaired = repair_mismatched_tags(text).value();
      // The factor of 4 is what escaping costs: 200,000 times "<" becomes as many "&lt;", 800,000
      // characters in all. The 64 leave room for the few tags that are added around the text.
      EXPECT_LE(repaired.size(), text.size() * 4 + 64) << piece;
    }
  }
}

}  // namespace
}  // namespace vesk::source
