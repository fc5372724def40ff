/*
 * Turns the custom properties of an element into text on demand. declare() queues a declaration in
 * pending_, and lookup() computes it and moves the outcome to computed_. As substitute() calls
 * lookup() for the names it meets, one request pulls in the properties it depends on. started_ is
 * the stack of computations under way, which shows when a reference leads back to one of them.
 */
#include "css/cascade/variable_resolver.h"

#include <utility>

#include "css/cascade/variables.h"

namespace vesk::css {
namespace {

// What keeping a custom property takes, apart from its name and value.
constexpr std::size_t kEntryCost = 64;

}  // namespace

// The entry keeps a pointer and a view of the name, so the declaration must outlive it. If the
// budget is short, nothing is queued and lookup() falls through to what computed_ holds.
void VariableResolver::declare(const Declaration& declaration) {
  if (budget_.spend(kEntryCost + declaration.custom_name.size())) {
    pending_.emplace(declaration.custom_name, Pending{&declaration});
  }
}

std::optional<std::string> VariableResolver::substitute(const DeferredValue& value, std::size_t depth) {
  if (!budget_.spend(value.text.size())) return std::nullopt;
  if (!value.has_variables) return value.text;
  return substitute_variables(value.text, depth, [this](std::string_view name, std::size_t reference_depth) {
    const std::optional<std::string_view> found = lookup(name, reference_depth);
    // Each use is charged, since a property that names another twice doubles its text.
    return found && budget_.spend(found->size()) ? found : std::nullopt;
  });
}

void VariableResolver::resolve_remaining() {
  while (!pending_.empty()) lookup(pending_.begin()->first, 0);
}

std::optional<std::string_view> VariableResolver::lookup(std::string_view name, std::size_t depth) {
  const auto entry = pending_.find(name);
  if (entry == pending_.end()) return computed_.find(name);
  Pending& pending = entry->second;
  if (pending.is_started) {
    mark_cycle(pending);
    return std::nullopt;
  }
  pending.is_started = true;
  // Entries of a std::map stay in place when others are erased, so this pointer holds during
  // nested lookups.
  started_.push_back(&pending);
  computed_.set(name, compute(pending, depth));
  started_.pop_back();
  pending_.erase(entry);
  return computed_.find(name);
}

// Every property of a cycle is invalid, whatever fallbacks it has.
void VariableResolver::mark_cycle(const Pending& start) {
  // If --a uses --b, --b uses --c and --c uses --b, this marks --c and --b but not --a.
  for (auto member = started_.rbegin(); member != started_.rend(); ++member) {
    (*member)->is_cyclic = true;
    if (*member == &start) break;
  }
}

std::optional<std::string> VariableResolver::compute(const Pending& pending, std::size_t depth) {
  const Declaration& declaration = *pending.declaration;
  const std::string_view name = declaration.custom_name;
  if (const auto* keyword = std::get_if<WideKeyword>(&declaration.value)) return keyword_value(name, *keyword);

  std::optional<std::string> text = substitute(std::get<DeferredValue>(declaration.value), depth);
  // The flag is set while substitute() runs, so it must be read afterwards: "--a: var(--a, 1px)"
  // yields "1px", which is dropped here.
  if (pending.is_cyclic) text.reset();
  const RegisteredProperty* registered = computed_.registration(name);
  if (!registered || registered->syntax.empty()) return text;

  if (text && budget_.spend(text->size() * registered->syntax.size())) {
    if (std::optional<std::string> typed = registered->compute(*text, context_);
        typed && budget_.spend(typed->size())) {
      return typed;
    }
  }
  // Reached when the text is missing, does not fit the syntax or exceeds the budget.
  return keyword_value(name, WideKeyword::Unset);
}

std::optional<std::string> VariableResolver::keyword_value(std::string_view name, WideKeyword keyword) {
  const std::optional<std::string_view> value = keyword == WideKeyword::Initial   ? computed_.initial(name)
                                                : keyword == WideKeyword::Inherit ? computed_.inherited(name)
                                                                                  : computed_.unset(name);
  return value && budget_.spend(value->size()) ? std::optional(std::string(*value)) : std::nullopt;
}

}  // namespace vesk::css
