#pragma once

class QApplication;
class QColor;
class QWidget;

// The program looks the same on every desktop: the classic style and
// palette, and the designed font with a free substitute of close metrics that
// has Cyrillic, so the captions fit the boxes they were designed for.
void ApplyClassicLook(QApplication& application);

// Grows every caption label of a form to its text, keeping its place, so that
// no caption is cut off where the substitute font runs wider than the
// designed one.
void FitLabelsToText(QWidget& form);

// The colour an edit box fills its text area with.
void SetBaseColor(QWidget& widget, const QColor& color);

// The colour a window fills its background with.
void SetWindowColor(QWidget& widget, const QColor& color);
