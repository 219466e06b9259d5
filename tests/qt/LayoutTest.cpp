/*
 * Checks the Qt settings window against the layout table in Unit1/TsettingLayout.h and the
 * settings table, the two sources the window is built from. For each table row it checks the
 * control's Qt class, parent, caption, enabled state and geometry. It then checks the window's
 * frame, fixed size and font, the focus chain and the order Tab follows in percent and pixel mode,
 * and grabs a screenshot. Each test builds a test::SettingsWindow over the fixture's folder and
 * chooser_, and reads controls back by object name through Get.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTest>

#include "Unit1/TsettingLayout.h"
#include "qt/TRadioButton.h"
#include "qt/TSpinEdit.h"
#include "qt/TTrackBar.h"
#include "settings/SettingsTable.h"
#include "tests/qt/ControlClass.h"
#include "tests/qt/WindowFixture.h"

namespace kobanto {
namespace {

using qt::TRadioButton;
using qt::TSpinEdit;
using qt::TTrackBar;

using test::SettingsWindow;

// The caption a control shows, whatever its kind.
QString CaptionOf(const QWidget& control) {
  // The casts are tried in order and the first match gives the caption; QAbstractButton covers
  // push buttons, check boxes and radio buttons alike. Any other widget, such as a track bar or
  // spin edit, gives an empty string.
  if (auto* button = qobject_cast<const QAbstractButton*>(&control)) return button->text();
  if (auto* label = qobject_cast<const QLabel*>(&control)) return label->text();
  if (auto* group = qobject_cast<const QGroupBox*>(&control)) return group->title();
  return QString();
}

// The focus chain as Tab follows it, from ok, over the controls that take the focus by Tab: the
// layout table's order.
std::vector<std::string> TabOrder() {
  std::vector<std::string> order;
  // Rows are kept in table order, so the order of rows in kSettingsLayout is itself the expected
  // tab order. Rows whose kind TakesFocus rejects are dropped, so the two tab-order tests and the
  // form test agree on one rule.
  for (const ControlLayout& row : kSettingsLayout) {
    if (TakesFocus(row.kind)) order.emplace_back(row.name);
  }
  return order;
}

// An empty fixture: WindowTest supplies Folder(), chooser_, Documents() and WriteSettings, which
// every test here uses.
class LayoutTest : public test::WindowTest {};

TEST_F(LayoutTest, EveryControlIsWhereTheLayoutPutsItWithItsCaptionAndState) {
  SettingsWindow w(Folder(), chooser_);
  for (const ControlLayout& row : kSettingsLayout) {
    SCOPED_TRACE(row.name);
    // The row's name is turned into a std::string so that Get receives a NUL-terminated C string.
    const QWidget& control = w.Get(std::string(row.name).c_str());
    // metaObject() gives the most derived class, so a plain QSlider where the table expects the
    // program's own track bar class fails here.
    EXPECT_STREQ(control.metaObject()->className(), test::QtClassOf(row.kind));
    ASSERT_NE(control.parentWidget(), nullptr);
    // Rows marked inGroup must be children of GroupBox1; every other row must sit directly in the
    // window.
    EXPECT_EQ(control.parentWidget()->objectName().toStdString(),
              row.inGroup ? "GroupBox1" : kSettingsWindow.name);
    // A control that shows a value has no caption; a label shows its initial text.
    EXPECT_EQ(CaptionOf(control).toStdString(),
              row.kind == ControlKind::kLabel ? InitialText(row) : std::string(row.caption));
    EXPECT_EQ(control.isEnabled(), InitiallyEnabled(row));
    // For a label only its position counts: it takes its text's size.
    const QRect geometry(row.bounds.left, row.bounds.top, row.bounds.width, row.bounds.height);
    // Labels size themselves to their text, so only the top-left corner comes from the table. They
    // must also take no focus, which keeps them out of the tab chain checked below.
    if (qobject_cast<const QLabel*>(&control)) {
      EXPECT_EQ(control.pos(), geometry.topLeft());
      EXPECT_EQ(control.size(), control.sizeHint());
      EXPECT_EQ(control.focusPolicy(), Qt::NoFocus);
    } else {
      EXPECT_EQ(control.geometry(), geometry);
    }
  }
  // The window holds these controls and no others of its own.
  int named = 0;
  // findChildren searches recursively, so the controls inside the group box are counted too.
  // Widgets whose object names start with qt_ are skipped, so the count must equal the number of
  // table rows exactly.
  for (QWidget* child : w.Window().findChildren<QWidget*>()) {
    if (!child->objectName().startsWith("qt_")) ++named;
  }
  EXPECT_EQ(named, static_cast<int>(std::size(kSettingsLayout)));

  // Both track bars share one fixed configuration: 0 to 100, a step of 1 for arrows, 10 for Page
  // keys, and ticks every 10 below the groove. The handle must be 20 pixels wide.
  for (const char* name : {"TrackBar1", "TrackBarCompress"}) {
    SCOPED_TRACE(name);
    const auto& bar = w.Get<TTrackBar>(name);
    EXPECT_EQ(bar.orientation(), Qt::Horizontal);
    EXPECT_FALSE(bar.invertedAppearance());
    EXPECT_EQ(bar.minimum(), 0);
    EXPECT_EQ(bar.maximum(), 100);
    EXPECT_EQ(bar.singleStep(), 1);
    EXPECT_EQ(bar.pageStep(), 10);
    EXPECT_EQ(bar.tickPosition(), QSlider::TicksBelow);
    EXPECT_EQ(bar.tickInterval(), 10);
    EXPECT_EQ(test::HandleRect(bar).width(), 20);
  }
  for (Control spin : {Control::SpinEditWidth, Control::SpinEditHeight}) {
    const auto& box = w.Get<TSpinEdit>(std::string(LayoutOf(spin).name).c_str());
    EXPECT_EQ(box.MinValue(), RangeOf(spin).minimum);
    EXPECT_EQ(box.MaxValue(), RangeOf(spin).maximum);
    // This checks a literal 4; the settings-table test below checks the same field against
    // kSpinEditMaxChars.
    EXPECT_EQ(box.MaxLength(), 4);
  }
  for (const char* name : {"ok", "sansyou1", "Button1"}) {
    EXPECT_FALSE(w.Get<QPushButton>(name).isDefault()) << name;
  }
  // No settings file exists here, so the window starts as on a first start, with the Documents
  // folder as the default save folder.
  test::ExpectInitialStates(w, Documents());
}

// The form's laid-out values and ranges are the settings window's defaults and ranges in the
// settings table: a first start writes the former, a load falls back to the latter.
TEST_F(LayoutTest, TheFormAgreesWithTheSettingsTable) {
  using namespace settings;
  // With a file list the window is in conversion mode and loads nothing, so the checked values are
  // the form's own layout values.
  SettingsWindow w(Folder(), chooser_, {"a.jpg"});  // conversion mode: the form as laid out
  EXPECT_EQ(w.Get<TRadioButton>("RadioButton1").isChecked(), kPercentMode.windowDefault);
  EXPECT_EQ(w.Get<TRadioButton>("RadioButton2").isChecked(), kPixelMode.windowDefault);
  EXPECT_EQ(w.Get<QCheckBox>("CheckBox1").isChecked(), kAttachMail.windowDefault);
  // Each track bar is paired with its NumberSetting, so the laid-out position must equal
  // windowDefault and the bar's range must equal the setting's range.
  const struct {
    const char* bar;
    NumberSetting setting;
  } bars[] = {{"TrackBar1", kPercentValue}, {"TrackBarCompress", kQuality}};
  for (const auto& b : bars) {
    SCOPED_TRACE(b.bar);
    const auto& bar = w.Get<TTrackBar>(b.bar);
    EXPECT_EQ(bar.Position(), b.setting.windowDefault);
    EXPECT_EQ(bar.minimum(), b.setting.minimum);
    EXPECT_EQ(bar.maximum(), b.setting.maximum);
  }
  const struct {
    const char* box;
    NumberSetting setting;
  } boxes[] = {{"SpinEditWidth", kWidth}, {"SpinEditHeight", kHeight}};
  for (const auto& b : boxes) {
    SCOPED_TRACE(b.box);
    const auto& box = w.Get<TSpinEdit>(b.box);
    EXPECT_EQ(box.Value(), b.setting.windowDefault);
    EXPECT_EQ(box.MinValue(), b.setting.minimum);
    EXPECT_EQ(box.MaxValue(), b.setting.maximum);
    EXPECT_EQ(box.MaxLength(), kSpinEditMaxChars);
  }
}

TEST_F(LayoutTest, TheWindowIsAFixedPlainWindowWithACloseBoxOnly) {
  SettingsWindow w(Folder(), chooser_);
  qt::SettingsWindow& window = w.Window();
  EXPECT_EQ(window.objectName(), "Tsetting");
  EXPECT_EQ(window.windowTitle(), "設定 -Kobanto Ver1.0-");
  // A plain top-level QWidget, not a QDialog, so Qt's dialog handling of Esc and default buttons
  // does not apply.
  EXPECT_EQ(qobject_cast<QDialog*>(&window), nullptr);
  EXPECT_EQ(window.windowType(), Qt::Window);
  // Only a title bar and a close box are allowed: the minimize and maximize hints must both be
  // absent.
  const Qt::WindowFlags flags = window.windowFlags();
  EXPECT_TRUE(flags & Qt::WindowTitleHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(window.pos(), QPoint(229, 108));
  EXPECT_EQ(window.size(), QSize(362, 217));
  // The minimum and maximum sizes both equal the size, which makes the window fixed.
  EXPECT_EQ(window.minimumSize(), QSize(362, 217));
  EXPECT_EQ(window.maximumSize(), QSize(362, 217));
  EXPECT_EQ(window.backgroundRole(), QPalette::Window);
  EXPECT_TRUE(window.autoFillBackground());
  // QFontInfo reports the family actually matched, so this fails if Qt had to substitute another
  // font.
  EXPECT_EQ(QFontInfo(window.font()).family(), "IPAPGothic");
  EXPECT_EQ(window.font().pixelSize(), 12);
  EXPECT_EQ(w.Get<QLabel>("Label4").font().pixelSize(), 12);

  // Showing the window must not resize it, and the focus must start on ok, the first entry of
  // TabOrder().
  w.Show();
  EXPECT_EQ(window.size(), QSize(362, 217));
  EXPECT_EQ(QApplication::focusWidget(), &w.Get("ok"));
}

TEST_F(LayoutTest, TabFollowsTheTabOrderOverTheEnabledControls) {
  SettingsWindow w(Folder(), chooser_);
  // The whole chain, disabled controls included.
  std::vector<std::string> chain;
  // nextInFocusChain visits every widget, disabled ones included, and the loop stops once it comes
  // back round to ok. Only widgets that accept Tab focus and are not Qt internals are recorded.
  QWidget* at = &w.Get("ok");
  do {
    if ((at->focusPolicy() & Qt::TabFocus) && !at->objectName().startsWith("qt_")) {
      chain.push_back(at->objectName().toStdString());
    }
    at = at->nextInFocusChain();
  } while (at != &w.Get("ok"));
  EXPECT_EQ(chain, TabOrder());

  // The keyboard: in percent mode the spin edits are skipped, in pixel mode the percent bar.
  const auto tabbing = [](const SettingsWindow& window) {
    // Shows the window, then presses Tab TabOrder().size() times, noting the focus before each
    // press. A focused qt_ internal child is reported as its parent spin edit.
    window.Show();
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < TabOrder().size(); ++i) {
      QWidget* focus = QApplication::focusWidget();
      if (focus && focus->objectName().startsWith("qt_")) focus = focus->parentWidget();
      seen.push_back(focus ? focus->objectName().toStdString() : "<none>");
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    return seen;
  };
  // Percent mode: the two disabled spin edits are skipped. After Button1 the focus wraps to ok and
  // then TrackBarCompress, so the run of presses ends two names past ok.
  EXPECT_EQ(tabbing(w),
            (std::vector<std::string>{"ok", "TrackBarCompress", "Edit1", "sansyou1", "CheckBox1",
                                      "RadioButton1", "RadioButton2", "TrackBar1", "Button1", "ok",
                                      "TrackBarCompress"}));
  // The first window is hidden before the pixel-mode window is shown, so the application's focus
  // widget belongs to the new window.
  w.Window().hide();
  // Percent mode off and pixel mode on: the next window enables the spin edits and disables
  // TrackBar1, so Tab skips TrackBar1 instead.
  WriteSettings({"[縮小後画像]", "％指定=0", "Pixel指定=1"});
  SettingsWindow pixel(Folder(), chooser_);
  EXPECT_EQ(tabbing(pixel),
            (std::vector<std::string>{"ok", "TrackBarCompress", "Edit1", "sansyou1", "CheckBox1",
                                      "RadioButton1", "RadioButton2", "SpinEditWidth",
                                      "SpinEditHeight", "Button1", "ok"}));
}

// A picture of the window for the documentation: pixel mode with four-digit sizes and a Japanese
// save folder, shown on the offscreen platform and grabbed.
TEST_F(LayoutTest, Screenshot) {
  // The file is written before the window is built, so the window loads these values: pixel mode,
  // four-digit sizes, mail attachment on and a Japanese save folder.
  WriteSettings({"[縮小後画像]", "％指定=0", "Pixel指定=1", "％指定値=30", "幅=1600", "高さ=1200",
                 "圧縮率=55", "保存先フォルダ=/home/kobanto/ドキュメント", "[設定]",
                 "メールに添付=1"});
  SettingsWindow w(Folder(), chooser_);
  w.Show();
  // grab() renders the window without any screen; the picture must be the window's fixed 362 by
  // 217 and is saved to the path given by KOBANTO_SCREENSHOT.
  const QImage picture = w.Window().grab().toImage();
  EXPECT_EQ(picture.size(), QSize(362, 217));
  EXPECT_TRUE(picture.save(QStringLiteral(KOBANTO_SCREENSHOT))) << KOBANTO_SCREENSHOT;
}

}  // namespace
}  // namespace kobanto
