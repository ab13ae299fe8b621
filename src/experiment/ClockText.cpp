// SPDX-License-Identifier: GPL-3.0-or-later
#include "experiment/ClockText.h"

#include <cstdio>

namespace kinetics {

namespace {

// Pads but never cuts: 7 gives "07", 123 stays "123". The buffer has room for any 32-bit int with
// its sign.
std::string TwoDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

// The '*' takes the width from the argument before the value: Padded(987, 4) gives "0987".
std::string Padded(int value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*d", width, value);
  return text;
}

} // namespace

std::string FormatClockTime(const WallClockTime& time) {
  return TwoDigits(time.hour) + ":" + TwoDigits(time.minute) + ":" + TwoDigits(time.second);
}

std::string FormatDate(const WallClockTime& time) {
  return TwoDigits(time.day) + "." + TwoDigits(time.month) + "." + Padded(time.year, 4);
}

std::string FormatIsoDate(const WallClockTime& time) {
  return Padded(time.year, 4) + "-" + TwoDigits(time.month) + "-" + TwoDigits(time.day);
}

} // namespace kinetics
