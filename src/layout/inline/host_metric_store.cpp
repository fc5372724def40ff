/*
 * Keeps the metrics that a host supplies and records the questions that found none. set() files a
 * metric under family key, rounded size and sample, or as a character's advance when the sample
 * starts with the marker; normal_line() and atom_advance() look there and leave a request on a
 * miss. Requests are never removed here, even once they are answered.
 */
#include "layout/inline/host_metric_store.h"

#include <cmath>

#include "base/arithmetic.h"
#include "base/utf8.h"

namespace vesk::layout {
namespace {

constexpr std::string_view kAtomMarker = "\uE00E";

// Compares with the stored keys without copying any text.
template <typename... Rest>
auto key_view(HostFont font, Rest... rest) {
  // Sizes become whole thousandths so that nearly equal ones meet in one key: 13.33333 gives
  // 13333.
  return std::tuple(font.family_key, saturating_cast<std::uint64_t>(std::round(font.size * 1000)), rest...);
}

template <typename Map, typename Key>
std::optional<typename Map::mapped_type> find_in(const Map& map, const Key& key) {
  const auto found = map.find(key);
  return found == map.end() ? std::nullopt : std::optional(found->second);
}

}  // namespace

bool HostMetricStore::set(HostFont font, std::string_view sample, const HostNormalLineMetric& metric) {
  if (!sample.starts_with(kAtomMarker)) {
    normal_lines_[HostMetricKey(key_view(font, sample))] = metric;
    return true;
  }
  const std::optional<char32_t> atom = first_char(sample.substr(kAtomMarker.size()));
  // An atom sample needs both a character after the marker and an advance.
  if (!atom || !metric.advance) return false;
  atom_advances_[AtomKey(key_view(font, *atom))] = *metric.advance;
  return true;
}

std::optional<HostNormalLineMetric> HostMetricStore::peek_normal_line(HostFont font, std::string_view sample) const {
  if (normal_lines_.empty()) return std::nullopt;
  return find_in(normal_lines_, key_view(font, sample));
}

std::optional<HostNormalLineMetric> HostMetricStore::normal_line(HostFont font, std::string_view sample) {
  const std::optional<HostNormalLineMetric> metric = peek_normal_line(font, sample);
  if (!metric) request(font, sample);
  return metric;
}

std::optional<double> HostMetricStore::peek_atom_advance(HostFont font, char32_t c) const {
  return find_in(atom_advances_, key_view(font, c));
}

std::optional<double> HostMetricStore::atom_advance(HostFont font, char32_t c) {
  const std::optional<double> advance = peek_atom_advance(font, c);
  if (!advance) request(font, std::string(kAtomMarker) + to_utf8(c));
  return advance;
}

std::string HostMetricStore::run_sample(HostFont font, const text::Face& face, char32_t c) {
  const auto key = key_view(font, &face, text::properties(c).script);
  if (const std::optional<char32_t> sample = find_in(run_samples_, key)) return to_utf8(*sample);
  // The first character stays the sample: if `H` is the first Latin character met in a face, a
  // later `a` also yields "H", so one sample serves the whole script.
  run_samples_.emplace(key, c);
  return to_utf8(c);
}

void HostMetricStore::request(HostFont font, std::string_view sample) {
  const auto key = key_view(font, sample);
  // Looking first avoids copying the strings of a request that is already there.
  if (!requests_.contains(key)) requests_.emplace(key);
}

}  // namespace vesk::layout
