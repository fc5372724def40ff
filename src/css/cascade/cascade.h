// The engine's entry point: style sheets and a device on one side, a document on the other, computed styles out.
#pragma once

#include <memory>
#include <span>

#include "css/cascade/computed_style.h"
#include "css/cascade/origin.h"
#include "css/cascade/stylesheet.h"
#include "css/selectors/document.h"
#include "css/values/device.h"

namespace vesk::css {

// The computed styles of a document. They need neither the document nor the cascade that made them.
class DocumentStyles {
 public:
  struct Storage;

  explicit DocumentStyles(std::shared_ptr<const Storage> storage);

  // Null below an element with `display: none`. Elements that are styled alike get the same object.
  const ComputedStyle* style(ElementIndex element) const;

 private:
  std::shared_ptr<const Storage> storage_;
};

class RuleIndex;

// The rules that apply on a device, indexed for matching. It is immutable, and serves any number of documents.
class Cascade {
 public:
  // The sheets are in order of appearance. A sheet that appears many times costs no more than if it appeared once.
  Cascade(std::span<const CascadeSheet> sheets, const Device& device);

  DocumentStyles compute(const Document& document) const;

 private:
  std::shared_ptr<const RuleIndex> rules_;
  Device device_;
  ComputedStyle initial_;
};

}  // namespace vesk::css
