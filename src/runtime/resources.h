// The publication's images, fonts and style sheets, as a host fetches them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "publication/loaded_document.h"

namespace vesk::runtime {

enum class RuntimeResourceKind : std::uint8_t { Image, Font, Stylesheet };

struct RuntimeResource {
  std::string href;  // The publication's own spelling of it.
  std::string media_type;
  SharedBytes bytes;
  std::optional<publication::ImageDimensions> pixel_size;
};

publication::EpubResult<RuntimeResource> get_resource(publication::LoadedEpubDocument& document,
                                                      RuntimeResourceKind kind, std::string_view href);

// Reads nothing, so that a resource that is too large can be refused first.
std::optional<std::uint64_t> resource_byte_length(const publication::LoadedEpubDocument& document,
                                                  RuntimeResourceKind kind, std::string_view href);

}  // namespace vesk::runtime
