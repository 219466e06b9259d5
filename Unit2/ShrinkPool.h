#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Unit2/MemoryBudget.h"
#include "Unit2/ShrinkJpeg.h"

namespace kobanto {

// Threads that prepare the shrinks of a batch ahead of their turn, in the order they are handed
// in, within a memory budget. They never touch an output file: the batch commits each prepared
// shrink in argument order.
class ShrinkPool {
 public:
  // Starts the threads. Throws std::system_error when not one can be started.
  ShrinkPool(unsigned threads, ShrinkContext context, std::uint64_t memoryBudget);
  // Discards the work not yet begun, wakes the work waiting for memory, and waits for the work
  // under way to end; none of it reaches an output file.
  ~ShrinkPool();
  ShrinkPool(const ShrinkPool&) = delete;
  ShrinkPool& operator=(const ShrinkPool&) = delete;

  // Queues the shrink of source; its result comes in the future.
  std::future<PreparedShrink> Submit(std::string source);

 private:
  struct Job {
    std::string source;
    std::promise<PreparedShrink> result;
  };

  void Work();
  void Stop() noexcept;

  const ShrinkContext context_;
  MemoryBudget budget_;
  std::mutex mutex_;
  std::condition_variable queued_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace kobanto
