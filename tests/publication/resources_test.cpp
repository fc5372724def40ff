/*
 * Checks the helpers that work on a book's resources: joining and resolving hrefs, classifying
 * media types, ordering and hashing, decoding stylesheets and measuring images. Most tests run a
 * table of cases through one function and name the failing case in the message. The image tests
 * measure each file twice, as a whole in memory and through PiecewiseStream, which deals out the
 * bytes in small steps and can fail at a chosen point. Both ways have to agree, also for files
 * that are cut short.
 */
#include <algorithm>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "base/bytes.h"
#include "publication/resources/content_hash.h"
#include "publication/resources/href_index.h"
#include "publication/resources/href_order.h"
#include "publication/resources/image_dimensions.h"
#include "publication/resources/media_types.h"
#include "publication/resources/paths.h"
#include "publication/resources/stylesheet_text.h"
#include "source/svg_root.h"
#include "support/book_builder.h"
#include "support/repeat.h"

namespace vesk::publication {
namespace {

using namespace std::string_literals;

// In the first case one ".." removes OEBPS and the second finds nothing left to remove, giving
// img/a.png. A leading slash does not go back to the root, so a/b/ with /c gives a/b/c. Query and
// fragment are cut off before the segments are read, and a bare fragment gives an empty path, not
// the base.
TEST(Paths, Join) {
  const struct {
    std::string_view base, href, joined;
  } cases[] = {
      {"OEBPS/", "../../img/./a.png", "img/a.png"},    {"", "/a//b/", "a/b"},   {"OEBPS/", "#note", ""},
      {"OEBPS/", "c1.xhtml?x#y/..", "OEBPS/c1.xhtml"}, {"a/b/", "/c", "a/b/c"}, {"a/", "..", ""},
  };
  for (const auto& [base, href, joined] : cases) EXPECT_EQ(join_epub_href(base, href), joined) << href;
}

// Case, surrounding blanks and parameters after ";" do not matter, but the rest has to match as a
// whole: font/ttfx and font/ttf/ are no fonts. An image needs the slash, so "image" alone is none.
TEST(MediaTypes, AreTheNamesThatBooksUseInAnyCase) {
  const struct {
    std::string_view media_type;
    bool font, stylesheet, image;
  } cases[] = {
      {"font/ttf", true, false, false},
      {"FONT/TTF", true, false, false},
      {"font/otf", true, false, false},
      {"font/woff", true, false, false},
      {"Font/WOFF2", true, false, false},
      {"font/collection", true, false, false},
      {"font/opentype", true, false, false},
      {"application/font-sfnt", true, false, false},
      {"application/font-woff", true, false, false},
      {"application/font-woff2", true, false, false},
      {"application/vnd.ms-opentype", true, false, false},
      {"application/x-font-ttf", true, false, false},
      {"application/x-font-otf", true, false, false},
      {"application/x-font-woff", true, false, false},
      {"application/x-font-truetype", true, false, false},
      {"application/x-font-opentype", true, false, false},
      {" font/ttf ; x=y", true, false, false},
      {"font/ttfx", false, false, false},
      {"application/vnd.ms-fontobject", false, false, false},
      {"font/ttf/", false, false, false},
      {"TEXT/CSS", false, true, false},
      {"text/css;charset=utf-8", false, true, false},
      {"text/cssx", false, false, false},
      {"IMAGE/PNG", false, false, true},
      {"image", false, false, false},
  };
  for (const auto& [media_type, font, stylesheet, image] : cases) {
    EXPECT_EQ(is_font_media_type(media_type), font) << media_type;
    EXPECT_EQ(is_stylesheet_media_type(media_type), stylesheet) << media_type;
    EXPECT_EQ(is_image_media_type(media_type), image) << media_type;
  }
}

// A scheme is a letter followed by letters, digits, "+", "-" or ".", and its colon must come
// before any "/", "?" or "#". By that rule C:\a is external, while 1abc:x and a/b:c are not.
TEST(Paths, TellsExternalHrefs) {
  for (const auto href : {"//cdn/x.css", "mailto:a", "C:\\a", "x+y.z-1:"}) EXPECT_TRUE(is_external_href(href)) << href;
  for (const auto href : {"", "1abc:x", ":x", "a.xhtml#b:c", "a.xhtml?u=x:y", "a/b:c"}) {
    EXPECT_FALSE(is_external_href(href)) << href;
  }
}

// A shared file name is enough when one registered path has it: Other/c.xhtml finds
// O/Text/c.xhtml. With several candidates, y/b/c finds b/c, which is its whole tail, but z/b/c
// finds nothing among x/b/c and y/c. Escapes are decoded on both sides, so M%79%20Book meets
// My%20Book. Of two equal paths the first one inserted wins.
TEST(HrefIndex, Resolves) {
  const struct {
    std::vector<std::string_view> registered;
    std::vector<std::string_view> hrefs;
    // Position in registered of the path that should be found; nullopt stands for no match and for
    // an ambiguous one alike.
    std::optional<std::size_t> found;
  } cases[] = {
      {{"O/Text/c.xhtml"},
       {"O/Text/c.xhtml#p", "O/Text/c.xhtml?x", "../../O/Text/c.xhtml", "./O/Text/c.xhtml", "Text/c.xhtml", "c.xhtml",
        "Extra/O/Text/c.xhtml", "Other/c.xhtml"},
       0},
      {{"O/Text/c.xhtml"}, {"", "C.xhtml", "xc.xhtml", "c.xhtml/", "O/Text"}, std::nullopt},
      {{"a/c", "b/c"}, {"c", "x/c", "../c"}, std::nullopt},
      {{"a/c", "b/c"}, {"../b/c", "x/b/c"}, 1},
      {{"c", "../c"}, {"../c#x"}, 1},
      {{"x/b/c", "b/c"}, {"../b/c", "y/b/c"}, 1},
      {{"c", "x/b/c"}, {"b/c"}, 1},
      {{"c", "b/c"}, {"y/b/c"}, 1},
      {{"x/b/c", "y/c"}, {"z/b/c"}, std::nullopt},
      {{"My%20Book"}, {"My Book", "My%20Book#x", "M%79%20Book"}, 0},
      {{"My Book"}, {"My%20Book"}, 0},
      {{"My Book"}, {"My%2GBook", "My%FFBook"}, std::nullopt},
      {{"a", "a"}, {"a", "x/a"}, 0},
      {{"a#x", "a#y"}, {"a#y"}, 1},
      {{"a#x", "a#y"}, {"a"}, std::nullopt},
  };
  for (const auto& [registered, hrefs, found] : cases) {
    ResourceHrefIndex index;
    for (std::size_t i = 0; i < registered.size(); ++i) index.insert(registered[i], i);
    for (const auto href : hrefs) EXPECT_EQ(index.resolve(href), found) << href << " among " << registered[0];
  }
}

// The extra "x/" forces a match by tail. Storing each of the 100,000 tails, about 100 KB on
// average, would take some 10 GB, so the index has to manage without that.
TEST(HrefIndex, TakesPathsOfManySegments) {
  const std::string path = testing::repeat("a/", 100'000) + "b";
  ResourceHrefIndex index;
  index.insert(path, 7);
  EXPECT_EQ(index.resolve("x/" + path), 7U);
}

// Letters compare without case first, so ab comes before aC. Where two differ just in case, the
// small letter goes first and settles the order at once: aC stands before A.css although "." sorts
// before "C". Characters outside ASCII follow Z.
TEST(HrefOrder, DecidesAtTheFirstDifference) {
  std::vector<std::string_view> hrefs = {"b.css", "A.css", "a.css", "aC", "Ab", "a", "é", "Z", "ab", "ä"};
  std::ranges::stable_sort(hrefs, [](auto a, auto b) { return compare_fixture_href(a, b) < 0; });
  EXPECT_EQ(fmt::format("{}", fmt::join(hrefs, " ")), "a a.css ab aC A.css Ab b.css Z ä é");
  EXPECT_EQ(compare_fixture_href("a/b", "a/b"), std::strong_ordering::equal);
}

// Empty input has a hash like any other. The sixteen hex digits stand for the first eight bytes of
// the digest.
TEST(ContentHash, IsTheStartOfTheDigest) { EXPECT_EQ(hash_bytes({}), "e3b0c44298fc1c14"); }

// Gives at most `step` bytes at a time, and fails once it has given `failing_at` of them.
class PiecewiseStream final : public ByteStream {
 public:
  // Keeps a view of the content, so the string behind it must outlive the stream.
  PiecewiseStream(std::string_view content, std::size_t step, std::size_t failing_at)
      : content_(content), step_(step), failing_at_(failing_at) {}

  EpubResult<std::size_t> read(std::span<std::uint8_t> buffer) override {
    // Tested before anything is given, so a failing_at equal to the content's size turns the end
    // of the stream into an error. With SIZE_MAX the end is a plain read of 0 bytes.
    if (given_ >= failing_at_) return epub_error("damaged");
    // The last difference cannot wrap around, since the check above has returned once given_
    // reaches failing_at_.
    const std::size_t count = std::min({buffer.size(), step_, content_.size() - given_, failing_at_ - given_});
    std::ranges::copy(content_.substr(given_, count), buffer.begin());
    given_ += count;
    return count;
  }

 private:
  std::string_view content_;
  std::size_t step_;
  std::size_t failing_at_;
  std::size_t given_ = 0;
};

// The cases fix an order: a byte-order mark wins, then bytes that are valid UTF-8 stay as they
// are, then a @charset rule at the very start counts, then the linking document's encoding.
// Failing all these, the sheet is read as UTF-8 with a replacement character for each bad byte.
// UTF-16 named by a rule or taken from the linking document is read as UTF-8 too.
TEST(StylesheetText, IsDecodedAsCssDecodesASheet) {
  // "説明ソ" in Shift_JIS, whose last byte is a backslash.
  const std::string sjis = "\x90\xE0\x96\xBE\x83\x5C";
  const std::string meant = "説明ソ";
  // The s suffix keeps the zero bytes, at which a plain C string would end.
  const std::string utf16le =
                        "\xFF\xFE"
                        "p\0{\0}\0"s,
                    utf16be =
                        "\xFE\xFF"
                        "\0p\0{\0}"s;
  const struct {
    std::string_view why;
    std::string bytes;
    // Encoding of the document that links the sheet, or none when it is not known.
    std::optional<std::string_view> fallback;
    std::string text;
    // True where neither a mark, valid UTF-8 nor a usable rule settled the encoding, so that
    // another linking document could give another text. It is true without a fallback as well.
    bool follows_linking_document = false;
  } cases[] = {
      {"a stray byte costs a character",
       "/* " + sjis + " */ p{}",
       {},
       "/* \uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\\ */ p{}",
       true},
      {"the rule names it",
       "@charset \"Shift_JIS\"; /*" + sjis + "*/",
       {},
       "@charset \"Shift_JIS\"; /*" + meant + "*/"},
      {"the rule comes first", "@charset \"Shift_JIS\";" + sjis, "windows-1252", "@charset \"Shift_JIS\";" + meant},
      {"the linking document's encoding", "/*" + sjis + "*/", "shift_jis", "/*" + meant + "*/", true},
      {"a rule that names nothing known", "@charset \"x-none\";" + sjis, "Shift_JIS", "@charset \"x-none\";" + meant,
       true},
      {"a rule that is not at the very start",
       " @charset \"Shift_JIS\";\xE9",
       {},
       " @charset \"Shift_JIS\";\uFFFD",
       true},
      {"a rule without its end", "@charset \"Shift_JIS\" ;\xE9", {}, "@charset \"Shift_JIS\" ;\uFFFD", true},
      {"latin-1 is windows-1252", "@charset \"iso-8859-1\";\xE9\x80", {}, "@charset \"iso-8859-1\";é€"},
      {"UTF-16 named without its mark", "@charset \"utf-16\";\xE9", {}, "@charset \"utf-16\";\uFFFD"},
      {"a UTF-16 document's sheet", "\xE9", "UTF-16LE", "\uFFFD", true},
      {"UTF-16 by its mark", utf16le, "Shift_JIS", "p{}"},
      {"UTF-16, big end first", utf16be, {}, "p{}"},
      {"a UTF-8 mark comes first", "\xEF\xBB\xBF@charset \"Shift_JIS\";\x83", "Shift_JIS",
       "\xEF\xBB\xBF@charset \"Shift_JIS\";\uFFFD"},
      {"valid UTF-8 stays as it is", "@charset \"iso-8859-1\";é", "Shift_JIS", "@charset \"iso-8859-1\";é"},
  };
  for (const auto& [why, bytes, fallback, text, follows_linking_document] : cases) {
    const DecodedStylesheet decoded = decode_stylesheet(bytes, fallback);
    EXPECT_EQ(decoded.text, text) << why;
    EXPECT_EQ(decoded.follows_linking_document, follows_linking_document) << why;
  }
}

TEST(ImageDimensions, AreReadFromHeaders) {
  const std::string riff = "RIFF....WEBP";
  // Height comes before width: 0x0BB8 is 3000 and 0x0FA0 is 4000. The segment claims 17 bytes but
  // ends here after the width, the last part that is needed.
  const std::string frame = "\xFF\xC2\0\x11\x08\x0B\xB8\x0F\xA0"s;  // 3000 rows of 4000
  // The frame comes last, so the segments before it have to be stepped over by their lengths.
  const auto jpeg = [&](const std::string& segments) { return "\xFF\xD8" + segments + frame; };
  // The length 0x1E is 30: 2 for itself, 6 for the Exif name, 8 for the TIFF header, 2 for the
  // entry count and 12 for the one entry, the orientation. The literal breaks before "Exif"
  // because its E would otherwise join the hex escape.
  const auto exif = [](char turn) {
    return "\xFF\xE1\0\x1E"
           "Exif\0\0MM\0*\0\0\0\x08\0\1\x01\x12\0\3\0\0\0\1\0"s +
           turn + "\0\0"s;
  };
  const std::string little_endian_exif =
      "\xFF\xE1\0\x1E"
      "Exif\0\0II*\0\x08\0\0\0\1\0\x12\x01\3\0\1\0\0\0\x08\0\0\0"s;
  // In the lossy WebP, 0xC12C keeps its low 14 bits, 0x012C, which is 300. The lossless and
  // extended kinds store one less than the size, so 65,536 means 65,537. The BMP height of -2
  // marks rows stored from the top and counts as 2. The Huffman table holds FF C0, which would
  // pass for a frame if its length were ignored. Orientation 3 keeps the sides, while 6 and 8 swap
  // them.
  const struct {
    std::string_view why;
    std::string file;  // just long enough
    ImageDimensions size;
  } cases[] = {
      {"PNG", testing::png_image(300, 2).substr(0, 24), {300, 2}},
      {"GIF", "GIF87a\x2C\x01\2\0"s, {300, 2}},
      {"lossy WebP", riff + "VP8 .......\x9D\x01\x2A\x2C\xC1\2\x40", {300, 2}},
      {"lossless WebP", riff + "VP8L....\x2F\x2B\x41\0\x10....."s, {300, 2}},
      {"extended WebP", riff + "VP8X........\0\0\1\1\0\0"s, {65'537, 2}},
      {"top-down BMP", "BM................\x2C\x01\0\0\xFE\xFF\xFF\xFF"s, {300, 2}},
      {"JPEG with padding and a Huffman table", jpeg("\xFF\0\xFF\xD0\xFF\xFF\xC4\0\4\xFF\xC0"s), {4000, 3000}},
      {"JPEG upside down", jpeg(exif(3)), {4000, 3000}},
      {"JPEG turned, said late", jpeg("\xFF\xE1\0\5xmp"s + exif(6)), {3000, 4000}},
      {"JPEG turned, little-endian", jpeg(little_endian_exif), {3000, 4000}},
  };
  // A stream measures as the bytes do, however it comes in; one that fails before the size is read fails the measuring.
  const auto from_stream = [](const std::string& file, std::size_t step, std::size_t failing_at = SIZE_MAX) {
    PiecewiseStream stream(file, step, failing_at);
    const auto measured = detect_image_dimensions(stream);
    // Keeps three outcomes apart: a size, nullopt for a stream that was read but not measured, and
    // 0 by 0 for a failed read.
    return measured ? *measured : std::optional(ImageDimensions{0, 0});
  };
  for (const auto& [why, file, size] : cases) {
    EXPECT_EQ(detect_image_dimensions(as_bytes(file)), size) << why;
    for (const std::size_t step : {1, 3, 4096}) {
      EXPECT_EQ(from_stream(file, step), size) << why << " in steps of " << step;
      // The damage begins right after the last needed byte, so it must not spoil a size that is
      // already known.
      EXPECT_EQ(from_stream(file + "tail", step, file.size()), size) << why << " with a damaged tail";
    }
    // Each shorter length lacks something needed. A file that merely ends there has no size, while
    // a stream that fails there has to report the failure.
    for (std::size_t length = 0; length < file.size(); ++length) {
      const std::string cut = file.substr(0, length);
      EXPECT_EQ(detect_image_dimensions(as_bytes(cut)), std::nullopt) << why << " cut at " << length;
      EXPECT_EQ(from_stream(cut, 1), std::nullopt) << why << " cut at " << length;
      EXPECT_EQ(from_stream(file, 1, length), (ImageDimensions{0, 0})) << why << " failing at " << length;
    }
  }
  // A scan that starts before any frame header ends the search, although a frame follows.
  EXPECT_EQ(detect_image_dimensions(as_bytes(jpeg("\xFF\xDA\0\2"s))), std::nullopt);
  EXPECT_EQ(from_stream(jpeg("\xFF\xDA\0\2"s), 1), std::nullopt);
}

// Only the root's start tag is read: what follows it need not be there, nor be well-formed.
TEST(ImageDimensions, AreReadFromAnSvgRoot) {
  const auto natural = [](std::optional<double> width, std::optional<double> height, std::optional<double> ratio) {
    return NaturalSize{width, height, ratio};
  };
  // At 96 pixels to the inch, 3in is 288 and 72pt is 96. Their ratio of 3 wins over the square
  // viewBox.
  const std::string root = R"(<svg xmlns="http://www.w3.org/2000/svg" width="3in" height="72pt" viewBox="0 0 1 1">)";
  // The width of 40 and the 4 to 1 viewBox give a height of 10, yet the natural height stays unset
  // because the root does not state one.
  const std::string entities = R"(<!DOCTYPE svg [<!ENTITY ns "http://www.w3.org/2000/svg"><!ENTITY w "40">]>)"
                               R"(<svg xmlns="&ns;" width="&w;" viewBox="0 0 4 1">)";
  // The lambda is called on the spot. A zero byte after each ASCII character makes it
  // little-endian UTF-16.
  const auto utf16 = [](std::string_view ascii) {
    std::string file = "\xFF\xFE";
    for (const char c : ascii) file += std::string{c, '\0'};
    return file;
  }("<svg xmlns='http://www.w3.org/2000/svg' height='5'>");
  const struct {
    std::string_view why;
    std::string file;  // up to the end of the root's start tag
    ImageDimensions size;
  } cases[] = {
      {"absolute units", "<?xml version='1.0'?>\n<!-- a comment -->" + root, {288, 96, natural(288, 96, 3)}},
      {"entities of the internal subset", entities, {40, 10, natural(40, std::nullopt, 4)}},
      {"UTF-16", utf16, {300, 5, natural(std::nullopt, 5, std::nullopt)}},
      {"nothing but a namespace", R"(<svg xmlns="http://www.w3.org/2000/svg">)", {300, 150, natural({}, {}, {})}},
  };
  const auto from_stream = [](const std::string& file, std::size_t step) {
    PiecewiseStream stream(file, step, SIZE_MAX);
    return detect_image_dimensions(stream).value();
  };
  for (const auto& [why, file, size] : cases) {
    // The tail is malformed on purpose, and reading on into it would lose the size.
    EXPECT_EQ(detect_image_dimensions(as_bytes(file + "<g><</svg")), size) << why;
    for (const std::size_t step : {1, 7, 4096}) EXPECT_EQ(from_stream(file + "&junk;", step), size) << why << step;
    for (std::size_t length = 0; length < file.size(); ++length) {
      EXPECT_EQ(detect_image_dimensions(as_bytes(file.substr(0, length))), std::nullopt) << why << " cut at " << length;
    }
  }

  // A root that starts so far into the file is not looked for.
  const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="5" height="6">)";
  const auto after_comment = [&](std::size_t length) { return "<!--" + std::string(length, ' ') + "-->" + svg; };
  const std::size_t limit = source::SvgRootReader::kSvgRootReadLimit;
  // The 7 is the length of the comment's own marks, "<!--" and "-->", so the root's start tag ends
  // exactly at the limit.
  const std::string near = after_comment(limit - svg.size() - 7);
  ASSERT_EQ(near.size(), limit);
  EXPECT_EQ(from_stream(near, 4096), (ImageDimensions{5, 6, natural(5, 6, 5.0 / 6)}));
  // Here the root starts beyond the limit. That counts as no image and not as an error, since
  // from_stream takes the value.
  EXPECT_EQ(from_stream(after_comment(limit), 4096), std::nullopt);
  EXPECT_EQ(detect_image_dimensions(as_bytes(after_comment(limit))), std::nullopt);

  // Refused for, in turn, a missing namespace, a root that is not svg, a repeated attribute and
  // the lack of any markup.
  for (const std::string& not_svg :
       {R"(<svg width="5" height="6">)"s, "<html xmlns='http://www.w3.org/2000/svg'>"s,
        "<svg xmlns='http://www.w3.org/2000/svg' width='1' width='2'>"s, "\n\nplain text"s}) {
    EXPECT_EQ(detect_image_dimensions(as_bytes(not_svg)), std::nullopt) << not_svg;
  }
}

}  // namespace
}  // namespace vesk::publication
