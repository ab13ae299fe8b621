// SPDX-License-Identifier: GPL-3.0-or-later
#include "experiment/Experiment.h"

#include <cmath>

#include "experiment/NumberText.h"
#include "experiment/UUtils.h"

namespace kinetics {

namespace {

// The Arrhenius equation, k = A * exp(-E / (R * T)), with the temperature on the absolute scale.
// It is worked out in long double and rounded to double once, at the end.
double RateConstantAt(double activationEnergy, double temperature) {
  const long double product = GasConstant * static_cast<long double>(temperature);
  const long double exponent = -static_cast<long double>(activationEnergy) / product;
  return static_cast<double>(std::exp(exponent) * PreExponentialFactor);
}

// Order 0 (before any start) has no law: the concentration stays as it is.
double ConcentrationAt(const ExperimentState& state) {
  // Computed from the start of the run and not from the previous second, so rounding errors do not
  // add up over the ticks. At t = 0 both laws give c0. For the second order, c0 = 1 and k * t = 1
  // would give 1 / (1 + 1) = 0.5.
  const long double k = state.RateConstant;
  const long double t = state.ElapsedSeconds;
  const long double c0 = InitialConcentration;
  switch (state.ReactionOrder) {
  case 1:
    return static_cast<double>(std::exp(-k * t) * c0);
  case 2:
    return static_cast<double>(1.0L / (1.0L / c0 + k * t));
  default:
    return state.Concentration;
  }
}

double ActivationEnergyOf(Catalyst catalyst) {
  return catalyst == Catalyst::With ? ActivationEnergyWithCatalyst
                                    : ActivationEnergyWithoutCatalyst;
}

} // namespace

StartResult StartRun(ExperimentState& state, Catalyst catalyst, Order order,
                     std::string_view temperatureText, std::mt19937& random) {
  // Refused before anything is written or drawn: the state of an earlier run and the random
  // generator stay as they were.
  if (catalyst == Catalyst::NotChosen) {
    return {StartOutcome::RefusedNoCatalyst, {}, {}};
  }
  state.ActivationEnergy = ActivationEnergyOf(catalyst);
  // A draw of 0 or 1 plus 1 gives order 1 or 2. The generator advances only for Order::Random.
  state.ReactionOrder = order == Order::Random
                            ? 1 + std::uniform_int_distribution<std::int32_t>(0, 1)(random)
                            : ReactionOrderOf(order);

  std::string repaired = FixDecimalSeparator(temperatureText);
  const std::optional<double> temperature = ParseTemperature(repaired);
  state.Temperature = temperature.value_or(FallbackTemperature);

  state.NextRow = 1;
  state.RateConstant = RateConstantAt(state.ActivationEnergy, state.Temperature);
  state.ElapsedSeconds = 0;
  // Has to come last: ConcentrationAt reads the order, the rate constant and the elapsed time set
  // above.
  state.Concentration = ConcentrationAt(state);

  // Copied from repaired before that is moved from below. At the fallback temperature the two
  // differ: repaired keeps what was typed, shown holds the temperature in use.
  std::string shown = temperature ? repaired : std::string(FallbackTemperatureText);
  return {temperature ? StartOutcome::Started : StartOutcome::StartedAtFallbackTemperature,
          std::move(repaired), std::move(shown)};
}

StartResult StartRun(ExperimentState& state, int catalystIndex, int orderIndex,
                     std::string_view temperatureText, std::mt19937& random) {
  return StartRun(state, CatalystOf(catalystIndex), OrderOf(orderIndex), temperatureText, random);
}

// Only the row and the clock go back; the order, rate constant and last concentration remain until
// the next StartRun.
void ResetRun(ExperimentState& state) {
  state.NextRow = 1;
  state.ElapsedSeconds = 0;
}

// Advances the run by one second and returns true when it is over, by time or by a full table.
bool TickRun(ExperimentState& state) {
  ++state.ElapsedSeconds;
  state.Concentration = ConcentrationAt(state);
  return state.ElapsedSeconds >= TimeLimitSeconds || state.NextRow > ReadingRows;
}

RecordResult RecordReading(ExperimentState& state) {
  const bool rowInTable = state.NextRow >= 1 && state.NextRow <= ReadingRows;
  // The time test matches the one in TickRun, so nothing is recorded at or after the limit. A
  // refusal changes no state.
  if (!rowInTable || state.ElapsedSeconds >= TimeLimitSeconds) {
    return {RecordOutcome::Refused, 0, {}, {}};
  }
  // Takes the current row, then moves on. If the table had 5 rows, the fifth reading would return
  // row 5, leave NextRow at 6 and so answer Full; the next call would be refused.
  const int row = state.NextRow++;
  return {state.NextRow > ReadingRows ? RecordOutcome::Full : RecordOutcome::Recorded, row,
          FormatSeconds(state.ElapsedSeconds), FormatConcentration(state.Concentration)};
}

} // namespace kinetics
