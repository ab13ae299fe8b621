// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QMenu;

// A menu opened by keyboard starts on its first enabled item, as a menu bar's
// does, so that a screen reader speaks an item at once and Enter chooses it.
void HighlightFirstEnabledItem(QMenu& menu);
