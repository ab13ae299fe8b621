// SPDX-License-Identifier: GPL-3.0-or-later
#include "experiment/ReadingLaws.h"

#include <algorithm>

#include "experiment/Experiment.h"
#include "experiment/NumberText.h"

namespace kinetics {

namespace {

// The separator may have been another when the reading was shown.
bool SameShownNumber(std::string_view a, std::string_view b) {
  // Text is compared, not value, so after the separators agree the digits must match one for one.
  return FixDecimalSeparator(a) == FixDecimalSeparator(b);
}

} // namespace

std::optional<RunModel> ModelOfConditions(Catalyst catalyst, Order order,
                                          std::string_view temperatureText) {
  if (catalyst == Catalyst::NotChosen) {
    return std::nullopt;
  }
  // Converting the separator first lets a text shown with either one be read.
  const std::optional<double> temperature = ParseTemperature(FixDecimalSeparator(temperatureText));
  if (!temperature) {
    return std::nullopt;
  }
  const double energy = ActivationEnergyOf(catalyst);
  // An order of 0 marks a draw still to be settled; ModelShown fills it in from the readings.
  return RunModel{order == Order::Random ? 0 : ReactionOrderOf(order),
                  RateConstantAt(energy, *temperature), *temperature, energy};
}

bool ReadingShowsLaw(const LoggedReading& reading, int order, double rateConstant) {
  const std::string law =
      FormatConcentration(ConcentrationAt(order, rateConstant, reading.seconds));
  // Both halves are needed: the first ties the shown text to the law, the second ties the stored
  // number to that same text, so a reading whose number and text disagree shows no law.
  return SameShownNumber(law, reading.concentrationText) &&
         SameShownNumber(FormatConcentration(reading.concentration), reading.concentrationText);
}

std::vector<int> OrdersShown(const std::vector<LoggedReading>& readings, double rateConstant) {
  std::vector<int> orders;
  for (const int order : {1, 2}) {
    // With no readings this stays true, so both orders are returned.
    bool shown = true;
    for (const LoggedReading& reading : readings) {
      shown = shown && ReadingShowsLaw(reading, order, rateConstant);
    }
    if (shown) {
      orders.push_back(order);
    }
  }
  return orders;
}

bool ReadingsInTime(const std::vector<LoggedReading>& readings) {
  if (readings.size() > static_cast<std::size_t>(ReadingRows)) {
    return false;
  }
  // Starting at 0 also refuses a negative first time.
  int last = 0;
  for (const LoggedReading& reading : readings) {
    // Only a step back is refused: 0, 12, 12 passes this test, while 12, 11 fails it.
    if (reading.seconds < last || reading.seconds >= TimeLimitSeconds ||
        reading.timeText != FormatSeconds(reading.seconds)) {
      return false;
    }
    last = reading.seconds;
  }
  return true;
}

std::optional<RunModel> ModelShown(Catalyst catalyst, Order order, std::string_view temperatureText,
                                   const std::vector<LoggedReading>& readings) {
  std::optional<RunModel> model = ModelOfConditions(catalyst, order, temperatureText);
  if (!model || !ReadingsInTime(readings)) {
    return std::nullopt;
  }
  // The orders are tested against the k that the conditions give, so readings that belong to
  // another temperature or catalyst are refused unless they round to the same texts.
  const std::vector<int> shown = OrdersShown(readings, model->rateConstant);
  if (order == Order::Random) {
    if (shown.empty()) {
      return std::nullopt;
    }
    // Two fitting laws leave the order at 0, which OrderTold later answers with false.
    model->reactionOrder = shown.size() == 1 ? shown.front() : 0;
  } else if (std::find(shown.begin(), shown.end(), model->reactionOrder) == shown.end()) {
    return std::nullopt;
  }
  return model;
}

bool OrderTold(const RunEntry& run) {
  // A restored draw that its readings could not settle has order 0 and stops here.
  if (run.model.reactionOrder != 1 && run.model.reactionOrder != 2) {
    return false;
  }
  // A chosen order needs no look at the readings; a drawn one is told only when exactly one law
  // fits, so a draw with no readings, which fits both, is not.
  return run.order != Order::Random ||
         OrdersShown(run.readings, run.model.rateConstant).size() == 1;
}

} // namespace kinetics
