// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <Qt>

class QApplication;
class QColor;
class QPainter;
class QRect;
class QWidget;

// The program looks the same on every desktop: the classic style and
// palette, and the designed font with a free substitute of close metrics that
// has Cyrillic, so the captions fit the boxes they were designed for.
void ApplyClassicLook(QApplication& application);

enum class TitleBar { CloseBox, Bare };

// Fixes a window at its current size, with a title bar that holds a close box
// or no buttons at all: never a minimise or maximise box.
void MakeFixedSizeWindow(QWidget& window, Qt::WindowType type, TitleBar titleBar);

// Grows every caption label of a form to its text, keeping its place, so that
// no caption is cut off where the substitute font runs wider than the
// designed one.
void FitLabelsToText(QWidget& form);

// The colour an edit box fills its text area with.
void SetBaseColor(QWidget& widget, const QColor& color);

// The colour a window fills its background with.
void SetWindowColor(QWidget& widget, const QColor& color);

// The style's dotted focus frame inside frame, drawn as if over background;
// without one, over the widget's own.
void DrawFocusFrame(QPainter& painter, const QWidget& widget, const QRect& frame,
                    const QColor& background);
void DrawFocusFrame(QPainter& painter, const QWidget& widget, const QRect& frame);
