// The terms on which block and inline layout meet: a node, constraints and a break token go in, fragments come out.
#pragma once

#include <atomic>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "layout/fragment/break_token.h"
#include "layout/fragment/fragment.h"
#include "layout/fragment/node_id.h"

namespace vesk::layout {

class FormattingTree;

// Floats outside a box that reach into it: the insets hold from the box's top down to `until`.
struct FloatIntrusion {
  double left = 0;
  double right = 0;
  double until = 0;

  bool operator==(const FloatIntrusion&) const = default;
};

struct LayoutConstraints {
  // The room left before a break is due. Absent when the node is not to be broken.
  std::optional<double> available_block_size = std::nullopt;
  // The block size of a whole page's content box, which is also what inline images are scaled down to fit.
  std::optional<double> fragmentainer_block_size = std::nullopt;
  std::optional<FloatIntrusion> float_intrusion = std::nullopt;
  // The content height that the parent imposes, and the basis of percentage heights.
  std::optional<double> fixed_block_size = std::nullopt;
  double inline_size = 0;
};

// The margin box of a float that reaches below the box that placed it, in that box's block coordinates.
struct EscapedFloat {
  double inline_extent = 0;
  double top = 0;
  double bottom = 0;
  bool right = false;

  bool operator==(const EscapedFloat&) const = default;
};

struct LayoutOutcome {
  BoxFragment fragment;                                  // At (0, 0). For an inline flow, its children are all lines.
  std::optional<BreakToken> break_token = std::nullopt;  // Present when the node goes on in the next fragmentainer.
  std::vector<EscapedFloat> float_bands = {};
};

struct IntrinsicInlineSizes {
  double min_content = 0;
  double max_content = 0;

  bool operator==(const IntrinsicInlineSizes&) const = default;
};

struct LayoutError {
  enum class Kind : std::uint8_t { Cancelled, Invalid };

  static LayoutError cancelled() { return {Kind::Cancelled, {}}; }
  static LayoutError invalid(std::string text) { return {Kind::Invalid, std::move(text)}; }

  Kind kind = Kind::Invalid;
  std::string message;

  bool operator==(const LayoutError&) const = default;
};

// `Cancelled`, or `Invalid("message")`.
std::string debug_form(const LayoutError& error);

template <typename T>
using LayoutResult = std::expected<T, LayoutError>;

inline std::unexpected<LayoutError> invalid_layout(std::string message) {
  return std::unexpected(LayoutError::invalid(std::move(message)));
}

// Lets any thread ask a running layout to give up. Copies share one flag.
class CancelFlag {
 public:
  void cancel() const { flag_->store(true, std::memory_order_release); }
  bool is_cancelled() const { return flag_->load(std::memory_order_acquire); }

  // Fails with `Cancelled` once the flag is set.
  LayoutResult<void> check() const {
    if (is_cancelled()) return std::unexpected(LayoutError::cancelled());
    return {};
  }

 private:
  std::shared_ptr<std::atomic<bool>> flag_ = std::make_shared<std::atomic<bool>>(false);
};

// A way of laying nodes out. Results depend on the arguments alone; the calls are not const because a context
// remembers work that it has done.
class FormattingContext {
 public:
  virtual ~FormattingContext() = default;

  // `token` is null to lay the node out from its start.
  virtual LayoutResult<LayoutOutcome> layout(const FormattingTree& tree, FormattingNodeId node,
                                             const LayoutConstraints& constraints, const BreakToken* token,
                                             const CancelFlag& cancel) = 0;

  virtual LayoutResult<IntrinsicInlineSizes> intrinsic_inline_sizes(const FormattingTree& tree,
                                                                    FormattingNodeId node) = 0;
};

}  // namespace vesk::layout
