// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Puts the text on the clipboard as text/plain only, so a spreadsheet
// reads the cells as they are and no richer format carries anything else.
void CopyPlainText(const QString& text);
