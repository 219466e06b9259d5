#include "win32/CompletionWindow.h"

#include "platform/Text.h"

namespace kobanto::win32 {

CompletionWindow::CompletionWindow(Thenkan& form)
    // The outer frame as left, top, width, height at 96 DPI: 240 x 55 at 192, 107.
    : FormWindowBase(form, HostText("変換終了"), WS_OVERLAPPEDWINDOW, 0,
                     Placement{RECT{192, 107, 240, 55}, false}) {}

}  // namespace kobanto::win32
