// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ClassicLook.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QRect>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionFocusRect>
#include <QWidget>

namespace {

// Sets one fixed look for the whole application and offers helpers that adjust single widgets.
// ApplyClassicLook() puts style, palette and font on the application, from which the widgets
// inherit; the other functions change one form's labels, flags, size or palette role, or only
// paint.
QPalette ClassicPalette() {
  const QColor face(212, 208, 200);
  const QColor grey(128, 128, 128);
  QPalette palette(Qt::black, face, Qt::white, grey, QColor(160, 160, 160), Qt::black, Qt::white,
                   Qt::white, face);
  palette.setColor(QPalette::Shadow, QColor(64, 64, 64));
  palette.setColor(QPalette::Highlight, QColor(10, 36, 106));
  palette.setColor(QPalette::HighlightedText, Qt::white);
  palette.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
  palette.setColor(QPalette::ToolTipText, Qt::black);
  for (const QPalette::ColorRole role :
       {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    // The constructor fills all colour groups alike, so disabled text has to be greyed on its own
    // afterwards.
    palette.setColor(QPalette::Disabled, role, grey);
  }
  palette.setColor(QPalette::Disabled, QPalette::Base, face);
  return palette;
}

// The designed face where it is installed, else the first of its substitutes
// that is. The windows take the family from the application: a family that
// is not installed would send the font database through the system's
// fallbacks for each script before the first paint.
QString ClassicFamily() {
  const QString designed = QStringLiteral("MS Sans Serif");
  const QStringList substitutes{QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                QStringLiteral("DejaVu Sans")};
  // The order is the order of preference, both for Qt's own matching and for the loop below.
  QFont::insertSubstitutions(designed, substitutes);
  if (QFontDatabase::hasFamily(designed)) {
    return designed;
  }
  for (const QString& family : substitutes) {
    if (QFontDatabase::hasFamily(family)) {
      return family;
    }
  }
  // Nothing from the list is installed: the designed name goes out and Qt picks a font itself.
  return designed;
}

} // namespace

void ApplyClassicLook(QApplication& application) {
  // create() answers null for a style it does not know; the current style then stays. The
  // application takes ownership of the new one.
  if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows"))) {
    application.setStyle(style);
  }
  application.setPalette(ClassicPalette());
  application.setFont(QFont(ClassicFamily(), 8));
}

// CustomizeWindowHint switches off the default title bar buttons, so only the hints named here
// count. The window must already have its final size, and setWindowFlags() hides a visible window,
// so this belongs before show().
void MakeFixedSizeWindow(QWidget& window, Qt::WindowType type, TitleBar titleBar) {
  Qt::WindowFlags flags =
      type | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
  if (titleBar == TitleBar::CloseBox) {
    flags |= Qt::WindowCloseButtonHint;
  }
  window.setWindowFlags(flags);
  window.setFixedSize(window.size());
}

void FitLabelsToText(QWidget& form) {
  for (QLabel* label : form.findChildren<QLabel*>()) {
    // Labels that show a picture keep their designed size. The others only ever grow: a 60 by 13
    // label whose text needs 72 by 12 becomes 72 by 13.
    if (label->pixmap().isNull()) {
      label->resize(label->size().expandedTo(label->sizeHint()));
    }
  }
}

void SetBaseColor(QWidget& widget, const QColor& color) {
  QPalette palette = widget.palette();
  palette.setColor(QPalette::Base, color);
  widget.setPalette(palette);
}

void SetWindowColor(QWidget& widget, const QColor& color) {
  QPalette palette = widget.palette();
  palette.setColor(QPalette::Window, color);
  widget.setPalette(palette);
  // A child widget does not fill its own background by default, and the new colour would not show.
  widget.setAutoFillBackground(true);
}

void DrawFocusFrame(QPainter& painter, const QWidget& widget, const QRect& frame,
                    const QColor& background) {
  QStyleOptionFocusRect focus;
  // initFrom() also sets rect, to the whole widget, so the frame has to be assigned after it.
  focus.initFrom(&widget);
  focus.rect = frame;
  focus.backgroundColor = background;
  widget.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, &widget);
}

void DrawFocusFrame(QPainter& painter, const QWidget& widget, const QRect& frame) {
  DrawFocusFrame(painter, widget, frame, QColor());
}
