#include "css/cascade/cascaded_values.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <tuple>

#include <absl/container/flat_hash_map.h>

#include "css/cascade/property.h"

namespace vesk::css {
namespace {

// The contest for one property, whose declarations are offered from the strongest down.
class Contest {
 public:
  // Whether this one wins. One that reverts takes itself out, and all that is not below its origin or layer.
  bool offer(const Declaration& declaration, CascadeLevel level) {
    if (is_decided_ || (reverted_ && level >= *reverted_)) return false;
    const auto* keyword = std::get_if<WideKeyword>(&declaration.value);
    if (keyword && *keyword == WideKeyword::Revert) {
      reverted_ = CascadeLevel{level.origin, 0};
    } else if (keyword && *keyword == WideKeyword::RevertLayer) {
      reverted_ = level;
    } else {
      is_decided_ = true;
    }
    return is_decided_;
  }

 private:
  bool is_decided_ = false;
  std::optional<CascadeLevel> reverted_;
};

}  // namespace

CascadedValues::CascadedValues(std::span<const AppliedBlock> blocks) {
  const auto collect = [&](bool important) {
    for (const auto& [block, level] : blocks) {
      const std::span<const Declaration> declarations = block->declarations();
      for (auto each = declarations.rbegin(); each != declarations.rend(); ++each) {
        if (each->is_important == important) candidates_.push_back({&*each, level});
      }
    }
  };
  // Importance reverses the order of origins and of layers, but the style attribute stays ahead of the author's rules.
  collect(true);
  std::ranges::stable_sort(candidates_, {}, [](const Candidate& each) {
    return std::tuple(each.level.origin, each.level != kStyleAttributeLevel, each.level.layer);
  });
  collect(false);
}

CascadedValues::Longhands CascadedValues::longhands(WritingMode mode, Direction direction) const {
  Longhands result;
  std::array<Contest, kMaxLonghands> contests;
  for (const auto& [declaration, level] : candidates_) {
    if (!declaration->property) continue;
    const std::vector<Target>& targets = declaration->property->targets;
    for (std::size_t i = 0; i < targets.size(); ++i) {
      const std::size_t longhand = targets[i].longhand + physical_position(targets[i].relative, mode, direction);
      result.declared.set(longhand);
      if (contests[longhand].offer(*declaration, level)) result.winners[longhand] = {declaration, i};
    }
  }
  return result;
}

std::vector<const Declaration*> CascadedValues::custom_properties() const {
  std::vector<const Declaration*> winners;
  absl::flat_hash_map<std::string_view, Contest> contests;
  for (const auto& [declaration, level] : candidates_) {
    if (declaration->property) continue;
    if (contests[declaration->custom_name].offer(*declaration, level)) winners.push_back(declaration);
  }
  return winners;
}

}  // namespace vesk::css
