// What a publication holds. Every href is relative to the package document's directory, as the manifest writes it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/bytes.h"
#include "publication/xhtml/parse.h"

namespace vesk::publication {

// A style sheet.
struct LoadedTextResource {
  std::string href;
  std::shared_ptr<const std::string> text;  // never null; as UTF-8 reads it when it names no encoding of its own
  // Only of a sheet that is read in the encoding of the chapter that links it, as the archive holds it.
  std::shared_ptr<const std::string> undeclared_bytes;
};

// A font or an image.
struct LoadedBinaryResource {
  std::string href;
  std::string media_type;
  std::uint64_t byte_length = 0;
  SharedBytes bytes;  // of a font, once the fonts are loaded; null for good when its entry is damaged
};

// One spine item.
struct LoadedChapter {
  std::string idref;
  std::string href;
  bool linear = true;
};

// A spine item with its content. Items that name one file share its parse.
struct ParsedLoadedChapterSource {
  std::string idref;
  std::string href;
  bool linear = true;
  std::shared_ptr<const ParseResult> parse;  // never null
};

}  // namespace vesk::publication
