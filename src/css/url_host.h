// The host of a URL: a domain, an IPv4 or IPv6 address, or an opaque host (URL Standard §3).
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "css/url.h"

namespace vesk::css {

// Special schemes name domains and IPv4 addresses; the hosts of all other schemes are opaque.
enum class HostSyntax : std::uint8_t { Domain, Opaque };

// The serialised host. No host is ever contacted, so international labels are Punycode-encoded as they stand,
// without the mapping table of UTS #46.
std::expected<std::string, UrlError> parse_host(std::string_view text, HostSyntax syntax);

// Appends `text` with controls, non-ASCII bytes and the characters of `also` percent-encoded.
void append_percent_encoded(std::string& out, std::string_view text, std::string_view also);

}  // namespace vesk::css
