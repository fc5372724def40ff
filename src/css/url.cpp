#include "css/url.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/ascii.h"
#include "base/result.h"
#include "base/uri.h"
#include "css/url_host.h"

namespace vesk::css {
namespace {

constexpr auto kNowhere = std::string_view::npos;

// What each component percent-encodes beside controls and non-ASCII bytes (URL Standard §1.3).
constexpr std::string_view kFragmentSet = " \"<>`";
constexpr std::string_view kQuerySet = " \"#<>";
constexpr std::string_view kSpecialQuerySet = " \"#<>'";
constexpr std::string_view kPathSet = " \"#<>?^`{}";
constexpr std::string_view kUserinfoSet = " \"#<>?^`{}/:;=@[\\]|";

struct SpecialScheme {
  std::string_view name;
  std::optional<std::uint32_t> default_port;
};

constexpr std::array<SpecialScheme, 6> kSpecialSchemes = {
    {{"ftp", 21}, {"file", std::nullopt}, {"http", 80}, {"https", 443}, {"ws", 80}, {"wss", 443}}};

const SpecialScheme* find_special_scheme(std::string_view name) {
  const auto* found = std::ranges::find(kSpecialSchemes, name, &SpecialScheme::name);
  return found == kSpecialSchemes.end() ? nullptr : found;
}

std::string without_stray_controls(std::string_view text) {
  const auto is_control_or_space = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && is_control_or_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_control_or_space(text.back())) text.remove_suffix(1);
  std::string cleaned(text);
  std::erase_if(cleaned, [](char c) { return c == '\t' || c == '\n' || c == '\r'; });
  return cleaned;
}

// Cuts `text` at the first `mark` and returns what followed it.
std::optional<std::string_view> take_after(std::string_view& text, char mark) {
  const std::size_t at = text.find(mark);
  if (at == kNowhere) return std::nullopt;
  const std::string_view tail = text.substr(at + 1);
  text = text.substr(0, at);
  return tail;
}

std::optional<std::string> take_scheme(std::string_view& text) {
  const auto name = uri_scheme(text);
  if (!name) return std::nullopt;
  text.remove_prefix(name->size() + 1);
  return to_ascii_lower(*name);
}

// 1 for ".", 2 for "..", in any percent-encoded spelling; 0 for an ordinary segment.
int count_dots(std::string_view segment) {
  int dots = 0;
  for (; !segment.empty() && dots < 2; ++dots) {
    if (segment.front() == '.') {
      segment.remove_prefix(1);
    } else if (equals_ignoring_ascii_case(segment.substr(0, 3), "%2e")) {
      segment.remove_prefix(3);
    } else {
      return 0;
    }
  }
  return segment.empty() ? dots : 0;
}

bool is_drive_letter(std::string_view text) {
  return text.size() == 2 && is_ascii_alpha(text[0]) && (text[1] == ':' || text[1] == '|');
}

bool starts_with_drive_letter(std::string_view text) {
  return is_drive_letter(text.substr(0, text.find_first_of("/\\")));
}

}  // namespace

// The basic URL parser (URL Standard §4.4), taken a component at a time.
class Url::Parser {
 public:
  Parser(std::string_view text, const Url* base) : rest_(text), base_(base) {}

  std::expected<Url, UrlError> parse() && {
    const auto fragment = take_after(rest_, '#');
    const auto query = take_after(rest_, '?');
    auto scheme = take_scheme(rest_);
    if (!scheme) {
      if (!base_) return std::unexpected(UrlError::RelativeWithoutBase);
      if (base_->has_opaque_path_ && !(fragment && !query && rest_.empty())) {
        return std::unexpected(UrlError::RelativeWithOpaqueBase);
      }
    }
    url_.scheme_ = scheme.value_or(base_ ? base_->scheme_ : "");
    special_ = find_special_scheme(url_.scheme_);
    if (scheme && !(special_ && base_ && base_->scheme_ == *scheme)) base_ = nullptr;

    VESK_CHECK(parse_authority_and_path());
    if (query) append_percent_encoded(url_.query_.emplace(), *query, special_ ? kSpecialQuerySet : kQuerySet);
    serialize(fragment);
    return std::move(url_);
  }

 private:
  bool is_file() const { return url_.scheme_ == "file"; }
  std::string_view slashes() const { return special_ ? "/\\" : "/"; }
  std::size_t leading_slashes() const { return std::min(rest_.find_first_not_of(slashes()), rest_.size()); }

  std::expected<void, UrlError> parse_authority_and_path() {
    const std::size_t slash_count = leading_slashes();
    if (slash_count >= 2 || (special_ && !is_file() && !base_)) {
      rest_.remove_prefix(special_ && !is_file() ? slash_count : 2);
      VESK_CHECK(is_file() ? parse_file_host() : parse_authority());
      if (special_ || !rest_.empty()) parse_path();
    } else if (base_) {
      resolve_against_base();
    } else if (is_file() || slash_count == 1) {
      if (is_file()) url_.authority_.emplace();
      parse_path();
    } else {
      url_.has_opaque_path_ = true;
      append_percent_encoded(url_.path_, rest_, "");
    }
    return {};
  }

