#pragma once

#include <bitset>
#include <tuple>

#include <absl/container/flat_hash_map.h>

#include "layout/inline/font_book.h"
#include "layout/inline/host_metric_store.h"
#include "layout/inline/text_measurer.h"

namespace vesk::layout {

// What all the flows of a document are set with.
struct InlineResources {
  FontBook fonts;
  TextMeasurer measurer{fonts};
  HostMetricStore host_metrics;
  // For a family stack, a size and a face: the scripts that the host's store has been asked about.
  absl::flat_hash_map<std::tuple<const FamilyStack*, float, const text::Face*>, std::bitset<256>> sampled_scripts;
};

}  // namespace vesk::layout
