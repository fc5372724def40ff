#include "paint/ruby_share.h"

#include <cstddef>
#include <limits>
#include <string_view>
#include <utility>

#include "base/utf8.h"

namespace vesk::paint {

std::optional<RubyShare> ruby_share(const Flow& flow, const layout::TextItem& item, const layout::TextFragment& run) {
  if (!item.ruby_annotation || item.text.empty()) return std::nullopt;
  const std::string_view base = item.text;
  const auto length = static_cast<double>(count_chars(base));
  const auto fraction_before = [&](std::size_t byte) {
    return static_cast<double>(count_chars(base.substr(0, byte - flow.text.item_start(run.item)))) / length;
  };
  const bool is_last = run.end == flow.text.item_end(run.item);
  return RubyShare{fraction_before(run.start),
                   is_last ? std::numeric_limits<double>::infinity() : fraction_before(run.end)};
}

const layout::RubyMeasurement* ruby_measurement(const PagePainter& painter, const Flow& flow,
                                                const layout::TextFragment& run) {
  const auto& measurements = painter.chapter().ruby_measurements;
  const auto found = measurements.find(std::pair(flow.node, std::size_t{run.item}));
  return found == measurements.end() ? nullptr : &found->second;
}

}  // namespace vesk::paint
