// vesk-pages: a host that reads a book from cover to cover and writes each spread as a PNG file.

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>

#include <fmt/core.h>

#include "host/client/book_reader.h"
#include "host/client/digest.h"
#include "host/draw/image.h"
#include "host/draw/painter.h"
#include "host/options.h"

namespace vesk::host {
namespace {

namespace fs = std::filesystem;

/// Replaces the line of progress, on a terminal.
void show_progress(std::string_view text) {
  if (isatty(STDERR_FILENO)) fmt::print(stderr, "\r\x1b[K{}", text);
}

void complain(std::string_view message) {
  show_progress("");
  fmt::print(stderr, "vesk-pages: {}\n", message);
}

Result<Bytes> read_file(const fs::path& path) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path, error);
  if (error) return failure(fmt::format("cannot read {}: {}", path.string(), error.message()));
  Bytes bytes(size);
  if (!std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(bytes.data()), std::ssize(bytes))) {
    return failure("cannot read " + path.string());
  }
  return bytes;
}

Result<std::vector<PinnedFace>> read_faces(std::span<const FaceOption> options) {
  std::vector<PinnedFace> faces;
  for (const FaceOption& option : options) {
    HOST_TRY(bytes, read_file(option.file));
    faces.emplace_back(std::move(bytes), option.role, option.language);
  }
  return faces;
}

Result<Picture> fetch_image(const BookReader& reader, const ResourceRef& image, std::optional<DrawnSize> drawn) {
  HOST_TRY(resource, reader.fetch(image));
  return decode_image(resource.bytes, drawn);
}

/// The largest box that the spread draws each image in, in pixels, so that a drawing is rendered as sharp as it shows.
/// An image of which a part is drawn anywhere keeps its own size, in which that part is given.
std::map<std::string, DrawnSize> drawn_sizes(const Artifact& spread) {
  std::map<std::string, DrawnSize> sizes;
  std::set<std::string> in_parts;
  const Result<DisplayList> list = decode_display_list(spread.display_list);
  if (!list) return sizes;
  for (const Primitive& primitive : list->primitives) {
    const auto* image = std::get_if<Image>(&primitive);
    if (image == nullptr) continue;
    if (image->source) in_parts.insert(image->href);
    const Rect& box = image->tiles ? image->tiles->first : image->destination;
    DrawnSize& size = sizes[image->href];
    size.width = std::max(size.width, box.width * list->scale);
    size.height = std::max(size.height, box.height * list->scale);
  }
  for (const std::string& href : in_parts) sizes.erase(href);
  return sizes;
}

/// Fonts are kept for the whole book, images for one spread. A page is still worth drawing without one of its images.
Result<> fetch_assets(const BookReader& reader, Assets& assets) {
  for (const FontRef& font : reader.visible().fonts) {
    if (assets.fonts.has(font)) continue;
    HOST_TRY(resource, reader.fetch({ResourceKind::Font, font.href}));
    assets.fonts.add(font, resource.bytes);
  }
  assets.images.clear();
  const std::map<std::string, DrawnSize> sizes = drawn_sizes(reader.visible());
  for (const ResourceRef& resource : reader.visible().resources) {
    if (resource.kind != ResourceKind::Image) continue;
    const auto drawn = sizes.find(resource.href);
    if (Result<Picture> image =
            fetch_image(reader, resource, drawn == sizes.end() ? std::nullopt : std::optional(drawn->second))) {
      assets.images[resource.href] = std::move(*image);
    } else {
      complain(fmt::format("leaving out {}: {}", resource.href, image.error().message));
    }
  }
  return {};
}

Result<> write_png(const Artifact& spread, const Assets& assets, const fs::path& path) {
  HOST_TRY(list, decode_display_list(spread.display_list));
  // Cairo refuses a side of 65,536 pixels, which is all that has to be kept of a larger one.
  const auto pixels = [&](double length) {
    return static_cast<int>(std::min(std::ceil(length * list.scale), 65536.0));
  };
  const Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, pixels(spread.width), pixels(spread.height)));
  const Context cr(cairo_create(surface.get()));
  // The last row and column may lie partly outside the viewport, which is all that the list covers.
  set_color(cr.get(), {1, 1, 1, 1});
  cairo_paint(cr.get());
  paint(cr.get(), list, assets);

  cairo_status_t status = cairo_status(cr.get());
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_write_to_png(surface.get(), path.c_str());
  if (status == CAIRO_STATUS_SUCCESS) return {};
  return failure(fmt::format("cannot write {}: {}", path.string(), cairo_status_to_string(status)));
}

