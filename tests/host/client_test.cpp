/*
 * Uses the host's client as an application would: it opens real sessions on small books, turns
 * pages, jumps and changes the layout, then checks what is visible. Some tests go past BookReader
 * and call the C interface for the raw bytes of a response, which they shorten, lengthen or alter
 * before handing them to the decoders. The fixture opens a fresh session for each test.
 */
#include <cstring>

#include <gmock/gmock.h>

#include "host/client/book_reader.h"
#include "host/client/display_list.h"
#include "support/book_builder.h"
#include "support/test_fonts.h"

namespace vesk::host {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

class HostClient : public ::testing::Test {
 protected:
  static std::string numbered_paragraphs() {
    std::string body;
    for (int i = 0; i < 60; ++i) body += "<p>Paragraph " + std::to_string(i) + ".</p>";
    return body;
  }

  // The order of the members matters, because reader is opened from book and faces and these have
  // to be built first.
  const Bytes book = vesk::testing::BookBuilder()
                         .chapter("one.xhtml", "<p>One</p>")
                         .chapter("two.xhtml", numbered_paragraphs())
                         .contents(R"(<li><a href="two.xhtml">Two</a></li>)")
                         .build();
  const std::vector<PinnedFace> faces{PinnedFace(*font_bytes(vesk::testing::TestFont::Tinos))};
  BookReader reader = BookReader::open(book, faces, {.viewport_height = 240}).value();
};

// More turns than a session has room for artifacts.
TEST_F(HostClient, TurnsToBothEndsAndAgreesWithTheWholeBook) {
  EXPECT_FALSE(reader.turn(Direction::Previous).value());
  // Counting starts at 1 for the page that is already showing. A turn that succeeds but finds no
  // further page yields false and ends the loop.
  std::uint32_t pages = 1;
  while (reader.turn(Direction::Next).value()) ++pages;
  EXPECT_GT(pages, 6u);
  EXPECT_THAT(reader.visible().pages[0].text, HasSubstr("Paragraph 59."));

  ASSERT_TRUE(reader.lay_out_whole_book().value());
  // The laid out book has to arrive at the number that was counted by turning. Its index starts at
  // 0, so the last page is pages - 1.
  EXPECT_EQ(reader.visible().book_page_count, pages);
  EXPECT_EQ(reader.visible().book_page_index, pages - 1);
  while (reader.turn(Direction::Previous).value()) --pages;
  EXPECT_EQ(pages, 1u);
}

TEST_F(HostClient, KeepsItsPlaceThroughALayoutChangeAndAFailure) {
  ASSERT_TRUE(reader.go_to({.href = "two.xhtml", .progression = 0.5}));
  ASSERT_TRUE(reader.turn(Direction::Next).value());
  const std::string text = reader.visible().pages[0].text;
  // Halfway through sixty paragraphs and one page on, the text begins in the thirties.
  ASSERT_THAT(text, StartsWith("Paragraph 3"));

  ASSERT_TRUE(reader.change_layout({.viewport_height = 240, .root_font_size = 40}));
  // Only the part before the first full stop is looked for: from a page that begins "Paragraph
  // 34." that is "Paragraph 34". It may stand anywhere on the new page, as larger type breaks the
  // pages elsewhere.
  EXPECT_THAT(reader.visible().pages[0].text, HasSubstr(text.substr(0, text.find('.'))));

  EXPECT_EQ(reader.change_layout({.viewport_height = 0}).error().status, VESK_INVALID_ARGUMENT);
  // The refused layout must leave the reader usable, so a further jump still succeeds.
  EXPECT_TRUE(reader.go_to({}));
}

TEST_F(HostClient, EndsItsSession) {
  // The reader is a temporary that is destroyed at the end of this statement, and its session with
  // it. Only the id is left to ask with.
  const Id id = BookReader::open(book, faces, {})->session_id();
  EXPECT_EQ(read_publication(id).error().status, VESK_NOT_FOUND);
}

TEST_F(HostClient, RefusesAResponseThatIsShortLongOrDamaged) {
  Buffer response;
  ASSERT_EQ(vesk_read_publication(reader.session_id(), response.out(), Buffer().out()), VESK_OK);
  const Bytes whole(response.bytes().begin(), response.bytes().end());
  ASSERT_EQ(decode<Publication>(whole).value().toc.at(0).label, "Two");
  EXPECT_FALSE(decode<Artifact>(whole));

  constexpr std::size_t kLengthAt = 12, kHeader = 20;
  for (std::uint64_t size = 0; size <= whole.size() + 1; ++size) {
    Bytes message = whole;
    message.resize(size);
    // The length field takes the eight bytes from 12 to 20 and counts the whole message. It is
    // made to agree with every size tried, so a mere mismatch with the header cannot be what gives
    // a cut message away. Sizes under 20 have no room for the field, and the last round adds one
    // zero byte.
    if (size >= kHeader) std::memcpy(&message[kLengthAt], &size, sizeof size);
    EXPECT_EQ(decode<Publication>(message).has_value(), size == whole.size()) << size;
  }

  EncodedDisplayList list = reader.visible().display_list;
  ASSERT_TRUE(decode_display_list(list));
  // A single flipped bit in a copy of the list is enough to break its digest.
  list.bytes.back() ^= 1;
  EXPECT_THAT(decode_display_list(list).error().message, HasSubstr("digest"));
}

// A list's count is only believed as far as the bytes that follow it could hold its items.
TEST_F(HostClient, MakesRoomForAListOnceAndOnlyForWhatItsBytesHold) {
  std::string row;
  for (int cell = 0; cell < 500; ++cell) row += "<td>x</td>";
  const Bytes table = vesk::testing::BookBuilder().chapter("a.xhtml", "<table><tr>" + row + "</tr></table>").build();
  const BookReader cells = BookReader::open(table, faces, {}).value();
  const Page& page = cells.visible().pages.at(0);
  ASSERT_GE(page.semantic_nodes.size(), 500u);
  // A vector that grew item by item would usually end with room to spare, so equal size and
  // capacity show that the space was reserved once, for the exact count.
  EXPECT_EQ(page.semantic_nodes.capacity(), page.semantic_nodes.size());
  ASSERT_GE(page.text_runs.size(), 500u);
  EXPECT_EQ(page.text_runs.capacity(), page.text_runs.size());

  Buffer response;
  ASSERT_EQ(vesk_read_publication(reader.session_id(), response.out(), Buffer().out()), VESK_OK);
  Bytes message(response.bytes().begin(), response.bytes().end());
  // The header, the version and the session id, then the metadata record, whose length comes first.
  constexpr std::size_t kMetadataAt = 32;
  std::uint64_t metadata_length = 0;
  std::memcpy(&metadata_length, &message[kMetadataAt], sizeof metadata_length);
  // The record's length does not include its own eight bytes, so both are added to reach the spine
  // count. It is 2 for the book's two chapters.
  const std::size_t spine_count_at = kMetadataAt + sizeof metadata_length + metadata_length;
  ASSERT_EQ(message.at(spine_count_at), 2u);
  const std::uint32_t false_count = UINT32_MAX;
  // The message keeps its size but now claims 4294967295 spine items. The decoder has to notice
  // that the bytes run out.
  std::memcpy(&message[spine_count_at], &false_count, sizeof false_count);
  EXPECT_THAT(decode<Publication>(message).error().message, HasSubstr("ends too soon"));
}

TEST(HeapOptional, TellsAbsentFromEmptyAndCopiesItsValue) {
  const HeapOptional<std::string> absent, empty{std::string()}, word{std::string("word")};
  EXPECT_FALSE(absent.has_value());
  EXPECT_TRUE(empty.has_value());
  EXPECT_NE(absent, empty);
  EXPECT_EQ(absent, std::nullopt);
  EXPECT_EQ(empty, std::string());
  EXPECT_NE(word, std::string("other"));

  HeapOptional<std::string> copy = word;
  EXPECT_EQ(copy, word);
  // Changing the copy must leave word as it was, so the two cannot share one value on the heap.
  copy->append("s");
  EXPECT_EQ(*word, "word");
  copy = absent;
  EXPECT_EQ(copy, absent);
}

}  // namespace
}  // namespace vesk::host
