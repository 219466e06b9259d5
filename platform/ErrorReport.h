#pragma once

#include <string>

namespace kobanto {

// Shows an error that escaped a window's creation or event handler. The program's report is a
// modal message box; tests put a recorder in its place, and a run without a display writes to
// standard error.
class ErrorReport {
 public:
  virtual ~ErrorReport() = default;
  // message is the error's own text; the report applies its "." rule itself.
  virtual void Show(const std::string& message) = 0;
  // An error whose message names something host text cannot hold: shown is the same message in
  // the program's own text (UTF-8) with that name in its true characters (Exception::Shown()). A
  // report that can show every character shows shown, with the "." rule decided on message;
  // the others show message.
  virtual void ShowExact(const std::string& message, const std::string& shown) {
    static_cast<void>(shown);
    Show(message);
  }
};

}  // namespace kobanto
