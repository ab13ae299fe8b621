// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The teacher's verdicts on a work handed in. The results file holds no
// answer: the true order, k and E are worked out again from each run's
// conditions by the model, and each reading is checked to be the model's own
// at its time, to the digits the table showed, so that an invented or edited
// file stands out. A run whose order was drawn is judged by the order its
// readings follow.

#include <optional>
#include <string>
#include <vector>

#include "experiment/HandIn.h"

namespace kinetics {

enum class AnswerVerdict { NotGiven, Right, Wrong, Unreadable };

struct RunVerdict {
  int number = 0;
  std::string temperatureText;
  Catalyst catalyst = Catalyst::Without;
  bool ended = false;
  // 1 or 2; nullopt for a drawn order the readings cannot tell (all at t = 0,
  // or not the model's).
  std::optional<int> trueOrder;
  double trueRateConstant = 0.0; // nothing when the temperature cannot be read
  std::optional<Order> answeredOrder;
  std::string answeredRateConstant; // as typed
  AnswerVerdict order = AnswerVerdict::NotGiven;
  AnswerVerdict rateConstant = AnswerVerdict::NotGiven;
};

struct EnergyVerdict {
  Catalyst catalyst = Catalyst::Without;
  double trueActivationEnergy = 0.0;
  std::string answered; // as typed
  AnswerVerdict verdict = AnswerVerdict::NotGiven;
};

struct HandInVerdict {
  std::vector<RunVerdict> runs;
  std::vector<EnergyVerdict> energies; // the catalysts with two or more ended runs
  int checkAttempts = 0;
  int rightCheckAttempts = 0;
  bool readingsAgree = true; // every run's readings are the model's
};

HandInVerdict JudgeHandIn(const HandInRecord& record);

} // namespace kinetics
