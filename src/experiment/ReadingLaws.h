// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A run's model told again from what the student saw: k from the conditions
// by the Arrhenius law, and the order from the readings. A reading shows a
// law when its value and its text both read, to the digits the table shows,
// as the law's value at its time. A store derives a drawn order this way, so
// that no file need keep it.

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

// Whether a student could tell this run's order from its readings: always
// for a chosen order, for a drawn one only when one law alone fits them.
bool OrderTold(const RunEntry& run);

} // namespace kinetics
