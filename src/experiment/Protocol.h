// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the printed protocol holds; how a page looks is the windows' business.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "experiment/RunLog.h"
#include "experiment/RunText.h"

namespace kinetics {

struct ProtocolRun {
  int number = 0;      // the entry's number, to find its readings for a plot
  std::string heading; // "Опыт 2, начало 10:15:00", ", идёт" while going
  std::vector<LabelledText> conditions;
  std::vector<std::array<std::string, 3>> table; // header row first
  PlotSeries plot;                               // the readings for the run's C(t) plot
  bool ended = false;                            // its order and k are the student's to work out
};

// A catalyst choice with two or more ended runs, from which the student works
// out E.
struct ProtocolEnergyRuns {
  std::string catalyst;  // the choice's caption
  std::vector<int> runs; // the ended runs' numbers, oldest first
};

// What the printed protocol holds, in reading order; no computed constant and
// no drawn order.
struct Protocol {
  std::string title;
  std::string studentLine;
  std::string dateLine;
  // One row a run: number, temperature, catalyst, order as chosen, readings
  // ("5", or "3, идёт" while the run goes on).
  std::vector<std::array<std::string, 5>> summary;
  std::vector<CheckAttempt> checks; // in the order they were made
  std::vector<ProtocolRun> runs;
  std::vector<ProtocolEnergyRuns> energyRuns; // in the catalysts' order
};

// The question asked once a session before the protocol.
inline constexpr std::string_view StudentPrompt = "Фамилия, имя, группа:";

Protocol MakeProtocol(const RunLog& log, std::string_view student, WallClockTime printed);

} // namespace kinetics
