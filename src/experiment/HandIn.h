// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A work handed in to the teacher's folder, as values: what the results file
// holds and the name both its files share. The windows write it out and read
// it back; the class's verdicts on it are in HandInVerdict.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "experiment/Choices.h"
#include "experiment/ClockText.h"
#include "experiment/RunLog.h"

namespace kinetics {

// The longest each part of the name may grow, in bytes of UTF-8, so that the
// whole name with "-NN" and ".kinetics.json" stays well under the 255 bytes a
// file name may hold.
inline constexpr std::size_t HandInGroupBytes = 40;
inline constexpr std::size_t HandInSurnameBytes = 60;
inline constexpr std::size_t HandInComputerBytes = 40;

// "<group>_<surname>_<computer>_ГГГГ-ММ-ДД_ЧЧММ" from the student's line
// ("Фамилия, имя, группа"): the surname is the line's first word, the group
// its last part after a comma. Blanks and each character a Windows share
// refuses become "_", Cyrillic stays, each part is cut on a whole character,
// and a part left empty is left out with its "_".
std::string HandInName(std::string_view student, std::string_view computer,
                       const WallClockTime& time);

// The name of the n-th hand-in of the same name: the name itself for the
// first, then "<name>-2", "<name>-3", ...
std::string NumberedHandInName(std::string_view name, int n);

// The student's own answers, as typed; every one may be left out.
struct RunAnswer {
  int run = 0;
  std::optional<Order> order; // First or Second
  std::string rateConstantText;
  bool operator==(const RunAnswer&) const = default;
};

struct EnergyAnswer {
  Catalyst catalyst = Catalyst::Without;
  std::string activationEnergyText;
  bool operator==(const EnergyAnswer&) const = default;
};

struct HandInAnswers {
  std::vector<RunAnswer> runs;
  std::vector<EnergyAnswer> energies;
  bool operator==(const HandInAnswers&) const = default;
};

// A run as handed in: what the student saw, never what it really was.
struct HandInRun {
  int number = 0;
  WallClockTime start;
  std::string temperatureText;
  Catalyst catalyst = Catalyst::Without;
  Order order = Order::First; // as chosen: Random stays random
  std::vector<LoggedReading> readings;
  bool ended = false;
  bool operator==(const HandInRun&) const = default;
};

// Where and when the work was handed in, as the window knows it.
struct HandInContext {
  std::string programVersion;
  std::string computer;
  WallClockTime time;
  std::string language; // "ru" or "en"
  bool selfCheck = true;
  bool operator==(const HandInContext&) const = default;
};

struct HandInRecord {
  HandInContext context;
  std::string student;
  std::vector<HandInRun> runs;
  std::vector<CheckAttempt> checks;
  HandInAnswers answers;
  bool operator==(const HandInRecord&) const = default;
};

// The log's runs and attempts with the answers given, keeping only answers to
// runs that ended and to catalysts with two or more ended runs, with a blank
// answer left out.
HandInRecord MakeHandInRecord(const RunLog& log, HandInContext context, HandInAnswers answers);

// What the student may answer: the ended runs' numbers, and the catalysts
// with two or more ended runs, in the protocol's order.
std::vector<int> AnswerableRuns(const RunLog& log);
std::vector<Catalyst> AnswerableCatalysts(const RunLog& log);

} // namespace kinetics
