// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a screen reader learns of the program's own windows beyond Qt's
// defaults: a window built on a plain QWidget is a frame, not a filler, and
// a dialog says that it is modal while it blocks the windows behind it.
// Installed once by the application object.
void InstallWindowAccessibility();
