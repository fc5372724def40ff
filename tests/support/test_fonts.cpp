/*
 * Finds, names and loads the font files that tests use. An enumerator's number is the index into
 * one table of paths and families, and also into a cache of loaded bytes. Bytes are read from disk
 * on the first request for a font and handed out as a shared buffer after that.
 */
#include "support/test_fonts.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace vesk::testing {
namespace {

// A path without a leading slash is relative to the system's font directory; the faces cut for
// books have a full path.
struct FontFile {
  std::string_view path, family;
};

// In the order of `TestFont`.
constexpr std::array kFiles = {
    FontFile{"truetype/croscore/Tinos-Regular.ttf", "Tinos"},
    FontFile{"truetype/croscore/Tinos-Bold.ttf", "Tinos"},
    FontFile{"truetype/croscore/Tinos-Italic.ttf", "Tinos"},
    FontFile{"truetype/croscore/Arimo-Regular.ttf", "Arimo"},
    FontFile{"opentype/ipaexfont-mincho/ipaexm.ttf", "IPAexMincho"},
    FontFile{"truetype/noto/NotoNaskhArabic-Regular.ttf", "Noto Naskh Arabic"},
    FontFile{"truetype/noto/NotoSerif-Regular.ttf", "Noto Serif"},
    FontFile{"opentype/noto/NotoSerifCJK-Regular.ttc", "Noto Serif CJK JP"},
    FontFile{VESK_BOOK_FONT_DIR "/tinos-italic-latin.woff", "Tinos"},
    FontFile{VESK_BOOK_FONT_DIR "/tinos-italic-latin.woff2", "Tinos"},
    FontFile{VESK_BOOK_FONT_DIR "/noto-serif-cjk-latin.otf", "Noto Serif CJK JP"},
    FontFile{"truetype/croscore/Cousine-Regular.ttf", "Cousine"},
    FontFile{"truetype/noto/NotoSerifDevanagari-Regular.ttf", "Noto Serif Devanagari"},
};

Bytes read_font(const std::string& path) {
  // file_size throws its own error when the file is missing, before the check below can; that one
  // catches a file that can't be opened or read to its full size.
  Bytes bytes(std::filesystem::file_size(path));
  std::ifstream file(path, std::ios::binary);
  if (!file.read(reinterpret_cast<char*>(bytes.data()), std::ssize(bytes))) {
    throw std::runtime_error("cannot read " + path);
  }
  return bytes;
}

}  // namespace

std::string font_path(TestFont font) {
  const std::string_view path = kFiles.at(std::to_underlying(font)).path;
  return path.starts_with('/') ? std::string(path) : "/usr/share/fonts/" + std::string(path);
}

std::string_view font_family(TestFont font) { return kFiles.at(std::to_underlying(font)).family; }

SharedBytes font_bytes(TestFont font) {
  static std::mutex mutex;
  static std::array<SharedBytes, kFiles.size()> loaded;
  // The lock is held while the file is read, so a second thread that asks for the same font waits
  // and gets the first one's buffer. If reading throws, the slot stays empty and the next call
  // tries again.
  const std::scoped_lock lock(mutex);
  SharedBytes& bytes = loaded.at(std::to_underlying(font));
  if (!bytes) bytes = share(read_font(font_path(font)));
  return bytes;
}

}  // namespace vesk::testing
