// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The few classic system colours the forms use, fixed where the look must not
// follow the desktop theme.

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

inline QColor clBtnFace() { return QGuiApplication::palette().color(QPalette::Button); }

inline QColor clHighlightText() { return QColor(Qt::white); }

inline QColor clActiveBorder() { return QColor(212, 208, 200); }
