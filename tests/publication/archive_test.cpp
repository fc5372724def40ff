/*
 * Builds ZIP archives in memory, sound ones and ones with altered bytes or false metadata, and
 * checks what EpubArchive reads from them or which message it refuses them with. Most tests are
 * tables of archives that go through read(), which opens one and reads the entry "a". The image
 * tests look instead at how much of an entry is read before its size is known.
 */
#include <fmt/core.h>
#include <gtest/gtest.h>

#include "publication/archive/entry_name.h"
#include "publication/archive/epub_archive.h"
#include "support/book_builder.h"
#include "support/zip_builder.h"

namespace vesk::publication {
namespace {

using testing::make_zip;
using testing::ZipEntry;
using Packing = ZipEntry::Packing;
using namespace std::string_literals;

// The entry's text, or the message of whatever failed first.
std::string read(Bytes zip, std::string_view path = "a") {
  // Opening and reading report through the same string, so a table needs just one expected text
  // for either stage.
  const auto archive = EpubArchive::open(std::move(zip));
  if (!archive) return archive.error().message;
  const auto text = archive->read_text(path);
  return text ? *text : text.error().message;
}

// The entry "a" is neither first nor directly behind a plain header: another entry precedes it and
// its local header has extra bytes. A reader that took its data from a fixed place would not find
// "hello".
Bytes sound_zip(const testing::ZipOptions& options = {}) {
  return make_zip({{"first", "x", Packing::Stored}, {.name = "a", .content = "hello", .local_extra = "padding"}},
                  options);
}

Bytes joined(Bytes front, const Bytes& back) {
  front.insert(front.end(), back.begin(), back.end());
  return front;
}

// Overwrites bytes, counting from the start of the last record with that signature.
Bytes patched(Bytes zip, std::string_view signature, std::size_t offset, const Bytes& patch) {
  // The signature must be in the archive and the patch must fit behind it, as at() checks just the
  // first byte written. With "PK\1\2" the last central directory record is changed, which in
  // sound_zip() is that of "a".
  std::ranges::copy(patch, &zip.at(as_text(zip).rfind(signature) + offset));
  return zip;
}

std::vector<ZipEntry> numbered(std::size_t count, const ZipEntry& model) {
  std::vector<ZipEntry> entries(count, model);
  // The first entry keeps the model's name, so "a" can still be read, and the others become "1",
  // "2" and so on to avoid the refusal of duplicates.
  for (std::size_t i = 1; i < count; ++i) entries[i].name = std::to_string(i);
  return entries;
}

TEST(Archive, ReadsSoundVariants) {
  // With its 34 bytes this is longer than the 22 of an end record without a comment. Its zero
  // comment length makes it end 12 bytes before the archive does, so it must not be taken for the
  // real one.
  const std::string false_end_record = "PK\5\6" + std::string(30, '\0');
  // Two cases stand right at a limit: 65,536 prepended bytes and 10,000 entries are accepted here,
  // while the next test has 65,537 and 10,001 refused.
  const struct {
    std::string_view why;
    Bytes zip;
  } cases[] = {
      {"plain", sound_zip()},
      {"ZIP64", sound_zip({.zip64 = true})},
      {"prepended bytes", joined(Bytes(65'536), sound_zip())},
      {"prepended bytes and ZIP64", joined(Bytes(100), sound_zip({.zip64 = true}))},
      {"appended bytes", joined(sound_zip(), Bytes(100))},
      {"a signature in the comment", sound_zip({.comment = false_end_record})},
      {"as many entries as allowed", make_zip(numbered(10'000, {"a", "hello", Packing::Stored}))},
  };
  for (const auto& [why, zip] : cases) EXPECT_EQ(read(zip), "hello") << why;
  // An empty entry is a success with empty text, not a failure.
  EXPECT_EQ(read(make_zip({{"a", "", Packing::Deflated}})), "");
}

TEST(Archive, RefusesADamagedOrDangerousDirectory) {
  // Without its last byte, the end record no longer fits in the archive.
  Bytes truncated = sound_zip();
  truncated.pop_back();
  const Bytes zip64 = sound_zip({.zip64 = true});
  // The stated ratio is about 134 to 1, below the 200 that is allowed, so that the limit on the
  // total is what these entries meet. Four of them state exactly 536,870,912 bytes, and a fifth
  // goes over.
  const ZipEntry largest{.name = "a", .content = "", .stated_size = 134'217'728, .stated_compressed_size = 1'000'000};
  // The patches hit fields of the ZIP records by offset. In the end record, {3, 0, 3} at 8 makes
  // both entry counts 3 where the directory has two entries. The names "é" and "\x82" differ as
  // bytes but are the same once the second is decoded from code page 437.
  const struct {
    Bytes zip;
    std::string_view message;
  } cases[] = {
      {{}, "Invalid EPUB ZIP end of central directory"},
      {truncated, "Invalid EPUB ZIP end of central directory"},
      {joined(joined(sound_zip(), sound_zip()), {0}), "Invalid EPUB ZIP end of central directory"},
      {make_zip({}), "Invalid EPUB ZIP central directory offset"},
      // Of two end records that both end with the archive, the later one counts: here, an empty one in the comment.
      {sound_zip({.comment = "PK\5\6" + std::string(18, '\0')}),
       R"(Failed to read EPUB entry "a": specified file not found in archive)"},
      {joined(Bytes(65'537), sound_zip()), "Invalid EPUB ZIP central directory offset"},
      {patched(sound_zip(), "PK\5\6", 4, {1}), "Multi-disk EPUB ZIP archives are unsupported"},
      {patched(sound_zip(), "PK\5\6", 8, {3, 0, 3}), "Invalid or truncated EPUB ZIP central directory"},
      {patched(sound_zip(), "PK\1\2", 32, {1}), "Invalid or truncated EPUB ZIP central directory"},
      {patched(sound_zip(), "PK\1\2", 24, Bytes(4, 0xFF)), "Invalid EPUB ZIP64 extended size field"},
      {patched(zip64, "PK\6\7", 16, {2}), "Invalid EPUB ZIP64 central directory locator"},
      {patched(zip64, "PK\6\6", 4, {45}), "Invalid EPUB ZIP64 central directory"},
      {patched(zip64, "PK\6\6", 16, {1}), "Multi-disk EPUB ZIP64 archives are unsupported"},
      {joined({0}, patched(zip64, "PK\6\6", 48, Bytes(8, 0xFF))), "Invalid EPUB ZIP64 central directory offset"},
      {make_zip({{"PK\5\6", ""}}), "Ambiguous EPUB ZIP footer signature in central directory"},
      {make_zip({{"a\n", "1"}, {"a\n", "2"}}), R"(Duplicate EPUB ZIP entry path: "a\n")"},
      {make_zip({{"é", "1"}, {"\x82", "2"}}), "Duplicate decoded EPUB ZIP entry path"},
      {make_zip(numbered(10'001, {"a", "", Packing::Stored})), "EPUB ZIP entry count exceeds the safety limit (10000)"},
      {make_zip({{"a", std::string(1'000'000, 'x'), Packing::Deflated}}),
       R"(EPUB entry "a" compression ratio exceeds the safety limit)"},
      {make_zip({{"a", "x", Packing::Stored, 201}}), R"(EPUB entry "a" compression ratio exceeds the safety limit)"},
      {make_zip({{"a", "", Packing::Stored, 134'217'729}}),
       R"(EPUB entry "a" uncompressed byte length exceeds the safety limit)"},
      {make_zip(numbered(5, largest)), "EPUB ZIP total uncompressed byte length exceeds the safety limit (536870912)"},
  };
  for (const auto& [zip, message] : cases) EXPECT_EQ(read(zip), message);
  // These two are the accepted side of limits refused above: the total size exactly reached, and a
  // ratio of 200 where 201 fails.
  EXPECT_TRUE(EpubArchive::open(make_zip(numbered(4, largest))));
  EXPECT_TRUE(EpubArchive::open(make_zip({{"a", "x", Packing::Stored, 200}})));
}

TEST(Archive, RefusesADamagedEntry) {
  // The text has 33 bytes, so the stated lengths of 32 and 34 are wrong by one in either
  // direction.
  const std::string text = "hello, hello, hello, hello, hello";
  const std::string wrong_length = R"(EPUB entry "a" decoded length does not match its ZIP metadata)";
  const auto failed = [](std::string_view why) { return fmt::format(R"(Failed to read EPUB entry "a": {})", why); };
  // These archives open, and the failure comes when the entry is read. The bytes "\xFF\xFF" claim
  // to be deflated, but their first bits name a reserved block type, so decoding stops at once.
  const struct {
    ZipEntry entry;
    std::string message;
  } cases[] = {
      {{"a", text, Packing::Deflated, 32}, wrong_length},
      {{"a", text, Packing::Deflated, 34}, wrong_length},
      {{"a", text, Packing::Stored, 32}, wrong_length},
      {{.name = "a", .content = text, .stated_crc = 1}, failed("invalid checksum")},
      {{.name = "a", .content = text, .stated_compressed_size = 1000}, failed("entry data is truncated")},
      {{.name = "a", .content = "\xFF\xFF", .packing = Packing::Stored, .stated_method = 8},
       failed("corrupt deflate stream")},
      {{.name = "a", .content = text, .stated_method = 12}, failed("unsupported compression method")},
      {{.name = "a", .content = text, .flags = 1}, failed("entry is encrypted")},
      {{"b", text}, failed("specified file not found in archive")},
      {{"a", "ab\xFF"}, R"(EPUB entry "a" is not valid UTF-8: invalid utf-8 sequence of 1 bytes from index 2)"},
  };
  for (const auto& [entry, message] : cases) EXPECT_EQ(read(make_zip({entry})), message);
  // Offset 42 holds the place of the local header of "a". As 1 it points inside the first entry's
  // header, where no signature starts.
  EXPECT_EQ(read(patched(sound_zip(), "PK\1\2", 42, {1})), failed("invalid local file header"));
}

TEST(Archive, ResolvesPaths) {
  // The name "a%20b" exists both as written and decoded, which shows that the literal name wins.
  // The first path below needs its escapes decoded, slashes included, before ".." is resolved.
  const Bytes zip = make_zip({{"d/a b", "space"}, {"a%20b", "literal"}, {"a b", "decoded"}, {"caf\x82", "old"}});
  EXPECT_EQ(read(zip, "x%2F..%2Fd/a%20b"), "space");
  EXPECT_EQ(read(zip, "a%20b"), "literal");
  EXPECT_EQ(read(zip, "café"), "old");
  EXPECT_EQ(read(zip, "a%2"), R"(Invalid percent escape in EPUB entry path: "a%2")");
}

// Bytes that do not compress, so that a large entry of them is no decompression bomb.
std::string noise(std::size_t size) {
  std::string bytes(size, '\0');
  std::uint32_t state = 1;
  // The state wraps at 32 bits and its top byte is taken, as the low bits of such a generator
  // repeat after few steps. The fixed seed gives the same bytes on each run.
  for (char& byte : bytes) byte = static_cast<char>((state = state * 1'103'515'245 + 12'345) >> 24);
  return bytes;
}

TEST(Archive, MeasuresAnImageFromTheStartOfItsContent) {
  constexpr std::size_t kEightMegabytes = 8 << 20;
  const std::string png = testing::png_image(7, 5) + noise(kEightMegabytes);
  // The segment length 0xEA60 is 60,000 and counts its own two bytes, hence the 2 taken off the
  // noise. The frame header after it states height 5 and then width 7. The s suffix keeps the zero
  // bytes inside the literal.
  const std::string jpeg =
      "\xFF\xD8\xFF\xE0\xEA\x60" + noise(60'000 - 2) + "\xFF\xC0\0\x11\x08\0\x05\0\x07"s + noise(kEightMegabytes);
  for (const auto& [why, content, inflated] : {std::tuple("a PNG, by its header", png, std::uint64_t{32}),
                                               std::tuple("a JPEG, up to its frame", jpeg, std::uint64_t{60'011})}) {
    for (const Packing packing : {Packing::Deflated, Packing::Stored}) {
      const auto archive = EpubArchive::open(make_zip({{"a", content, packing}})).value();
      EntryStream stream = archive.open_stream(0).value();
      EXPECT_EQ(detect_image_dimensions(stream).value(), (ImageDimensions{7, 5})) << why;
      // The lower bound shows that the size came through this stream, and the upper one that
      // reading stopped early: for the PNG, before byte 8,224 of more than 8 million.
      EXPECT_GE(stream.position(), inflated) << why;
      EXPECT_LT(stream.position(), inflated + 8192) << why << ", not the " << content.size() << " bytes of it";
    }
  }
}

TEST(Archive, MeasuresAnImageWhoseTailIsDamaged) {
  const std::string image = testing::png_image(7, 5) + noise(100'000);
  Bytes corrupt_tail = make_zip({{"a", image, Packing::Deflated}});
  // Noise hardly shrinks, so 40,000 bytes before the central directory lies far behind the image
  // header, yet still within the entry's data.
  std::ranges::fill_n(&corrupt_tail.at(as_text(corrupt_tail).rfind("PK\1\2") - 40'000), 4, 0xFF);
  for (const auto& [why, zip] : {
           std::pair("a wrong checksum", make_zip({{.name = "a", .content = image, .stated_crc = 1}})),
           std::pair("a longer stated size", make_zip({{"a", image, Packing::Deflated, 200'000}})),
           std::pair("a shorter stated size", make_zip({{"a", image, Packing::Deflated, 1'000}})),
           std::pair("damaged data", corrupt_tail),
       }) {
    const auto archive = EpubArchive::open(zip).value();
    EXPECT_EQ(archive.inspect_image(0).value(), (ImageDimensions{7, 5})) << why;
    // A full read must still notice the damage that measuring never reaches.
    EXPECT_FALSE(archive.read_bytes(0)) << why;
  }
  const auto empty = EpubArchive::open(make_zip({{"a", "", Packing::Deflated}})).value();
  // Content without a known image header gives no dimensions, which is not an error.
  EXPECT_EQ(empty.inspect_image(0).value(), std::nullopt);
}

TEST(Archive, KnowsSafeFileNames) {
  EXPECT_TRUE(is_safe_file_name("a/表紙 1.png"));
  // The last name ends in a control character outside ASCII, which takes two bytes in UTF-8, so a
  // check for low byte values would miss it.
  for (const std::string_view name : {"", "/a", "a/", "a//b", "./a", "../a", "a\\b", "a\tb", "a\u0085"}) {
    EXPECT_FALSE(is_safe_file_name(name)) << name;
  }
}

}  // namespace
}  // namespace vesk::publication
