// SPDX-License-Identifier: GPL-3.0-or-later
#include "experiment/Experiment.h"

#include <cmath>

#include "experiment/NumberText.h"

namespace kinetics {

namespace {

// Order 0 (before any start) has no law: the concentration stays as it is.
double StateConcentration(const ExperimentState& state) {
  // ConcentrationAt would answer InitialConcentration for such an order, so without this test a
  // tick before the first start would turn the stored 0.0 into 1.0.
  if (state.reactionOrder != 1 && state.reactionOrder != 2) {
    return state.concentration;
  }
  return kinetics::ConcentrationAt(state.reactionOrder, state.rateConstant, state.elapsedSeconds);
}

} // namespace

double ActivationEnergyOf(Catalyst catalyst) {
  return catalyst == Catalyst::With ? ActivationEnergyWithCatalyst
                                    : ActivationEnergyWithoutCatalyst;
}

double RateConstantAt(double activationEnergy, double temperature) {
  // For E = 20000 and T = 283 the product is 2351.73 and the exponent about -8.504, so k comes to
  // about 0.0018.
  const long double product = GasConstant * static_cast<long double>(temperature);
  const long double exponent = -static_cast<long double>(activationEnergy) / product;
  return static_cast<double>(std::exp(exponent) * PreExponentialFactor);
}

double ConcentrationAt(std::int32_t order, double rateConstant, std::int32_t seconds) {
  const long double k = rateConstant;
  const long double t = seconds;
  const long double c0 = InitialConcentration;
  // With k = 0.0018 and t = 300, k * t is 0.54: the first order leaves about 0.583 mol/l, the
  // second about 0.649.
  switch (order) {
  case 1:
    return static_cast<double>(std::exp(-k * t) * c0);
  case 2:
    return static_cast<double>(1.0L / (1.0L / c0 + k * t));
  default:
    return InitialConcentration;
  }
}

StartResult StartRun(ExperimentState& state, Catalyst catalyst, Order order,
                     std::string_view temperatureText, std::mt19937& random) {
  if (catalyst == Catalyst::NotChosen) {
    return {StartOutcome::RefusedNoCatalyst, {}, {}};
  }
  state.activationEnergy = ActivationEnergyOf(catalyst);
  // Only Order::Random takes a number from the generator; 1 plus a drawn 0 or 1 gives order 1 or
  // 2.
  state.reactionOrder = order == Order::Random
                            ? 1 + std::uniform_int_distribution<std::int32_t>(0, 1)(random)
                            : ReactionOrderOf(order);

  std::string repaired = FixDecimalSeparator(temperatureText);
  const std::optional<double> temperature = ParseTemperature(repaired);
  state.temperature = temperature.value_or(FallbackTemperature);

  // The order of these steps matters: k needs the energy and temperature set above, and the
  // concentration needs the order, k and a zeroed time, which together give C0.
  state.nextRow = 1;
  state.rateConstant = RateConstantAt(state.activationEnergy, state.temperature);
  state.elapsedSeconds = 0;
  state.concentration = StateConcentration(state);

  // Copied before the return statement moves repaired away.
  std::string shown = temperature ? repaired : std::string(FallbackTemperatureText);
  return {temperature ? StartOutcome::Started : StartOutcome::StartedAtFallbackTemperature,
          std::move(repaired), std::move(shown)};
}

StartResult StartRun(ExperimentState& state, int catalystIndex, int orderIndex,
                     std::string_view temperatureText, std::mt19937& random) {
  return StartRun(state, CatalystOf(catalystIndex), OrderOf(orderIndex), temperatureText, random);
}

void ResetRun(ExperimentState& state) {
  state.nextRow = 1;
  state.elapsedSeconds = 0;
}

bool TickRun(ExperimentState& state) {
  ++state.elapsedSeconds;
  state.concentration = StateConcentration(state);
  // The tick that reaches 300 stops the run, and so does the first one after the fifth reading,
  // when nextRow is 6. The time and concentration have already advanced by then.
  return state.elapsedSeconds >= TimeLimitSeconds || state.nextRow > ReadingRows;
}

RecordResult RecordReading(ExperimentState& state) {
  // Row 0, the state before any start, is refused as well as row 6.
  const bool rowInTable = state.nextRow >= 1 && state.nextRow <= ReadingRows;
  if (!rowInTable || state.elapsedSeconds >= TimeLimitSeconds) {
    return {RecordOutcome::Refused, 0, {}, {}};
  }
  // Advanced before the outcome is chosen: the fifth reading returns row 5, leaves nextRow at 6
  // and so answers Full.
  const int row = state.nextRow++;
  return {state.nextRow > ReadingRows ? RecordOutcome::Full : RecordOutcome::Recorded, row,
          FormatSeconds(state.elapsedSeconds), FormatConcentration(state.concentration)};
}

} // namespace kinetics
