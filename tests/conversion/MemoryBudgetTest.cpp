// The batch's memory budget: a share is taken when its hold is made and given back when the hold
// ends, a share that does not fit waits for the others, and a closed budget refuses every request.
#include "Unit2/MemoryBudget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

namespace kobanto {
namespace {

using std::chrono::milliseconds;

TEST(MemoryBudgetTest, AHoldWaitsUntilItsShareFitsBesideTheOthers) {
  MemoryBudget budget(100);
  std::optional<MemoryBudget::Hold> first;
  first.emplace(budget, 60);
  std::atomic<bool> held = false;
  std::thread second([&] {
    const MemoryBudget::Hold hold(budget, 60);
    held = true;
  });
  std::this_thread::sleep_for(milliseconds(50));
  EXPECT_FALSE(held) << "a share was taken beside another it does not fit with";
  first.reset();
  second.join();
  EXPECT_TRUE(held);
  // Everything was given back: the whole budget can be held again, and more than it alone.
  const MemoryBudget::Hold whole(budget, 100);
}

TEST(MemoryBudgetTest, AShareLargerThanTheBudgetIsTakenAlone) {
  MemoryBudget budget(10);
  const MemoryBudget::Hold large(budget, 1000);
}

TEST(MemoryBudgetTest, AClosedBudgetRefusesEveryHoldAndWakesTheWaiting) {
  MemoryBudget budget(100);
  std::optional<MemoryBudget::Hold> first;
  first.emplace(budget, 100);
  std::atomic<bool> refused = false;
  std::thread waiting([&] {
    try {
      const MemoryBudget::Hold hold(budget, 1);
    } catch (const WorkDiscarded&) {
      refused = true;
    }
  });
  budget.Close();
  waiting.join();
  EXPECT_TRUE(refused);
  first.reset();
  EXPECT_THROW(MemoryBudget::Hold(budget, 1), WorkDiscarded);
}

}  // namespace
}  // namespace kobanto
