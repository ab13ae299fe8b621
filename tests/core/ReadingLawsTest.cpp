// SPDX-License-Identifier: GPL-3.0-or-later
#include "experiment/ReadingLaws.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaseName.h"
#include "experiment/Experiment.h"
#include "experiment/NumberText.h"

namespace kinetics {
namespace {

TEST(ModelOfConditions, IsTheModelTheRunComputed) {
  // The comma is accepted although '.' is the separator in force, so conditions written under
  // another locale still give their model.
  const std::optional<RunModel> typed = ModelOfConditions(Catalyst::With, Order::Second, "300,5");
  ASSERT_TRUE(typed.has_value()) << "either separator";
  EXPECT_EQ(typed->reactionOrder, 2);
  EXPECT_EQ(typed->temperature, 300.5);
  EXPECT_EQ(typed->activationEnergy, ActivationEnergyWithCatalyst);
  ExperimentState state;
  std::mt19937 random(1);
  StartRun(state, Catalyst::With, Order::Second, "300.5", random);
  // Exact equality is meant: both paths have to compute the rate constant in the same way, or
  // values worked out from the conditions could differ from those the run showed.
  EXPECT_EQ(typed->rateConstant, state.rateConstant) << "to the last bit";

  const std::optional<RunModel> fallback =
      ModelOfConditions(Catalyst::Without, Order::Random, FallbackTemperatureText);
  ASSERT_TRUE(fallback.has_value());
  // Order 0 stands for "not known" here and not for a zero-order reaction.
  EXPECT_EQ(fallback->reactionOrder, 0) << "a draw is not known from the conditions";
  EXPECT_EQ(fallback->temperature, FallbackTemperature);
  // The fallback temperature is not put in for unreadable text. Only its own text, as above, leads
  // to it.
  EXPECT_FALSE(ModelOfConditions(Catalyst::With, Order::First, "тепло").has_value());
  EXPECT_FALSE(ModelOfConditions(Catalyst::With, Order::First, "-5").has_value());
  EXPECT_FALSE(ModelOfConditions(Catalyst::NotChosen, Order::First, "300").has_value());
}

struct ShownCase {
  const char* name;
  double temperature;
  int order; // of the law the readings follow
  std::vector<int> seconds;
  // Every order whose law fits all the readings. Both are listed when the readings cannot tell
  // them apart.
  std::vector<int> shown;
};

class OrdersShownBy : public ::testing::TestWithParam<ShownCase> {};

TEST_P(OrdersShownBy, TheLawsTheReadingsFollow) {
  const double k = RateConstantAt(ActivationEnergyWithCatalyst, GetParam().temperature);
  std::vector<LoggedReading> readings;
  for (const int t : GetParam().seconds) {
    const double c = ConcentrationAt(GetParam().order, k, t);
    // Each reading carries the number and the texts made from it, as a genuine one does, so that
    // only the law decides the outcome.
    readings.push_back({t, c, FormatSeconds(t), FormatConcentration(c)});
  }
  EXPECT_EQ(OrdersShown(readings, k), GetParam().shown);
}

// At time 0 both laws give the starting concentration, so readings taken only there, or none at
// all, leave {1, 2}. One second at 300 is enough to tell them apart in twelve digits. At 0.5 the
// rate constant is so small that the shown digits do not move even after 299 seconds, and both
// laws fit again.
INSTANTIATE_TEST_SUITE_P(
    Readings, OrdersShownBy,
    ::testing::Values(ShownCase{"first_order", 300, 1, {0, 40, 80}, {1}},
                      ShownCase{"second_order", 300, 2, {0, 40, 80}, {2}},
                      ShownCase{"one_second_tells", 300, 2, {1}, {2}},
                      ShownCase{"only_at_the_start", 300, 1, {0, 0}, {1, 2}},
                      ShownCase{"no_reading", 300, 1, {}, {1, 2}},
                      ShownCase{"k_too_small_to_show", 0.5, 1, {0, 100, 299}, {1, 2}}),
    CaseName());

TEST(ReadingShowsLaw, TakesTheValueAndTheTextBothAndEitherSeparator) {
  const double k = RateConstantAt(ActivationEnergyWithCatalyst, 300);
  const double c = ConcentrationAt(1, k, 60);
  const std::string text = FormatConcentration(c);
  EXPECT_TRUE(ReadingShowsLaw({60, c, "60", text}, 1, k));
  std::string comma = text;
  // The text has one digit before its separator, so the separator is at index 1.
  comma[1] = ',';
  EXPECT_TRUE(ReadingShowsLaw({60, c, "60", comma}, 1, k)) << "shown under another locale";
  // From here each expectation spoils one thing, the value, the time or the order, and leaves the
  // rest consistent. A check of the text alone would pass the first of them.
  EXPECT_FALSE(ReadingShowsLaw({60, 0.5, "60", text}, 1, k)) << "the value is not the text's";
  EXPECT_FALSE(ReadingShowsLaw({61, c, "61", text}, 1, k)) << "another time's value";
  EXPECT_FALSE(ReadingShowsLaw({60, c, "60", text}, 2, k)) << "the other law";
}

struct ModelCase {
  const char* name;
  Order chosen;
  std::vector<int> seconds;            // of first-order readings at 300 K with the catalyst
  // Three outcomes are told apart: empty for no model at all, 0 for a model whose order stays
  // unknown, and 1 for the first-order law.
  std::optional<int> order;            // the model's; empty when no run could show them
  const char* firstTimeText = nullptr; // in place of the first reading's own
};

class ModelShownBy : public ::testing::TestWithParam<ModelCase> {};

TEST_P(ModelShownBy, TheConditionsAndTheTable) {
  const double k = RateConstantAt(ActivationEnergyWithCatalyst, 300);
  std::vector<LoggedReading> readings;
  for (const int t : GetParam().seconds) {
    const double c = ConcentrationAt(1, k, t);
    readings.push_back({t, c, FormatSeconds(t), FormatConcentration(c)});
  }
  if (GetParam().firstTimeText != nullptr) {
    // Needs at least one reading, so a row that sets firstTimeText must list a time.
    readings.front().timeText = GetParam().firstTimeText;
  }
  const std::optional<RunModel> model =
      ModelShown(Catalyst::With, GetParam().chosen, "300", readings);
  // Stops the test on a mismatch, because the row's order is dereferenced below whenever there is
  // a model.
  ASSERT_EQ(model.has_value(), GetParam().order.has_value());
  if (model) {
    EXPECT_EQ(model->reactionOrder, *GetParam().order);
    EXPECT_EQ(model->rateConstant, k);
  }
}

// Readings are refused when no run could have produced them: times going back from 80 to 40, a
// time at the limit itself, a sixth reading, or a time written "040" where the formatter gives
// "40". The same second twice is allowed. With a random order the readings settle the law, except
// at {0, 0}, where both laws agree and the order stays 0.
INSTANTIATE_TEST_SUITE_P(
    Readings, ModelShownBy,
    ::testing::Values(ModelCase{"chosen_order_followed", Order::First, {0, 40, 80}, 1},
                      ModelCase{"other_law_than_chosen", Order::Second, {0, 40, 80}, {}},
                      ModelCase{"drawn_order_told", Order::Random, {0, 40, 80}, 1},
                      ModelCase{"drawn_order_untold", Order::Random, {0, 0}, 0},
                      ModelCase{"same_second_twice", Order::First, {40, 40}, 1},
                      ModelCase{"time_going_back", Order::First, {80, 40}, {}},
                      ModelCase{"at_the_time_limit", Order::First, {TimeLimitSeconds}, {}},
                      ModelCase{"six_readings", Order::First, {0, 10, 20, 30, 40, 50}, {}},
                      ModelCase{"time_not_as_shown", Order::First, {40}, {}, "040"}),
    CaseName());

} // namespace
} // namespace kinetics
