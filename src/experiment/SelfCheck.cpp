// SPDX-License-Identifier: GPL-3.0-or-later
#include "experiment/SelfCheck.h"

#include <algorithm>
#include <cmath>

#include "experiment/ReadingLaws.h"

namespace kinetics {

namespace {

// A difference of temperatures typed with decimals ("300,1" and "330,1") may
// come out a hair below 30 in binary.
constexpr double SpanSlack = 1e-9;

// Null stands both for a number not in the log and for a run still going. The pointer leads into
// the log's runs, which adding a check does not touch.
const RunEntry* CheckableRun(const RunLog& log, int number) {
  for (const RunEntry& run : log.Runs()) {
    if (run.number == number) {
      return run.ended ? &run : nullptr;
    }
  }
  return nullptr;
}

// Runs 1 and 2 make the same pair as 2 and 1, so swapping them opens no new attempts.
bool SamePair(const CheckAttempt& attempt, int firstRun, int secondRun) {
  return (attempt.run == firstRun && attempt.secondRun == secondRun) ||
         (attempt.run == secondRun && attempt.secondRun == firstRun);
}

// Right and wrong attempts both count, and secondRun is ignored for k.
int AttemptsMade(const RunLog& log, CheckKind kind, int run, int secondRun) {
  return static_cast<int>(
      std::count_if(log.Checks().begin(), log.Checks().end(), [&](const CheckAttempt& attempt) {
        return attempt.kind == kind &&
               (kind == CheckKind::RateConstant ? attempt.run == run
                                                : SamePair(attempt, run, secondRun));
      }));
}

// Keeps a judged attempt, `left` attempts having been open before it, and
// answers its verdict.
CheckResult Keep(RunLog& log, CheckAttempt attempt, std::string_view typed, bool right, int left) {
  attempt.typedText = std::string(typed);
  attempt.correct = right;
  // With three attempts per check, left = 3 gives attempt 1 and left = 1 gives attempt 3. The
  // caller must have ruled out left = 0, which would give 4.
  attempt.attempt = AttemptsPerCheck - left + 1;
  log.AddCheck(std::move(attempt));
  return {right ? CheckOutcome::Right : CheckOutcome::Wrong, left - 1};
}

} // namespace

bool WithinTolerance(double typed, double truth, double tolerance) {
  // The margin is a fraction of the truth, not of the typed value: for a truth of 0.02 and a
  // tolerance of 0.03 it is 0.0006, so 0.0205 passes and 0.0207 does not. A truth of 0 accepts
  // only 0.
  return std::abs(typed - truth) <= tolerance * std::abs(truth);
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
  // The floor at 0 matters for a restored log, whose checks are taken over without being counted.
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
  // A missing run has no attempts to report, while a run without a claimed order still reports its
  // own.
  if (entry == nullptr || claimed == Order::Random) {
    return {CheckOutcome::NotCheckable, entry ? std::optional(left) : std::nullopt};
  }
  // This comes before the text is read, so once the attempts are spent even an unreadable entry
  // answers AttemptsSpent.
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
  // Order and k are joined into one verdict, so a wrong answer does not say which of them failed.
  const bool right = entry->model.reactionOrder == ReactionOrderOf(claimed) &&
                     WithinTolerance(*k, entry->model.rateConstant, RateConstantTolerance);
  return Keep(log, std::move(attempt), typed, right, left);
}

// Works from the text stored with the attempt, never from the run's model.
std::string ShownValue(const CheckAttempt& attempt) { return ShownTypedNumber(attempt.typedText); }

CheckResult CheckActivationEnergy(RunLog& log, int firstRun, int secondRun,
                                  std::string_view typed) {
  const RunEntry* first = CheckableRun(log, firstRun);
  const RunEntry* second = CheckableRun(log, secondRun);
  if (first == nullptr || second == nullptr) {
    return {CheckOutcome::NotCheckable, std::nullopt};
  }
  // The same run given twice has a span of 0 and is refused here as a pair.
  const bool pairFits = first->catalyst == second->catalyst &&
                        std::abs(first->model.temperature - second->model.temperature) >=
                            MinimumTemperatureSpan - SpanSlack;
  if (!pairFits) {
    return {CheckOutcome::PairRefused, std::nullopt};
  }
  // Counted only once the pair is accepted, which is why the refusals above carry no number of
  // attempts.
  const int left = ActivationEnergyAttemptsLeft(log, firstRun, secondRun);
  if (left == 0) {
    return {CheckOutcome::AttemptsSpent, left};
  }
  const std::optional<double> energy = ReadTypedNumber(typed);
  // Returning before Keep leaves the log unchanged, so a slip in typing costs nothing.
  if (!energy) {
    return {CheckOutcome::Unreadable, left};
  }

  CheckAttempt attempt;
  attempt.kind = CheckKind::ActivationEnergy;
  attempt.run = firstRun;
  attempt.secondRun = secondRun;
  // The first run's E can stand for the pair because both runs have the same catalyst choice.
  const bool right =
      WithinTolerance(*energy, first->model.activationEnergy, ActivationEnergyTolerance);
  return Keep(log, std::move(attempt), typed, right, left);
}

} // namespace kinetics
