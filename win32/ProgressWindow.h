#pragma once

#include <windows.h>

#include <memory>

#include "Unit2/Progress.h"
#include "win32/WindowClass.h"

namespace kobanto::win32 {

// The progress window of a long batch in Win32: the caption "変換中", "n / total", the file being
// converted and a progress bar, centred on the screen, laid out at 96 DPI and scaled to the
// window's DPI. It has no close box: the batch cannot be stopped halfway, and the window goes when
// it ends.
class ProgressWindow : public ProgressView {
 public:
  // Throws EOutOfResources when the system creates no window (win32/WindowClass.h).
  ProgressWindow();
  ~ProgressWindow() override;
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;

  void ShowProgress(const ProgressText& text) override;
  void Pump() override;
  void CloseProgress() override;

  HWND Handle() const { return window_.get(); }

  static std::unique_ptr<ProgressView> Make() { return std::make_unique<ProgressWindow>(); }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // Places the controls at dpi, with the font for it, and the window in the place the system
  // suggests, or else centred on its monitor.
  void LayOut(int dpi, const RECT* suggested);

  OwnedFont font_;
  OwnedWindow window_;  // after the font: destroyed before it
  HWND count_ = nullptr;
  HWND name_ = nullptr;
  HWND bar_ = nullptr;
};

}  // namespace kobanto::win32
