#include "win32/CompletionWindow.h"

#include "platform/Text.h"

namespace kobanto::win32 {

CompletionWindow::CompletionWindow(Thenkan& form)
    : FormWindowBase(form, HostText("変換終了"), WS_OVERLAPPEDWINDOW, 0,
                     Placement{RECT{192, 107, 240, 55}, false}) {}

}  // namespace kobanto::win32
