#pragma once

#include "platform/Application.h"
#include "platform/ErrorReport.h"

namespace kobanto::posix {

// The error report without a display: the text on standard error. Nobody can close the
// completion window then, so the report also ends the program with status 1 once the message
// loop runs.
class StandardErrorReport : public ErrorReport {
 public:
  explicit StandardErrorReport(MessageLoop& loop) : loop_(loop) {}
  void Show(const std::string& message) override;

 private:
  MessageLoop& loop_;
};

}  // namespace kobanto::posix
