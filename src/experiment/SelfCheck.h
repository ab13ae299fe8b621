// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The student's self-check of the worked-out constants: the order with k of
// one run, and E of two runs. A verdict only says right or wrong, never higher
// or lower, and the order is judged only together with k, since alone it is a
// single bit to guess. Each run (for k) and each pair (for E) has three
// attempts, counted from the attempts the log keeps, so they survive the check
// window being closed and opened again.
//
// The tolerances follow the graphical method's own error: k read off a slope
// is good to about 2 %, and 2 % in each k, the other way each, moves E by 3 to
// 8 % over a 30–60 K span between 290 and 350 K; R = 8.314 in place of the
// model's 8.31 moves E by 0.05 %.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "experiment/AnswerNumber.h"
#include "experiment/RunLog.h"

namespace kinetics {

inline constexpr int AttemptsPerCheck = 3;
inline constexpr double RateConstantTolerance = 0.03;     // of the run's k
inline constexpr double ActivationEnergyTolerance = 0.10; // of the run's E
inline constexpr double MinimumTemperatureSpan = 30.0;    // K between the runs of an E pair

// Whether a typed value is right: within `tolerance` of the truth, as a
// fraction of it. The self-check and the teacher's verdicts judge alike.
bool WithinTolerance(double typed, double truth, double tolerance);

// A run as the check's lists offer it.
struct RunChoice {
  int number = 0;
  std::string temperatureText; // as the run used it
};

// The runs a check may take, oldest first: the ended ones. A run still going
// may get more readings, so it is not yet a finished piece of work.
std::vector<RunChoice> CheckableRuns(const RunLog& log);

// Attempts still open for k of a run, or for E of a pair in either order.
int RateConstantAttemptsLeft(const RunLog& log, int run);
int ActivationEnergyAttemptsLeft(const RunLog& log, int firstRun, int secondRun);

enum class CheckOutcome {
  Right,
  Wrong,
  Unreadable,    // costs no attempt
  NotCheckable,  // a run not ended or not in the log, or no order chosen; costs
                 // no attempt and has nothing to say
  PairRefused,   // two runs with different catalysts or temperatures too close;
                 // costs no attempt
  AttemptsSpent, // the fourth and later: refused
};

struct CheckResult {
  CheckOutcome outcome = CheckOutcome::NotCheckable;
  // Attempts still open for the run or pair after this check; nullopt where
  // there is no run or pair to count them for.
  std::optional<int> attemptsLeft;
};

// Judges the claimed order (0 first, 1 second) and the typed k against the
// run's model, within RateConstantTolerance; a drawn order that the run's
// readings do not tell (see OrderTold) is NotCheckable. A right or wrong answer is added
// to the log as a CheckAttempt, with the number as the protocol shows it.
CheckResult CheckRateConstant(RunLog& log, int run, int orderIndex, std::string_view typed);

// Judges the typed E against the model's, within ActivationEnergyTolerance,
// for two ended runs with the same catalyst choice and temperatures at least
// MinimumTemperatureSpan apart; otherwise PairRefused. Logged as the k check is.
CheckResult CheckActivationEnergy(RunLog& log, int firstRun, int secondRun, std::string_view typed);

// The number an attempt judged as the student typed it, without the blanks
// around it, so the teacher reads what was checked: "0,00488", "20010".
std::string ShownValue(const CheckAttempt& attempt);

} // namespace kinetics
