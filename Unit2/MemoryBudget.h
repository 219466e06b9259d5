#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stdexcept>

namespace kobanto {

// Thrown to a picture waiting for memory when the batch no longer wants its work.
class WorkDiscarded : public std::runtime_error {
 public:
  WorkDiscarded() : std::runtime_error("work discarded") {}
};

// The memory the pictures converted at the same time may take between them, in bytes of their
// estimated working memory. A picture waits until its share fits beside the others'; one larger
// than the whole budget waits until it is alone, so that every picture is converted in the end.
class MemoryBudget {
 public:
  explicit MemoryBudget(std::uint64_t bytes) : limit_(bytes) {}
  MemoryBudget(const MemoryBudget&) = delete;
  MemoryBudget& operator=(const MemoryBudget&) = delete;

  // A share of the budget, taken when the hold is made and given back when it ends. Making one
  // waits until bytes fit beside the other holds, and throws WorkDiscarded once the budget is
  // closed.
  class Hold {
   public:
    Hold(MemoryBudget& budget, std::uint64_t bytes) : budget_(budget), bytes_(bytes) {
      budget_.Acquire(bytes_);
    }
    ~Hold() { budget_.Release(bytes_); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    MemoryBudget& budget_;
    std::uint64_t bytes_;
  };

  // Wakes every waiter with WorkDiscarded, and refuses every later request alike.
  void Close();

 private:
  // Only a Hold takes and gives back memory, so that what is taken is always given back.
  void Acquire(std::uint64_t bytes);
  void Release(std::uint64_t bytes);

  std::mutex mutex_;
  std::condition_variable changed_;
  const std::uint64_t limit_;
  std::uint64_t used_ = 0;
  bool closed_ = false;
};

}  // namespace kobanto
