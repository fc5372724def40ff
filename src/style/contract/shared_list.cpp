/*
 * Builds the shared payload of a list, hash included, for the element types instantiated below; an
 * empty list allocates nothing.
 */
#include "style/contract/shared_list.h"

#include <utility>

#include "style/contract/hashing.h"

namespace vesk::style {

template <class T>
SharedList<T>::SharedList(std::vector<T> items) {
  if (items.empty()) return;
  // Hashed before the payload is built, since its initializer moves `items` away first.
  const std::uint64_t content_hash = absl::HashOf(items);
  payload_ = std::make_shared<const Payload>(Payload{std::move(items), content_hash});
}

template SharedList<char>::SharedList(std::vector<char>);
template SharedList<FiniteF32>::SharedList(std::vector<FiniteF32>);
template SharedList<FontFamily>::SharedList(std::vector<FontFamily>);
template SharedList<TextShadow>::SharedList(std::vector<TextShadow>);
template SharedList<BoxShadow>::SharedList(std::vector<BoxShadow>);

}  // namespace vesk::style