  void resolve_against_base() {
    url_.authority_ = base_->authority_;
    if (rest_.empty()) {
      url_.path_ = base_->path_;
      url_.has_opaque_path_ = base_->has_opaque_path_;
      url_.query_ = base_->query_;
      return;
    }
    const std::size_t slash_count = leading_slashes();
    if (is_file() && starts_with_drive_letter(rest_.substr(slash_count))) {
      url_.path_.clear();
    } else if (slash_count == 0) {
      url_.path_ = base_->path_;
      shorten_path();
    } else if (is_file() && starts_with_drive_letter(std::string_view(base_->path_).substr(1))) {
      url_.path_ = base_->path_.substr(0, 3);
    }
    parse_path();
  }

  std::string_view take_authority() {
    const std::string_view authority = rest_.substr(0, rest_.find_first_of(slashes()));
    rest_.remove_prefix(authority.size());
    return authority;
  }

  std::expected<void, UrlError> parse_file_host() {
    url_.authority_.emplace();
    if (starts_with_drive_letter(rest_)) return {};
    if (const std::string_view text = take_authority(); !text.empty()) {
      VESK_TRY(host, parse_host(text, HostSyntax::Domain));
      if (host != "localhost") url_.authority_ = std::move(host);
    }
    return {};
  }

  std::expected<void, UrlError> parse_authority() {
    const std::string_view whole = take_authority();
    std::string_view text = whole;
    url_.authority_.emplace();
    if (const std::size_t at = text.rfind('@'); at != kNowhere) {
      append_credentials(text.substr(0, at));
      text.remove_prefix(at + 1);
    }
    const std::size_t colon = text.find(':', text.starts_with('[') ? text.find(']') : 0);
    if (text.substr(0, colon).empty() && (special_ || !whole.empty())) return std::unexpected(UrlError::EmptyHost);
    VESK_TRY(host, parse_host(text.substr(0, colon), special_ ? HostSyntax::Domain : HostSyntax::Opaque));
    *url_.authority_ += host;
    return append_port(colon == kNowhere ? "" : text.substr(colon + 1));
  }

  void append_credentials(std::string_view user) {
    std::string& out = *url_.authority_;
    const std::string_view password = take_after(user, ':').value_or("");
    append_percent_encoded(out, user, kUserinfoSet);
    if (!password.empty()) append_percent_encoded(out += ':', password, kUserinfoSet);
    if (!out.empty()) out += '@';
  }

  std::expected<void, UrlError> append_port(std::string_view digits) {
    if (digits.empty()) return {};
    std::uint32_t port = 0;
    for (const char digit : digits) {
      if (!is_ascii_digit(digit)) return std::unexpected(UrlError::InvalidPort);
      port = port * 10 + static_cast<std::uint32_t>(digit - '0');
      if (port > 0xFFFF) return std::unexpected(UrlError::InvalidPort);
    }
    if (!special_ || special_->default_port != port) (*url_.authority_ += ':') += std::to_string(port);
    return {};
  }

  void parse_path() {
    if (leading_slashes() > 0) rest_.remove_prefix(1);
    for (bool last = false; !last;) {
      const std::string_view segment = rest_.substr(0, rest_.find_first_of(slashes()));
      last = segment.size() == rest_.size();
      rest_.remove_prefix(last ? segment.size() : segment.size() + 1);
      if (const int dots = count_dots(segment); dots > 0) {
        if (dots == 2) shorten_path();
        if (last) url_.path_ += '/';
      } else if (is_file() && url_.path_.empty() && is_drive_letter(segment)) {
        url_.path_ = {'/', segment.front(), ':'};
      } else {
        append_percent_encoded(url_.path_ += '/', segment, kPathSet);
      }
    }
  }

  void shorten_path() {
    std::string& path = url_.path_;
    if (path.empty() || (is_file() && is_drive_letter(std::string_view(path).substr(1)))) return;
    path.resize(path.rfind('/'));
  }

  void serialize(std::optional<std::string_view> fragment) {
    std::string& href = url_.href_ = url_.scheme_ + ':';
    if (url_.authority_) {
      (href += "//") += *url_.authority_;
    } else if (!url_.has_opaque_path_ && url_.path_.starts_with("//")) {
      href += "/.";  // Without it the first segment would read back as a host.
    }
    href += url_.path_;
    if (url_.query_) (href += '?') += *url_.query_;
    if (fragment) append_percent_encoded(href += '#', *fragment, kFragmentSet);
  }

  std::string_view rest_;
  const Url* base_;
  const SpecialScheme* special_ = nullptr;
  Url url_;
};

std::expected<Url, UrlError> Url::parse(std::string_view text, const Url* base) {
  const std::string cleaned = without_stray_controls(text);
  return Parser(cleaned, base).parse();
}

std::string_view describe(UrlError error) {
  switch (error) {
    case UrlError::RelativeWithoutBase: return "the URL is relative and has no base";
    case UrlError::RelativeWithOpaqueBase: return "the URL is relative and its base has an opaque path";
    case UrlError::EmptyHost: return "the host is empty";
    case UrlError::InvalidHostCharacter: return "the host holds a forbidden character";
    case UrlError::InvalidPort: return "the port is not a number up to 65535";
    case UrlError::InvalidIpv4Address: return "the IPv4 address is malformed";
    case UrlError::InvalidIpv6Address: return "the IPv6 address is malformed";
  }
  std::unreachable();
}

}  // namespace vesk::css
