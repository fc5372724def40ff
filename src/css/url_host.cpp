#include "css/url_host.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/ascii.h"
#include "base/uri.h"
#include "base/utf8.h"

namespace vesk::css {
namespace {

using namespace std::string_view_literals;
using Ipv6Pieces = std::vector<std::uint32_t>;

constexpr std::string_view kForbiddenInHost = "\0\t\n\r #/:<>?@[\\]^|"sv;

// Punycode takes time quadratic in the length of a label; no real label comes near this.
constexpr std::size_t kMaxInternationalLabel = 255;

// Saturates just above 32 bits, which is out of range for every caller.
std::optional<std::uint64_t> parse_digits(std::string_view digits, std::uint64_t radix) {
  std::uint64_t value = 0;
  for (const char c : digits) {
    const auto digit = hex_digit_value(c);
    if (!digit || *digit >= radix) return std::nullopt;
    value = std::min(value * radix + *digit, std::uint64_t{1} << 32);
  }
  return value;
}

std::string percent_decode(std::string_view text) {
  std::string decoded;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = text[at] == '%' && at + 2 < text.size() ? parse_digits(text.substr(at + 1, 2), 16) : std::nullopt;
    decoded += byte ? static_cast<char>(*byte) : text[at];
    if (byte) at += 2;
  }
  return decoded;
}

std::optional<std::uint64_t> parse_ipv4_number(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text.starts_with("0x")) return parse_digits(text.substr(2), 16);
  return parse_digits(text, text.front() == '0' ? 8 : 10);
}

bool is_numeric(std::string_view label) {
  return !label.empty() && (parse_digits(label, 10) || parse_ipv4_number(label));
}

std::expected<std::string, UrlError> parse_ipv4(const std::vector<std::string_view>& parts) {
  if (parts.size() > 4) return std::unexpected(UrlError::InvalidIpv4Address);
  std::uint64_t address = 0;
  for (std::size_t index = 0; index < parts.size(); ++index) {
    const std::size_t bits = index + 1 < parts.size() ? 8 : 8 * (4 - index);  // The last number fills what is left.
    const auto number = parse_ipv4_number(parts[index]);
    if (!number || *number >> bits != 0) return std::unexpected(UrlError::InvalidIpv4Address);
    address = address << bits | *number;
  }
  return fmt::format("{}.{}.{}.{}", address >> 24, address >> 16 & 0xFF, address >> 8 & 0xFF, address & 0xFF);
}

bool append_embedded_ipv4(Ipv6Pieces& pieces, std::string_view text) {
  const auto parts = split(text, '.');
  if (parts.size() != 4) return false;
  std::uint32_t address = 0;
  for (const std::string_view part : parts) {
    const auto number = parse_digits(part, 10);
    if (!number || *number > 0xFF || part != std::to_string(*number)) return false;
    address = address << 8 | static_cast<std::uint32_t>(*number);
  }
  pieces.insert(pieces.end(), {address >> 16, address & 0xFFFF});
  return true;
}

std::optional<Ipv6Pieces> parse_ipv6_pieces(std::string_view text) {
  Ipv6Pieces pieces;
  if (text.empty()) return pieces;
  const auto parts = split(text, ':');
  for (const std::string_view& part : parts) {
    if (&part == &parts.back() && append_embedded_ipv4(pieces, part)) break;
    const auto number = parse_digits(part, 16);
    if (!number || part.empty() || part.size() > 4) return std::nullopt;
    pieces.push_back(static_cast<std::uint32_t>(*number));
  }
  return pieces;
}

std::optional<Ipv6Pieces> parse_ipv6(std::string_view text) {
  const std::size_t gap = text.find("::");
  auto pieces = parse_ipv6_pieces(text.substr(0, gap));
  if (!pieces) return std::nullopt;
  if (gap == std::string_view::npos) return pieces->size() == 8 ? pieces : std::nullopt;
  const auto tail = parse_ipv6_pieces(text.substr(gap + 2));
  if (!tail || text.find('.') < gap || pieces->size() + tail->size() > 7) return std::nullopt;
  pieces->resize(8 - tail->size());
  pieces->insert(pieces->end(), tail->begin(), tail->end());
  return pieces;
}

// The first longest run of two or more zero pieces is written "::".
std::string serialize_ipv6(const Ipv6Pieces& pieces) {
  auto gap_begin = pieces.end();
  auto gap_end = pieces.end();
  for (auto begin = pieces.begin(); begin != pieces.end(); ++begin) {
    const auto end = std::find_if(begin, pieces.end(), [](std::uint32_t piece) { return piece != 0; });
    if (end - begin > std::max<std::ptrdiff_t>(gap_end - gap_begin, 1)) {
      gap_begin = begin;
      gap_end = end;
    }
  }
  return fmt::format("[{:x}{}{:x}]", fmt::join(pieces.begin(), gap_begin, ":"),
                     gap_begin == gap_end ? "" : "::", fmt::join(gap_end, pieces.end(), ":"));
}

