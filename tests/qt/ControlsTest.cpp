/*
 * Drives TSpinEdit, TTrackBar and TRadioButton with real keys, mouse clicks, wheel events and the
 * clipboard. Host gives each test a fresh active window holding the control and a second button,
 * so the focus can be moved off the control. RadioPair does the same for two radio buttons and
 * records their Click signals as a string. Spin-edit tests set a range and then check the text,
 * while track-bar tests collect the position read at each Change signal.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "qt/TRadioButton.h"
#include "qt/TSpinEdit.h"
#include "qt/TTrackBar.h"
#include "tests/qt/WindowFixture.h"

namespace kobanto {
namespace {

using qt::TRadioButton;
using qt::TSpinEdit;
using qt::TTrackBar;

// A shown, active window holding the control under test and a button to take the focus away.
template <class Control>
struct Host {
  // Both widgets are children of window, which deletes them; window is declared before the
  // pointers, so it already exists when they are built with it as parent. Keyboard tests assert
  // active first, because keys reach only the focused widget of the active window.
  Host() : control(new Control(&window)), other(new QPushButton(QStringLiteral("x"), &window)) {
    control->setGeometry(8, 8, 160, 41);
    other->setGeometry(8, 60, 60, 21);
    window.resize(200, 100);
    window.show();
    window.activateWindow();
    active = QTest::qWaitForWindowActive(&window);
  }
  QWidget window;
  Control* control;
  QPushButton* other;
  bool active = false;
};

// ---- spin edit ----

TEST(SpinEditTest, ValueIsTheTextAsANumberOrTheMinimum) {
  // This box is never shown; QTest sends the key events to the widget itself.
  TSpinEdit box;
  box.SetMinValue(30);
  box.SetMaxValue(1600);
  box.SetMaxLength(4);
  // From code the value is limited and the text rewritten.
  const struct {
    int set;
    const char* text;
  } sets[] = {{480, "480"}, {5000, "1600"}, {-3, "30"}, {30, "30"}, {1600, "1600"}};
  for (const auto& s : sets) {
    box.SetValue(s.set);
    EXPECT_EQ(box.text(), s.text);
  }
  // Text that is a number is its value, even outside the range; any other text is the minimum.
  QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
  // The Ctrl+A just before selects the whole text, so these keys replace it instead of appending.
  QTest::keyClicks(&box, "5000");
  EXPECT_EQ(box.Value(), 5000);
  QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(&box, "1.5");
  // With its decimal point, 1.5 counts as no number, so the value falls back to the minimum 30.
  EXPECT_EQ(box.Value(), 30);
  QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(&box, Qt::Key_Backspace);
  // Clearing leaves the text empty instead of filling in a value, while Value still reports 30.
  EXPECT_EQ(box.text(), "");
  EXPECT_EQ(box.Value(), 30);
}

TEST(SpinEditTest, LosingTheFocusLimitsANumberAndLeavesOtherText) {
  const struct {
    const char* typed;
    const char* after;
  } cases[] = {
      {"5000", "1600"}, {"10", "30"},   {"-5", "30"}, {"640", "640"},
      {"0640", "0640"}, {"1.5", "1.5"}, {"", ""},     {"abc", "abc"},
  };
  // A fresh host for each case, so each focus change starts from the same state with no earlier
  // text.
  for (const auto& c : cases) {
    Host<TSpinEdit> host;
    ASSERT_TRUE(host.active);
    host.control->SetMinValue(30);
    host.control->SetMaxValue(1600);
    host.control->SetMaxLength(4);
    host.control->setFocus();
    QTest::keyClick(host.control, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(host.control, Qt::Key_Backspace);
    QTest::keyClicks(host.control, c.typed);
    EXPECT_EQ(host.control->text(), c.typed);  // typing alone changes nothing
    host.other->setFocus();
    // The focus must really have left; otherwise unchanged text would prove nothing.
    ASSERT_FALSE(host.control->hasFocus());
    // 0640 stays as typed because it lies within 30..1600: only numbers outside the range are
    // rewritten, as 10 becomes 30 and 5000 becomes 1600.
    EXPECT_EQ(host.control->text(), c.after) << c.typed;
  }
}

TEST(SpinEditTest, ButtonsAndArrowKeysStepByOneWithinTheRange) {
  Host<TSpinEdit> host;
  ASSERT_TRUE(host.active);
  TSpinEdit& box = *host.control;
  // At 49×21 the clicks below land 4 px inside the right edge, at y 4 for the upper button and y
  // 17 for the lower.
  box.setGeometry(8, 8, 49, 21);
  box.SetMinValue(30);
  box.SetMaxValue(1200);
  box.SetValue(360);
  box.setFocus();
  QTest::keyClick(&box, Qt::Key_Up);
  EXPECT_EQ(box.text(), "361");
  QTest::keyClick(&box, Qt::Key_Down);
  QTest::keyClick(&box, Qt::Key_Down);
  EXPECT_EQ(box.text(), "359");
  // The buttons at the right: the upper one up, the lower one down.
  QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(box.width() - 4, 4));
  EXPECT_EQ(box.text(), "360");
  QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(box.width() - 4, box.height() - 4));
  EXPECT_EQ(box.text(), "359");
  // At the maximum 1200 Up changes nothing, and at the minimum 30 Down changes nothing.
  box.SetValue(1200);
  QTest::keyClick(&box, Qt::Key_Up);
  EXPECT_EQ(box.text(), "1200");
  box.SetValue(30);
  QTest::keyClick(&box, Qt::Key_Down);
  EXPECT_EQ(box.text(), "30");
  // From a text that is no number the step starts at the minimum's value.
  QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(&box, "1.5");
  QTest::keyClick(&box, Qt::Key_Up);
  // The step starts from the minimum 30, so one Up shows 31.
  EXPECT_EQ(box.text(), "31");
  // From a number above the range a step comes back inside it.
  QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(&box, "5000");
  QTest::keyClick(&box, Qt::Key_Down);
  // Down from 5000 lands on the maximum 1200, not on 4999.
  EXPECT_EQ(box.text(), "1200");
}

// A wheel turned by one notch (up when notches > 0) over the middle of a control.
void TurnWheel(QWidget& control, int notches, Qt::KeyboardModifiers modifiers = {}) {
  // The middle of the control in its own coordinates; the same point mapped to the screen is the
  // event's global position.
  const QPointF at(control.width() / 2.0, control.height() / 2.0);
  // The angle delta is 120 per notch, so -3 sends three notches down in a single event, with no
  // pixel delta and no inversion.
  QWheelEvent wheel(at, control.mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                    modifiers, Qt::NoScrollPhase, false);
  // sendEvent delivers the event at once, so the text can be checked right after the call.
  QApplication::sendEvent(&control, &wheel);
}

TEST(SpinEditTest, NothingStepsByMoreThanOne) {
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* after;
  } keys[] = {
      {Qt::Key_PageUp, {}, "480"},
      {Qt::Key_PageDown, {}, "480"},
      {Qt::Key_Up, Qt::ControlModifier, "481"},
      {Qt::Key_Down, Qt::ControlModifier, "479"},
      {Qt::Key_Up, Qt::ShiftModifier, "481"},
  };
  // Each key gets a fresh host at 480: Page keys leave 480, and Ctrl or Shift arrows still step by
  // one.
  for (const auto& k : keys) {
    Host<TSpinEdit> host;
    ASSERT_TRUE(host.active);
    TSpinEdit& box = *host.control;
    box.setGeometry(8, 8, 49, 21);
    box.SetMinValue(30);
    box.SetMaxValue(1600);
    box.SetValue(480);
    box.setFocus();
    QTest::keyClick(&box, k.key, k.modifiers);
    EXPECT_EQ(box.text(), k.after) << QKeySequence(k.key | k.modifiers).toString().toStdString();
  }
}

TEST(SpinEditTest, TheWheelStepsByOneAndOnlyABoxThatHasTheFocus) {
  Host<TSpinEdit> host;
  ASSERT_TRUE(host.active);
  TSpinEdit& box = *host.control;
  box.setGeometry(8, 8, 49, 21);
  box.SetMinValue(30);
  box.SetMaxValue(1600);
  box.SetValue(480);
  host.other->setFocus();
  // With the focus on the other button neither turn changes the text or moves the focus.
  TurnWheel(box, 1);
  TurnWheel(box, -3);
  EXPECT_EQ(box.text(), "480");
  EXPECT_TRUE(host.other->hasFocus()) << "the wheel took the focus";

  box.setFocus();
  const struct {
    int notches;
    Qt::KeyboardModifiers modifiers;
    const char* after;
  } turns[] = {{1, {}, "481"}, {-2, {}, "479"}, {1, Qt::ControlModifier, "480"}};
  // The turns add up from 480: +1 gives 481, -2 gives 479, and a Ctrl turn still adds only one,
  // back to 480.
  for (const auto& t : turns) {
    TurnWheel(box, t.notches, t.modifiers);
    EXPECT_EQ(box.text(), t.after) << t.notches << " notches";
  }
}

TEST(SpinEditTest, TypingAndPastingStopAtTheLengthLimit) {
  Host<TSpinEdit> host;
  ASSERT_TRUE(host.active);
  TSpinEdit& box = *host.control;
  box.SetMinValue(30);
  box.SetMaxValue(1600);
  box.SetMaxLength(4);
  box.setFocus();
  QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
  // Keys past the fourth are dropped; the pasted 98765 is cut to four characters, and the pasted
  // 1.5 is kept as it is, since it fits.
  QTest::keyClicks(&box, "123456");
  EXPECT_EQ(box.text(), "1234");
  QApplication::clipboard()->setText(QStringLiteral("98765"));
  QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(box.text(), "9876");
  QApplication::clipboard()->setText(QStringLiteral("1.5"));
  QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(box.text(), "1.5");
}

// ---- track bar ----

TEST(TrackBarTest, IsLaidOutAsATrackBar) {
  TTrackBar bar;
  bar.resize(158, 41);
  EXPECT_EQ(bar.orientation(), Qt::Horizontal);
  EXPECT_EQ(bar.minimum(), 0);
  EXPECT_EQ(bar.maximum(), 100);
  EXPECT_EQ(bar.singleStep(), 1);
  EXPECT_EQ(bar.pageStep(), 10);
  EXPECT_EQ(bar.tickPosition(), QSlider::TicksBelow);
  EXPECT_EQ(bar.tickInterval(), 10);
  // HandleRect gives the thumb's rectangle, which must be 20 px wide for the mouse tests' offsets.
  EXPECT_EQ(test::HandleRect(bar).width(), 20);
}

TEST(TrackBarTest, PositionsFromCodeAreLimitedAndRaiseNoChange) {
  TTrackBar bar;
  QSignalSpy changes(&bar, &TTrackBar::Change);
  // Out-of-range positions are clamped to 0..100, and no Change is raised even when the position
  // moves.
  const struct { int set, position; } cases[] = {{42, 42}, {150, 100}, {-5, 0}, {100, 100}, {0, 0}};
  for (const auto& c : cases) {
    bar.SetPosition(c.set);
    EXPECT_EQ(bar.Position(), c.position);
  }
  EXPECT_EQ(changes.count(), 0);
}

TEST(TrackBarTest, EveryKeyChangeRaisesChangeWithTheNewPositionInPlace) {
  Host<TTrackBar> host;
  ASSERT_TRUE(host.active);
  TTrackBar& bar = *host.control;
  bar.SetPosition(50);
  std::vector<int> seen;
  // The position is read inside the slot, so it must already be updated when Change is raised.
  QObject::connect(&bar, &TTrackBar::Change, [&] { seen.push_back(bar.Position()); });
  const struct {
    Qt::Key key;
    int position;
  } steps[] = {
      {Qt::Key_Right, 51}, {Qt::Key_Left, 50}, {Qt::Key_PageUp, 60}, {Qt::Key_PageDown, 50},
      {Qt::Key_Home, 0},   {Qt::Key_End, 100}, {Qt::Key_Up, 100},    {Qt::Key_Down, 99},
  };
  std::vector<int> expected;
  for (const auto& s : steps) {
    QTest::keyClick(&bar, s.key);
    EXPECT_EQ(bar.Position(), s.position);
    // Change is expected only when the position moves: Up at 100 leaves it at 100, so a repeat of
    // the previous position is not added.
    if (expected.empty() || expected.back() != s.position) expected.push_back(s.position);
  }
  EXPECT_EQ(seen, expected);
}

TEST(TrackBarTest, AClickBesideTheThumbPagesAndADragChangesOnEveryMove) {
  Host<TTrackBar> host;
  ASSERT_TRUE(host.active);
  TTrackBar& bar = *host.control;
  bar.SetPosition(30);
  std::vector<int> seen;
  QObject::connect(&bar, &TTrackBar::Change, [&] { seen.push_back(bar.Position()); });
  const QRect handle = test::HandleRect(bar);
  // 15 px right of the thumb pages up by the page step 10, from 30 to 40; 5 px left of it pages
  // back to 30.
  QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(handle.right() + 15, handle.center().y()));
  EXPECT_EQ(bar.Position(), 40);
  QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(handle.left() - 5, handle.center().y()));
  EXPECT_EQ(bar.Position(), 30);
  EXPECT_EQ(seen, (std::vector<int>{40, 30}));

  seen.clear();
  QPoint at = test::HandleRect(bar).center();
  // Pressed on the thumb's centre, then four moves of 10 px leftward and one to x = -50.
  QTest::mousePress(&bar, Qt::LeftButton, {}, at);
  for (int i = 0; i < 4; ++i) {
    at.rx() -= 10;
    QTest::mouseMove(&bar, at);
  }
  QTest::mouseMove(&bar, QPoint(-50, at.y()));  // past the left end
  QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(-50, at.y()));
  // Five moves give five Changes, each lower than the one before, ending clamped at 0.
  ASSERT_EQ(seen.size(), 5u);
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_LT(seen[i], seen[i - 1]);
  EXPECT_EQ(bar.Position(), 0);
}

// ---- radio buttons ----

struct RadioPair {
  // Both buttons are children of group, which is declared before them; a starts checked and each
  // Click appends its letter to clicks.
  RadioPair() : a(new TRadioButton(&group)), b(new TRadioButton(&group)) {
    a->setText(QStringLiteral("a"));
    b->setText(QStringLiteral("b"));
    a->setGeometry(0, 0, 80, 17);
    b->setGeometry(0, 20, 80, 17);
    a->setChecked(true);
    group.resize(100, 50);
    group.show();
    QObject::connect(a, &TRadioButton::Click, [this] { clicks += "a"; });
    QObject::connect(b, &TRadioButton::Click, [this] { clicks += "b"; });
  }
  QWidget group;
  TRadioButton* a;
  TRadioButton* b;
  std::string clicks;
};

// The group's rule belongs to the window logic (tests/settings_window/TsettingTest.cpp); the
// button shows what it is told and reports clicks.
TEST(RadioButtonTest, StatesSetByCodeChangeOnlyThatButtonAndRaiseNothing) {
  RadioPair pair;
  // Checking b from code does not uncheck a: the buttons are not exclusive among themselves.
  pair.b->setChecked(true);
  EXPECT_TRUE(pair.a->isChecked());
  EXPECT_TRUE(pair.b->isChecked());
  pair.a->setChecked(false);
  pair.b->setChecked(false);  // both may be clear
  EXPECT_FALSE(pair.a->isChecked());
  EXPECT_FALSE(pair.b->isChecked());
  EXPECT_EQ(pair.clicks, "");
}

TEST(RadioButtonTest, AClickIsReportedAndChangesNothingItself) {
  RadioPair pair;
  // The mouse clicks need the group shown on screen first.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&pair.group));
  QTest::mouseClick(pair.a, Qt::LeftButton);  // the checked one
  EXPECT_TRUE(pair.a->isChecked());
  QTest::mouseClick(pair.b, Qt::LeftButton);
  EXPECT_TRUE(pair.a->isChecked());
  EXPECT_FALSE(pair.b->isChecked());
  QTest::mouseClick(pair.b, Qt::LeftButton, {}, QPoint(70, 8));  // beside its caption
  pair.b->setFocus();
  QTest::keyClick(pair.b, Qt::Key_Space);  // the keyboard's click
  EXPECT_FALSE(pair.b->isChecked());
  // One click on a, then b by mouse, again beside its caption, and by Space: four Click signals,
  // none of which checked b.
  EXPECT_EQ(pair.clicks, "abbb");
}

}  // namespace
}  // namespace kobanto
