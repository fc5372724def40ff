/*
 * Stores each distinct record once and uses its position as its id. A new record is hashed and
 * compared with the stored records of that hash; only when none is equal are its payloads swapped
 * for shared instances and the record appended. Node slots hold ids and are checked before
 * anything changes, so a refused call leaves the table as it was.
 */
#include "style/contract/style_table.h"

#include <limits>
#include <string_view>
#include <type_traits>
#include <utility>

#include <absl/hash/hash.h>
#include <fmt/core.h>

#include "base/result.h"

namespace vesk::style {
namespace {

using Kind = StyleTableError::Kind;

template <class Record>
constexpr bool kIsLayout = std::is_same_v<Record, LayoutStyle>;

template <class Record>
constexpr std::string_view kRecordName = kIsLayout<Record> ? "layout style" : "inline style";

template <class Record>
constexpr std::string_view kIdName = kIsLayout<Record> ? "layout style id" : "style id";

std::unexpected<StyleTableError> failure(Kind kind, std::string message) {
  return std::unexpected(StyleTableError{kind, std::move(message)});
}

}  // namespace

void PayloadInterners<InlineFormattingStyle>::canonicalize(InlineFormattingStyle& record) {
  // Two contents with one hash only lose the sharing: payloads are compared by content wherever they live.
  const auto share = [this]<class Payload>(Payload& payload) {
    auto& seen = std::get<std::unordered_map<std::uint64_t, Payload>>(seen_);
    // Inserts a copy only when the hash is new; otherwise this is the payload that came first with
    // that hash.
    const Payload& first = seen.try_emplace(payload.hash(), payload).first->second;
    // The comparison keeps a payload whose hash merely collides from taking on another's content.
    if (first == payload) payload = first;
  };
  share(record.font.families);
  if (record.text.language) share(*record.text.language);
  share(record.paint.text_shadows);
  share(record.paint.box_shadows);
  if (record.paint.background_image) share(record.paint.background_image->url);
  share(record.paint.transform);
}

template <class Record>
auto StyleTable<Record>::intern(Record record) -> StyleTableResult<Id> {
  // Still right for the stored record, because canonicalizing swaps payloads only for equal ones.
  const std::uint64_t hash = style_fingerprint(record);
  for (auto [candidate, end] = candidates_.equal_range(hash); candidate != end; ++candidate) {
    if (styles_[candidate->second.index] == record) return candidate->second;
  }
  // With 4294967295 records stored, the next still gets the last index, 4294967295; one more is
  // refused.
  if (styles_.size() > std::numeric_limits<std::uint32_t>::max()) {
    return failure(Kind::Exhausted, fmt::format("{} table exhausted its u32 identifiers", kRecordName<Record>));
  }
  const Id id{static_cast<std::uint32_t>(styles_.size())};
  payloads_.canonicalize(record);
  styles_.push_back(std::move(record));
  candidates_.emplace(hash, id);
  // Chained on the previous value, so the order of records counts. A duplicate returned earlier
  // and leaves it unchanged.
  fingerprint_ = absl::HashOf(fingerprint_, hash);
  return id;
}

template <class Record>
auto StyleTable<Record>::intern_for_node(std::size_t node, Record record) -> StyleTableResult<Id> {
  VESK_CHECK(require_empty_slot(node));
  VESK_TRY(id, intern(std::move(record)));
  node_styles_[node] = id;
  return id;
}

template <class Record>
auto StyleTable<Record>::assign(std::size_t node, Id id) -> StyleTableResult<Id> {
  VESK_CHECK(require_empty_slot(node));
  // Wanted only for its error: a slot never receives an index beyond the stored records.
  VESK_CHECK(style(id));
  node_styles_[node] = id;
  return id;
}

template <class Record>
StyleTableResult<const Record*> StyleTable<Record>::style(Id id) const {
  if (contains(id)) return &styles_[id.index];
  return failure(Kind::StyleOutOfRange,
                 fmt::format("{} {} is outside {} interned styles", kIdName<Record>, id.index, styles_.size()));
}

template <class Record>
StyleTableResult<void> StyleTable<Record>::require_empty_slot(std::size_t node) const {
  if (node >= node_styles_.size()) {
    return failure(Kind::NodeOutOfRange, fmt::format("node index {} is outside {} slots", node, node_styles_.size()));
  }
  // A filled slot refuses even the id that it already holds.
  if (const std::optional<Id> assigned = node_styles_[node]) {
    return failure(Kind::AlreadyAssigned,
                   fmt::format("node index {} already has {} {}", node, kRecordName<Record>, assigned->index));
  }
  return {};
}

template class StyleTable<InlineFormattingStyle>;
template class StyleTable<LayoutStyle>;

}  // namespace vesk::style
