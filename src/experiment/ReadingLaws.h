// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A run's model told again from what the student saw: k from the conditions
// by the Arrhenius law, and the order from the readings. A reading shows a
// law when its value and its text both read, to the digits the table shows,
// as the law's value at its time. A store derives a drawn order this way, so
// that no file need keep it, and believes the readings of a file read back,
// a journal's or a hand-in's, only as far as they show a law.

#include <optional>
#include <string_view>
#include <vector>

#include "experiment/Choices.h"
#include "experiment/RunLog.h"

namespace kinetics {

// The model of a run started with these conditions as shown: T read from the
// temperature text (with either separator), E of the catalyst, k by the
// Arrhenius law, the order as chosen, 0 for Order::Random. Empty for a text
// that no run could have used.
std::optional<RunModel> ModelOfConditions(Catalyst catalyst, Order order,
                                          std::string_view temperatureText);

bool ReadingShowsLaw(const LoggedReading& reading, int order, double rateConstant);

// The orders whose laws every reading shows: none, one, or both when the
// readings cannot tell them apart (all at t = 0, or k too small to show).
std::vector<int> OrdersShown(const std::vector<LoggedReading>& readings, double rateConstant);

// Whether the readings could stand in the table as they are: at most five,
// in time (two within one tick share their second), before the time limit,
// each time written as the table writes it.
bool ReadingsInTime(const std::vector<LoggedReading>& readings);

// The model of a run as its conditions and readings tell it: k from the
// conditions, the order as chosen or, drawn, the one law every reading
// shows (0 when both do). Empty when no run with these conditions could
// have shown these readings.
std::optional<RunModel> ModelShown(Catalyst catalyst, Order order, std::string_view temperatureText,
                                   const std::vector<LoggedReading>& readings);

// Whether a student could tell this run's order from its readings: always
// for a chosen order, for a drawn one only when one law alone fits them.
bool OrderTold(const RunEntry& run);

} // namespace kinetics
