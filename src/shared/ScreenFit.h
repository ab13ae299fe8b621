// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>

class QScreen;
class QWidget;

// Where a window's frame goes so that all of it is on the screen's available
// area (the screen less its panels): where it was asked for whenever it fits,
// else moved the least distance that brings it whole onto the area. A frame
// larger than the area keeps its left or top edge on it.
QPoint FitOnScreen(const QRect& frame, const QRect& available);

// The window frame's width on each side of the window, once the window
// system has framed it; none before.
QMargins FrameMargins(const QWidget& window);

// Moves `window` so that its frame, `frame` wide on each side, has its
// top-left corner at `topLeft` or as near to it as fits on `screen`.
void MoveOnScreen(QWidget& window, QPoint topLeft, const QMargins& frame, const QScreen* screen);
