#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ErrorReport.h"

// The application object and the forms, the part of them that every toolkit shares: the main
// window, the show-main-window flag, the close chain, and the error report that guards every
// handler. A front end supplies the message loop and each form's window.
namespace kobanto {

// What a close handler may do with the window being closed.
enum class CloseAction { caNone, caHide };

// The toolkit's side of a window.
class FormWindow {
 public:
  virtual ~FormWindow() = default;
  virtual void ShowWindow() = 0;
  virtual void HideWindow() = 0;
  virtual bool WindowVisible() const = 0;
};

// The toolkit's message loop.
class MessageLoop {
 public:
  virtual ~MessageLoop() = default;
  // Takes and dispatches messages until the quit request; returns its exit status.
  virtual int Run() = 0;
  // Posts the quit request with an exit status; the loop takes it once it runs.
  virtual void PostQuit(int status) = 0;
};

class Application;

// A window of the program: its handlers, and the close that runs its close handler and then
// either ends the program (the main window) or hides the window.
class TForm {
 public:
  explicit TForm(Application& application) : application_(application) {}
  TForm(const TForm&) = delete;
  TForm& operator=(const TForm&) = delete;
  virtual ~TForm() = default;

  // The creation handler, run once inside the error report as the window is created.
  virtual void FormCreate() {}

  // Closes the window, by the program or by the window's close box: the close handler runs with
  // the action set to hide; the main window then posts the quit request, any other is hidden.
  void Close();

  virtual FormWindow& Window() const = 0;
  Application& App() const { return application_; }

 protected:
  // The close handler; most windows have none.
  virtual void FormClose(CloseAction& /*action*/) {}

 private:
  Application& application_;
};

// Runs a handler; an error that escapes it is shown by the error report and the rest of the
// handler is skipped. False when an error escaped.
bool RunReported(ErrorReport& report, const std::function<void()>& handler);

class Application {
 public:
  Application(ErrorReport& report, MessageLoop& loop) : report_(report), loop_(loop) {}
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
  ~Application();

  void SetTitle(std::string title) { title_ = std::move(title); }
  const std::string& Title() const { return title_; }

  // Takes a window being created: sets its program-wide reference, makes the first one the main
  // window, then runs its creation handler. An error escaping the handler is reported and the
  // creation completes normally.
  template <class Form>
  Form& CreateForm(TForm*& reference, std::unique_ptr<Form> form) {
    Form& created = *form;
    reference = form.get();
    if (!mainForm_) mainForm_ = form.get();
    forms_.push_back(std::move(form));
    Guard([&] { created.FormCreate(); });
    return created;
  }

  TForm* MainForm() const { return mainForm_; }
  void SetShowMainForm(bool show) { showMainForm_ = show; }
  bool ShowMainForm() const { return showMainForm_; }

  // Runs the message loop, first showing the main window when the flag is set, until the quit
  // request is taken. Returns the exit status the loop ended with.
  int Run();

  // Posts the quit request; the message loop takes it once it runs.
  void Terminate() { loop_.PostQuit(0); }

  // Runs a handler; an error that escapes it is shown by the error report and the rest of the
  // handler is skipped.
  void Guard(const std::function<void()>& handler);

 private:
  ErrorReport& report_;
  MessageLoop& loop_;
  std::string title_;
  std::vector<std::unique_ptr<TForm>> forms_;
  TForm* mainForm_ = nullptr;
  bool showMainForm_ = true;
};

}  // namespace kobanto
