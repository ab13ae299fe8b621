// SPDX-License-Identifier: GPL-3.0-or-later
#include "experiment/HandInVerdict.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "experiment/Experiment.h"
#include "experiment/NumberText.h"
#include "experiment/SelfCheck.h"

namespace kinetics {
namespace {

// The shown text with either separator, as the model's comparison takes it.
std::string WithFullStop(std::string text) {
  std::replace(text.begin(), text.end(), ',', '.');
  return text;
}

// The run's start by the model: the law of `order` at the run's conditions.
// nullopt when the temperature shown is not one the program would have shown.
std::optional<ExperimentState> ModelStart(const std::string& temperatureText, Catalyst catalyst,
                                          int order) {
  ExperimentState state;
  std::mt19937 unused;
  const StartResult start =
      StartRun(state, catalyst, order == 2 ? Order::Second : Order::First, temperatureText, unused);
  if (start.outcome == StartOutcome::RefusedNoCatalyst ||
      WithFullStop(start.shownText) != WithFullStop(temperatureText)) {
    return std::nullopt;
  }
  return state;
}

// Within the double's last digits: a value written out and read back may
// differ there on another machine.
bool SameValue(double a, double b) { return std::abs(a - b) <= 1e-12 * std::abs(b); }

bool Within(double typed, double truth, double tolerance) {
  return std::abs(typed - truth) <= tolerance * std::abs(truth);
}

AnswerVerdict Judge(const std::string& typed, double truth, double tolerance) {
  const std::optional<double> value = ReadTypedNumber(typed);
  if (!value) {
    return AnswerVerdict::Unreadable;
  }
  return Within(*value, truth, tolerance) ? AnswerVerdict::Right : AnswerVerdict::Wrong;
}

} // namespace

bool ReadingsFollowModel(const std::vector<LoggedReading>& readings,
                         const std::string& temperatureText, Catalyst catalyst, int order) {
  std::optional<ExperimentState> state = ModelStart(temperatureText, catalyst, order);
  if (!state || readings.size() > static_cast<std::size_t>(ReadingRows)) {
    return false;
  }
  const double atStart = state->concentration;
  int last = 0;
  for (const LoggedReading& reading : readings) {
    if (reading.seconds < last || reading.seconds >= TimeLimitSeconds ||
        reading.timeText != FormatSeconds(reading.seconds)) {
      return false;
    }
    last = reading.seconds;
    if (reading.seconds == 0) {
      state->concentration = atStart;
    } else {
      state->elapsedSeconds = reading.seconds - 1;
      TickRun(*state);
    }
    if (WithFullStop(reading.concentrationText) !=
            WithFullStop(FormatConcentration(state->concentration)) ||
        !SameValue(reading.concentration, state->concentration)) {
      return false;
    }
  }
  return true;
}

namespace {

// The orders whose law the run's readings follow; for a chosen order, that
// order alone or none.
std::vector<int> OrdersFollowed(const HandInRun& run) {
  std::vector<int> orders;
  for (const int order : {1, 2}) {
    if ((run.order == Order::Random || ReactionOrderOf(run.order) == order) &&
        ReadingsFollowModel(run.readings, run.temperatureText, run.catalyst, order)) {
      orders.push_back(order);
    }
  }
  return orders;
}

void JudgeRunAnswer(const RunAnswer& answer, RunVerdict& judged) {
  judged.answeredOrder = answer.order;
  judged.answeredRateConstant = answer.rateConstantText;
  if (answer.order && judged.trueOrder) {
    judged.order = ReactionOrderOf(*answer.order) == *judged.trueOrder ? AnswerVerdict::Right
                                                                       : AnswerVerdict::Wrong;
  }
  if (!answer.rateConstantText.empty() && judged.trueRateConstant > 0.0) {
    judged.rateConstant =
        Judge(answer.rateConstantText, judged.trueRateConstant, RateConstantTolerance);
  }
}

RunVerdict JudgeRun(const HandInRun& run, const std::vector<int>& orders,
                    const HandInAnswers& answers) {
  RunVerdict judged;
  judged.number = run.number;
  judged.temperatureText = run.temperatureText;
  judged.catalyst = run.catalyst;
  judged.ended = run.ended;
  // A chosen order is the run's own, whatever its readings say.
  if (run.order != Order::Random) {
    judged.trueOrder = ReactionOrderOf(run.order);
  } else if (orders.size() == 1) {
    judged.trueOrder = orders.front();
  }
  if (const std::optional<ExperimentState> state =
          ModelStart(run.temperatureText, run.catalyst, 1)) {
    judged.trueRateConstant = state->rateConstant;
  }
  const auto answer = std::find_if(answers.runs.begin(), answers.runs.end(),
                                   [&](const RunAnswer& given) { return given.run == run.number; });
  if (answer != answers.runs.end()) {
    JudgeRunAnswer(*answer, judged);
  }
  return judged;
}

// One verdict for each catalyst with two or more ended runs.
std::vector<EnergyVerdict> JudgeEnergies(const HandInRecord& record) {
  std::vector<EnergyVerdict> energies;
  for (const Catalyst catalyst : {Catalyst::Without, Catalyst::With}) {
    const auto ended = std::count_if(record.runs.begin(), record.runs.end(), [&](const auto& run) {
      return run.ended && run.catalyst == catalyst;
    });
    if (ended < 2) {
      continue;
    }
    EnergyVerdict judged{catalyst, ActivationEnergyOf(catalyst), {}, AnswerVerdict::NotGiven};
    for (const EnergyAnswer& answer : record.answers.energies) {
      if (answer.catalyst == catalyst && !answer.activationEnergyText.empty()) {
        judged.answered = answer.activationEnergyText;
        judged.verdict = Judge(answer.activationEnergyText, judged.trueActivationEnergy,
                               ActivationEnergyTolerance);
      }
    }
    energies.push_back(std::move(judged));
  }
  return energies;
}

} // namespace

HandInVerdict JudgeHandIn(const HandInRecord& record) {
  HandInVerdict verdict;
  for (const HandInRun& run : record.runs) {
    const std::vector<int> orders = OrdersFollowed(run);
    verdict.readingsAgree = verdict.readingsAgree && !orders.empty();
    verdict.runs.push_back(JudgeRun(run, orders, record.answers));
  }
  verdict.energies = JudgeEnergies(record);
  verdict.checkAttempts = static_cast<int>(record.checks.size());
  verdict.rightCheckAttempts = static_cast<int>(std::count_if(
      record.checks.begin(), record.checks.end(), [](const auto& check) { return check.correct; }));
  return verdict;
}

} // namespace kinetics
