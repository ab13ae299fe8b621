// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the printed protocol holds, as values: the windows word it.

#include <string>
#include <string_view>
#include <vector>

#include "experiment/ClockText.h"
#include "experiment/HandIn.h"
#include "experiment/PlotScale.h"
#include "experiment/RunLog.h"

namespace kinetics {

// A run as the protocol shows it: its conditions as chosen and its readings,
// without what the run really was.
struct ProtocolRun {
  int number = 0;
  WallClockTime start;
  std::string startText; // its clock time, "ЧЧ:ММ:СС"
  bool ended = false;    // its order and k are the student's to work out
  std::string temperatureText;
  Catalyst catalyst = Catalyst::Without;
  Order order = Order::First; // as chosen: Random stays random
  std::vector<LoggedReading> readings;
  PlotSeries plot; // the readings for the run's C(t) plot
  Plot chart;      // that plot's axes and points, as the page draws it
};

// A self-check attempt with the value as the protocol's table shows it.
struct ProtocolCheck : CheckAttempt {
  std::string shownValue;
};

// A catalyst choice with two or more ended runs, from which the student works
// out E.
struct ProtocolEnergyRuns {
  Catalyst catalyst = Catalyst::Without;
  std::vector<int> runs; // the ended runs' numbers, oldest first
};

// In reading order; no computed constant and no drawn order.
struct Protocol {
  std::string student;
  WallClockTime printed;
  std::string printedClock; // "ЧЧ:ММ:СС"; the date's words are the window's
  std::vector<ProtocolRun> runs;
  std::vector<ProtocolCheck> checks;          // in the order they were made
  std::vector<ProtocolEnergyRuns> energyRuns; // in the catalysts' order
  HandInAnswers answers;                      // typed into the blanks of a protocol handed in
};

Protocol MakeProtocol(const RunLog& log, std::string_view student, WallClockTime printed);

} // namespace kinetics
