// The archive together with all that has been made of its entries. It is kept by entry, not by href, so that a file
// which the package names a thousand times is still read and held once. Failures are kept too, and not tried again.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <absl/container/node_hash_map.h>
#include <absl/functional/function_ref.h>

#include "base/bytes.h"
#include "publication/archive/epub_archive.h"
#include "publication/epub_error.h"
#include "publication/resources/image_dimensions.h"
#include "publication/xhtml/parse.h"

namespace vesk::publication {

class EntryStore {
 public:
  using SharedText = std::shared_ptr<const std::string>;
  using SharedParse = std::shared_ptr<const ParseResult>;

  explicit EntryStore(EpubArchive archive) : archive_(std::move(archive)) {}

  [[nodiscard]] const EpubArchive& archive() const { return archive_; }

  [[nodiscard]] const EpubResult<SharedBytes>& bytes(std::size_t entry);
  // Decoded as a style sheet, with U+FFFD for what its encoding does not allow.
  [[nodiscard]] const EpubResult<SharedText>& stylesheet_text(std::size_t entry);
  // The bytes of a readable sheet that names no encoding and is not UTF-8, which its chapter's encoding decodes; else
  // null.
  [[nodiscard]] SharedText undeclared_stylesheet_bytes(std::size_t entry) const;
  // The entry must be readable.
  [[nodiscard]] const std::string& content_hash(std::size_t entry);
  // Measuring reads only the start of the image, and keeps none of it. A damaged image may have a size, though it
  // cannot be read.
  [[nodiscard]] std::optional<ImageDimensions> image_dimensions(std::size_t entry);

  // A chapter's text is held from here until it is parsed.
  EpubResult<void> load_chapter(std::size_t entry);
  // Null when the chapter is beyond reading or repair, or cannot declare such a type; its text is then not kept.
  [[nodiscard]] std::shared_ptr<const source::SourceArena> source_with_epub_type(std::size_t entry,
                                                                                 std::string_view word);
  // `finish` may amend the result before it is first shared.
  [[nodiscard]] EpubResult<SharedParse> parse(std::size_t entry, absl::FunctionRef<void(ParseResult&)> finish);

 private:
  using SourceTree = EpubResult<std::shared_ptr<const source::SourceArena>>;

  struct Products {
    std::optional<EpubResult<SharedBytes>> bytes;
    std::optional<EpubResult<SharedText>> text;    // of a style sheet
    SharedText undeclared_sheet;                   // its bytes, when they name no encoding and are not UTF-8
    std::optional<EpubResult<SharedText>> markup;  // of a chapter, until it is parsed
    std::optional<std::string> refusal;            // why a chapter that was read cannot be decoded
    bool markup_is_utf8 = false;                   // decoded, or UTF-8 as read
    std::string encoding;                          // what a chapter was decoded from, when not UTF-8
    std::string content_hash;
    bool measured = false;
    std::optional<ImageDimensions> dimensions;
    std::optional<SourceTree> source_tree;
    std::string absent_epub_type;  // the last word that the chapter was searched for in vain
    SharedParse parse;
  };

  // A chapter's text, decoded once into UTF-8 as it is read; one in an encoding that nothing decodes stays as it is,
  // and its refusal is noted.
  const EpubResult<SharedText>& markup(std::size_t entry);
  EpubResult<std::string> read_decoded_markup(std::size_t entry);
  // The chapter must be loaded.
  const SourceTree& source_tree(std::size_t entry);

  EpubArchive archive_;
  absl::node_hash_map<std::size_t, Products> products_;
};

}  // namespace vesk::publication
