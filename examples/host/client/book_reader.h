#pragma once

#include <span>

#include "host/client/calls.h"

namespace vesk::host {

/// An open book that shows one spread at a time, and holds no artifact but that one. When a call fails, the spread that
/// was visible still is.
class BookReader {
 public:
  static Result<BookReader> open(ByteView epub, std::span<const PinnedFace> faces, const Layout& layout,
                                 const Locator& locator = {});

  Id session_id() const { return session_; }
  const Artifact& visible() const { return visible_; }

  /// False when the book ends there.
  Result<bool> turn(Direction direction);

  /// Shows a position, in a layout of its chapter alone.
  Result<> go_to(const Locator& locator);

  /// Keeps the reading position.
  Result<> change_layout(const Layout& layout);

  /// Lays the whole book out and moves over to that layout, so that spreads have book page numbers until the next
  /// `go_to` or `change_layout`. False when the position has no place in it.
  Result<bool> lay_out_whole_book();

  /// An image or font that the visible spread lists.
  Result<Resource> fetch(const ResourceRef& resource) const;

 private:
  explicit BookReader(Layout layout) : layout_(std::move(layout)) {}

  Result<> request(const Layout& layout, const Locator& locator);
  Result<> adopt(Artifact candidate);
  Result<> replace_visible(Artifact adopted);

  SessionId session_;
  Id last_request_id_ = 0;
  Layout layout_;
  Artifact visible_;
};

}  // namespace vesk::host
