#include "win32/MessageBoxReport.h"

#include <windows.h>

#include "platform/ReportText.h"

namespace kobanto::win32 {

void MessageBoxReport::Show(const std::string& message) {
  ::MessageBoxA(nullptr, ReportText(message).c_str(), title_.c_str(),
                MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

}  // namespace kobanto::win32
