#pragma once

#include <memory>
#include <string>

namespace kobanto::companion {

// Qt for the companion's one window, started only when there is something to tell the user. The
// window system is tried as the main program does; without one Qt runs on its offscreen platform
// and HasDisplay() says so. Qt's own warnings are kept off standard error, which carries only
// the companion's lines.
class NoticeWindow {
 public:
  NoticeWindow();
  ~NoticeWindow();
  NoticeWindow(const NoticeWindow&) = delete;
  NoticeWindow& operator=(const NoticeWindow&) = delete;

  bool HasDisplay() const;

  // Shows text in a small window captioned "Kobanto" with an OK button, and returns when the
  // user has closed it. When recordPath is not empty, the window's caption and text, as the
  // shown window holds them, are written there (caption, a line break, the text) once it is on
  // screen: the seam through which tests read the window back.
  void Show(const std::string& text, const std::string& recordPath);

 private:
  struct QtState;
  std::unique_ptr<QtState> qt_;
};

}  // namespace kobanto::companion
