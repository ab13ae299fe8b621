// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/widgets/ClassicLook.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QStyleFactory>
#include <QWidget>

namespace {

// Gives the program its classic grey look and offers small helpers that forms use on themselves.
// ApplyClassicLook sets the font, style and palette for the whole application; the other functions
// each change one widget or form.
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
    palette.setColor(QPalette::Disabled, role, grey);
  }
  palette.setColor(QPalette::Disabled, QPalette::Base, face);
  return palette;
}

} // namespace

void ApplyClassicLook(QApplication& application) {
  // The later font setting asks for "MS Sans Serif"; where it is not installed, Qt tries these
  // families in turn.
  QFont::insertSubstitutions(
      QStringLiteral("MS Sans Serif"),
      {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
  // Null when Qt has no such style; the current one then stays.
  if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows"))) {
    application.setStyle(style);
  }
  application.setPalette(ClassicPalette());
  application.setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
}

void MakeFixedSizeWindow(QWidget& window, Qt::WindowType type, TitleBar titleBar) {
  Qt::WindowFlags flags =
      type | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
  if (titleBar == TitleBar::CloseBox) {
    flags |= Qt::WindowCloseButtonHint;
  }
  // Changing the flags hides a window already shown, so this belongs before show(). The size is
  // fixed at what the window has now, so its layout must be done.
  window.setWindowFlags(flags);
  window.setFixedSize(window.size());
}

void FitLabelsToText(QWidget& form) {
  for (QLabel* label : form.findChildren<QLabel*>()) {
    // Labels that show a picture keep their size. Others only grow: a label of 60 by 13 whose text
    // needs 80 by 12 becomes 80 by 13.
    if (label->pixmap().isNull()) {
      label->resize(label->size().expandedTo(label->sizeHint()));
    }
  }
}

void SetBaseColor(QWidget& widget, const QColor& color) {
  // Changes one role in a copy of the widget's palette, so its other colours stay.
  QPalette palette = widget.palette();
  palette.setColor(QPalette::Base, color);
  widget.setPalette(palette);
}

void SetWindowColor(QWidget& widget, const QColor& color) {
  QPalette palette = widget.palette();
  palette.setColor(QPalette::Window, color);
  widget.setPalette(palette);
  // A child widget does not paint its own background unless told to.
  widget.setAutoFillBackground(true);
}
