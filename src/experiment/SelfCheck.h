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

#include "experiment/RunLog.h"

namespace kinetics {

inline constexpr int AttemptsPerCheck = 3;
inline constexpr double RateConstantTolerance = 0.03;     // of the run's k
inline constexpr double ActivationEnergyTolerance = 0.10; // of the run's E
inline constexpr double MinimumTemperatureSpan = 30.0;    // K between the runs of an E pair

inline constexpr std::string_view UnreadableNumberText = "Не удалось прочитать число";
inline constexpr std::string_view RateConstantRightText =
    "Верно: порядок и k совпадают (в пределах 3 %)";
inline constexpr std::string_view RateConstantWrongText = "Неверно: порядок или k не совпадают";
inline constexpr std::string_view ActivationEnergyRightText =
    "Верно: E совпадает (в пределах 10 %)";
inline constexpr std::string_view ActivationEnergyWrongText = "Неверно: E не совпадает";
inline constexpr std::string_view PairRefusedText =
    "Нужны два опыта с одним катализатором и разницей температур не менее 30 K";
inline constexpr std::string_view AttemptsSpentText = "Попытки для этого опыта исчерпаны";
inline constexpr std::string_view ActivationEnergyUnit = "Дж/моль";
// Shown in place of a verdict while the log has no ended run.
inline constexpr std::string_view NoEndedRunText = "Проверить можно только законченный опыт";

// Reads a number as a student writes it, whatever the locale's separator:
//   blanks* digits* [("." | ",") digits*] [("e" | "E") ["+" | "-"] digits+] blanks*
// with at least one digit before the exponent; blanks are spaces and tabs.
// Answers nullopt for any other text, and for a value that is not finite and
// greater than 0, which neither k nor E can be. Under floating-point settings
// of its own, as the temperature parse.
std::optional<double> ReadTypedNumber(std::string_view text);

// A run as the check's lists offer it.
struct RunChoice {
  int number = 0;
  std::string text; // "опыт 2, T = 300,5"
};

// The runs a check may take, oldest first: the ended ones. A run still going
// may get more readings, so it is not yet a finished piece of work.
std::vector<RunChoice> CheckableRuns(const RunLog& log);

// The unit of k for a claimed order: "1/c" for the first (index 0), "л/(моль·c)"
// for the second (index 1).
std::string_view RateConstantUnit(int orderIndex);

// Attempts still open for k of a run, or for E of a pair in either order.
int RateConstantAttemptsLeft(const RunLog& log, int run);
int ActivationEnergyAttemptsLeft(const RunLog& log, int firstRun, int secondRun);

// "Осталось попыток: N", or AttemptsSpentText at none.
std::string AttemptsText(int attemptsLeft);

enum class CheckOutcome {
  Right,
  Wrong,
  Unreadable,    // costs no attempt
  NotCheckable,  // a run not ended or not in the log, no order chosen, or a pair
                 // against the rules; costs no attempt
  AttemptsSpent, // the fourth and later: refused
};

struct CheckResult {
  CheckOutcome outcome = CheckOutcome::NotCheckable;
  std::string verdict;  // the answer to show; empty where there is nothing to say
  std::string attempts; // the attempts text for the run or pair after this check
};

// Judges the claimed order (0 first, 1 second) and the typed k against the
// run's model, within RateConstantTolerance. A right or wrong answer is added
// to the log as a CheckAttempt with its protocol line, e.g.
//   "Проверка k, опыт 2: первый, k = 1,80E-03 — верно, попытка 1 из 3"
CheckResult CheckRateConstant(RunLog& log, int run, int orderIndex, std::string_view typed);

// Judges the typed E against the model's, within ActivationEnergyTolerance,
// for two ended runs with the same catalyst choice and temperatures at least
// MinimumTemperatureSpan apart; otherwise refused with PairRefusedText. Logged
// as the k check is:
//   "Проверка E, опыты 1 и 3: E = 1,60E+04 — неверно, попытка 2 из 3"
CheckResult CheckActivationEnergy(RunLog& log, int firstRun, int secondRun, std::string_view typed);

// The number an attempt judged, as its protocol line shows it: "1,80E-03".
std::string ShownValue(const CheckAttempt& attempt);

} // namespace kinetics
