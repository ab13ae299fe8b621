// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The simulation behind the lab work: one experiment's variables and the four
// operations that the lab work window performs on them. Nothing here shows
// anything; each operation answers with an outcome that the window mirrors.
//
// The model, evaluated in extended precision and rounded to double on store.
//
// Rate constant, the Arrhenius law:
//   k = A · exp(−E / (R · T))
//     k  rateConstant          1/s for the first order, l/(mol·s) for the second
//     A  PreExponentialFactor  8.91, in k's unit
//     E  activationEnergy      J/mol: ActivationEnergyWithoutCatalyst (20000)
//                              or ActivationEnergyWithCatalyst (16000)
//     R  GasConstant           8.31 J/(mol·K), as the model rounds it
//     T  temperature           K
//
// Concentration at the simulated time t, by the order n = reactionOrder:
//   n = 1   C(t) = exp(−k · t) · C0
//   n = 2   C(t) = 1 / (1/C0 + k · t)
//     C   concentration         mol/l
//     C0  InitialConcentration  1 mol/l
//     t   elapsedSeconds        s since the start, one per tick

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "experiment/Choices.h"

namespace kinetics {

inline constexpr double InitialConcentration = 1.0;

// Extended precision, as the literals read: the model computes in it.
inline constexpr long double PreExponentialFactor = 8.91L;
inline constexpr long double GasConstant = 8.31L;
// R as the answer key states it, with its uncertainty; the model computes with
// the rounded GasConstant.
inline constexpr double GasConstantReference = 8.31441;
inline constexpr double GasConstantUncertainty = 0.00026;

inline constexpr double ActivationEnergyWithoutCatalyst = 20000.0;
inline constexpr double ActivationEnergyWithCatalyst = 16000.0;
inline constexpr double FallbackTemperature = 283.0;
// What the temperature box shows when a run starts at FallbackTemperature.
inline constexpr std::string_view FallbackTemperatureText = "283";
inline constexpr std::int32_t TimeLimitSeconds = 300;
inline constexpr std::int32_t ReadingRows = 5;

// One record for the whole run of the program, shared by every lab work window.
struct ExperimentState {
  std::int32_t reactionOrder = 0; // 1 or 2 once started; 0 before the first start
  std::int32_t nextRow = 0;       // table row for the next reading, 1..5; 6: full
  std::int32_t elapsedSeconds = 0;
  double concentration = 0.0;
  double rateConstant = 0.0;
  double temperature = 0.0;
  double activationEnergy = 0.0;
};

enum class StartOutcome { RefusedNoCatalyst, Started, StartedAtFallbackTemperature };

struct StartResult {
  StartOutcome outcome;
  std::string repairedText; // the typed temperature after the separator repair; empty when refused
  // What the temperature box shows once the run has started: repairedText,
  // or FallbackTemperatureText on the fallback; empty when refused.
  std::string shownText;
};

// Catalyst::Without: E = 20000, Catalyst::With: E = 16000; NotChosen is
// refused without touching the state or the random source. Order::Random draws
// the first or the second order from `random`. A temperature that is not a
// number or not above 0 is replaced by 283 K.
StartResult StartRun(ExperimentState& state, Catalyst catalyst, Order order,
                     std::string_view temperatureText, std::mt19937& random);

// The laws above, as a run computes them: E of a catalyst choice (Without for
// NotChosen), k at E and T, and C at t for n = 1 or 2 (C0 for any other n).
double ActivationEnergyOf(Catalyst catalyst);
double RateConstantAt(double activationEnergy, double temperature);
double ConcentrationAt(std::int32_t order, double rateConstant, std::int32_t seconds);

// The same with the radio groups' indexes, decoded by CatalystOf and OrderOf.
StartResult StartRun(ExperimentState& state, int catalystIndex, int orderIndex,
                     std::string_view temperatureText, std::mt19937& random);

// Empties the table and rewinds the time; the values of the last run stay.
void ResetRun(ExperimentState& state);

// One simulated second. Answers true when the run must stop now: at the time
// limit, or on the first tick after the table filled up.
bool TickRun(ExperimentState& state);

enum class RecordOutcome { Recorded, Full, Refused };

struct RecordResult {
  RecordOutcome outcome;
  int row; // 1..5 for a reading; 0 when refused
  std::string timeText, concentrationText;
};

// Takes a reading into row nextRow. Refused once the table is full or the
// time limit is reached; never writes outside rows 1..5.
RecordResult RecordReading(ExperimentState& state);

} // namespace kinetics
