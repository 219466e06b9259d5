#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "Unit2/Progress.h"

namespace kobanto::test {

// What happened, in order, from any thread; and a wait for an event that a batch's thread can use
// to hold the batch until the window is up (never longer than a watchdog's 10 seconds).
class Timeline {
 public:
  void Add(const std::string& event) {
    {
      const std::lock_guard lock(mutex_);
      events_.push_back(event);
    }
    changed_.notify_all();
  }

  bool WaitFor(const std::string& event) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return Has(event); });
  }

  std::vector<std::string> Events() const {
    const std::lock_guard lock(mutex_);
    return events_;
  }

 private:
  bool Has(const std::string& event) const {
    for (const auto& e : events_) {
      if (e == event) return true;
    }
    return false;
  }

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> events_;
};

// Records what the window is asked to do ("shown n / total name", "closed") and passes it on to
// another view when given one.
class RecordingView : public ProgressView {
 public:
  RecordingView(Timeline& timeline, std::unique_ptr<ProgressView> inner = nullptr)
      : timeline_(timeline), inner_(std::move(inner)) {}

  void ShowProgress(const ProgressText& text) override {
    if (inner_) inner_->ShowProgress(text);
    const std::string event = "shown " + text.caption + " " + text.count + " " + text.name;
    if (event != last_) timeline_.Add(event);
    last_ = event;
  }
  void Pump() override {
    if (inner_) inner_->Pump();
  }
  void CloseProgress() override {
    if (inner_) inner_->CloseProgress();
    timeline_.Add("closed");
  }

 private:
  Timeline& timeline_;
  std::unique_ptr<ProgressView> inner_;
  std::string last_;
};

}  // namespace kobanto::test
