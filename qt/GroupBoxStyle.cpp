/*
 * Provides one shared proxy style that draws a group box with its caption sitting on the top frame
 * line. subControlRect lays out the frame, caption and contents; drawPrimitive draws the etched
 * frame; drawComplexControl paints the frame and then the caption in two passes. Every other
 * control goes to the wrapped style unchanged.
 */
#include "qt/GroupBoxStyle.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionGroupBox>

namespace kobanto::qt {
namespace {

constexpr int kCaptionLeft = 8;  // from the frame's left edge to the caption
constexpr int kCaptionGap = 2;   // the frame line stops this far from the caption on each side

// Changes group boxes only; every other control, primitive and sub-control falls through to the
// base style.
class CaptionOnFrameStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                       SubControl subControl, const QWidget* widget) const override {
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || !box) {
      return QProxyStyle::subControlRect(control, option, subControl, widget);
    }
    const QFontMetrics& metrics = option->fontMetrics;
    const int captionHeight = metrics.height();
    const QRect& rect = option->rect;
    switch (subControl) {
      case SC_GroupBoxFrame:
        // The frame starts half a caption height down: with a 14-pixel caption it starts 7 pixels
        // down, so its top line runs through the caption's middle.
        return rect.adjusted(0, captionHeight / 2, 0, 0);
      case SC_GroupBoxLabel:
        // Without text there is no caption place, and drawComplexControl then clips nothing off
        // the frame.
        if (box->text.isEmpty()) return QRect();
        return QRect(rect.left() + kCaptionLeft, rect.top(), metrics.horizontalAdvance(box->text),
                     captionHeight);
      case SC_GroupBoxContents:
        // Contents start below the whole caption and keep 2 pixels in from the frame on the other
        // three sides.
        return rect.adjusted(2, captionHeight, -2, -2);
      default:
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    }
  }

  // The frame itself: an etched line around the given rectangle, with no room kept for a caption
  // above it.
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element != PE_FrameGroupBox) {
      QProxyStyle::drawPrimitive(element, option, painter, widget);
      return;
    }
    // The second rectangle, one pixel down and right, gives the etched look; shrinking by 2 keeps
    // it inside the option's rectangle.
    const QRect outer = option->rect.adjusted(0, 0, -2, -2);
    painter->save();
    painter->setBrush(Qt::NoBrush);
    painter->setPen(option->palette.color(QPalette::Mid));
    painter->drawRect(outer);
    painter->setPen(option->palette.color(QPalette::Light));
    painter->drawRect(outer.translated(1, 1));
    painter->restore();
  }

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override {
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || !box) {
      QProxyStyle::drawComplexControl(control, option, painter, widget);
      return;
    }
    // First the frame, kept off the caption's place, then the caption over the dialog face.
    QStyleOptionGroupBox part = *box;
    // The first pass draws only the frame, the second everything else, so the caption lands in the
    // gap cut out of the frame.
    part.subControls = box->subControls & SC_GroupBoxFrame;
    const QRect caption = subControlRect(CC_GroupBox, box, SC_GroupBoxLabel, widget);
    painter->save();
    if (!caption.isEmpty()) {
      // Example: a 40-pixel caption at x 8 removes x 6 to 50 from the frame; intersecting keeps
      // any clip the painter already had.
      painter->setClipRegion(
          QRegion(box->rect).subtracted(caption.adjusted(-kCaptionGap, 0, kCaptionGap, 0)),
          Qt::IntersectClip);
    }
    QProxyStyle::drawComplexControl(control, &part, painter, widget);
    painter->restore();
    part.subControls = box->subControls & ~SC_GroupBoxFrame;
    QProxyStyle::drawComplexControl(control, &part, painter, widget);
  }
};

}  // namespace

QStyle* GroupBoxStyle() {
  // QPointer becomes null if the style is deleted, so a later call builds it anew.
  static QPointer<QStyle> style;
  if (!style) {
    // The application object becomes the parent, so the style is deleted with the application.
    style = new CaptionOnFrameStyle(QStyleFactory::create(QApplication::style()->name()));
    style->setParent(QCoreApplication::instance());
  }
  return style;
}

}  // namespace kobanto::qt
