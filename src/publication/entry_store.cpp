/*
 * Turns archive entries into byte buffers, decoded text, source trees, parses, hashes and image
 * sizes, and keeps each product in one `Products` record per entry. A chapter passes from `markup`
 * through `source_tree` to `parse`, and its text is dropped once the tree stands. The methods call
 * each other while holding references into the map, which relies on `node_hash_map` leaving its
 * nodes in place when it grows.
 */
#include "publication/entry_store.h"

#include <fmt/core.h>

#include "base/invariant.h"
#include "base/result.h"
#include "publication/resources/content_hash.h"
#include "publication/resources/stylesheet_text.h"
#include "publication/xhtml/element_scan.h"
#include "source/text_encoding.h"

namespace vesk::publication {
namespace {

// Moves a value to the heap as shared and immutable; an error passes through as it is.
template <typename T>
EpubResult<std::shared_ptr<const T>> shared(EpubResult<T> result) {
  VESK_TRY(value, std::move(result));
  return std::make_shared<const T>(std::move(value));
}

}  // namespace

const EpubResult<SharedBytes>& EntryStore::bytes(std::size_t entry) {
  auto& kept = products_[entry].bytes;
  if (!kept) kept.emplace(shared(archive_.read_bytes(entry)));
  return *kept;
}

const EpubResult<EntryStore::SharedText>& EntryStore::stylesheet_text(std::size_t entry) {
  Products& products = products_[entry];
  if (products.text) return *products.text;
  auto bytes = archive_.read_markup(entry);
  if (!bytes) return products.text.emplace(std::unexpected(std::move(bytes.error())));
  DecodedStylesheet decoded = decode_stylesheet(*bytes);
  if (decoded.follows_linking_document) {
    // The raw bytes are moved away only now that decoding has finished with them.
    products.undeclared_sheet = std::make_shared<const std::string>(*std::move(bytes));
  }
  return products.text.emplace(std::make_shared<const std::string>(std::move(decoded.text)));
}

// Looks up without creating a record, so it is also null until `stylesheet_text` has run for the
// entry.
EntryStore::SharedText EntryStore::undeclared_stylesheet_bytes(std::size_t entry) const {
  const auto found = products_.find(entry);
  return found == products_.end() ? nullptr : found->second.undeclared_sheet;
}

const std::string& EntryStore::content_hash(std::size_t entry) {
  std::string& hash = products_[entry].content_hash;
  // An empty string means that the hash has not been made yet.
  if (hash.empty()) {
    const EpubResult<SharedBytes>& content = bytes(entry);
    invariant(content.has_value(), "only a readable resource is hashed");
    hash = hash_bytes(**content);
  }
  return hash;
}

std::optional<ImageDimensions> EntryStore::image_dimensions(std::size_t entry) {
  Products& products = products_[entry];
  // The flag is set before the attempt, so an image that cannot be measured is not tried again.
  // Bytes already held are used first, which saves a second read of the archive.
  if (!std::exchange(products.measured, true)) {
    // Whether the image has been read or not, or could not be, its size is the same.
    if (products.bytes && *products.bytes) {
      products.dimensions = detect_image_dimensions(***products.bytes);
    } else if (auto inspected = archive_.inspect_image(entry)) {
      products.dimensions = *inspected;
    }
  }
  return products.dimensions;
}

const EpubResult<EntryStore::SharedText>& EntryStore::markup(std::size_t entry) {
  auto& kept = products_[entry].markup;
  if (!kept) kept.emplace(shared(read_decoded_markup(entry)));
  return *kept;
}

// There are three outcomes. An error notes the refusal and returns the raw text; an empty optional
// means the text can stay as it was read; a value replaces it, and the encoding it came from is
// noted.
EpubResult<std::string> EntryStore::read_decoded_markup(std::size_t entry) {
  Products& products = products_[entry];
  VESK_TRY(text, archive_.read_markup(entry));
  auto decoded = source::decode_markup(text);
  products.markup_is_utf8 = decoded.has_value();
  if (decoded && *decoded) products.encoding = source::markup_encoding(text).value_or("");
  if (!decoded) {
    products.refusal = fmt::format(R"(EPUB entry "{}" is in the text encoding "{}", which cannot be decoded)",
                                   archive_.entry_name(entry), decoded.error().label);
    return text;
  }
  return *decoded ? std::move(**decoded) : std::move(text);
}

EpubResult<void> EntryStore::load_chapter(std::size_t entry) {
  Products& products = products_[entry];
  // Once the tree exists the text has been released, and asking for it would read the entry again.
  // The refusal is still checked, because a tree can be built from text that could not be decoded.
  if (!products.source_tree) {
    VESK_CHECK(markup(entry));
  }
  if (products.refusal) return epub_error(*products.refusal);
  return {};
}

const EntryStore::SourceTree& EntryStore::source_tree(std::size_t entry) {
  Products& products = products_[entry];
  if (!products.source_tree) {
    static_cast<void>(load_chapter(entry));  // which notes a refusal for `parse`
    const std::string& text = *markup(entry).value();
    products.source_tree.emplace(products.markup_is_utf8 ? parse_utf8_source_tree(text) : parse_source_tree(text));
    // Only now may the text go, since `text` refers into it. A failed parse is kept in
    // `source_tree` as well, so nothing needs the text again.
    products.markup.reset();
  }
  return *products.source_tree;
}

std::shared_ptr<const source::SourceArena> EntryStore::source_with_epub_type(std::size_t entry, std::string_view word) {
  Products& products = products_[entry];
  if (!products.source_tree) {
    // Text that was already loaded is left in place after a vain search; text read just for the
    // search is released.
    const bool was_loaded = products.markup.has_value();
    if (products.absent_epub_type == word || !markup(entry)) return nullptr;
    if (!may_declare_epub_type(**markup(entry), word)) {
      products.absent_epub_type = word;
      if (!was_loaded) products.markup.reset();
      return nullptr;
    }
  }
  return source_tree(entry).value_or(nullptr);
}

// `finish` runs only on the call that builds the parse; later calls get the same object and ignore
// theirs. A tree that failed still gives a result, with no content but the error as a warning,
// whereas a read failure or refusal is returned as an error.
EpubResult<EntryStore::SharedParse> EntryStore::parse(std::size_t entry, absl::FunctionRef<void(ParseResult&)> finish) {
  SharedParse& kept = products_[entry].parse;
  if (kept) return kept;
  VESK_CHECK(load_chapter(entry));

  ParseResult result;
  if (const SourceTree& tree = source_tree(entry)) {
    result = convert_source_tree(*tree);
  } else {
    result.warnings.push_back(tree.error().message);
  }
  result.encoding = products_[entry].encoding;
  finish(result);
  kept = std::make_shared<const ParseResult>(std::move(result));
  return kept;
}

}  // namespace vesk::publication
