/*
 * Writes the report as one flushed line on standard error, then has the message loop quit with
 * status 1.
 */
#include "platform/posix/StandardErrorReport.h"

#include <cstdio>

#include "platform/ReportText.h"

namespace kobanto::posix {

void StandardErrorReport::Show(const std::string& message) {
  std::string line = ReportText(message) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  loop_.PostQuit(1);
}

}  // namespace kobanto::posix
