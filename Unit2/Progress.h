#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "Unit2/BatchProgress.h"

namespace kobanto {

// What the progress window shows, in host text.
struct ProgressText {
  std::string caption;  // "変換中"
  std::string count;    // "n / total"
  std::string name;     // the file name of the argument being converted
  int done = 0;
  int total = 0;
};

// The toolkit's side of the progress window. All its calls come from the thread that made it.
class ProgressView {
 public:
  virtual ~ProgressView() = default;
  // Shows the window with its texts, or brings them up to date.
  virtual void ShowProgress(const ProgressText& text) = 0;
  // Handles what is waiting for the window (painting, moving it), and returns at once.
  virtual void Pump() = 0;
  // Closes the window for good.
  virtual void CloseProgress() = 0;
};

using ProgressViewFactory = std::function<std::unique_ptr<ProgressView>()>;

// How long a batch runs before the progress window appears; a shorter batch shows nothing.
inline constexpr std::chrono::milliseconds kProgressDelay{500};

// How far a batch has got, told from the batch's thread and read from the window's.
class ProgressModel : public BatchProgress {
 public:
  void Reached(int done, int total, const std::string& name) override;
  ProgressText Text() const;

 private:
  mutable std::mutex mutex_;
  int done_ = 0;
  int total_ = 0;
  std::string name_;
};

// Runs the batch work on a thread of its own while this thread waits. When the work is still
// running after delay, a progress window made by makeView appears and is kept current and
// responsive until the work ends; it is closed before the work's result or error is passed on,
// so that whatever follows the batch runs as it would without it. Without makeView (no display)
// the work runs on this thread and nothing is shown.
bool RunWithProgress(const std::function<bool(BatchProgress*)>& work,
                     const ProgressViewFactory& makeView,
                     std::chrono::milliseconds delay = kProgressDelay);

}  // namespace kobanto
