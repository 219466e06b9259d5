#pragma once

#include <QWidget>
#include <memory>

#include "Unit2/Progress.h"

class QLabel;
class QProgressBar;

namespace kobanto::qt {

// The progress window of a long batch in Qt: the caption "変換中", "n / total", the file being
// converted and a bar. It has no close box: the batch cannot be stopped halfway, and the window
// goes when it ends.
class ProgressWindow : public QWidget, public ProgressView {
  Q_OBJECT

 public:
  ProgressWindow();

  void ShowProgress(const ProgressText& text) override;
  void Pump() override;
  void CloseProgress() override;

  static std::unique_ptr<ProgressView> Make() { return std::make_unique<ProgressWindow>(); }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QLabel* count_;
  QLabel* name_;
  QProgressBar* bar_;
  bool closing_ = false;
};

}  // namespace kobanto::qt
