// The names of archive entries.
#pragma once

#include <string>
#include <string_view>

namespace vesk::publication {

// UTF-8 when it is valid, since archivers often forget the flag that says so; otherwise code page 437.
[[nodiscard]] std::string decode_entry_name(std::string_view raw_name);

// Whether the name is that of a file, in normal form, inside the archive's root, with no backslash or control
// character.
[[nodiscard]] bool is_safe_file_name(std::string_view name);

}  // namespace vesk::publication