// RFC 3492 §6.3.
class PunycodeWriter {
 public:
  explicit PunycodeWriter(std::string& out) : out_(out) {}

  void write(std::u32string_view label) {
    std::size_t handled = 0;
    for (const char32_t c : label) {
      if (c >= 0x80) continue;
      out_ += static_cast<char>(c);
      ++handled;
    }
    if (handled > 0) out_ += '-';
    std::size_t delta = 0;
    for (char32_t current = 0x80; handled < label.size(); ++current, ++delta) {
      char32_t next = 0x10FFFF;
      for (const char32_t c : label) next = c >= current ? std::min(next, c) : next;
      delta += (next - current) * (handled + 1);
      current = next;
      for (const char32_t c : label) {
        if (c < current) ++delta;
        if (c == current) write_delta(std::exchange(delta, 0), ++handled);
      }
    }
  }

 private:
  static constexpr std::string_view kDigits = "abcdefghijklmnopqrstuvwxyz0123456789";
  static constexpr std::size_t kBase = 36, kMinThreshold = 1, kMaxThreshold = 26, kSkew = 38, kFirstDamping = 700;

  void write_delta(std::size_t delta, std::size_t handled) {
    std::size_t rest = delta;
    for (std::size_t k = kBase;; k += kBase) {
      const std::size_t threshold = k <= bias_ ? kMinThreshold : std::min(k - bias_, kMaxThreshold);
      if (rest < threshold) break;
      out_ += kDigits[threshold + (rest - threshold) % (kBase - threshold)];
      rest = (rest - threshold) / (kBase - threshold);
    }
    out_ += kDigits[rest];
    adapt_bias(delta, handled);
  }

  void adapt_bias(std::size_t delta, std::size_t handled) {
    constexpr std::size_t kSpan = kBase - kMinThreshold;
    delta /= std::exchange(damping_, 2);
    delta += delta / handled;
    for (bias_ = 0; delta > kSpan * kMaxThreshold / 2; bias_ += kBase) delta /= kSpan;
    bias_ += (kSpan + 1) * delta / (delta + kSkew);
  }

  std::string& out_;
  std::size_t bias_ = 72;
  std::size_t damping_ = kFirstDamping;
};

std::expected<std::string, UrlError> parse_domain(std::string_view text) {
  const std::string domain = to_ascii_lower(percent_decode(text));
  const auto is_forbidden = [](char c) {
    return static_cast<unsigned char>(c) < ' ' || c == '\x7F' || c == '%' || kForbiddenInHost.contains(c);
  };
  if (!is_valid_utf8(domain) || std::ranges::any_of(domain, is_forbidden)) {
    return std::unexpected(UrlError::InvalidHostCharacter);
  }
  auto labels = split(domain, '.');
  if (labels.size() > 1 && labels.back().empty()) labels.pop_back();
  if (is_numeric(labels.back())) return parse_ipv4(labels);

  std::string ascii;
  for (const std::string_view label : labels) {
    std::u32string characters;
    for (const Utf8Char c : Chars(label)) characters += c.value;
    if (characters.size() == label.size()) {
      ascii += label;
    } else if (characters.size() <= kMaxInternationalLabel) {
      PunycodeWriter(ascii += "xn--").write(characters);
    } else {
      return std::unexpected(UrlError::InvalidHostCharacter);
    }
    ascii += '.';
  }
  if (!domain.ends_with('.')) ascii.pop_back();
  return ascii;
}

}  // namespace

std::expected<std::string, UrlError> parse_host(std::string_view text, HostSyntax syntax) {
  if (text.starts_with('[')) {
    const auto pieces = text.ends_with(']') ? parse_ipv6(text.substr(1, text.size() - 2)) : std::nullopt;
    if (!pieces) return std::unexpected(UrlError::InvalidIpv6Address);
    return serialize_ipv6(*pieces);
  }
  if (syntax == HostSyntax::Domain) return parse_domain(text);
  if (text.find_first_of(kForbiddenInHost) != std::string_view::npos) {
    return std::unexpected(UrlError::InvalidHostCharacter);
  }
  std::string host;
  append_percent_encoded(host, text, "");
  return host;
}

void append_percent_encoded(std::string& out, std::string_view text, std::string_view also) {
  append_percent_encoded_if(out, text, [&](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < ' ' || byte > '~' || also.contains(c);
  });
}

}  // namespace vesk::css
