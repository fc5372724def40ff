// The style rules that apply on a device, ranked once by the cascade and filed under the id, class or type that their
// subject must have, so that an element is tested only against those that could match it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <absl/container/flat_hash_map.h>

#include "css/cascade/custom_properties.h"
#include "css/cascade/origin.h"
#include "css/cascade/stylesheet.h"
#include "css/selectors/document.h"
#include "css/selectors/matcher.h"
#include "css/values/device.h"

namespace vesk::css {

// Of two rules, the normal declarations of the one with the greater rank win.
using RuleRank = std::uint32_t;

// Only the author's rules are matched on a budget: when it is exhausted, the other origins' still apply.
struct Matchers {
  Matcher trusted;
  Matcher author;
};

class RuleIndex {
 public:
  // One selector of a style rule.
  struct Rule {
    const Selector* selector = nullptr;
    const DeclarationBlock* declarations = nullptr;
    CascadeLevel level;
  };

  RuleIndex(std::span<const CascadeSheet> sheets, const Device& device);

  const Rule& rule(RuleRank rank) const { return rules_[rank]; }
  const PropertyRegistry& registry() const { return registry_; }

  // Replaces `matched` by the rules that match the element, in rising rank.
  void match(const Document& document, ElementIndex element, Matchers& matchers, std::vector<RuleRank>& matched) const;

 private:
  using Bucket = std::vector<RuleRank>;
  using Buckets = absl::flat_hash_map<std::string_view, Bucket>;
  // By their names in lower case, which the matcher compares with or without regard to case as the document asks.
  using BucketsByType = absl::flat_hash_map<std::string, Bucket>;

  Bucket& bucket_for(const CompoundSelector& subject);

  std::vector<CascadeSheet> sheets_;  // everything below points into them
  std::vector<Rule> rules_;
  PropertyRegistry registry_;
  Buckets by_id_;
  Buckets by_class_;
  Buckets by_attribute_;
  BucketsByType by_type_;
  Bucket others_;
};

}  // namespace vesk::css
