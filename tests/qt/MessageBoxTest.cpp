#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <string>

#include "platform/Errors.h"
#include "platform/ReportText.h"
#include "qt/MessageBoxReport.h"

namespace kobanto {
namespace {

// The refusal of a save folder too long for the settings file names the whole folder; the box
// stays a readable width and wraps it.
TEST(MessageBoxTest, ALongFolderIsWrappedWithinTheBox) {
  const struct {
    const char* what;
    std::string folder;
  } cases[] = {
      {"many short names",
       [] {
         std::string folder;
         while (folder.size() < 2100) folder += "/写真2024";
         return folder;
       }()},
      {"one long name", "/home/user/" + std::string(2100, 'a')},
  };
  for (const auto& c : cases) {
    const std::string message = MessageText(msg::kSaveFolderNotStorable, c.folder);
    const auto box = qt::MakeReportBox(QStringLiteral("Kobanto"), message);
    box->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get())) << c.what;
    const int screenWidth = box->screen()->availableGeometry().width();
    EXPECT_LE(box->frameGeometry().width(), screenWidth * 3 / 4) << c.what;
    EXPECT_EQ(box->windowTitle(), "Kobanto");
    EXPECT_EQ(box->icon(), QMessageBox::Critical);

    // What the box shows is the report, only with places to wrap it.
    const QString shown = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
    EXPECT_EQ(QString(shown).remove(QChar(0x200B)).toStdString(), ReportText(message)) << c.what;
    EXPECT_GT(shown.size(), QString::fromStdString(ReportText(message)).size()) << c.what;
  }
}

}  // namespace
}  // namespace kobanto
