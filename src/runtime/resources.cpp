/*
 * Finds a resource by its kind and href, then hands out its content or just its length. Both entry
 * points use the same lookup, so they agree on which hrefs exist.
 */
#include "runtime/resources.h"

#include <fmt/core.h>

#include "base/result.h"

namespace vesk::runtime {
namespace {

using enum RuntimeResourceKind;

std::string_view name_of(RuntimeResourceKind kind) {
  return kind == Image ? "Image" : kind == Font ? "Font" : "Stylesheet";
}

std::optional<std::size_t> find(const publication::LoadedEpubDocument& document, RuntimeResourceKind kind,
                                std::string_view href) {
  if (kind == Stylesheet) return document.find_stylesheet(href);
  return kind == Image ? document.find_image(href) : document.find_font(href);
}

}  // namespace

publication::EpubResult<RuntimeResource> get_resource(publication::LoadedEpubDocument& document,
                                                      RuntimeResourceKind kind, std::string_view href) {
  const std::optional<std::size_t> index = find(document, kind, href);
  if (!index) return publication::epub_error(fmt::format("resource not found: {} {}", name_of(kind), href));
  // A style sheet's text is already held by the document, so this branch reads no file, and the
  // media type is fixed here instead of coming from the file's record.
  if (kind == Stylesheet) {
    const publication::LoadedTextResource& sheet = document.stylesheets()[*index];
    return RuntimeResource{sheet.href, "text/css", share(to_bytes(*sheet.text))};
  }
  VESK_TRY(bytes, kind == Image ? document.read_image_bytes(*index) : document.read_font_bytes(*index));
  const publication::LoadedBinaryResource& file = (kind == Image ? document.images() : document.fonts())[*index];
  // Only an image has a pixel size, and even that may be unknown; a font leaves the member empty.
  return RuntimeResource{file.href, file.media_type, std::move(bytes),
                         kind == Image ? document.ensure_image_dimensions_loaded(*index) : std::nullopt};
}

std::optional<std::uint64_t> resource_byte_length(const publication::LoadedEpubDocument& document,
                                                  RuntimeResourceKind kind, std::string_view href) {
  const std::optional<std::size_t> index = find(document, kind, href);
  // An unknown href gives no value, which a caller can tell apart from a resource of length 0.
  if (!index) return std::nullopt;
  if (kind == Stylesheet) return document.stylesheets()[*index].text->size();
  return (kind == Image ? document.images() : document.fonts())[*index].byte_length;
}

}  // namespace vesk::runtime
