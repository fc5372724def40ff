/*
 * Turns each request into one message: an eight-byte tag, a version, a 64-bit length, then the
 * fields in the order in which `encode` names them. `Message::of` picks a `put` overload for each
 * field; those for source points, source ranges, locators and layouts go through `record`, which
 * gives them a length of their own. A length is reserved as zero and patched once its fields are
 * written. Numbers go out in the machine's own byte order.
 */
#include <cstring>
#include <string_view>
#include <type_traits>

#include "host/client/records.h"

namespace vesk::host {
namespace {

class Message {
 public:
  template <class... Fields>
  static Bytes of(std::string_view tag, const Fields&... fields) {
    Message message;
    // Appended raw, since `put` would write a text's size in front of the tag.
    message.append(tag.data(), tag.size());
    message.put(kVersion);
    const std::size_t length_at = message.reserve_length();
    (message.put(fields), ...);
    // This length counts the whole message: an AdjacentRequest has 20 bytes up to here and 28 of
    // fields, so 48 is written.
    message.patch_length(length_at, message.bytes_.size());
    return std::move(message.bytes_);
  }

 private:
  static constexpr std::uint32_t kVersion = 1;

  template <class T>
    requires std::is_arithmetic_v<T> || std::is_enum_v<T>
  void put(T number) {
    append(&number, sizeof number);
  }

  template <class T>
  void put(const std::optional<T>& value) {
    // The flag takes one byte, and an absent value adds nothing after it.
    put(value.has_value());
    if (value) put(*value);
  }

  // Chosen over the template above because it is not one. It takes 12 bytes either way: a 32-bit
  // flag, then the id, or 0 when absent.
  void put(const std::optional<Id>& id) {
    put(std::uint32_t{id.has_value()});
    put(id.value_or(0));
  }

  void put(const std::string& text) {
    put(static_cast<std::uint32_t>(text.size()));
    append(text.data(), text.size());
  }

  void put(const std::vector<std::uint32_t>& items) {
    put(static_cast<std::uint32_t>(items.size()));
    for (const std::uint32_t item : items) put(item);
  }

  void put(const TextPosition& at) {
    for (const std::uint32_t index : {at.block, at.line, at.run, at.character}) put(index);
  }

  void put(const SourcePoint& point) { record(point.path, point.offset); }
  void put(const SourceRange& range) { record(range.start, range.end); }
  void put(const Locator& at) { record(at.href, at.anchor, at.source_point, at.source_range, at.progression); }

  void put(const Layout& layout) {
    record(layout.viewport_width, layout.viewport_height, layout.margin_top, layout.margin_right, layout.margin_bottom,
           layout.margin_left, layout.spread_mode, layout.first_page_alone, layout.spread_gap, layout.root_font_size,
           layout.line_height, layout.font_family, layout.render_ratio);
  }

  template <class... Fields>
  void record(const Fields&... fields) {
    const std::size_t length_at = reserve_length();
    const std::size_t body_at = bytes_.size();
    (put(fields), ...);
    // Unlike the message's length, this one leaves out its own eight bytes: an empty locator is a
    // four-byte text size and four absent flags, so 8 is written.
    patch_length(length_at, bytes_.size() - body_at);
  }

  // Returns an offset and not a pointer, since later appends may move the buffer.
  std::size_t reserve_length() {
    const std::size_t at = bytes_.size();
    put(std::uint64_t{0});
    return at;
  }

  // `at` need not be a multiple of eight, hence the copy.
  void patch_length(std::size_t at, std::uint64_t length) { std::memcpy(&bytes_[at], &length, sizeof length); }

  void append(const void* data, std::size_t size) {
    const auto* first = static_cast<const std::uint8_t*>(data);
    bytes_.insert(bytes_.end(), first, first + size);
  }

  Bytes bytes_;
};

}  // namespace

Bytes encode(const ArtifactRequest& request) {
  return Message::of("VESKREQ1", request.session_id, request.request_id, request.layout, request.locator,
                     request.text_profile);
}

Bytes encode(const AdjacentRequest& request) {
  return Message::of("VESKNAV1", request.session_id, request.request_id, request.from_artifact_id, request.direction);
}

Bytes encode(const ForegroundHandoff& request) {
  // The expected artifact is optional here and takes the 12-byte form; in a BackgroundHandoff it
  // is a bare 8-byte id.
  return Message::of("VESKFGH1", request.session_id, request.expected_visible_artifact_id,
                     request.candidate_artifact_id);
}

Bytes encode(const BackgroundRequest& request) {
  return Message::of("VESKBGQ1", request.session_id, request.expected_visible_artifact_id, request.work_budget);
}

Bytes encode(const BackgroundHandoff& request) {
  return Message::of("VESKHOF1", request.session_id, request.expected_visible_artifact_id,
                     request.candidate_artifact_id);
}

Bytes encode(const SearchRequest& request) {
  const SearchQuery& query = request.query;
  return Message::of("VESKSRQ1", request.session_id, request.artifact_id, query.text, query.case_sensitive,
                     query.whole_word, query.limit);
}

Bytes encode(const TextRangeRequest& request) {
  return Message::of("VESKTRQ1", request.session_id, request.artifact_id, request.page_index, request.start,
                     request.end);
}

Bytes encode(const ExactSourceRangeRequest& request) {
  return Message::of("VESKESQ1", request.session_id, request.artifact_id, request.href, request.range);
}

}  // namespace vesk::host
