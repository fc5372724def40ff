/*
 * Renders a layout error as text; the message of a cancelled one is dropped.
 */
#include "layout/fragment/formatting_context.h"

#include "base/debug_form.h"

namespace vesk::layout {

std::string debug_form(const LayoutError& error) {
  return error.kind == LayoutError::Kind::Cancelled ? "Cancelled" : "Invalid(" + quoted(error.message) + ")";
}

}  // namespace vesk::layout
