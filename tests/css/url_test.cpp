#include "css/url.h"

#include <gtest/gtest.h>

namespace vesk::css {
namespace {

std::string resolve(std::string_view text, std::string_view base_text) {
  const auto base = Url::parse(base_text);
  const auto url = Url::parse(text, base ? &*base : nullptr);
  return url ? url->href() : std::string(describe(url.error()));
}

TEST(Url, ResolvesReferences) {
  // RFC 3986 §5.4, and what the URL Standard adds for special schemes.
  const struct {
    std::string_view reference, href;
  } cases[] = {
      {"g", "http://a/b/c/g"},
      {"./g/", "http://a/b/c/g/"},
      {"/g", "http://a/g"},
      {"//g", "http://g/"},
      {"?y", "http://a/b/c/d;p?y"},
      {"#s", "http://a/b/c/d;p?q#s"},
      {"", "http://a/b/c/d;p?q"},
      {"..", "http://a/b/"},
      {"../../../g", "http://a/g"},
      {"g..", "http://a/b/c/g.."},
      {"g?y/../x", "http://a/b/c/g?y/../x"},
      {"http:g", "http://a/b/c/g"},
      {"https:g", "https://g/"},
      {"..\\%2E%2e\\g", "http://a/g"},
      {" \tcaf\xC3\xA9 \n1.png?a b'#c d ", "http://a/b/c/caf%C3%A9%201.png?a%20b%27#c%20d"},
      {"a%20b%", "http://a/b/c/a%20b%"},
      {"DATA:image/png;base64,A B/../", "data:image/png;base64,A B/../"},
  };
  for (const auto& [reference, href] : cases) EXPECT_EQ(resolve(reference, "http://a/b/c/d;p?q#f"), href) << reference;
}

TEST(Url, CanonicalisesAuthoritiesAndOtherSchemes) {
  const struct {
    std::string_view text, base, href;
  } cases[] = {
      {"HTTP://u:p@w@EX%41MPLE.test:80", "", "http://u:p%40w@example.test/"},
      {"https://:@example.test:0080/", "", "https://example.test:80/"},
      {"http://0x7f.1/", "", "http://127.0.0.1/"},
      {"http://0300.0250.0.1./", "", "http://192.168.0.1/"},
      {"http://[0:0:1:0:0:0:0A:B]:8/", "", "http://[0:0:1::a:b]:8/"},
      {"http://[::ffff:1.2.3.4]/", "", "http://[::ffff:102:304]/"},
      {"http://[1:0:2:3:4:5:6::]/", "", "http://[1:0:2:3:4:5:6:0]/"},
      {"http://b\xC3\xBC"
       "cher.test/",
       "", "http://xn--bcher-kva.test/"},
      {"res://Host", "", "res://Host"},
      {"res:/.//a\\b", "", "res:/.//a\\b"},
      {"file://localhost/C|/../a", "", "file:///C:/a"},
      {"/b", "file:///C:/a", "file:///C:/b"},
      {"#top", "about:blank", "about:blank#top"},
  };
  for (const auto& [text, base, href] : cases) EXPECT_EQ(resolve(text, base), href) << text;
}

TEST(Url, Refuses) {
  const struct {
    std::string_view text, base;
    UrlError error;
  } cases[] = {
      {"a.css", "", UrlError::RelativeWithoutBase},
      {"a.css", "about:blank", UrlError::RelativeWithOpaqueBase},
      {"http://", "", UrlError::EmptyHost},
      {"res://user@/", "", UrlError::EmptyHost},
      {"http://a%20b/", "", UrlError::InvalidHostCharacter},
      {"http://a%FFb/", "", UrlError::InvalidHostCharacter},
      {"http://a:65536/", "", UrlError::InvalidPort},
      {"http://1.2.3.256/", "", UrlError::InvalidIpv4Address},
      {"http://a.09/", "", UrlError::InvalidIpv4Address},
      {"http://[1::2::3]/", "", UrlError::InvalidIpv6Address},
      {"http://[1:2]/", "", UrlError::InvalidIpv6Address},
  };
  for (const auto& [text, base, error] : cases) EXPECT_EQ(resolve(text, base), describe(error)) << text;
}

}  // namespace
}  // namespace vesk::css
