/*
 * Cuts the bytes of a message into fields and checks them on the way. Reads go through `take`,
 * which moves `rest_` forward, and faults go through `require`. A nested record replaces `rest_`
 * with its own body until `leave_record` puts back what follows it.
 */
#include "host/client/cursor.h"

namespace vesk::host {
namespace {

// The format's trees are at most 65 levels deep, inside a few other records.
constexpr int kMaxDepth = 80;

// Unicode §3.9, table 3-7.
bool is_utf8(ByteView bytes) {
  constexpr char32_t kLeastOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
  for (std::size_t at = 0; at < bytes.size();) {
    const std::uint8_t lead = bytes[at++];
    // The leading one bits of the first byte give the length: 0xE2 has three, and 0xE2 0x82 0xAC
    // becomes 0x20AC. A single one bit marks a continuation byte, which cannot start a character.
    const int length = std::countl_one(lead);
    if (length == 0) continue;
    if (length == 1 || length > 4) return false;
    char32_t character = lead & (0x7Fu >> length);
    for (int i = 1; i < length; ++i, ++at) {
      if (at == bytes.size() || std::countl_one(bytes[at]) != 1) return false;
      character = character << 6 | (bytes[at] & 0x3Fu);
    }
    const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
    // The least value rules out overlong forms: 0xC0 0x80 would give 0, below the 0x80 that two
    // bytes must reach.
    if (character < kLeastOfLength[length] || character > 0x10FFFF || surrogate) return false;
  }
  return true;
}

}  // namespace

void Cursor::require(bool holds, std::string_view fault) {
  if (!holds && fault_.empty()) fault_ = fault;
}

ByteView Cursor::take(std::uint64_t count) {
  require(count <= rest_.size(), "it ends too soon");
  // After any fault, an old one included, nothing is taken and `rest_` stays where it is.
  if (!fault_.empty()) return {};
  const ByteView taken = rest_.first(count);
  rest_ = rest_.subspan(count);
  return taken;
}

void Cursor::tag(std::string_view expected) {
  require(std::ranges::equal(take(expected.size()), expected), "another tag");
}

void Cursor::field(bool& value) {
  const auto byte = next<std::uint8_t>();
  require(byte <= 1, "a flag that is neither 0 nor 1");
  value = byte == 1;
}

void Cursor::field(std::string& text) {
  const ByteView bytes = take(next<std::uint32_t>());
  require(is_utf8(bytes), "text that is not UTF-8");
  text.assign(bytes.begin(), bytes.end());
}

void Cursor::field(Bytes& bytes) {
  const ByteView view = blob();
  bytes.assign(view.begin(), view.end());
}

void Cursor::field(Digest& digest) {
  require(next<std::uint32_t>() == digest.size(), "a digest of another length");
  std::ranges::copy(take(digest.size()), digest.begin());
}

// Unlike other options, an id takes its twelve bytes even when it is absent.
void Cursor::field(std::optional<Id>& id) {
  const auto present = next<std::uint32_t>();
  if (present == 1) {
    id = next<Id>();
  } else {
    // The eight bytes are read as a plain number, since reading an Id refuses values below 1.
    require(present == 0 && next<std::uint64_t>() == 0, "a malformed optional id");
  }
}

std::optional<ByteView> Cursor::enter_record() {
  require(depth_ < kMaxDepth, "records nested too deep");
  const ByteView body = blob();
  if (!fault_.empty()) return std::nullopt;
  ++depth_;
  // With 20 bytes left and a length of 5, the length takes 8, the cursor narrows to the 5 of the
  // body, and the last 7 are returned for `leave_record`.
  return std::exchange(rest_, body);
}

void Cursor::leave_record(ByteView after) {
  require(rest_.empty(), "bytes left over in a record");
  --depth_;
  rest_ = after;
}

}  // namespace vesk::host
