// Computes the custom properties that one element declares, each when it is first asked for.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "css/budget.h"
#include "css/cascade/custom_properties.h"
#include "css/cascade/declaration_block.h"
#include "css/values/value_parser.h"

namespace vesk::css {

class VariableResolver {
 public:
  // Values go into `computed`. Registered ones are computed in `context`, as it is at the time.
  // The budget is in bytes of text.
  VariableResolver(CustomProperties& computed, ValueContext& context, Budget& budget)
      : computed_(computed), context_(context), budget_(budget) {}

  // Takes the declaration that won the cascade for its name.
  void declare(const Declaration& declaration);

  // The text of a value without its var() references; nothing if that makes it invalid.
  std::optional<std::string> substitute(const DeferredValue& value, std::size_t depth = 0);

  void resolve_remaining();

 private:
  struct Pending {
    const Declaration* declaration = nullptr;
    bool is_started = false;
    bool is_cyclic = false;
  };

  std::optional<std::string_view> lookup(std::string_view name, std::size_t depth);
  void mark_cycle(const Pending& start);
  std::optional<std::string> compute(const Pending& pending, std::size_t depth);
  std::optional<std::string> keyword_value(std::string_view name, WideKeyword keyword);

  CustomProperties& computed_;
  ValueContext& context_;
  Budget& budget_;
  std::map<std::string_view, Pending> pending_;
  std::vector<Pending*> started_;  // each is waiting for the next
};

}  // namespace vesk::css
