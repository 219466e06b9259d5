/*
 * Acquire waits on changed_ until a request fits; Release and Close change state under the mutex,
 * then wake every waiter.
 */
#include "Unit2/MemoryBudget.h"

namespace kobanto {

void MemoryBudget::Acquire(std::uint64_t bytes) {
  std::unique_lock lock(mutex_);
  // used_ == 0 admits an over-limit request alone.
  changed_.wait(lock, [&] { return closed_ || used_ == 0 || used_ + bytes <= limit_; });
  if (closed_) throw WorkDiscarded();
  used_ += bytes;
}

void MemoryBudget::Release(std::uint64_t bytes) {
  {
    const std::lock_guard lock(mutex_);
    used_ -= bytes;
  }
  changed_.notify_all();
}

void MemoryBudget::Close() {
  {
    const std::lock_guard lock(mutex_);
    closed_ = true;
  }
  changed_.notify_all();
}

}  // namespace kobanto
