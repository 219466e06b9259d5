/*
 * Worker threads take jobs from a shared first-in, first-out queue and fulfil each job's promise
 * with a PreparedShrink. Submit and the workers meet on mutex_ and queued_; Stop sets stopping_,
 * closes the budget and wakes every worker before joining them.
 */
#include "Unit2/ShrinkPool.h"

#include <system_error>
#include <utility>

namespace kobanto {

ShrinkPool::ShrinkPool(unsigned threads, ShrinkContext context, std::uint64_t memoryBudget)
    : context_(std::move(context)), budget_(memoryBudget) {
  try {
    threads_.reserve(threads);
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
  } catch (const std::system_error&) {
    // The threads that did start are enough; with none the caller works alone.
    if (threads_.empty()) throw;
  }
}

ShrinkPool::~ShrinkPool() { Stop(); }

void ShrinkPool::Stop() noexcept {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // A worker waiting in a Hold gets WorkDiscarded, which Prepare keeps as an error, so the joins
  // below can finish.
  budget_.Close();
  queued_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

std::future<PreparedShrink> ShrinkPool::Submit(std::string source) {
  std::future<PreparedShrink> result;
  {
    const std::lock_guard lock(mutex_);
    jobs_.push_back(Job{std::move(source), {}});
    result = jobs_.back().result.get_future();
  }
  queued_.notify_one();
  return result;
}

void ShrinkPool::Work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      queued_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
      // Jobs still queued at a stop stay untaken.
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    job.result.set_value(PreparedShrink::Prepare(job.source, context_, budget_));
  }
}

}  // namespace kobanto
