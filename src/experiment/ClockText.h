// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace kinetics {

// A moment on the user's clock, as the window reads it; the core keeps no clock.
struct WallClockTime {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0;
  bool operator==(const WallClockTime&) const = default;
};

// "ЧЧ:ММ:СС" and "ДД.ММ.ГГГГ".
std::string FormatClockTime(const WallClockTime& time);
std::string FormatDate(const WallClockTime& time);

// "ГГГГ-ММ-ДД", as a file name sorts.
std::string FormatIsoDate(const WallClockTime& time);

} // namespace kinetics
