// Retired revisions, torn down a little at a time so that letting go of a whole book does not hold up a page turn.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>

#include "runtime/revision/revision.h"

namespace vesk::runtime {

class RuntimeCleanupQueue {
 public:
  void enqueue(std::unique_ptr<RuntimeRevision> revision) { jobs_.push_back(std::move(revision)); }

  // The revisions take turns, one step each. A step frees one chapter's fragments, one chapter's records, or what is
  // left of a revision. Gives the number of steps taken.
  std::size_t advance(std::size_t budget);
  void drain_sync() { jobs_.clear(); }

  bool empty() const { return jobs_.empty(); }

 private:
  std::deque<std::unique_ptr<RuntimeRevision>> jobs_;
};

}  // namespace vesk::runtime
