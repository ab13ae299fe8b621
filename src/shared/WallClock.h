// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "experiment/RunLog.h"

#include <random>

class QDateTime;

// The user's clock as the core takes it; the core reads no clock itself.
kinetics::WallClockTime ToWallClock(const QDateTime& time);
kinetics::WallClockTime WallClockNow();

// A seed for the drawn orders from the high-resolution clock.
std::mt19937::result_type ClockSeed();
