/*
 * Fills and reads the content that lines share. While a line is built, `set_clusters` and
 * `set_details` append to flat lists in the content and write the place into the text fragment;
 * the line's accessors later go through `content_of` and turn those indexes back into spans and
 * references. The indexes mean something only in the content that issued them, so a text fragment
 * has to be looked up through its own line.
 */
#include "layout/fragment/fragment.h"

#include <tuple>

#include "base/invariant.h"

namespace vesk::layout {
namespace {

constexpr TextDetails kPlainText;

// One static empty content serves the lines that have none, so references and spans taken from it
// outlive the call.
const LineContent& content_of(const LineFragment& line) {
  static const LineContent empty;
  return line.content ? *line.content : empty;
}

}  // namespace

std::span<const InlineFragment> LineFragment::children() const { return content_of(*this).children; }

std::optional<LineMarker> LineFragment::marker() const { return content_of(*this).marker; }

std::span<const ClusterPosition> LineFragment::clusters(const TextFragment& text) const {
  return content_of(*this).clusters_of(text);
}

const TextDetails& LineFragment::details(const TextFragment& text) const { return content_of(*this).details_of(text); }

double LineFragment::trailing_whitespace() const { return content_of(*this).trailing_whitespace; }

double LineFragment::excess() const { return content_of(*this).excess; }

double LineFragment::start_inset() const { return content_of(*this).start_inset; }

bool LineFragment::operator==(const LineFragment& other) const {
  const auto fields = [](const LineFragment& line) {
    // Goes through `content_of`, so a null content equals one that is present but empty.
    return std::tie(line.x, line.y, line.width, line.height, line.baseline, line.node, line.index, content_of(line));
  };
  return fields(*this) == fields(other);
}

bool BoxFragment::operator==(const BoxFragment& other) const = default;

void LineContent::set_clusters(TextFragment& text, std::span<const ClusterPosition> text_clusters) {
  // Taken before the insert: with 5 clusters stored and 3 given, the range starts at 5 and counts
  // 3.
  text.first_cluster = static_cast<std::uint32_t>(clusters.size());
  text.cluster_count = static_cast<std::uint32_t>(text_clusters.size());
  clusters.insert(clusters.end(), text_clusters.begin(), text_clusters.end());
}

void LineContent::set_details(TextFragment& text, const TextDetails& text_details) {
  if (text_details == kPlainText) {
    text.details_index = TextFragment::kNoDetails;
    return;
  }
  // The pieces of one item follow each other and usually agree.
  if (details.empty() || details.back() != text_details) details.push_back(text_details);
  // Only the last entry is compared: details A, A, B get indexes 0, 0, 1, while A, B, A stores
  // three entries.
  text.details_index = static_cast<std::uint32_t>(details.size() - 1);
}

std::span<const ClusterPosition> LineContent::clusters_of(const TextFragment& text) const {
  // Widened first, so that the sum cannot wrap at 32 bits.
  invariant(std::size_t{text.first_cluster} + text.cluster_count <= clusters.size(),
            "a text fragment's clusters are inside its line");
  return std::span(clusters).subspan(text.first_cluster, text.cluster_count);
}

const TextDetails& LineContent::details_of(const TextFragment& text) const {
  if (text.details_index == TextFragment::kNoDetails) return kPlainText;
  invariant(text.details_index < details.size(), "a text fragment's details are inside its line");
  return details[text.details_index];
}

void translate_children(BoxFragment& box, double dx, double dy) {
  // Only direct children are shifted: what lies deeper is placed relative to them and moves along.
  for (Fragment& child : box.children) {
    std::visit(
        [&](auto& fragment) {
          fragment.x += dx;
          fragment.y += dy;
        },
        child);
  }
}

}  // namespace vesk::layout
