// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <string_view>

#include "experiment/RunLog.h"

class QDateTime;

// The core speaks UTF-8.
QString FromCore(std::string_view text);

// The user's clock as the core takes it.
kinetics::WallClockTime ToWallClock(const QDateTime& time);
kinetics::WallClockTime WallClockNow();

// Puts the text on the clipboard as text/plain only, so a spreadsheet reads
// the cells as they are and no richer format carries anything else.
void CopyPlainText(const QString& text);
