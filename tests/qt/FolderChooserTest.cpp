#include "qt/QtFolderChooser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>
#include <algorithm>
#include <functional>
#include <memory>

#include "qt/QtTranslations.h"

#include "tests/qt/WindowFixture.h"

namespace kobanto {
namespace {

// A plain Qt window that a form could be shown in.
class OverWindow : public QWidget, public FormWindow {
 public:
  void ShowWindow() override { show(); }
  void HideWindow() override { hide(); }
  bool WindowVisible() const override { return isVisible(); }
};

// Runs the real chooser over a window and answers the dialog with `answer` once it is up. The
// dialog keeps a history under the (temporary) home.
class FolderChooserTest : public test::WindowTest {
 protected:
  std::optional<std::string> Choose(const std::function<void(QFileDialog&)>& answer) {
    OverWindow over;
    over.show();
    QFileDialog* seen = nullptr;
    QTimer::singleShot(0, [&] {
      seen = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!seen) return QApplication::activeModalWidget()->close();
      EXPECT_EQ(seen->windowTitle(), "表題");
      EXPECT_EQ(seen->parentWidget(), static_cast<QWidget*>(&over));
      EXPECT_TRUE(seen->isModal());
      EXPECT_EQ(seen->fileMode(), QFileDialog::Directory);
      EXPECT_TRUE(seen->testOption(QFileDialog::ShowDirsOnly));
      EXPECT_TRUE(seen->selectedFiles().isEmpty() ||
                  seen->selectedFiles().front() == seen->directory().absolutePath());
      answer(*seen);
      return true;
    });
    auto result = chooser_.Choose(over, "表題");
    EXPECT_NE(seen, nullptr);
    return result;
  }

  qt::QtFolderChooser chooser_;
};

TEST_F(FolderChooserTest, GivesTheChosenFolderOrNothing) {
  const std::string folder = Path("写真");
  ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
  EXPECT_EQ(Choose([&](QFileDialog& dialog) {
              dialog.setDirectory(QString::fromStdString(folder));
              QMetaObject::invokeMethod(&dialog, "accept");
            }),
            folder);
  EXPECT_EQ(Choose([](QFileDialog& dialog) {
              dialog.setDirectory(QStringLiteral("/"));
              QMetaObject::invokeMethod(&dialog, "accept");
            }),
            "/");
  EXPECT_EQ(Choose([](QFileDialog& dialog) { dialog.reject(); }), std::nullopt);
}

// Qt draws its own folder dialog when the desktop has none; it speaks Japanese like the rest of
// the program, whatever the system's language (the tests run with none set).
TEST_F(FolderChooserTest, QtsOwnDialogSpeaksJapanese) {
  const std::unique_ptr<QTranslator> japanese(qt::InstallQtJapanese(*qApp));
  ASSERT_NE(japanese, nullptr) << "Qt's Japanese translations are not installed";
  QStringList buttons;
  QString typeLabel;
  Choose([&](QFileDialog& dialog) {
    for (auto* button : dialog.findChild<QDialogButtonBox*>()->buttons()) {
      buttons << button->text();
    }
    typeLabel = dialog.findChild<QLabel*>(QStringLiteral("fileNameLabel"))->text();
    dialog.reject();
  });
  QCoreApplication::removeTranslator(japanese.get());
  EXPECT_EQ(buttons.size(), 2);
  for (const QString& text : buttons + QStringList{typeLabel}) {
    EXPECT_TRUE(std::any_of(text.begin(), text.end(), [](QChar c) {
      return c.unicode() >= 0x3000;
    })) << text.toStdString();
  }
}

}  // namespace
}  // namespace kobanto
