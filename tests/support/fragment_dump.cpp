#include "support/fragment_dump.h"

#include <array>

#include <fmt/core.h>

#include "base/debug_form.h"
#include "base/overloaded.h"

namespace vesk::testing {
namespace {

using namespace layout;

class Dumper {
 public:
  explicit Dumper(const FormattingTree& tree) : tree_(tree) {}

  std::string dump(const BoxFragment& box, std::size_t depth) const {
    constexpr std::array kKinds = {"block", "leaf", "flow", "table", "row", "cell"};
    const auto name = fmt::format("{}#{}", kKinds.at(tree_.node(box.node).content.index()), box.node.value);
    std::string text = heading(name, box, depth) + "\n";
    for (const Fragment& child : box.children) {
      text += match(child, [&](const auto& kind) { return dump(kind, depth + 1); });
    }
    return text;
  }

 private:
  std::string dump(const LineFragment& line, std::size_t depth) const {
    const std::string_view flow = tree_.flow_text(line.node).text;
    std::string text = heading("line", line, depth) + ":";
    std::string inline_blocks;
    if (const auto marker = line.marker()) text += fmt::format(" disc@{}", marker->x);
    for (const InlineFragment& child : line.children()) {
      match(
          child,
          [&](const TextFragment& run) {
            text += fmt::format(" {}@{}", quoted(flow.substr(run.start, run.end - run.start)), run.x);
          },
          [&](const ImageFragment& image) { text += fmt::format(" image@{}", image.x); },
          [&](const BoxFragment& box) { inline_blocks += dump(box, depth + 1); });
    }
    return text + "\n" + inline_blocks;
  }

  static std::string heading(std::string_view name, const auto& fragment, std::size_t depth) {
    return fmt::format("{}{} {},{} {}x{}", std::string(2 * depth, ' '), name, fragment.x, fragment.y, fragment.width,
                       fragment.height);
  }

  const FormattingTree& tree_;
};

}  // namespace

std::string dump_fragments(const FormattingTree& tree, const BoxFragment& root) { return Dumper(tree).dump(root, 0); }

}  // namespace vesk::testing
