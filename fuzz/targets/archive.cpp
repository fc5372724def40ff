// An EPUB file. Checksums keep changed bytes away from everything inside an archive, so an input may also be a listing,
// which is packed first: each file is a line "=== path" and then its content.

#include "fuzz/common/checks.h"
#include "fuzz/common/small_book.h"
#include "fuzz/common/small_font.h"
#include "fuzz/target.h"
#include "publication/resources/image_dimensions.h"
#include "reader/publication_record.h"
#include "reader/wire/encode.h"

namespace vesk::fuzz {
namespace {

constexpr std::string_view kFileMark = "\n=== ";

Bytes pack_listing(std::string_view listing) {
  std::vector<testing::ZipEntry> entries;
  while (listing.starts_with(kFileMark)) {
    listing.remove_prefix(kFileMark.size());
    const std::string_view file = listing.substr(0, listing.find(kFileMark));
    const std::string_view name = file.substr(0, file.find('\n'));
    entries.push_back({std::string(name), std::string(file.substr(std::min(name.size() + 1, file.size())))});
    listing.remove_prefix(file.size());
  }
  return stored_archive(std::move(entries));
}

void run(ByteSpan input) {
  const std::string_view text = as_text(input);
  const auto document =
      open_book(text.starts_with(kFileMark) ? pack_listing(text) : to_bytes(text), small_font_policy());
  if (!document) return;

  publication::LoadedEpubDocument& book = document->publication();
  if (const auto record = reader::build_reader_publication(1, book)) {
    std::ignore = reader::wire::encode_reader_publication(*record);
  }
  for (std::size_t image = 0; image < book.images().size(); ++image) {
    const auto measured = book.ensure_image_dimensions_loaded(image);
    // Measuring reads only the start of an image, and must find there what the whole image says.
    if (const auto bytes = book.read_image_bytes(image)) {
      require(measured == publication::detect_image_dimensions(**bytes), "an image measures as its bytes do");
    }
  }
  check_book(*document);
}

std::vector<Bytes> make_seeds() {
  const auto least = testing::BookBuilder().chapter("a.xhtml", "a").entries();
  std::string listing;
  for (const testing::ZipEntry& entry : small_book().entries()) {
    listing.append(kFileMark).append(entry.name).append("\n").append(entry.content);
  }
  return {small_book().build(), testing::make_zip(least), stored_archive(least, {.zip64 = true, .comment = "PK"}),
          to_bytes(listing)};
}

}  // namespace

const Target kArchive{"archive", run, make_seeds};

}  // namespace vesk::fuzz
