// The start tag of an SVG file's root element, which is all that its size takes.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vesk::source {

// The attributes of a root `svg` element in the SVG namespace that say how large the picture is, as written.
struct SvgRootAttributes {
  std::optional<std::string> width;
  std::optional<std::string> height;
  std::optional<std::string> view_box;

  bool operator==(const SvgRootAttributes&) const = default;
};

// Reads a file piece by piece up to the end of its root element's start tag, and no further. A file whose root is not
// an `svg` element in the SVG namespace, that is not well-formed up to there, or whose root starts only after
// `kSvgRootReadLimit` bytes, is no SVG picture.
class SvgRootReader {
 public:
  static constexpr std::size_t kSvgRootReadLimit = 64 * 1024;

  SvgRootReader();
  ~SvgRootReader();
  SvgRootReader(const SvgRootReader&) = delete;
  SvgRootReader& operator=(const SvgRootReader&) = delete;

  // Takes the next piece of the file; `last` says that none follows. Returns whether another piece is wanted.
  bool feed(std::string_view piece, bool last);

  // Once no piece is wanted: the root's attributes, or nothing when the file is no SVG picture.
  [[nodiscard]] const std::optional<SvgRootAttributes>& root() const { return root_; }

 private:
  struct Parser;

  std::unique_ptr<Parser> parser_;
  std::size_t read_ = 0;
  bool done_ = false;
  std::optional<SvgRootAttributes> root_;
};

// The same over a file held whole, or its beginning.
[[nodiscard]] std::optional<SvgRootAttributes> read_svg_root(std::string_view file);

}  // namespace vesk::source
