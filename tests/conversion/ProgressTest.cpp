// The progress of a batch, toolkit-free: when the window appears, what it shows, and that it is
// gone before the batch's result or error is passed on.
#include "Unit2/Progress.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <new>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "platform/Errors.h"
#include "platform/Text.h"
#include "tests/conversion/Timeline.h"

namespace kobanto {
namespace {

using std::chrono::hours;
using std::chrono::milliseconds;
using Events = std::vector<std::string>;

// Each view the factory makes is logged as "made" on the shared timeline, and RecordingView logs
// to that same timeline. This lets the tests order the window's events against the caller's own
// entries.
class ProgressTest : public testing::Test {
 protected:
  ProgressViewFactory Factory() {
    return [this] {
      timeline.Add("made");
      return std::make_unique<test::RecordingView>(timeline);
    };
  }

  test::Timeline timeline;
};

// With a one-hour delay, both batches end before any window is due, so the factory is never
// called. Each batch's true or false result is returned unchanged.
TEST_F(ProgressTest, AShortBatchShowsNothing) {
  EXPECT_TRUE(RunWithProgress([](BatchProgress*) { return true; }, Factory(), hours(1)));
  EXPECT_FALSE(RunWithProgress([](BatchProgress*) { return false; }, Factory(), hours(1)));
  EXPECT_EQ(timeline.Events(), Events{});
}

// The batch waits until each reported step has appeared before it reports the next, so every step
// can be seen. "closed" must come just before "result", which shows the window is gone before
// RunWithProgress returns. The minimum of 5 events is made, three shown texts and closed.
TEST_F(ProgressTest, ALongBatchShowsHowFarItHasGotAndClosesTheWindowBeforeItsEnd) {
  const bool result = RunWithProgress(
      [&](BatchProgress* progress) {
        progress->Reached(0, 10, "a.jpg");
        EXPECT_TRUE(timeline.WaitFor("shown 変換中 0 / 10 a.jpg"));
        progress->Reached(3, 10, "d.jpg");
        EXPECT_TRUE(timeline.WaitFor("shown 変換中 3 / 10 d.jpg"));
        progress->Reached(10, 10, "");
        EXPECT_TRUE(timeline.WaitFor("shown 変換中 10 / 10 "));
        return true;
      },
      Factory(), milliseconds(0));
  timeline.Add("result");
  EXPECT_TRUE(result);
  const Events events = timeline.Events();
  ASSERT_GE(events.size(), 5u);
  EXPECT_EQ(events.front(), "made");
  EXPECT_EQ(Events(events.end() - 2, events.end()), (Events{"closed", "result"}));
}

// The batch's EJPEG is rethrown only after "closed", and with its message unchanged.
TEST_F(ProgressTest, TheBatchsErrorIsPassedOnAfterTheWindowHasClosed) {
  try {
    RunWithProgress(
        [&](BatchProgress* progress) -> bool {
          progress->Reached(1, 2, "b.jpg");
          EXPECT_TRUE(timeline.WaitFor("shown 変換中 1 / 2 b.jpg"));
          throw EJPEG("JPEG エラー #52");
        },
        Factory(), milliseconds(0));
    ADD_FAILURE() << "no error";
  } catch (const EJPEG& e) {
    timeline.Add("error " + e.Message());
  }
  const Events events = timeline.Events();
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(Events(events.end() - 2, events.end()), (Events{"closed", "error JPEG エラー #52"}));
}

// An empty factory means no window at all: the batch gets a null progress pointer.
TEST_F(ProgressTest, WithoutAWindowTheBatchRunsOnTheCallersThreadAndHearsNothing) {
  const auto caller = std::this_thread::get_id();
  EXPECT_TRUE(RunWithProgress(
      [&](BatchProgress* progress) {
        EXPECT_EQ(progress, nullptr);
        EXPECT_EQ(std::this_thread::get_id(), caller);
        return true;
      },
      ProgressViewFactory{}, milliseconds(0)));
}

// The batch spins until the factory has been called, so the failure happens while the batch runs;
// the batch's true still comes back, with no exception.
TEST_F(ProgressTest, AWindowThatCannotBeMadeLeavesTheBatchToEndAsItWould) {
  std::atomic<bool> made = false;
  const ProgressViewFactory failing = [&]() -> std::unique_ptr<ProgressView> {
    made = true;
    throw std::runtime_error("no window");
  };
  EXPECT_TRUE(RunWithProgress(
      [&](BatchProgress*) {
        while (!made) std::this_thread::yield();
        return true;
      },
      failing, milliseconds(0)));
}

// A window that cannot be had (the system refuses a window or memory) leaves the batch's result as
// it is; any other error of the view is a fault of the program and is passed on, once the batch
// has ended.
TEST(ProgressViewErrors, OnlyTheSystemsRefusalsAreLeftUnsaid) {
  struct FailureCase {
    const char* name;
    std::function<void()> raise;
    // passedOn says whether the view's exception must reach the caller of RunWithProgress.
    bool passedOn;
  };
  const FailureCase cases[] = {
      {"no window", [] { throw EOutOfResources(HostText(msg::kOutOfResources)); }, false},
      {"no memory", [] { throw std::bad_alloc(); }, false},
      {"a system failure",
       [] {
         throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
       },
       false},
      {"a logic error", [] { throw std::logic_error("view used wrongly"); }, true},
      {"an index out of range", [] { throw std::out_of_range("no such control"); }, true},
      {"something unknown", [] { throw 42; }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<bool> asked = false, ended = false;
    class FailingView : public ProgressView {
     public:
      FailingView(const FailureCase& c, std::atomic<bool>& asked) : c_(c), asked_(asked) {}
      void ShowProgress(const ProgressText&) override {
        // asked is set before raising, so the batch can end even though ShowProgress never returns
        // normally.
        asked_ = true;
        c_.raise();
      }
      void Pump() override {}
      void CloseProgress() override {}

     private:
      const FailureCase& c_;
      std::atomic<bool>& asked_;
    };
    // The batch waits for the view's failure and then returns false, so a failure that is not
    // passed on can be seen to leave this result in place.
    const auto work = [&](BatchProgress*) {
      while (!asked) std::this_thread::yield();
      ended = true;
      return false;
    };
    // result starts as true so that getting false back shows the batch's own value was returned.
    bool passedOn = false, result = true;
    try {
      result = RunWithProgress(
          work, [&] { return std::make_unique<FailingView>(c, asked); }, milliseconds(0));
    } catch (...) {
      passedOn = true;
      EXPECT_TRUE(ended) << "passed on before the batch ended";
    }
    EXPECT_EQ(passedOn, c.passedOn);
    if (!c.passedOn) {
      EXPECT_FALSE(result);
    }
  }
}

}  // namespace
}  // namespace kobanto
