// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/WallClock.h"

#include <QDateTime>

#include <chrono>

// Splits a QDateTime into the core's date and time fields, dropping the milliseconds, and makes a
// generator seed from a clock's tick count.
kinetics::WallClockTime ToWallClock(const QDateTime& time) {
  const QDate date = time.date();
  const QTime clock = time.time();
  return {date.year(), date.month(), date.day(), clock.hour(), clock.minute(), clock.second()};
}

kinetics::WallClockTime WallClockNow() { return ToWallClock(QDateTime::currentDateTime()); }

std::mt19937::result_type ClockSeed() {
  // Conversion to an unsigned type wraps, so any count gives a seed.
  return static_cast<std::mt19937::result_type>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count());
}
