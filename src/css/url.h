// URLs as the WHATWG URL Standard parses and serialises them. A Url is always absolute and in its canonical form.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace vesk::css {

enum class UrlError : std::uint8_t {
  RelativeWithoutBase,
  RelativeWithOpaqueBase,
  EmptyHost,
  InvalidHostCharacter,
  InvalidPort,
  InvalidIpv4Address,
  InvalidIpv6Address,
};

std::string_view describe(UrlError error);

class Url {
 public:
  // Parses UTF-8 `text`, resolving it against `base` when it is relative.
  static std::expected<Url, UrlError> parse(std::string_view text, const Url* base = nullptr);

  const std::string& href() const { return href_; }

  friend bool operator==(const Url& a, const Url& b) { return a.href_ == b.href_; }

 private:
  class Parser;

  Url() = default;

  std::string scheme_;
  std::optional<std::string> authority_;  // Credentials, host and port, serialised.
  std::string path_;                      // Each segment with its leading slash, unless the path is opaque.
  bool has_opaque_path_ = false;
  std::optional<std::string> query_;
  std::string href_;
};

}  // namespace vesk::css
