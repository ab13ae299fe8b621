// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/ScreenFit.h"

#include <QScreen>
#include <QWidget>

namespace {

// The start of a span of `length` from `start`, moved onto [low, high) if it can.
int FitSpan(int start, int length, int low, int high) {
  if (start + length > high) {
    start = high - length;
  }
  return start < low ? low : start;
}

} // namespace

QPoint FitOnScreen(const QRect& frame, const QRect& available) {
  return {
      FitSpan(frame.x(), frame.width(), available.left(), available.left() + available.width()),
      FitSpan(frame.y(), frame.height(), available.top(), available.top() + available.height())};
}

QMargins FrameMargins(const QWidget& window) {
  const QRect inner = window.geometry();
  const QRect outer = window.frameGeometry();
  return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
          outer.bottom() - inner.bottom()};
}

void MoveOnScreen(QWidget& window, QPoint topLeft, const QMargins& frame, const QScreen* screen) {
  if (screen != nullptr) {
    const QRect wanted(topLeft, window.size().grownBy(frame));
    topLeft = FitOnScreen(wanted, screen->availableGeometry());
  }
  // A window's position is its frame's.
  window.move(topLeft);
}
