// Books made to hurt: each ends with pages or a clear error, and the process goes on reading.
#include <algorithm>
#include <cctype>
#include <ranges>
#include <regex>

#include "api/session.h"
#include "support/hostile_books.h"

namespace vesk::host {
namespace {

// The parameter is an unsigned char because std::tolower is undefined for negative values, which
// bytes from 0x80 up become where char is signed.
std::string lower(std::string text) {
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Compares in lower case, so the caller lowers the name first. The suffix test takes in prefixed
// names such as xlink:href.
bool is_link(std::string_view name) {
  return name == "href" || name == "src" || name == "cite" || name.ends_with(":href") || name == "action" ||
         name == "formaction" || name == "data";
}

// Every chapter of these books lies one folder down from the archive's root.
bool stays_in_archive(std::string_view relative) {
  if (relative.starts_with('/') || relative.starts_with('\\')) return false;
  // Depth counts the folders below the root: "../a.css" drops to 0 and passes, while "../../a.css"
  // reaches -1 and fails. A bare "#note" has no path left to split, so it passes.
  int depth = 1;
  for (const auto segment : std::views::split(relative.substr(0, relative.find_first_of("?#")), '/')) {
    // The decrement runs only for "..", thanks to the short circuit. Checking at each step catches
    // a path that leaves the root and comes back in.
    if (std::string_view(segment) == ".." && --depth < 0) return false;
    if (std::string_view(segment) != ".." && std::string_view(segment) != ".") ++depth;
  }
  return true;
}

// What in a note's HTML could run, or lead the host's view out of the book.
std::vector<std::string> dangers(const std::string& html) {
  static const std::regex kElement(R"(<(script|style|iframe|object|embed|form|button|meta|base|link|svg|math)\b)",
                                   std::regex::icase);
  static const std::regex kAttribute(R"re(\s([^\s="<>/]+)\s*=\s*"([^"]*)")re");
  // A slash cannot be part of the scheme, so "a/b:c" counts as relative.
  static const std::regex kScheme("^\\s*([A-Za-z][A-Za-z0-9+.-]*):");
  std::vector<std::string> found;
  for (auto match = std::sregex_iterator(html.begin(), html.end(), kElement); match != std::sregex_iterator();
       ++match) {
    found.push_back(match->str());
  }
  for (auto match = std::sregex_iterator(html.begin(), html.end(), kAttribute); match != std::sregex_iterator();
       ++match) {
    const std::string name = lower((*match)[1].str());
    const std::string value = (*match)[2].str();
    std::smatch scheme;
    const bool runs = name.starts_with("on") || name == "style";
    // With a scheme, the whole of it must be one of the four listed, in either case; without one,
    // the path decides.
    const bool leads_out =
        is_link(name) && (std::regex_search(value, scheme, kScheme)
                              ? !std::regex_match(lower(scheme[1].str()), std::regex("https?|mailto|tel"))
                              : !stays_in_archive(value));
    if (runs || leads_out) found.push_back(match->str());
  }
  return found;
}

// Large inputs, so the thread sanitizer leaves them out.
TEST(Limits, HostileInputEndsWithPagesOrAClearError) {
  const Bytes good = testing::good_book();
  std::size_t notes = 0;
  for (const testing::HostileInput& input : testing::hostile_inputs()) {
    const auto [error, footnotes] = testing::read_hostile(input);
    EXPECT_NE(error.status, VESK_PANIC) << input.name << ": " << error.message;
    EXPECT_NE(error.status, VESK_TERMINATED) << input.name << ": " << error.message;
    EXPECT_THAT(error.message, ::testing::Not(::testing::HasSubstr("reader actor"))) << input.name;
    EXPECT_TRUE(error.status == VESK_OK || !error.message.empty()) << input.name;
    for (const std::string& html : footnotes)
      EXPECT_THAT(dangers(html), ::testing::IsEmpty()) << input.name << ": " << html;
    notes += footnotes.size();
    // A fresh session on the good book after each input shows that the process still reads
    // properly.
    Session session(good);
    EXPECT_EQ(text_of(ok(session.request({}))), "One\nThe first chapter, which is short.") << "after " << input.name;
  }
  // Without this floor, the check on the notes would pass even if no input yielded any.
  EXPECT_GE(notes, 7U);
}

}  // namespace
}  // namespace vesk::host
