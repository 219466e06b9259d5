/*
 * Runs the parts of the form life cycle every toolkit shares: a form's close and creation handlers
 * run through Guard, which passes to RunReported, and RunReported turns an escaping error into one
 * report and a false result.
 */
#include "platform/Application.h"

#include <new>

#include "platform/Errors.h"
#include "platform/Text.h"

namespace kobanto {

void TForm::Close() {
  CloseAction action = CloseAction::caHide;
  application_.Guard([&] { FormClose(action); });
  // A close handler that sets caNone cancels the close: no quit request is posted and no window is
  // hidden.
  if (action == CloseAction::caNone) return;
  if (application_.MainForm() == this) {
    application_.Terminate();
  } else {
    Window().HideWindow();
  }
}

Application::~Application() {
  // Windows go in reverse order of creation; no close handler runs as the program ends.
  while (!forms_.empty()) forms_.pop_back();
}

int Application::Run() {
  if (showMainForm_ && mainForm_) mainForm_->Window().ShowWindow();
  return loop_.Run();
}

bool RunReported(ErrorReport& report, const std::function<void()>& handler) {
  try {
    handler();
    return true;
  } catch (const Exception& e) {
    if (e.Shown()) {
      report.ShowExact(e.Message(), *e.Shown());
    } else {
      report.Show(e.Message());
    }
  } catch (const std::bad_alloc&) {
    report.Show(HostText(msg::kOutOfMemory));
  } catch (const std::exception& e) {
    report.Show(e.what());
  }
  return false;
}

void Application::Guard(const std::function<void()>& handler) { RunReported(report_, handler); }

}  // namespace kobanto
