// Which resources are what. Media types are compared without regard to case, and their parameters are left out.
#pragma once

#include <optional>
#include <string_view>

namespace vesk::publication {

[[nodiscard]] bool is_media_type(std::string_view media_type, std::string_view name);
[[nodiscard]] bool is_stylesheet_media_type(std::string_view media_type);
[[nodiscard]] bool is_font_media_type(std::string_view media_type);
[[nodiscard]] bool is_image_media_type(std::string_view media_type);

// By the file name's extension, in any case.
[[nodiscard]] std::optional<std::string_view> image_media_type_of(std::string_view path);

}  // namespace vesk::publication
