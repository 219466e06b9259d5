#include <windows.h>

#include "Unit2/PathRules.h"
#include "kobanto/Startup.h"
#include "platform/Display.h"
#include "platform/ExeFolder.h"
#include "platform/Text.h"
#include "platform/windows/DirSearch.h"
#include "platform/windows/ProcessLauncher.h"
#include "platform/windows/WideCommandLine.h"
#include "win32/CompletionWindow.h"
#include "win32/MessageBoxReport.h"
#include "win32/ProgressWindow.h"
#include "win32/SettingsWindow.h"
#include "win32/Win32FolderChooser.h"
#include "win32/Win32MessageLoop.h"

namespace {

// The display's bits per pixel times its colour planes, read once before any picture exists.
kobanto::DisplayFormat ScreenFormat() {
  HDC screen = ::GetDC(nullptr);
  const int depth = ::GetDeviceCaps(screen, BITSPIXEL) * ::GetDeviceCaps(screen, PLANES);
  ::ReleaseDC(nullptr, screen);
  return kobanto::DisplayFormat{depth};
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  using namespace kobanto;
  // The command line is read by our own reader, as one byte string: never the C runtime's argv,
  // which splits it differently. The wide command line tells which arguments that byte string
  // holds only as look-alikes.
  const CommandLine commandLine =
      windows::ReadCommandLine(::GetCommandLineA(), ::GetCommandLineW());
  const DisplayFormat display = ScreenFormat();

  win32::Win32MessageLoop loop;
  win32::MessageBoxReport report(HostText("Kobanto"));
  windows::ShellExecuteLauncher launcher;
  const windows::Win32DirSearch search;
  win32::Win32FolderChooser chooser;
  Startup startup({commandLine,
                   BatchContext{ExecutableFolder(), display, launcher, WindowsPathRules(), search},
                   chooser,
                   report,
                   loop,
                   win32::SettingsWindow::Factory(chooser),
                   &win32::CompletionWindow::Make,
                   {}});
  startup.SetProgressWindow(&win32::ProgressWindow::Make);
  // A window the system does not create is shown as an error and ends the program, rather than
  // leaving it waiting for a window that never appears.
  if (!RunReported(report, [&startup] { startup.CreateWindows(); })) return 1;
  // Windows always has a desktop: the exit status is 0 in every run.
  startup.Run();
  return 0;
}
