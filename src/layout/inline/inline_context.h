// The formatting context of inline flows, and the owner of a document's fonts. Text is only ever set in the faces that
// it was given: every generic family and every script falls back to the pinned ones, in their order.
// One context serves a whole document, on one thread.
#pragma once

#include <expected>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "layout/fragment/formatting_context.h"
#include "layout/inline/host_line_metric.h"
#include "layout/inline/measured_run.h"
#include "style/contract/inline_style.h"
#include "text/font_attributes.h"

namespace vesk::layout {

class TesselInlineContext final : public FormattingContext {
 public:
  // Each entry is a font file, which is shared and never copied. Fails when one of them holds no usable face.
  static std::expected<TesselInlineContext, std::string> make(std::span<const SharedBytes> pinned_fonts);

  TesselInlineContext(TesselInlineContext&&) noexcept;
  TesselInlineContext& operator=(TesselInlineContext&&) noexcept;
  ~TesselInlineContext() override;

  // Adds the faces of a publication's font file under the name that its style sheets use, with what they declare of
  // them, and gives the attributes that they are matched by. A failure changes nothing.
  std::expected<text::FontAttributes, std::string> register_named_font(std::string_view family, const SharedBytes& data,
                                                                       const text::DeclaredAttributes& declared = {});

  // The families of the pinned faces and then those registered by name, each once, in the order of registration.
  std::span<const std::string> family_names() const;
  // Only the names that `register_named_font` accepted, each once and as it was given.
  std::span<const std::string> named_family_names() const;

  // Lays a flow out whole, as one box of lines stacked from y 0. Splitting it between pages is the block container's
  // work, so a break token or an available block size is an error.
  LayoutResult<LayoutOutcome> layout(const FormattingTree& tree, FormattingNodeId node,
                                     const LayoutConstraints& constraints, const BreakToken* token,
                                     const CancelFlag& cancel) override;

  LayoutResult<IntrinsicInlineSizes> intrinsic_inline_sizes(const FormattingTree& tree, FormattingNodeId node) override;

  // The text on one line, as it would be painted in that style.
  MeasuredRun measure_run(const style::InlineFormattingStyle& style, std::string_view text);

  // The disc of a `disc` list marker in that style.
  MarkerGeometry measure_disc(const style::InlineFormattingStyle& style);

  // The annotation in the style of its base, but at its own size and without letter or word spacing.
  RubyMeasurement measure_ruby_annotation(const style::InlineFormattingStyle& base_style, std::string_view base_text,
                                          std::string_view annotation_text, float annotation_size);

  // Stores a host's measurement, which layout then prefers to its own. `family_key` is the names of a stack joined by
  // commas. Whoever keeps fragments has to drop them afterwards.
  void set_host_line_metric(std::string_view family_key, std::string_view sample, const HostNormalLineMetric& metric,
                            double font_size);

 private:
  struct State;

  explicit TesselInlineContext(std::unique_ptr<State> state);

  std::unique_ptr<State> state_;
};

}  // namespace vesk::layout
