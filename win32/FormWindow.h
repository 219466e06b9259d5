#pragma once

#include <windows.h>

#include <string>

#include "platform/Application.h"
#include "win32/Dpi.h"
#include "win32/WindowClass.h"

namespace kobanto::win32 {

// The top-level window of one of the program's forms: created hidden with the program's font and
// the dialog face as background, and its close box routed through the form's own close. The
// window is destroyed with the object. Its place, size and font are written at 96 DPI and scaled
// to the DPI of the monitor it is on; moved to a monitor of another scale, it is laid out again.
class FormWindowBase : public FormWindow {
 public:
  FormWindowBase(const FormWindowBase&) = delete;
  FormWindowBase& operator=(const FormWindowBase&) = delete;
  ~FormWindowBase() override;

  void ShowWindow() override;
  void HideWindow() override;
  bool WindowVisible() const override;

  HWND Handle() const { return window_; }
  // The program's font, "ＭＳ Ｐゴシック" at 12 pixels (at 96 DPI) with the Shift-JIS character
  // set, at the window's DPI.
  HFONT Font() const { return font_.get(); }
  // The window's DPI (win32/Dpi.h): every layout number is scaled by it / 96.
  int WindowDpi() const { return dpi_; }

 protected:
  // Where a window goes, at 96 DPI: left, top, width and height of its outer frame, or of its
  // client area when clientSize is set (the frame is then added as the system draws it).
  struct Placement {
    RECT bounds;  // left, top, width, height
    bool clientSize;
  };

  // Creates the window with the given caption (host text) and styles at its placement, scaled to
  // the DPI of the monitor it appears on. Throws EOutOfResources when the system creates no window
  // (win32/WindowClass.h).
  FormWindowBase(TForm& form, const std::string& caption, DWORD style, DWORD exStyle,
                 Placement placement);

  // Messages a window handles itself; the rest goes to DefWindowProc.
  virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

  // Lays the window's controls out anew at WindowDpi(), with Font(): called when the window has
  // moved to a monitor of another scale. The window itself has been placed already.
  virtual void LayOutControls() {}

  TForm& Form() const { return form_; }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // The placement's outer rectangle at the given DPI.
  RECT OuterAt(int dpi) const;
  // Takes the window's DPI: the font made for it, and the window placed (suggested, at the
  // system's choice, or else the placement scaled).
  void TakeDpi(int dpi, const RECT* suggested);

  TForm& form_;
  DWORD style_, exStyle_;
  Placement placement_;
  int dpi_ = kLayoutDpi;
  OwnedFont font_;
  HWND window_ = nullptr;
};

// The program's font, "ＭＳ Ｐゴシック" with the Shift-JIS character set, 12 pixels high at 96
// DPI, scaled to dpi; the caller deletes it.
HFONT MakeProgramFont(int dpi = kLayoutDpi);

}  // namespace kobanto::win32
