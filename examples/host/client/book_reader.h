#pragma once

#include <span>
#include <string>
#include <vector>

#include "host/client/calls.h"

namespace vesk::host {

/// A chapter that the library would not lay out, which turning passed over.
struct RefusedChapter {
  std::string href;
  std::string message;
  bool operator==(const RefusedChapter&) const = default;
};

/// An open book that shows one spread at a time, and holds no artifact but that one. When a call fails, the spread that
/// was visible still is.
class BookReader {
 public:
  /// Without a locator, at the first chapter that the library shows: those that it passed over are listed in `refused`.
  static Result<BookReader> open(ByteView epub, std::span<const PinnedFace> faces, const Layout& layout,
                                 const Locator& locator = {});

  Id session_id() const { return session_; }
  const Artifact& visible() const { return visible_; }

  /// False when the book ends there. Chapters that the library refuses are passed over, and listed in `refused`.
  Result<bool> turn(Direction direction);

  /// Shows a position, in a layout of its chapter alone.
  Result<> go_to(const Locator& locator);

  /// Keeps the reading position.
  Result<> change_layout(const Layout& layout);

  /// Lays the whole book out and moves over to that layout, so that spreads have book page numbers until the next
  /// `go_to` or `change_layout`. False when the position has no place in it, or when a chapter is refused.
  Result<bool> lay_out_whole_book();

  /// An image or font that the visible spread lists.
  Result<Resource> fetch(const ResourceRef& resource) const;

  /// Each once, in the order that they were met.
  const std::vector<RefusedChapter>& refused() const { return refused_; }

 private:
  /// A file where turning from chapter to chapter reads it: at the first linear spine item that names it.
  struct Stop {
    std::string file;
    std::uint32_t place = 0;
  };

  explicit BookReader(Layout layout) : layout_(std::move(layout)) {}

  Result<> note_passed_at_start();
  Result<bool> step_past(Direction direction, const Error& refusal);
  std::vector<const Stop*> stops_beyond_visible(Direction direction) const;
  void note_refused(const std::string& file, const std::string& message);

  Result<> request(const Layout& layout, const Locator& locator);
  Result<> adopt(Artifact candidate);
  Result<> replace_visible(Artifact adopted);

  SessionId session_;
  Id last_request_id_ = 0;
  Layout layout_;
  Artifact visible_;
  std::vector<SpineItem> spine_;
  std::vector<Stop> stops_;
  std::vector<RefusedChapter> refused_;
};

}  // namespace vesk::host
