// SPDX-License-Identifier: GPL-3.0-or-later
#include "experiment/SelfCheck.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "experiment/FloatingPoint.h"
#include "experiment/NumberText.h"
#include "experiment/ReadingLaws.h"
#include "experiment/TypedNumber.h"

namespace kinetics {

namespace {

// A difference of temperatures typed with decimals ("300,1" and "330,1") may
// come out a hair below 30 in binary.
constexpr double SpanSlack = 1e-9;

NumberGrammar TypedNumberGrammar() {
  NumberGrammar grammar;
  grammar.blanks = " \t";
  grammar.separators = ".,"; // whatever the locale's
  grammar.exponentNeedsDigits = true;
  return grammar;
}

// The value of a scanned number, correctly rounded; nullopt for one that is
// not finite and greater than 0, which neither k nor E can be.
std::optional<double> ValueOf(const ScannedNumber& number) {
  const std::string& plain = number.plain;
  const OwnFloatingPointSettings floatingPoint;
  double value = 0.0;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (error != std::errc{} || end != plain.data() + plain.size()) {
    return std::nullopt; // out of range: beyond any double, or below the smallest
  }
  if (!std::isfinite(value) || !(value > 0.0)) {
    return std::nullopt;
  }
  return value;
}

const RunEntry* CheckableRun(const RunLog& log, int number) {
  for (const RunEntry& run : log.Runs()) {
    if (run.number == number) {
      return run.ended ? &run : nullptr;
    }
  }
  return nullptr;
}

bool SamePair(const CheckAttempt& attempt, int firstRun, int secondRun) {
  return (attempt.run == firstRun && attempt.secondRun == secondRun) ||
         (attempt.run == secondRun && attempt.secondRun == firstRun);
}

int AttemptsMade(const RunLog& log, CheckKind kind, int run, int secondRun) {
  return static_cast<int>(
      std::count_if(log.Checks().begin(), log.Checks().end(), [&](const CheckAttempt& attempt) {
        return attempt.kind == kind &&
               (kind == CheckKind::RateConstant ? attempt.run == run
                                                : SamePair(attempt, run, secondRun));
      }));
}

bool Within(double typed, double truth, double tolerance) {
  return std::abs(typed - truth) <= tolerance * std::abs(truth);
}

// Keeps a judged attempt, `left` attempts having been open before it, and
// answers its verdict.
CheckResult Keep(RunLog& log, CheckAttempt attempt, std::string_view typed, bool right, int left) {
  attempt.typedText = std::string(typed);
  attempt.correct = right;
  attempt.attempt = AttemptsPerCheck - left + 1;
  log.AddCheck(std::move(attempt));
  return {right ? CheckOutcome::Right : CheckOutcome::Wrong, left - 1};
}

} // namespace

std::optional<double> ReadTypedNumber(std::string_view text) {
  const std::optional<ScannedNumber> number = ScanNumber(text, TypedNumberGrammar());
  return number ? ValueOf(*number) : std::nullopt;
}

std::vector<RunChoice> CheckableRuns(const RunLog& log) {
  std::vector<RunChoice> choices;
  for (const RunEntry& run : log.Runs()) {
    if (run.ended) {
      choices.push_back({run.number, run.temperatureText});
    }
  }
  return choices;
}

int RateConstantAttemptsLeft(const RunLog& log, int run) {
  return std::max(0, AttemptsPerCheck - AttemptsMade(log, CheckKind::RateConstant, run, 0));
}

int ActivationEnergyAttemptsLeft(const RunLog& log, int firstRun, int secondRun) {
  return std::max(0, AttemptsPerCheck -
                         AttemptsMade(log, CheckKind::ActivationEnergy, firstRun, secondRun));
}

CheckResult CheckRateConstant(RunLog& log, int run, int orderIndex, std::string_view typed) {
  const RunEntry* entry = CheckableRun(log, run);
  // A drawn order its readings do not tell could not be judged again later.
  if (entry != nullptr && !OrderTold(*entry)) {
    return {CheckOutcome::NotCheckable, std::nullopt};
  }
  const int left = RateConstantAttemptsLeft(log, run);
  // No order chosen in the check's group decodes as a draw: nothing claimed.
  const Order claimed = OrderOf(orderIndex);
  if (entry == nullptr || claimed == Order::Random) {
    return {CheckOutcome::NotCheckable, entry ? std::optional(left) : std::nullopt};
  }
  if (left == 0) {
    return {CheckOutcome::AttemptsSpent, left};
  }
  const std::optional<double> k = ReadTypedNumber(typed);
  if (!k) {
    return {CheckOutcome::Unreadable, left};
  }

  CheckAttempt attempt;
  attempt.kind = CheckKind::RateConstant;
  attempt.run = run;
  attempt.claimedOrder = claimed;
  const bool right = entry->model.reactionOrder == ReactionOrderOf(claimed) &&
                     Within(*k, entry->model.rateConstant, RateConstantTolerance);
  return Keep(log, std::move(attempt), typed, right, left);
}

std::string ShownValue(const CheckAttempt& attempt) {
  // The blanks around it are the scanner's to skip, and no part of the number.
  const std::string& typed = attempt.typedText;
  const std::string_view blanks = TypedNumberGrammar().blanks;
  const std::size_t first = typed.find_first_not_of(blanks);
  if (first == std::string::npos) {
    return {};
  }
  return typed.substr(first, typed.find_last_not_of(blanks) - first + 1);
}

CheckResult CheckActivationEnergy(RunLog& log, int firstRun, int secondRun,
                                  std::string_view typed) {
  const RunEntry* first = CheckableRun(log, firstRun);
  const RunEntry* second = CheckableRun(log, secondRun);
  if (first == nullptr || second == nullptr) {
    return {CheckOutcome::NotCheckable, std::nullopt};
  }
  const bool pairFits = first->catalyst == second->catalyst &&
                        std::abs(first->model.temperature - second->model.temperature) >=
                            MinimumTemperatureSpan - SpanSlack;
  if (!pairFits) {
    return {CheckOutcome::PairRefused, std::nullopt};
  }
  const int left = ActivationEnergyAttemptsLeft(log, firstRun, secondRun);
  if (left == 0) {
    return {CheckOutcome::AttemptsSpent, left};
  }
  const std::optional<double> energy = ReadTypedNumber(typed);
  if (!energy) {
    return {CheckOutcome::Unreadable, left};
  }

  CheckAttempt attempt;
  attempt.kind = CheckKind::ActivationEnergy;
  attempt.run = firstRun;
  attempt.secondRun = secondRun;
  const bool right = Within(*energy, first->model.activationEnergy, ActivationEnergyTolerance);
  return Keep(log, std::move(attempt), typed, right, left);
}

} // namespace kinetics
