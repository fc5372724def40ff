// A chapter's two style tables. Each stores equal records once, so styles are compared by id, and has a slot for
// every source node. Records are only ever added, and slots only go from empty to set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "base/invariant.h"
#include "style/contract/inline_style.h"
#include "style/contract/layout_style.h"
#include "style/contract/style_id.h"

namespace vesk::style {

struct StyleTableError {
  enum class Kind : std::uint8_t { NodeOutOfRange, AlreadyAssigned, StyleOutOfRange, Exhausted };

  Kind kind;
  std::string message;
};

template <class T>
using StyleTableResult = std::expected<T, StyleTableError>;

// Makes equal lists and texts in the records of one table one instance.
template <class Record>
struct PayloadInterners {
  void canonicalize(Record& /*record*/) {}
};

template <>
class PayloadInterners<InlineFormattingStyle> {
 public:
  void canonicalize(InlineFormattingStyle& record);

 private:
  template <class... Payloads>
  using ByHash = std::tuple<std::unordered_map<std::uint64_t, Payloads>...>;

  ByHash<FontFamilies, LanguageTag, SharedList<TextShadow>, SharedList<BoxShadow>, ResolvedUrl, TransformList> seen_;
};

template <class Record>
class StyleTable {
 public:
  using Id = RecordId<Record>;

  StyleTable() = default;
  explicit StyleTable(std::size_t node_count) : node_styles_(node_count) {}

  // Interning moves the records: it invalidates references to them, never ids.
  StyleTableResult<Id> intern(Record record);
  StyleTableResult<Id> intern_for_node(std::size_t node, Record record);

  // Fills a node's slot with a record already interned, for nodes known to share one.
  StyleTableResult<Id> assign(std::size_t node, Id id);

  // The record of an id that may not be this table's; the pointer is never null.
  StyleTableResult<const Record*> style(Id id) const;

  // The record of an id that is known to be this table's; any other id is an invariant stop.
  const Record& operator[](Id id) const {
    invariant(contains(id), "style id is inside its table");
    return styles_[id.index];
  }

  // Nothing when the slot is empty or there is no such node.
  std::optional<Id> node_style(std::size_t node) const {
    return node < node_styles_.size() ? node_styles_[node] : std::nullopt;
  }

  bool contains(Id id) const { return id.index < styles_.size(); }
  std::span<const Record> styles() const { return styles_; }
  std::size_t style_count() const { return styles_.size(); }
  std::size_t node_count() const { return node_styles_.size(); }

  // A hash of all the records in id order, kept up as they are added. Seeded like `style_fingerprint`.
  std::uint64_t fingerprint() const { return fingerprint_; }

 private:
  StyleTableResult<void> require_empty_slot(std::size_t node) const;

  std::vector<Record> styles_;
  std::vector<std::optional<Id>> node_styles_;
  std::unordered_multimap<std::uint64_t, Id> candidates_;
  PayloadInterners<Record> payloads_;
  std::uint64_t fingerprint_ = 0;
};

extern template class StyleTable<InlineFormattingStyle>;
extern template class StyleTable<LayoutStyle>;

using InlineStyleTable = StyleTable<InlineFormattingStyle>;
using LayoutStyleTable = StyleTable<LayoutStyle>;

}  // namespace vesk::style
