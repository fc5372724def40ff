// The ZIP container of a publication. Entries are stored or deflated, and are read whole only at exactly their declared
// length and with the right checksum.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <absl/container/flat_hash_map.h>

#include "base/bytes.h"
#include "publication/archive/entry_stream.h"
#include "publication/archive/preflight.h"
#include "publication/epub_error.h"
#include "publication/resources/image_dimensions.h"

namespace vesk::publication {

class EpubArchive {
 public:
  [[nodiscard]] static EpubResult<EpubArchive> open(Bytes bytes);

  EpubArchive(EpubArchive&&) noexcept = default;
  EpubArchive& operator=(EpubArchive&&) noexcept = default;

  [[nodiscard]] std::size_t entry_count() const { return entries_.size(); }
  [[nodiscard]] const std::string& entry_name(std::size_t index) const;
  // Nothing when the entry cannot be opened: it is encrypted, compressed in some other way, or not where it should be.
  [[nodiscard]] std::optional<std::uint64_t> entry_size(std::size_t index) const;

  // The entry with that path, or else with that path percent-decoded.
  [[nodiscard]] std::optional<std::size_t> find_entry(std::string_view path) const;
  // The same, saying why there is none.
  [[nodiscard]] EpubResult<std::size_t> resolve_entry_index(std::string_view path) const;

  [[nodiscard]] EpubResult<Bytes> read_bytes(std::size_t index) const;
  // The entry's content from its start, inflated only as far as it is read, and checked neither for its length nor for
  // its checksum.
  [[nodiscard]] EpubResult<EntryStream> open_stream(std::size_t index) const;
  // The size of the image that the entry holds, from as much of its start as that needs.
  [[nodiscard]] EpubResult<std::optional<ImageDimensions>> inspect_image(std::size_t index) const;
  // The entry must be UTF-8. A byte order mark stays.
  [[nodiscard]] EpubResult<std::string> read_text(std::size_t index) const;
  [[nodiscard]] EpubResult<std::string> read_text(std::string_view path) const;
  // Markup, in whatever encoding it has: the source tree decodes it.
  [[nodiscard]] EpubResult<std::string> read_markup(std::size_t index) const;

 private:
  EpubArchive() = default;

  [[nodiscard]] EpubResult<ByteSpan> compressed_data(std::size_t index) const;
  template <typename Buffer>
  [[nodiscard]] EpubResult<Buffer> read(std::size_t index) const;

  Bytes bytes_;
  std::vector<preflight::DirectoryEntry> entries_;
  std::vector<std::string> names_;
  absl::flat_hash_map<std::string_view, std::size_t> index_by_name_;  // keyed by views of `names_`
};

}  // namespace vesk::publication
