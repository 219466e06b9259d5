#include "Unit2/Progress.h"

#include <condition_variable>
#include <exception>
#include <new>
#include <stdexcept>
#include <thread>

#include "platform/Errors.h"
#include "platform/Text.h"

namespace kobanto {
namespace {

// How often the window's texts are brought up to date and its messages handled.
constexpr std::chrono::milliseconds kRefresh{30};

// The work's thread and what it ends with.
class WorkThread {
 public:
  WorkThread(const std::function<bool(BatchProgress*)>& work, BatchProgress& progress)
      : thread_([this, &work, &progress] {
          bool result = false;
          std::exception_ptr error;
          try {
            result = work(&progress);
          } catch (...) {
            error = std::current_exception();
          }
          {
            const std::lock_guard lock(mutex_);
            result_ = result;
            error_ = error;
            done_ = true;
          }
          ended_.notify_all();
        }) {}

  // Waits until the work has ended or until the given moment; true when it has ended.
  bool WaitUntil(std::chrono::steady_clock::time_point moment) {
    std::unique_lock lock(mutex_);
    return ended_.wait_until(lock, moment, [this] { return done_; });
  }

  // Waits for the work's end and passes on its result or error.
  bool Result() {
    thread_.join();
    if (error_) std::rethrow_exception(error_);
    return result_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  bool result_ = false;
  std::exception_ptr error_;
  std::jthread thread_;  // last: started once the rest exists, joined before it goes
};

// Shows the window made by makeView and keeps it current until the work has ended, then closes it.
void ShowUntilTheEnd(WorkThread& thread, const ProgressModel& model,
                     const ProgressViewFactory& makeView) {
  std::unique_ptr<ProgressView> view = makeView();
  do {
    view->ShowProgress(model.Text());
    view->Pump();
  } while (!thread.WaitUntil(std::chrono::steady_clock::now() + kRefresh));
  view->CloseProgress();
}

}  // namespace

void ProgressModel::Reached(int done, int total, const std::string& name) {
  const std::lock_guard lock(mutex_);
  done_ = done;
  total_ = total;
  name_ = name;
}

ProgressText ProgressModel::Text() const {
  const std::lock_guard lock(mutex_);
  return ProgressText{HostText("変換中"), std::to_string(done_) + " / " + std::to_string(total_),
                      name_, done_, total_};
}

bool RunWithProgress(const std::function<bool(BatchProgress*)>& work,
                     const ProgressViewFactory& makeView, std::chrono::milliseconds delay) {
  if (!makeView) return work(nullptr);
  ProgressModel model;
  WorkThread thread(work, model);
  if (!thread.WaitUntil(std::chrono::steady_clock::now() + delay)) {
    // The window only shows how far the batch has got: when the system cannot give it (a window
    // or memory it refuses, a failure of the system's own), the batch goes on and ends as it
    // would have without it. Any other error is a fault of the program and is passed on once
    // the batch has ended.
    try {
      ShowUntilTheEnd(thread, model, makeView);
    } catch (const Exception&) {
    } catch (const std::bad_alloc&) {
    } catch (const std::runtime_error&) {
    }
  }
  return thread.Result();
}

}  // namespace kobanto
