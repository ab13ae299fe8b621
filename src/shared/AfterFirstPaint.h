// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Work that start-up must not wait for: it runs once, right after a window's
// first paint (not inside it), so the window is on the screen first.

#include <functional>

class QObject;
class QWidget;

// Calls `then` once after `window`'s first paint; nothing if `context` goes
// first.
void AfterFirstPaint(QWidget& window, QObject& context, std::function<void()> then);
