// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/WallClock.h"

#include <QDateTime>

// Splits a QDateTime into calendar and clock fields, in whatever time zone it carries; the
// milliseconds are dropped, not rounded.
kinetics::WallClockTime ToWallClock(const QDateTime& time) {
  const QDate date = time.date();
  const QTime clock = time.time();
  return {date.year(), date.month(), date.day(), clock.hour(), clock.minute(), clock.second()};
}

kinetics::WallClockTime WallClockNow() { return ToWallClock(QDateTime::currentDateTime()); }
