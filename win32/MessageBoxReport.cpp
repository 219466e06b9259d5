#include "win32/MessageBoxReport.h"

#include <windows.h>

#include <vector>

#include "platform/ReportText.h"
#include "platform/windows/AnsiText.h"
#include "win32/ControlText.h"

namespace kobanto::win32 {
namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\u3000'; }

// The text cut into lines: at its own line ends, and inside any run without a blank at
// kReportLineLength characters (never between the two halves of a surrogate pair).
std::vector<std::wstring> Lines(const std::wstring& text) {
  std::vector<std::wstring> lines(1);
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c == L'\n') {
      lines.emplace_back();
      run = 0;
      continue;
    }
    const bool lowSurrogate = c >= 0xDC00 && c <= 0xDFFF;
    if (run >= kReportLineLength && !lowSurrogate && !IsBlank(c)) {
      lines.emplace_back();
      run = 0;
    }
    lines.back() += c;
    run = IsBlank(c) ? 0 : run + 1;
  }
  return lines;
}

}  // namespace

std::wstring ReportLayout(const std::wstring& text) {
  std::vector<std::wstring> lines = Lines(text);
  if (lines.size() > kReportMaxLines) {
    const std::size_t head = kReportMaxLines / 2;
    const std::size_t tail = kReportMaxLines - head - 1;
    std::vector<std::wstring> kept(lines.begin(), lines.begin() + static_cast<long>(head));
    kept.push_back(L"\u2026");
    kept.insert(kept.end(), lines.end() - static_cast<long>(tail), lines.end());
    lines = std::move(kept);
  }
  std::wstring laidOut;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) laidOut += L'\n';
    laidOut += lines[i];
  }
  return laidOut;
}

void MessageBoxReport::Show(const std::string& message) { Box(WideFromHost(ReportText(message))); }

void MessageBoxReport::ShowExact(const std::string& message, const std::string& shown) {
  // The "." rule is decided on the host text, so that both forms of a message end alike.
  const std::string dot = ReportText(message).substr(message.size());
  Box(windows::Widen(shown + dot, CP_UTF8).value_or(WideFromHost(ReportText(message))));
}

void MessageBoxReport::Box(const std::wstring& text) const {
  ::MessageBoxW(nullptr, ReportLayout(text).c_str(), WideFromHost(title_).c_str(),
                MB_OK | MB_ICONERROR | MB_TASKMODAL);
}

}  // namespace kobanto::win32
