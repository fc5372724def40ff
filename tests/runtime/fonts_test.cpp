/*
 * Checks the pinned faces that a document is opened with and the fonts that a book brings along.
 * The first tests cover which faces and language tags are refused, and the bytes a policy is
 * encoded as. Those bytes then go, with the configuration as JSON, into the digest that makes the
 * layout key. The last tests lay out books with fonts of their own and look at the faces listed,
 * the family stack painted and the names that stop pagination.
 */
#include <cmath>

#include <fmt/core.h>

#include "runtime/edition.h"
#include "runtime/revision/layout_key.h"
#include "support/repeat.h"

namespace vesk::runtime {
namespace {

using enum GenericRole;
using enum testing::TestFont;
using ::testing::HasSubstr;
using Faces = std::vector<RuntimePinnedFontFaceInput>;

// Throws on faces that are refused, so the test of refusals does not use it.
RuntimePinnedFontPolicy policy_of(Faces faces) { return must(RuntimePinnedFontPolicy::from_input({std::move(faces)})); }

RuntimePinnedFontFaceInput claiming(std::string_view bytes, std::string digest) {
  // The digest is taken as given, right or wrong, whereas pinned_face works it out from the bytes.
  return {.bytes = to_bytes(bytes), .expected_sha256 = std::move(digest)};
}

TEST(PinnedFonts, RefusesFacesThatCannotBeTrusted) {
  const std::string abc = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";  // FIPS 180-2, B.1
  const std::string not_hex = "pinned font face expected SHA-256 must contain 64 hexadecimal digits";
  const std::string no_font = "pinned font face is not a parseable TTF/OTF face 0";
  // The cases also fix the order of the checks: empty bytes are reported before a malformed
  // digest, then a digest that does not match, then bytes that are no font. Faces are judged in
  // turn, so "abc" is reported ahead of the empty face after it. Digests are compared without
  // regard to case and printed in lower case, and a face without a language counts as "und".
  const struct {
    Faces faces;
    std::string error;
  } cases[] = {
      {{}, "pinned font policy must contain at least one face"},
      {{claiming("", "")}, "pinned font face bytes must not be empty"},
      {{claiming("abc", abc.substr(1))}, not_hex},
      {{claiming("abc", 'g' + abc.substr(1))}, not_hex},
      {{claiming("abc", std::string(64, 'A'))},
       fmt::format("pinned font face SHA-256 mismatch: expected {}, got {}", std::string(64, 'a'), abc)},
      {{claiming("abc", "BA" + abc.substr(2))}, no_font},
      {{claiming("abc", abc), claiming("", "")}, no_font},
      {{pinned_face(Tinos), pinned_face(Arimo, Serif, "UND")},
       "pinned font policy contains a duplicate generic role and language"},
      {{pinned_face(Tinos), pinned_face(Tinos, Monospace)}, "pinned font policy contains a duplicate face SHA-256"},
  };
  // The faces are judged before the book is.
  for (const auto& [faces, error] : cases) {
    EXPECT_EQ(error_of(RuntimeDocument::open_owned_with_pinned_font_policy(to_bytes("no book"), {faces})), error);
  }
}

TEST(PinnedFonts, LanguageTags) {
  EXPECT_EQ(must(RuntimePinnedFontLanguageTag::parse("EN-Latn-US")).text(), "en-latn-us");
  // Six times nine characters and nine more make 63, the longest tag accepted. The same tag with a
  // "y" added has 64 and is refused below, as is a single part of nine letters.
  const std::string longest = testing::repeat("abcdefgh-", 6) + "1234567-x";
  EXPECT_EQ(must(RuntimePinnedFontLanguageTag::parse(longest)).text().size(), 63u);
  for (const std::string& tag :
       std::vector<std::string>{"", "en-", "-en", "en--us", "en_US", "abcdefghi", "é", longest + 'y'}) {
    EXPECT_EQ(error_of(RuntimePinnedFontLanguageTag::parse(tag)),
              "pinned font face language must be an ASCII BCP47-style tag")
        << tag;
  }
}

TEST(PinnedFonts, EncodingDoesNotDependOnTheHostsOrder) {
  const Faces faces = {pinned_face(TinosBold, Serif, "ja"), pinned_face(Tinos), pinned_face(Arimo, SansSerif, "de")};
  const std::string header = to_hex(as_bytes("VESK-PINNED-FONT-POLICY")) +
                             "00"
                             "00000001";
  // Faces are sorted by role first and then by language: both serif faces come ahead of the
  // sans-serif one, although "de" sorts before "ja".
  const std::string expected = header + "0000000000000003" +                    //
                               "00026a61000190" + faces[0].expected_sha256 +    //
                               "0003756e64000190" + faces[1].expected_sha256 +  //
                               "01026465000190" + faces[2].expected_sha256;
  EXPECT_EQ(to_hex(policy_of(faces).canonical_encoding()), expected);
  // The same faces in reverse must give the same bytes, or equal policies would lead to different
  // layout keys.
  EXPECT_EQ(to_hex(policy_of({faces[2], faces[1], faces[0]}).canonical_encoding()), expected);
  // from_input refuses an empty policy, but a default one exists and encodes a count of zero.
  EXPECT_EQ(to_hex(RuntimePinnedFontPolicy().canonical_encoding()), header + "0000000000000000");
  EXPECT_EQ(policy_of(faces).faces()[1].alias_family(), "__VeskPinned_" + faces[1].expected_sha256);
}

TEST(LayoutKey, IsADigestOfTheConfigurationAndTheFaces) {
  const std::string json = layout_json(small_page());
  EXPECT_EQ(json,
            R"({"viewportWidth":240.0,"viewportHeight":160.0,"pageWidth":240.0,"pageHeight":160.0,"marginTop":20.0,)"
            R"("marginRight":20.0,"marginBottom":20.0,"marginLeft":20.0,"spreadMode":"single","firstPageAlone":false,)"
            R"("spreadGap":0.0,"rootFontSize":20.0})");
  // With no faces the empty policy's encoding still goes into the digest.
  EXPECT_EQ(layout_key(small_page(), {}), "414d8c733b5f8343");  // From sha256sum.

  const RuntimePinnedFontPolicy policy = policy_of({pinned_face(Tinos)});
  const Bytes encoding = policy.canonical_encoding();
  // Rebuilds the digest's input by hand. The length of the JSON is written as one char, which
  // holds as long as the text is shorter than 256 bytes; here it has 238.
  std::string identity = "VESK-RUNTIME-LAYOUT-IDENTITY" + std::string(8, '\0') + static_cast<char>(json.size()) + json;
  identity.append(encoding.begin(), encoding.end());
  // The key is the first 16 hexadecimal digits, or 8 bytes, of the digest.
  EXPECT_EQ(layout_key(small_page(), policy), to_hex(sha256(as_bytes(identity))).substr(0, 16));
}

TEST(LayoutKey, WritesOverridesAsJson) {
  // The quote, the backslash and both control characters must be escaped, while "é" goes through
  // as it is.
  LayoutConfig layout{.line_height_force = false, .font_family_override = "\"é\\\n\x1f", .font_family_force = true};
  // Numbers from 0.00001 to 1e15 are written out, with ".0" if they are whole, and those beyond at
  // either end take an exponent. The sign of -0.0 is kept, and NaN, which JSON cannot express,
  // becomes null.
  const std::pair<double, std::string> numbers[] = {
      {0.5, "0.5"},   {-0.0, "-0.0"},  {1e-5, "0.00001"},          {1e15, "1000000000000000.0"},
      {1e-6, "1e-6"}, {1e16, "1e+16"}, {-12345e20, "-1.2345e+24"}, {NAN, "null"},
  };
  for (const auto& [number, text] : numbers) {
    layout.line_height_override = number;
    EXPECT_THAT(layout_json(layout),
                ::testing::EndsWith(R"("lineHeightOverride":)" + text +
                                    R"(,"lineHeightForce":false,"fontFamilyOverride":"\"é\\\n\u001f",)"
                                    R"("fontFamilyForce":true})"));
  }
}

TEST(PublicationFonts, AreListedAndPaintedByNameOnlyWhenTheyLoad) {
  // Junk is declared and stands first in the paragraph's list, so the text reaches Own only if the
  // broken file is passed over.
  const Edition book = Edition::of_book(
      plain_book("@font-face { font-family: Own; src: url(own.ttf); font-style: italic; font-weight: 700 }"
                 "@font-face { font-family: Junk; src: url(junk.ttf) } p { font-family: Junk, Own, serif }")
          .resource("own.ttf", "font/ttf", *testing::font_bytes(Arimo))
          .resource("junk.ttf", "font/ttf", "no font")
          .chapter("a.xhtml", "<p>1</p>"));

  // A file that is no font draws nothing, so it is not listed either.
  const auto faces = book.revision().required_font_faces;
  // Stops here on any other count, since faces[0] is read next.
  ASSERT_EQ(faces.size(), 1u);
  const RuntimePinnedFontFaceInput own = pinned_face(Arimo);
  EXPECT_THAT(faces[0], ::testing::FieldsAre("Own", "own.ttf", "italic", 700, own.expected_sha256.substr(0, 16),
                                             own.bytes.size(), ::testing::IsEmpty()));

  // A digit is 1139 of 2048 units wide in Arimo, which makes 11.12 px at 20 px. The pinned Tinos
  // would give 10, so the width shows which font was used.
  EXPECT_NEAR(book.artifact(0).targets().at(0).rect.width, 20 * 1139.0 / 2048, 0.02);  // A digit of Arimo.
  const auto commands = must(must(book.layout().page(0)).commands_for(1));
  // std::get throws unless the page's first command is decorated text.
  const std::string stack = *std::get<render::command::DecoratedText>(commands->at(0)).run.paint->family_stack;
  EXPECT_THAT(stack, HasSubstr("Own"));
  EXPECT_THAT(stack, HasSubstr("__VeskPinned_" + pinned_face(Tinos).expected_sha256));
  EXPECT_THAT(stack, ::testing::Not(HasSubstr("Junk")));
}

TEST(PublicationFonts, NoPagesWithoutPinnedFacesOrWithAFamilyThatPassesForOne) {
  // The file is no font in any of these books, so it is the declared name that decides.
  const auto declaring = [](std::string_view family) {
    return plain_book(fmt::format("@font-face {{ font-family: '{}'; src: url(f.ttf) }}", family))
        .resource("f.ttf", "font/ttf", "no font")
        .chapter("a.xhtml", "<p>1</p>")
        .build();
  };
  const std::string error = "pinned-alias collision or no fragment engine";
  const std::shared_ptr<RuntimeDocument> unpinned = must(RuntimeDocument::open_owned(declaring("Own")));
  // The first document has no pinned faces. The second has them, but declares a family that begins
  // like a pinned alias, which is recognised in any case.
  for (const auto& document : {unpinned, open_book(declaring("__VESKPINNEDx"))}) {
    // Paginating a whole book puts a prefix before the error, while a single chapter reports it
    // bare.
    EXPECT_EQ(error_of(document->create_revision(small_page())), "fragment pagination failed: " + error);
    EXPECT_EQ(error_of(document->create_chapter_local_revision({small_page()})), error);
  }
  // One letter short of the alias prefix, the name is allowed, and the pages are made although the
  // font does not load.
  EXPECT_TRUE(open_book(declaring("__VeskPinne"))->create_revision(small_page()));
}

}  // namespace
}  // namespace vesk::runtime
