// SPDX-License-Identifier: GPL-3.0-or-later
#include "experiment/HandInVerdict.h"

#include <algorithm>

#include "experiment/Experiment.h"
#include "experiment/NumberText.h"
#include "experiment/ReadingLaws.h"
#include "experiment/SelfCheck.h"

namespace kinetics {
namespace {

// Turns a handed-in record into verdicts by setting each typed answer against a value computed
// afresh. JudgeHandIn takes the runs in order: ModelShown tells what model a run's readings show,
// if any, and JudgeRun combines that with the run's conditions and the answer bearing its number.
// JudgeEnergies then looks across the whole record, because an energy belongs to a catalyst and
// not to one run. Typed text reaches Judge only when it is not empty, so a blank answer stays
// NotGiven instead of becoming Unreadable.
AnswerVerdict Judge(const std::string& typed, double truth, double tolerance) {
  const std::optional<double> value = ReadTypedNumber(typed);
  if (!value) {
    return AnswerVerdict::Unreadable;
  }
  return WithinTolerance(*value, truth, tolerance) ? AnswerVerdict::Right : AnswerVerdict::Wrong;
}

void JudgeRunAnswer(const RunAnswer& answer, RunVerdict& judged) {
  judged.answeredOrder = answer.order;
  judged.answeredRateConstant = answer.rateConstantText;
  // Needs both sides: without a chosen order, or with a true one that could not be told, the
  // verdict stays NotGiven.
  if (answer.order && judged.trueOrder) {
    judged.order = ReactionOrderOf(*answer.order) == *judged.trueOrder ? AnswerVerdict::Right
                                                                       : AnswerVerdict::Wrong;
  }
  // A true constant of 0 means that none was worked out, so the typed text is kept for display but
  // not judged.
  if (!answer.rateConstantText.empty() && judged.trueRateConstant > 0.0) {
    judged.rateConstant =
        Judge(answer.rateConstantText, judged.trueRateConstant, RateConstantTolerance);
  }
}

RunVerdict JudgeRun(const HandInRun& run, const std::optional<RunModel>& shown,
                    const HandInAnswers& answers) {
  RunVerdict judged;
  judged.number = run.number;
  judged.temperatureText = run.temperatureText;
  judged.catalyst = run.catalyst;
  judged.ended = run.ended;
  // A chosen order is the run's own, whatever its readings say.
  if (run.order != Order::Random) {
    judged.trueOrder = ReactionOrderOf(run.order);
  } else if (shown && shown->reactionOrder != 0) {
    // A reactionOrder of 0 counts as undecided and leaves trueOrder empty.
    judged.trueOrder = shown->reactionOrder;
  }
  // Depends on the conditions alone, so k can be known while trueOrder is still empty.
  if (const std::optional<RunModel> model =
          ModelOfConditions(run.catalyst, run.order, run.temperatureText)) {
    judged.trueRateConstant = model->rateConstant;
  }
  // The first answer with this run's number counts; a later one for the same run is ignored.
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
    // Three ended runs without the catalyst and one with it give a single verdict, for
    // Catalyst::Without.
    if (ended < 2) {
      continue;
    }
    EnergyVerdict judged{catalyst, ActivationEnergyOf(catalyst), {}, AnswerVerdict::NotGiven};
    // Goes through all answers, so of several non-empty ones for a catalyst the last decides,
    // while an empty one never overwrites an earlier text.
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
    const std::optional<RunModel> shown =
        ModelShown(run.catalyst, run.order, run.temperatureText, run.readings);
    // Once false it stays false for the whole record; a record without runs keeps the initial
    // true. The run is still judged below either way.
    verdict.readingsAgree = verdict.readingsAgree && shown.has_value();
    verdict.runs.push_back(JudgeRun(run, shown, record.answers));
  }
  verdict.energies = JudgeEnergies(record);
  verdict.checkAttempts = static_cast<int>(record.checks.size());
  verdict.rightCheckAttempts = static_cast<int>(std::count_if(
      record.checks.begin(), record.checks.end(), [](const auto& check) { return check.correct; }));
  return verdict;
}

} // namespace kinetics
