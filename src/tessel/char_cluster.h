// One grapheme cluster, prepared for testing how well fonts cover it.
#pragma once

#include <cstddef>
#include <span>

#include <absl/container/inlined_vector.h>

#include "text/face.h"

namespace vesk::tessel {

class CharCluster {
 public:
  explicit CharCluster(std::span<const char32_t> characters);

  bool is_emoji() const { return is_emoji_; }

  // The share of the characters that need a glyph for which the face has one, in the best of the cluster's own form,
  // its composition and its decomposition. 1 or more when the face covers the cluster.
  float coverage(const text::Face& face) const;

 private:
  struct Form {
    absl::InlinedVector<char32_t, 4> tested;
    std::size_t needed = 0;  // may be more than are tested
  };

  void add_form(std::span<const char32_t> characters);

  absl::InlinedVector<Form, 2> forms_;
  bool is_emoji_ = false;
};

}  // namespace vesk::tessel
