#pragma once

#include <windows.h>

#include <string>

#include "platform/Application.h"
#include "win32/WindowClass.h"

namespace kobanto::win32 {

// The top-level window of one of the program's forms: created hidden with the program's font and
// the dialog face as background, and its close box routed through the form's own close. The
// window is destroyed with the object.
class FormWindowBase : public FormWindow {
 public:
  FormWindowBase(const FormWindowBase&) = delete;
  FormWindowBase& operator=(const FormWindowBase&) = delete;
  ~FormWindowBase() override;

  void ShowWindow() override;
  void HideWindow() override;
  bool WindowVisible() const override;

  HWND Handle() const { return window_; }
  // The program's font, "ＭＳ Ｐゴシック" at 12 pixels with the Shift-JIS character set.
  HFONT Font() const { return font_.get(); }

 protected:
  // Creates the window with the given caption (host text) and styles; left, top, width and
  // height are those of the outer frame. Throws EOutOfResources when the system creates no window
  // (win32/WindowClass.h).
  FormWindowBase(TForm& form, const std::string& caption, DWORD style, DWORD exStyle, RECT outer);

  // Messages a window handles itself; the rest goes to DefWindowProc.
  virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

  TForm& Form() const { return form_; }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  TForm& form_;
  OwnedFont font_;
  HWND window_ = nullptr;
};

// The program's font, "ＭＳ Ｐゴシック" at 12 pixels with the Shift-JIS character set; the caller
// deletes it.
HFONT MakeProgramFont();

// The outer rectangle of a window whose client area is width x height at left, top.
RECT OuterForClient(int left, int top, int width, int height, DWORD style, DWORD exStyle);

}  // namespace kobanto::win32
