// SPDX-License-Identifier: GPL-3.0-or-later
#include "experiment/Experiment.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "CaseName.h"
#include "RadioItems.h"

namespace kinetics {
namespace {

// Drives one experiment run through its plain functions and checks the state they leave behind.
// StartRun sets up the state, TickRun moves it on by a second, RecordReading takes a table row and
// ResetRun rewinds it. The fixture owns the state and the random generator that these functions
// share, and the reference points reuse it with a table of parameters. The comparison of two
// states is exact, doubles included, because it serves to show that nothing was touched.
bool SameFields(const ExperimentState& a, const ExperimentState& b) {
  return a.reactionOrder == b.reactionOrder && a.nextRow == b.nextRow &&
         a.elapsedSeconds == b.elapsedSeconds && a.concentration == b.concentration &&
         a.rateConstant == b.rateConstant && a.temperature == b.temperature &&
         a.activationEnergy == b.activationEnergy;
}

class Run : public ::testing::Test {
protected:
  // Stays as constructed until a test calls Start, so nextRow is 0 at first and becomes 1 with the
  // reset.
  ExperimentState state;
  // The fixed seed makes the drawn orders the same in every test run.
  std::mt19937 random{42};

  // Resets before starting, which leaves the state at row 1 and 0 s. A test about starting without
  // a reset has to call StartRun itself.
  StartResult Start(int catalyst, int order, std::string_view temperature) {
    ResetRun(state);
    return StartRun(state, catalyst, order, temperature, random);
  }
  // The target is a time since the start, not a number of further ticks, and a time already
  // reached adds none. The stop reported by TickRun is ignored.
  void TickTo(int seconds) {
    while (state.elapsedSeconds < seconds) {
      TickRun(state);
    }
  }
};

TEST_F(Run, StateStartsZeroed) {
  const ExperimentState fresh;
  EXPECT_TRUE(SameFields(fresh, ExperimentState{0, 0, 0, 0.0, 0.0, 0.0, 0.0}));
}

TEST_F(Run, StartWithoutCatalystChangesNothing) {
  Start(WithoutCatalyst, FirstOrder, "300");
  TickTo(7);
  // The snapshot is taken 7 s into a run, so a refusal that cleared or restarted anything would
  // differ from it.
  const ExperimentState before = state;
  const std::mt19937 randomBefore = random;

  // Besides no choice, numbers outside the list are refused too. The random order would need a
  // draw and the comma a repair, so a refusal that came after either step would be noticed.
  for (const int catalyst : {NoChoice, 2, 99}) {
    const StartResult result = StartRun(state, catalyst, RandomOrder, "1,5", random);
    EXPECT_EQ(result.outcome, StartOutcome::RefusedNoCatalyst);
    EXPECT_EQ(result.repairedText, "");
  }
  EXPECT_TRUE(SameFields(state, before));
  EXPECT_EQ(random, randomBefore) << "a refused start draws no random number";
}

struct ReferenceCase {
  const char* name;
  int catalyst;
  int order;
  const char* temperature;
  double rateConstant; // to three figures
  double concentrationAt100;
};

class ReferencePoint : public Run, public ::testing::WithParamInterface<ReferenceCase> {};

// With k = 2.92e-3 and t = 100, first order gives exp(-0.292) = 0.747 and second order 1 / 1.292 =
// 0.774. The tolerances are half a unit of the last figure given: 2.92e-3 admits 2.915e-3 to
// 2.925e-3.
TEST_P(ReferencePoint, MatchesTheCourseValues) {
  const ReferenceCase& c = GetParam();
  const StartResult result = Start(c.catalyst, c.order, c.temperature);
  EXPECT_EQ(result.outcome, StartOutcome::Started);
  EXPECT_NEAR(state.rateConstant, c.rateConstant, 0.005e-3);
  EXPECT_EQ(state.concentration, InitialConcentration);
  TickTo(100);
  EXPECT_NEAR(state.concentration, c.concentrationAt100, 0.0005);
}

INSTANTIATE_TEST_SUITE_P(
    Course, ReferencePoint,
    ::testing::Values(
        ReferenceCase{"first_order_300K", WithoutCatalyst, FirstOrder, "300", 2.92e-3, 0.747},
        ReferenceCase{"second_order_300K", WithoutCatalyst, SecondOrder, "300", 2.92e-3, 0.774},
        // 9.89e-3 per second: exp(-0.989) and 1 / 1.989 at t = 100.
        ReferenceCase{"catalyst_283K", WithCatalyst, FirstOrder, "283", 9.89e-3, 0.372}),
    CaseName{});

TEST_F(Run, LawsAreEvaluatedInExtendedPrecision) {
  Start(WithoutCatalyst, FirstOrder, "300");
  const long double k = 8.91L * expl(-20000.0L / (8.31L * 300.0L));
  EXPECT_EQ(state.rateConstant, static_cast<double>(k));
  TickTo(100);
  // Starts from the stored constant, already rounded to double, and not from k above. The
  // unrounded k could change the last bit, and the comparison is exact.
  EXPECT_EQ(state.concentration,
            static_cast<double>(expl(-static_cast<long double>(state.rateConstant) * 100.0L)));

  Start(WithoutCatalyst, SecondOrder, "300");
  TickTo(100);
  EXPECT_EQ(
      state.concentration,
      static_cast<double>(1.0L / (1.0L + static_cast<long double>(state.rateConstant) * 100.0L)));
}

TEST_F(Run, BadTemperatureFallsBackTo283) {
  // Empty, not a number, zero, negative, too large for a double, and so small that it becomes
  // zero.
  for (const char* text : {"", "abc", "0", "-5", "1e400", "1e-400"}) {
    const StartResult result = Start(WithoutCatalyst, FirstOrder, text);
    EXPECT_EQ(result.outcome, StartOutcome::StartedAtFallbackTemperature) << text;
    EXPECT_EQ(state.temperature, FallbackTemperature) << text;
    EXPECT_EQ(result.shownText, FallbackTemperatureText) << text;
    EXPECT_EQ(state.nextRow, 1);
    EXPECT_GT(state.rateConstant, 0.0);
  }
}

TEST_F(Run, StartRewindsARecordLeftMidRun) {
  Start(WithoutCatalyst, FirstOrder, "300");
  TickTo(40);
  RecordReading(state);
  RecordReading(state);
  // Two readings in the same second both count, taking the row from 1 to 3. Without this the
  // rewind below would prove nothing.
  ASSERT_EQ(state.nextRow, 3);

  // No reset in between: the start itself must begin at row 1 and 0 s.
  StartRun(state, WithCatalyst, SecondOrder, "320", random);
  EXPECT_EQ(state.nextRow, 1);
  EXPECT_EQ(state.elapsedSeconds, 0);
  EXPECT_EQ(state.concentration, InitialConcentration);
}

TEST_F(Run, StartHandsBackTheRepairedText) {
  const StartResult result = Start(WithoutCatalyst, FirstOrder, "300,5");
  EXPECT_EQ(result.repairedText, "300.5");
  EXPECT_EQ(result.shownText, "300.5");
  EXPECT_EQ(state.temperature, 300.5);
}

// 1e-310 still fits in a double and is positive, so there is no fallback to 283. The exponent in
// the rate law is then so far below zero that the constant becomes 0, and exp(0) keeps the
// concentration at its initial value.
TEST_F(Run, TinyPositiveTemperatureStopsTheReaction) {
  Start(WithoutCatalyst, FirstOrder, "1e-310");
  EXPECT_EQ(state.rateConstant, 0.0);
  TickTo(50);
  EXPECT_EQ(state.concentration, InitialConcentration);
}

TEST_F(Run, ReadingAtOnceHoldsTimeZeroAndInitialConcentration) {
  Start(WithoutCatalyst, FirstOrder, "300");
  const RecordResult reading = RecordReading(state);
  EXPECT_EQ(reading.outcome, RecordOutcome::Recorded);
  EXPECT_EQ(reading.row, 1);
  EXPECT_EQ(reading.timeText, "0");
  EXPECT_EQ(reading.concentrationText, "1.00000000000E+00");
}

// Ticking before each reading puts row n at n seconds. The fifth reading is stored and reports
// Full at once, while a sixth is refused and leaves nextRow at 6. The run ends with the next tick,
// which still moves the clock to 6 s.
TEST_F(Run, FifthReadingFillsTheTableAndTheNextTickStops) {
  Start(WithCatalyst, SecondOrder, "300");
  for (int row = 1; row <= 5; ++row) {
    EXPECT_FALSE(TickRun(state));
    const RecordResult reading = RecordReading(state);
    EXPECT_EQ(reading.row, row);
    EXPECT_EQ(reading.timeText, std::to_string(row));
    EXPECT_EQ(reading.outcome, row < 5 ? RecordOutcome::Recorded : RecordOutcome::Full);
  }
  EXPECT_EQ(RecordReading(state).outcome, RecordOutcome::Refused);
  EXPECT_EQ(state.nextRow, 6) << "no row beyond the table";
  EXPECT_TRUE(TickRun(state));
  EXPECT_EQ(state.elapsedSeconds, 6);
}

TEST_F(Run, StopsAtTheTimeLimitAndRefusesReadingsThere) {
  Start(WithoutCatalyst, FirstOrder, "300");
  int ticks = 0;
  while (!TickRun(state)) {
    ++ticks;
  }
  // The tick that reports the stop ends the loop uncounted, hence the one added here.
  EXPECT_EQ(ticks + 1, TimeLimitSeconds);
  EXPECT_EQ(state.elapsedSeconds, TimeLimitSeconds);
  const RecordResult reading = RecordReading(state);
  EXPECT_EQ(reading.outcome, RecordOutcome::Refused);
  EXPECT_EQ(reading.row, 0);
  EXPECT_EQ(state.nextRow, 1);
}

TEST_F(Run, ReadingAt299IsStillTaken) {
  Start(WithoutCatalyst, FirstOrder, "300");
  TickTo(299);
  EXPECT_EQ(RecordReading(state).timeText, "299");
}

TEST_F(Run, ReadingBeforeAnyResetIsRefused) {
  // No Start has run in this test, so nextRow is still 0.
  EXPECT_EQ(RecordReading(state).outcome, RecordOutcome::Refused) << "row 0 holds the headers";
}

TEST_F(Run, ResetRewindsButKeepsTheLastRun) {
  Start(WithCatalyst, SecondOrder, "350");
  TickTo(40);
  RecordReading(state);
  const ExperimentState before = state;

  ResetRun(state);
  EXPECT_EQ(state.nextRow, 1);
  EXPECT_EQ(state.elapsedSeconds, 0);
  // The rewind covers row and time only: the concentration reached at 40 s stays, and so do the
  // values that produced it.
  EXPECT_EQ(state.concentration, before.concentration);
  EXPECT_EQ(state.rateConstant, before.rateConstant);
  EXPECT_EQ(state.temperature, before.temperature);
  EXPECT_EQ(state.activationEnergy, before.activationEnergy);
  EXPECT_EQ(state.reactionOrder, before.reactionOrder);
}

TEST_F(Run, RandomOrderIsFixedForARunAndBothOccur) {
  std::set<int> seen;
  // Leaving the order unchosen draws one just as the random choice does. The generator runs on
  // from start to start, so the 80 runs use successive draws.
  for (const int order : {RandomOrder, NoChoice}) {
    for (int run = 0; run < 40; ++run) {
      Start(WithoutCatalyst, order, "300");
      const int drawn = state.reactionOrder;
      TickTo(30);
      // The order is drawn once at the start, and ticking must not draw it again.
      EXPECT_EQ(state.reactionOrder, drawn);
      seen.insert(drawn);
    }
  }
  EXPECT_EQ(seen, (std::set<int>{1, 2}));
}

} // namespace
} // namespace kinetics
