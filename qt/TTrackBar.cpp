#include "qt/TTrackBar.h"

#include <QApplication>
#include <QPointer>
#include <QProxyStyle>
#include <QSignalBlocker>
#include <QStyleFactory>
#include <algorithm>

#include "Unit1/SpinEditRules.h"

namespace kobanto::qt {
namespace {

constexpr int kTickEvery = 10;    // a tick at every tenth position
constexpr int kLineStep = 1;      // the arrow keys' step
constexpr int kPageStep = 10;     // Page Up, Page Down and a click beside the thumb
constexpr int kThumbLength = 20;  // pixels along the bar

// The application's style with the track bar's thumb length, and a left click beside the thumb
// paging rather than jumping to the click.
class TrackBarStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    if (metric == PM_SliderLength) return kThumbLength;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_Slider_AbsoluteSetButtons) return Qt::NoButton;
    if (hint == SH_Slider_PageSetButtons) return Qt::LeftButton;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

// One style for every track bar, owned by the application so that it outlives them all.
QStyle* SharedTrackBarStyle() {
  static QPointer<QStyle> style;
  if (!style) {
    style = new TrackBarStyle(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(QCoreApplication::instance());
  }
  return style;
}

}  // namespace

TTrackBar::TTrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
  setStyle(SharedTrackBarStyle());
  // The default range of our number controls until the form sets the setting's.
  const SpinRange range;
  setRange(range.minimum, range.maximum);
  setSingleStep(kLineStep);
  setPageStep(kPageStep);
  setTickPosition(QSlider::TicksBelow);
  setTickInterval(kTickEvery);
  // valueChanged follows every user action (arrow keys, paging, each move of a drag) after the
  // value is set; positions from code go through SetPosition, which holds it back.
  connect(this, &QSlider::valueChanged, this, &TTrackBar::Change);
}

void TTrackBar::SetPosition(int position) {
  const QSignalBlocker quiet(this);
  setValue(std::clamp(position, minimum(), maximum()));
}

}  // namespace kobanto::qt
