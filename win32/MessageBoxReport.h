#pragma once

#include <string>

#include "platform/ErrorReport.h"

namespace kobanto::win32 {

// The error report: a modal message box with the error icon and one OK button, captioned with the
// application title, owned by no window so that it shows while no window is visible.
class MessageBoxReport : public ErrorReport {
 public:
  explicit MessageBoxReport(std::string title) : title_(std::move(title)) {}
  void Show(const std::string& message) override;
  // The message with the user's name in its true characters.
  void ShowExact(const std::string& message, const std::string& shown) override;

 private:
  void Box(const std::wstring& text) const;

  std::string title_;
};

// The text as the box shows it. The box wraps lines only at blanks, so a long run without one (a
// deep folder) would make it wider than the screen: such runs are broken into lines of at most
// kReportLineLength characters. A text of more than kReportMaxLines lines keeps its first and last
// lines with "…" between them, so that the box still fits the screen.
inline constexpr std::size_t kReportLineLength = 80;
inline constexpr std::size_t kReportMaxLines = 40;
std::wstring ReportLayout(const std::wstring& text);

}  // namespace kobanto::win32
