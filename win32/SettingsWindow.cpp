#include "win32/SettingsWindow.h"

#include <stdexcept>

#include "platform/Text.h"

namespace kobanto::win32 {
namespace {

constexpr DWORD kStyle = WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;

[[noreturn]] void NoControls() {
  throw std::logic_error("the settings window's controls are not built yet");
}

}  // namespace

SettingsWindow::SettingsWindow(Tsetting& form)
    : FormWindowBase(form, HostText("設定 -Kobanto Ver1.0-"), kStyle, 0,
                     OuterForClient(229, 108, 362, 217, kStyle, 0)) {}

bool SettingsWindow::Checked(Control) const { NoControls(); }
void SettingsWindow::SetChecked(Control, bool) { NoControls(); }
int SettingsWindow::Position(Control) const { NoControls(); }
void SettingsWindow::SetPosition(Control, int) { NoControls(); }
std::string SettingsWindow::Text(Control) const { NoControls(); }
void SettingsWindow::SetText(Control, const std::string&) { NoControls(); }
void SettingsWindow::SetEnabled(Control, bool) { NoControls(); }
void SettingsWindow::SizeLabelsToText() { NoControls(); }

}  // namespace kobanto::win32
