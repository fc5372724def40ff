#pragma once

#include "layout/inline/font_book.h"
#include "layout/inline/host_metric_store.h"
#include "layout/inline/text_measurer.h"

namespace vesk::layout {

// What all the flows of a document are set with.
struct InlineResources {
  FontBook fonts;
  TextMeasurer measurer{fonts};
  HostMetricStore host_metrics;
};

}  // namespace vesk::layout
