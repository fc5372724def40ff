/*
 * Spends a budget of steps on queued revisions, each going to the back while its layout has more
 * to release.
 */
#include "runtime/revision/cleanup_queue.h"

namespace vesk::runtime {

std::size_t RuntimeCleanupQueue::advance(std::size_t budget) {
  std::size_t steps = 0;
  for (; steps < budget && !jobs_.empty(); ++steps) {
    std::unique_ptr<RuntimeRevision> job = std::move(jobs_.front());
    jobs_.pop_front();
    // A job that is not queued again is destroyed at the end of this pass.
    if (job->built_layout.release_one()) jobs_.push_back(std::move(job));
  }
  return steps;
}

}  // namespace vesk::runtime
