/*
 * Finds or builds the cascade for a device, a user sheet and a list of author sheets. The entries
 * stand in order of use: a hit moves to the end, and a miss is added there after the front entry
 * of a full list is dropped. The answer is therefore the last entry either way.
 */
#include "style/chapter/cascade_cache.h"

#include <algorithm>

#include "base/result.h"
#include "publication/resources/publication_url.h"
#include "style/cascader/break_properties.h"
#include "style/cascader/style_document.h"
#include "style/chapter/user_agent_sheet.h"

namespace vesk::style {
namespace {

constexpr std::size_t kCapacity = 8;

// Our own sheets name no file, so one URL does for every chapter.
StyleResult<css::CascadeSheet> parse_own_sheet(std::string_view text, css::Origin origin) {
  VESK_TRY(sheet, parse_stylesheet(text, publication::kPublicationBaseUrl));
  return css::CascadeSheet{std::move(sheet), origin};
}

}  // namespace

StyleResult<css::Cascade> CascadeCache::get(const css::Device& device, std::string_view user_sheet,
                                            std::span<Sheet* const> author_sheets) {
  const auto found = std::ranges::find_if(entries_, [&](const Entry& entry) {
    // Author sheets are compared by address and order, not by text, so a Sheet must stay the same
    // while an entry names it.
    return entry.device == device && entry.user_sheet == user_sheet &&
           std::ranges::equal(entry.author_sheets, author_sheets);
  });
  if (found != entries_.end()) {
    // With entries A B C D, a hit on B leaves A C D B.
    std::rotate(found, found + 1, entries_.end());
  } else {
    // Building comes before dropping, so a failure leaves the entries as they were.
    VESK_TRY(cascade, build(device, user_sheet, author_sheets));
    if (entries_.size() == kCapacity) entries_.erase(entries_.begin());
    entries_.push_back({device, std::string(user_sheet), {author_sheets.begin(), author_sheets.end()}, cascade});
  }
  return entries_.back().cascade;
}

StyleResult<css::Cascade> CascadeCache::build(const css::Device& device, std::string_view user_sheet,
                                              std::span<Sheet* const> author_sheets) {
  if (built_in_.empty()) {
    VESK_TRY(registrations, parse_own_sheet(break_properties::registration_sheet(), css::Origin::UserAgent));
    VESK_TRY(defaults, parse_own_sheet(user_agent_sheet(), css::Origin::UserAgent));
    // Set only when both sheets have parsed; after a failure it is still empty and the next build
    // tries again.
    built_in_ = {registrations, defaults};
  }
  std::vector<css::CascadeSheet> sheets = built_in_;
  if (!user_sheet.empty()) {
    VESK_TRY(overrides, parse_own_sheet(user_sheet, css::Origin::User));
    sheets.push_back(overrides);
  }
  // Where origin and specificity are equal, the later sheet wins, so the given order must be kept.
  for (Sheet* sheet : author_sheets) {
    VESK_TRY(parsed, sheet->parsed());
    sheets.push_back({parsed, css::Origin::Author});
  }
  return css::Cascade(sheets, device);
}

}  // namespace vesk::style
