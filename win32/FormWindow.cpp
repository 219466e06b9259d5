#include "win32/FormWindow.h"

#include "platform/Text.h"
#include "win32/WindowClass.h"

namespace kobanto::win32 {
namespace {

constexpr char kClassName[] = "KobantoForm";

}  // namespace

HFONT MakeProgramFont(int dpi) {
  LOGFONTA font{};
  // Negative: a character height (not a cell height) of 12 pixels at 96 DPI.
  font.lfHeight = -Scaled(12, dpi);
  font.lfCharSet = SHIFTJIS_CHARSET;
  const std::string face = HostText("ＭＳ Ｐゴシック");
  lstrcpynA(font.lfFaceName, face.c_str(), LF_FACESIZE);
  return ::CreateFontIndirectA(&font);
}

FormWindowBase::FormWindowBase(TForm& form, const std::string& caption, DWORD style, DWORD exStyle,
                               Placement placement)
    : form_(form), style_(style), exStyle_(exStyle), placement_(placement) {
  RegisterWindowClass({kClassName, &FormWindowBase::Procedure, true, true});
  // Made at the system's DPI, then placed at the DPI of the monitor it is on.
  const RECT outer = OuterAt(SystemDpi());
  // The window finds this object from its first message on (WM_NCCREATE sets window_).
  HWND created = ::CreateWindowExA(exStyle, kClassName, caption.c_str(), style, outer.left,
                                   outer.top, outer.right - outer.left, outer.bottom - outer.top,
                                   nullptr, nullptr, ::GetModuleHandleA(nullptr), this);
  // A window refused after its first message is already destroyed.
  if (!created) window_ = nullptr;
  CheckedWindow(created, kClassName);
  TakeDpi(DpiOf(window_), nullptr);
}

FormWindowBase::~FormWindowBase() {
  if (window_) {
    ::SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
    ::DestroyWindow(window_);
  }
}

RECT FormWindowBase::OuterAt(int dpi) const {
  const RECT scaled = ScaledBounds(placement_.bounds, dpi);
  if (placement_.clientSize) {
    return OuterForClient(scaled.left, scaled.top, scaled.right, scaled.bottom, style_, exStyle_,
                          dpi);
  }
  return RECT{scaled.left, scaled.top, scaled.left + scaled.right, scaled.top + scaled.bottom};
}

void FormWindowBase::TakeDpi(int dpi, const RECT* suggested) {
  dpi_ = dpi;
  font_.reset(MakeProgramFont(dpi));
  ::SendMessageA(window_, WM_SETFONT, reinterpret_cast<WPARAM>(Font()), FALSE);
  const RECT outer = suggested ? *suggested : OuterAt(dpi);
  ::SetWindowPos(window_, nullptr, outer.left, outer.top, outer.right - outer.left,
                 outer.bottom - outer.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormWindowBase::ShowWindow() { ::ShowWindow(window_, SW_SHOW); }

void FormWindowBase::HideWindow() { ::ShowWindow(window_, SW_HIDE); }

bool FormWindowBase::WindowVisible() const { return ::IsWindowVisible(window_) != FALSE; }

LRESULT FormWindowBase::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) {
    // The close box goes through the form's own close, which hides the window or ends the
    // program; the window itself is destroyed only with this object.
    form_.Close();
    return 0;
  }
  if (message == kDpiChanged) {
    TakeDpi(LOWORD(wParam), reinterpret_cast<const RECT*>(lParam));
    LayOutControls();
    return 0;
  }
  return ::DefWindowProcA(window_, message, wParam, lParam);
}

LRESULT CALLBACK FormWindowBase::Procedure(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* created = reinterpret_cast<CREATESTRUCTA*>(lParam);
    auto* self = static_cast<FormWindowBase*>(created->lpCreateParams);
    self->window_ = window;
    ::SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<FormWindowBase*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
  if (!self) return ::DefWindowProcA(window, message, wParam, lParam);
  return self->OnMessage(message, wParam, lParam);
}

}  // namespace kobanto::win32