/// A book opens at its first linear chapter, and in the layout of the whole book a cover may come before that. Before a
/// chapter that the library refuses, there is nothing to turn to.
Result<> turn_to_first_page(BookReader& reader) {
  while (reader.visible().previous != Navigation::Terminal) {
    HOST_TRY(turned, reader.turn(Direction::Previous));
    if (!turned) break;
  }
  return {};
}

/// Calls `visit` with each spread of the range and the number of its first page, and gives how many there were.
Result<std::size_t> for_each_spread(BookReader& reader, const PageRange& pages,
                                    const std::function<Result<>(const Artifact&, std::size_t)>& visit) {
  std::size_t visited = 0;
  for (std::size_t page = 1; page <= pages.last;) {
    const Artifact& spread = reader.visible();
    const std::size_t next_page = page + spread.pages.size();
    if (next_page > pages.first) {
      show_progress(spread.book_page_count ? fmt::format("Page {} of {}", page, *spread.book_page_count)
                                           : fmt::format("Page {}", page));
      HOST_CHECK(visit(spread, page));
      ++visited;
    }
    HOST_TRY(turned, reader.turn(Direction::Next));
    if (!turned && visited == 0) return failure(fmt::format("the book ends at page {}", next_page - 1));
    if (!turned) break;
    page = next_page;
  }
  return visited;
}

/// The reader goes on past a chapter that the library refuses, and says so once it is done.
void report_refused(const BookReader& reader) {
  for (const RefusedChapter& chapter : reader.refused()) {
    complain(fmt::format("could not show {}: {}", chapter.href, chapter.message));
  }
}

/// Two builds, or two runs, that lay a book out alike print the same digest.
Result<> print_digest(BookReader& reader, const PageRange& pages) {
  Bytes covered;
  HOST_CHECK(for_each_spread(reader, pages, [&](const Artifact& spread, std::size_t /*first_page*/) -> Result<> {
    const Digest list = sha256(spread.display_list.bytes);
    covered.insert(covered.end(), list.begin(), list.end());
    for (const Page& page : spread.pages) {
      covered.insert(covered.end(), page.text.begin(), page.text.end());
      covered.push_back(0);
    }
    return {};
  }));
  show_progress("");
  fmt::print("{}\n", to_hex(sha256(covered)));
  report_refused(reader);
  return {};
}

Result<> run(const Options& options) {
  HOST_TRY(epub, read_file(options.book));
  HOST_TRY(faces, read_faces(options.faces));

  show_progress("Laying the book out");
  HOST_TRY(reader, BookReader::open(epub, faces, options.layout));
  HOST_TRY(publication, read_publication(reader.session_id()));
  HOST_CHECK(reader.lay_out_whole_book());
  HOST_CHECK(turn_to_first_page(reader));
  if (options.digest) return print_digest(reader, options.pages);

  std::error_code error;
  fs::create_directories(options.output, error);
  if (error) return failure(fmt::format("cannot make {}: {}", options.output.string(), error.message()));

  Assets assets{.fonts = FontSet(faces), .language = publication.metadata.language};
  HOST_TRY(written, for_each_spread(reader, options.pages, [&](const Artifact& spread, std::size_t page) -> Result<> {
             HOST_CHECK(fetch_assets(reader, assets));
             return write_png(spread, assets, options.output / fmt::format("page-{:04}.png", page));
           }));
  show_progress("");
  fmt::print("Wrote {} {} to {}\n", written, written == 1 ? "spread" : "spreads", options.output.string());
  report_refused(reader);
  return {};
}

}  // namespace
}  // namespace vesk::host

int main(int argc, char** argv) {
  const auto options = vesk::host::parse_options(argc, argv);
  if (!options) return options.error();
  const auto outcome = vesk::host::run(*options);
  if (!outcome) vesk::host::complain(outcome.error().message);
  return outcome ? EXIT_SUCCESS : EXIT_FAILURE;
}
