// SPDX-License-Identifier: GPL-3.0-or-later
#include "experiment/SelfCheck.h"

#include <gtest/gtest.h>

#include <array>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <optional>
#include <random>
#include <string>

#include "CaseName.h"
#include "CoreSession.h"
#include "experiment/NumberText.h"

namespace kinetics {
namespace {

// A number as a student might type it: seven digits, a comma, a small "e".
std::string Typed(double value) {
  // std::to_chars ignores the locale and, for a finite value that is not negative, writes one
  // digit and then the point. That is why index 1 can be overwritten with a comma: 0.0018041
  // becomes "1,804100e-03". A negative value would put its first digit at index 1 and lose it.
  std::array<char, 40> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                    std::chars_format::scientific, 6);
  // std::to_chars writes no terminating zero, so the text's length has to come from result.ptr.
  std::string text(buffer.data(), result.ptr);
  text[1] = ',';
  return text;
}

// Runs the lab work as a student does and keeps the session's log.
class Lab : public ::testing::Test, protected CoreSession {
protected:
  Lab() : CoreSession(11) {}

  // The separator is set through a free function and outlives the fixture, so TearDown has to put
  // the full stop back for the tests that run afterwards.
  void SetUp() override { SetLocaleDecimalSeparator(','); }
  void TearDown() override { SetLocaleDecimalSeparator('.'); }

  // Starts a run and takes `readings` readings, one every 60 s from 0 on; five
  // end it, fewer leave it going. Answers the run's number.
  int Run(int catalyst, int order, std::string_view temperature, int readings = 5) {
    // The qualifier is needed: this Run hides the base's, and an unqualified call would name this
    // method itself. Tests hold the plain number and look the entry up again through Entry, also
    // after the log has grown.
    return CoreSession::Run(catalyst, order, temperature, readings).number;
  }
  // Runs are numbered from 1 in the order of the log, so run 1 is at index 0. The number is not
  // checked here; 0 would wrap round to a huge index.
  const RunEntry& Entry(int run) const { return log.Runs()[static_cast<std::size_t>(run - 1)]; }
  double TrueK(int run) const { return Entry(run).model.rateConstant; }

  // k as the student works it out from the last reading of a run.
  double KFromReadings(int run) const {
    // Needs a last reading taken after t = 0, since its time is the divisor below. With the
    // default five readings that is the one at 240 s.
    const LoggedReading& last = Entry(run).readings.back();
    // Both integrated laws start from C = 1: −ln C = kt for the first order, 1/C − 1 = kt for the
    // second. With C = 0.5 at 240 s the first gives k = 0.00289 and the second 0.00417. The model
    // counts orders from 1, unlike the claimed orders passed to the check.
    return Entry(run).model.reactionOrder == 1 ? -std::log(last.concentration) / last.seconds
                                               : (1.0 / last.concentration - 1.0) / last.seconds;
  }
};

std::vector<int> Numbers(const std::vector<RunChoice>& choices) {
  std::vector<int> numbers;
  for (const RunChoice& choice : choices) {
    numbers.push_back(choice.number);
  }
  return numbers;
}

struct NumberCase {
  const char* name;
  const char* text;
  // Compared with EXPECT_EQ and no tolerance, so the reader has to arrive at the very double the
  // compiler makes of the literal. No value means the text must be refused.
  std::optional<double> expected;
};

class TypedNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(TypedNumber, ReadsWhatAStudentWritesOrNothing) {
  const NumberCase& c = GetParam();
  // Each text is read under both separators, because a comma and a full stop must be understood
  // alike whatever the locale says.
  for (const char locale : {',', '.'}) {
    SetLocaleDecimalSeparator(locale);
    EXPECT_EQ(ReadTypedNumber(c.text), c.expected) << '"' << c.text << "\" under " << locale;
  }
  // This suite does not use the Lab fixture, so nothing else restores the separator. The loop
  // happens to end on the full stop; this line keeps that true if its list is reordered.
  SetLocaleDecimalSeparator('.');
}

std::optional<double> Unreadable() { return std::nullopt; }

// The accepted rows are all positive numbers, so zero and signed numbers are refused along with
// words. Blanks and tabs around a number are allowed, a newline is not. The letter in "cyrillic_e"
// only looks like a Latin e; retyping the row on a Latin keyboard would turn it into a readable
// number.
INSTANTIATE_TEST_SUITE_P(
    SelfCheck, TypedNumber,
    ::testing::Values(
        NumberCase{"comma", "0,0018", 0.0018}, NumberCase{"full_stop", "0.0018", 0.0018},
        NumberCase{"integer", "16000", 16000.0},
        NumberCase{"small_exponent_with_comma", "1,8e-3", 1.8e-3},
        NumberCase{"capital_exponent_two_digits", "1.8E-03", 1.8e-3},
        NumberCase{"exponent_with_plus", "1,6E+4", 16000.0},
        NumberCase{"exponent_without_sign", "16e2", 1600.0},
        NumberCase{"leading_full_stop", ".0018", 0.0018},
        NumberCase{"leading_comma", ",0018", 0.0018},
        NumberCase{"trailing_separator", "16000.", 16000.0},
        NumberCase{"spaces_and_tab_around", "  \t1,8e-3 \t", 1.8e-3},
        NumberCase{"many_digits", "0,001804123456789012345", 0.001804123456789012345},
        NumberCase{"empty", "", Unreadable()}, NumberCase{"blanks_only", "   ", Unreadable()},
        NumberCase{"word", "много", Unreadable()},
        NumberCase{"unit_typed_along", "1,8e-3 1/c", Unreadable()},
        NumberCase{"space_inside", "1,8 e-3", Unreadable()},
        NumberCase{"digit_groups", "16 000", Unreadable()},
        NumberCase{"two_separators", "1.600,5", Unreadable()},
        NumberCase{"lone_separator", ",", Unreadable()},
        NumberCase{"exponent_without_digits", "1,8e", Unreadable()},
        NumberCase{"exponent_sign_only", "1,8e-", Unreadable()},
        NumberCase{"exponent_without_mantissa", "e-3", Unreadable()},
        NumberCase{"separator_then_exponent", ".e-3", Unreadable()},
        NumberCase{"negative", "-1,8e-3", Unreadable()},
        NumberCase{"plus_sign", "+1,8e-3", Unreadable()}, NumberCase{"zero", "0,000", Unreadable()},
        NumberCase{"beyond_any_double", "1e400", Unreadable()},
        NumberCase{"below_any_double", "1e-400", Unreadable()},
        NumberCase{"infinity_word", "inf", Unreadable()},
        NumberCase{"hexadecimal", "0x1p-9", Unreadable()},
        NumberCase{"cyrillic_e", "1,8е-3", Unreadable()},
        NumberCase{"newline_after", "1,8e-3\n", Unreadable()}),
    CaseName());

TEST(SelfCheck, ReadingNeitherTrapsNorLeavesFlags) {
  // Flags left by earlier code are cleared before trapping is switched on, so that they neither
  // trap nor count in the last check.
  std::feclearexcept(FE_ALL_EXCEPT);
  // From here an overflow or underflow inside the reader would raise a signal and end the test
  // program instead of quietly giving infinity or zero. FE_INEXACT is left out, as ordinary
  // rounding raises it.
  feenableexcept(FE_OVERFLOW | FE_UNDERFLOW | FE_INVALID | FE_DIVBYZERO);
  EXPECT_EQ(ReadTypedNumber("9e99999"), std::nullopt);
  EXPECT_EQ(ReadTypedNumber("1e-99999"), std::nullopt);
  EXPECT_EQ(ReadTypedNumber("1,8e-3"), 1.8e-3);
  // fedisableexcept answers the traps that were on until now, so the next line shows that the
  // reader left the caller's traps as it found them.
  const int trapped = fedisableexcept(FE_ALL_EXCEPT);
  EXPECT_EQ(trapped, FE_OVERFLOW | FE_UNDERFLOW | FE_INVALID | FE_DIVBYZERO);
  // This covers the inexact flag too, which was not trapped: even the rounding in reading 1,8e-3
  // must leave no trace.
  EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
}

struct RateCase {
  const char* name;
  int runOrder;     // the order the run was started with
  int claimedOrder; // the order the student claims
  // With a true k of 0.002, a factor of 0.971 types 0.001942, which is 2.9 % low, and 0.969 types
  // 0.001938, which is 3.1 % low. The seven digits of Typed round far more finely than the gap
  // between the two.
  double factor;    // the typed k over the run's k
  CheckOutcome expected;
};

class RateConstantVerdict : public Lab, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RateConstantVerdict, JudgesOrderAndKTogether) {
  const RateCase& c = GetParam();
  const int run = Run(WithCatalyst, c.runOrder, "320");
  const CheckResult result =
      session.CheckRateConstant(run, c.claimedOrder, Typed(TrueK(run) * c.factor));
  EXPECT_EQ(result.outcome, c.expected);
  // A right answer uses up an attempt just as a wrong one does, so two of three are left in every
  // row.
  EXPECT_EQ(result.attemptsLeft, 2);
  ASSERT_EQ(log.Checks().size(), 1u);
  EXPECT_EQ(log.Checks()[0].correct, c.expected == CheckOutcome::Right);
}

// The rows close in on the tolerance from both sides, at 2.9 % and 3.1 %, for each order. An exact
// k with the other order claimed is still wrong.
INSTANTIATE_TEST_SUITE_P(
    SelfCheck, RateConstantVerdict,
    ::testing::Values(
        RateCase{"first_exact", FirstOrder, FirstOrder, 1.0, CheckOutcome::Right},
        RateCase{"first_2_9_percent_low", FirstOrder, FirstOrder, 0.971, CheckOutcome::Right},
        RateCase{"first_2_9_percent_high", FirstOrder, FirstOrder, 1.029, CheckOutcome::Right},
        RateCase{"first_3_1_percent_low", FirstOrder, FirstOrder, 0.969, CheckOutcome::Wrong},
        RateCase{"first_3_1_percent_high", FirstOrder, FirstOrder, 1.031, CheckOutcome::Wrong},
        RateCase{"second_2_9_percent_low", SecondOrder, SecondOrder, 0.971, CheckOutcome::Right},
        RateCase{"second_2_9_percent_high", SecondOrder, SecondOrder, 1.029, CheckOutcome::Right},
        RateCase{"second_3_1_percent_low", SecondOrder, SecondOrder, 0.969, CheckOutcome::Wrong},
        RateCase{"second_3_1_percent_high", SecondOrder, SecondOrder, 1.031, CheckOutcome::Wrong},
        RateCase{"right_k_claimed_second", FirstOrder, SecondOrder, 1.0, CheckOutcome::Wrong},
        RateCase{"right_k_claimed_first", SecondOrder, FirstOrder, 1.0, CheckOutcome::Wrong},
        RateCase{"right_order_other_magnitude", FirstOrder, FirstOrder, 10.0, CheckOutcome::Wrong}),
    CaseName());

TEST_F(Lab, DrawnOrderIsJudgedAsItWasDrawn) {
  // Repeated so that both orders get a chance to be drawn. Each round starts a new run, so its two
  // checks stay within that run's three attempts.
  for (int i = 0; i < 8; ++i) {
    const int run = Run(WithoutCatalyst, RandomOrder, "300");
    // The model holds 1 or 2 while a claim is 0 or 1. A model order of 2 gives drawn = 1, and 1 -
    // drawn = 0 claims the other order.
    const int drawn = Entry(run).model.reactionOrder - 1;
    EXPECT_EQ(session.CheckRateConstant(run, drawn, Typed(TrueK(run))).outcome,
              CheckOutcome::Right);
    EXPECT_EQ(session.CheckRateConstant(run, 1 - drawn, Typed(TrueK(run))).outcome,
              CheckOutcome::Wrong);
  }
}

TEST_F(Lab, KFromTheReadingsPasses) {
  const int first = Run(WithoutCatalyst, FirstOrder, "300,5");
  const int second = Run(WithCatalyst, SecondOrder, "340");
  EXPECT_EQ(session.CheckRateConstant(first, FirstOrder, Typed(KFromReadings(first))).outcome,
            CheckOutcome::Right);
  EXPECT_EQ(session.CheckRateConstant(second, SecondOrder, Typed(KFromReadings(second))).outcome,
            CheckOutcome::Right);
}

TEST_F(Lab, ThreeAttemptsPerRunThenRefused) {
  const int run = Run(WithCatalyst, FirstOrder, "300");
  const int other = Run(WithCatalyst, FirstOrder, "330");
  const std::string wrong = Typed(TrueK(run) * 2);

  CheckResult result = session.CheckRateConstant(run, FirstOrder, wrong);
  EXPECT_EQ(result.attemptsLeft, 2);
  result = session.CheckRateConstant(run, FirstOrder, "не знаю");
  EXPECT_EQ(result.outcome, CheckOutcome::Unreadable);
  EXPECT_EQ(result.attemptsLeft, 2) << "unreadable text costs nothing";
  result = session.CheckRateConstant(run, FirstOrder, wrong);
  EXPECT_EQ(result.attemptsLeft, 1);
  // The third attempt may still be right after wrong ones, and it brings the count to 0.
  result = session.CheckRateConstant(run, FirstOrder, Typed(TrueK(run)));
  EXPECT_EQ(result.outcome, CheckOutcome::Right);
  EXPECT_EQ(result.attemptsLeft, 0);
  EXPECT_EQ(RateConstantAttemptsLeft(log, run), 0);

  // The same right answer again: once the attempts are spent the value no longer matters.
  result = session.CheckRateConstant(run, FirstOrder, Typed(TrueK(run)));
  EXPECT_EQ(result.outcome, CheckOutcome::AttemptsSpent);
  EXPECT_EQ(result.attemptsLeft, 0);
  EXPECT_EQ(log.Checks().size(), 3u) << "the fourth is not kept";
  EXPECT_EQ(log.Checks()[2].attempt, 3);

  EXPECT_EQ(RateConstantAttemptsLeft(log, other), 3) << "each run has its own";
  // The text was made from the first run's k; only the count matters here, not the verdict.
  EXPECT_EQ(session.CheckRateConstant(other, FirstOrder, wrong).attemptsLeft, 2);
}

TEST_F(Lab, AttemptsKeepWhatWasChecked) {
  Run(WithCatalyst, SecondOrder, "300");
  const int run = Run(WithoutCatalyst, FirstOrder, "тепло"); // 283 K: k = 1,804E-03
  // 1,8e-3 is about 0.2 % below 1.804e-3, well within the tolerance. The next line has a good k
  // too and fails on the claimed order alone; its blanks are there for the checks of typedText and
  // ShownValue below.
  session.CheckRateConstant(run, FirstOrder, "1,8e-3");
  session.CheckRateConstant(run, SecondOrder, " 0.0018045 ");
  const int cool = Run(WithCatalyst, SecondOrder, "330");
  session.CheckActivationEnergy(1, cool, "1.6E4");
  session.CheckActivationEnergy(cool, 1, "20000");

  // The number as the protocol shows it: as it was typed, without the blanks around it.
  struct Kept {
    CheckKind kind;
    // The runs are kept in the order they were given, and secondRun is 0 for a rate constant.
    int run, secondRun;
    // Compared for rate constants only; in the activation energy rows it is a filler.
    Order claimed;
    std::string shownValue;
    bool correct;
    // Counts from 1 for each run or pair. Runs 3 and 1 get attempt 2, because 1 and 3 already had
    // the first.
    int attempt;
  };
  const std::vector<Kept> expected = {
      {CheckKind::RateConstant, 2, 0, Order::First, "1,8e-3", true, 1},
      {CheckKind::RateConstant, 2, 0, Order::Second, "0.0018045", false, 2},
      {CheckKind::ActivationEnergy, 1, 3, Order::First, "1.6E4", true, 1},
      {CheckKind::ActivationEnergy, 3, 1, Order::First, "20000", false, 2}};
  ASSERT_EQ(log.Checks().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const CheckAttempt& got = log.Checks()[i];
    EXPECT_EQ(got.kind, expected[i].kind) << i;
    EXPECT_EQ(got.run, expected[i].run) << i;
    EXPECT_EQ(got.secondRun, expected[i].secondRun) << i;
    EXPECT_EQ(ShownValue(got), expected[i].shownValue) << i;
    EXPECT_EQ(got.correct, expected[i].correct) << i;
    EXPECT_EQ(got.attempt, expected[i].attempt)
        << i << (i == 3 ? ": a pair in either order is one pair" : "");
    if (got.kind == CheckKind::RateConstant) {
      EXPECT_EQ(got.claimedOrder, expected[i].claimed) << i;
    }
  }
  EXPECT_EQ(log.Checks()[1].typedText, " 0.0018045 ");
  EXPECT_EQ(ShownValue(log.Checks()[1]), "0.0018045") << "the protocol's table shows it";
  EXPECT_EQ(ShownValue(log.Checks()[2]), "1.6E4");
  EXPECT_EQ(log.Checks()[3].kind, CheckKind::ActivationEnergy);
  EXPECT_EQ(log.Checks()[3].secondRun, 1);
  EXPECT_EQ(ActivationEnergyAttemptsLeft(log, 1, cool), 1);
}

struct EnergyCase {
  const char* name;
  int secondCatalyst;
  const char* firstTemperature;
  const char* secondTemperature;
  double factor; // the typed E over E computed from the readings with R = 8.314
  CheckOutcome expected;
};

class ActivationEnergyVerdict : public Lab, public ::testing::WithParamInterface<EnergyCase> {};

TEST_P(ActivationEnergyVerdict, NeedsAFairPairAndE) {
  const EnergyCase& c = GetParam();
  const int first = Run(WithCatalyst, FirstOrder, c.firstTemperature);
  // The runs differ in order on purpose: a fair pair needs one catalyst and enough span, not one
  // order.
  const int second = Run(c.secondCatalyst, SecondOrder, c.secondTemperature);
  // ln(k1/k2) = (E/R)(1/T2 − 1/T1), the way the student works it out.
  const double t1 = Entry(first).model.temperature;
  const double t2 = Entry(second).model.temperature;
  // Equal temperatures would make the divisor zero, so E is set to 0. That types as a zero, which
  // the reader refuses; the expected PairRefused therefore also shows that the pair is judged
  // before the number.
  const double energy =
      t1 == t2 ? 0.0
               : 8.314 * std::log(KFromReadings(first) / KFromReadings(second)) / (1 / t2 - 1 / t1);

  const CheckResult result = session.CheckActivationEnergy(first, second, Typed(energy * c.factor));
  EXPECT_EQ(result.outcome, c.expected);
  switch (c.expected) {
  case CheckOutcome::Right:
  case CheckOutcome::Wrong:
    EXPECT_EQ(result.attemptsLeft, 2);
    break;
  // In this table only PairRefused gets here. There is no count to report for such a pair, hence
  // no value rather than 3.
  default:
    EXPECT_EQ(result.attemptsLeft, std::nullopt);
    EXPECT_TRUE(log.Checks().empty()) << "a refused pair costs nothing";
    EXPECT_EQ(ActivationEnergyAttemptsLeft(log, first, second), 3);
    break;
  }
}

// A span of 30 K passes and 29 K does not. Neither 300.1 nor 330.1 has an exact binary form, so
// their plain difference need not be exactly 30, yet the pair has to pass.
INSTANTIATE_TEST_SUITE_P(
    SelfCheck, ActivationEnergyVerdict,
    ::testing::Values(
        EnergyCase{"r_8_314_span_30", WithCatalyst, "300", "330", 1.0, CheckOutcome::Right},
        EnergyCase{"r_8_314_span_60_downwards", WithCatalyst, "350", "290", 1.0,
                   CheckOutcome::Right},
        EnergyCase{"span_30_with_decimals", WithCatalyst, "300,1", "330.1", 1.0,
                   CheckOutcome::Right},
        EnergyCase{"span_29_refused", WithCatalyst, "300", "329", 1.0, CheckOutcome::PairRefused},
        EnergyCase{"same_temperature_refused", WithCatalyst, "300", "300", 1.0,
                   CheckOutcome::PairRefused},
        EnergyCase{"other_catalyst_refused", WithoutCatalyst, "300", "340", 1.0,
                   CheckOutcome::PairRefused},
        EnergyCase{"9_9_percent_low", WithCatalyst, "290", "340", 0.901, CheckOutcome::Right},
        EnergyCase{"9_9_percent_high", WithCatalyst, "290", "340", 1.099, CheckOutcome::Right},
        EnergyCase{"10_2_percent_low", WithCatalyst, "290", "340", 0.898, CheckOutcome::Wrong},
        EnergyCase{"10_2_percent_high", WithCatalyst, "290", "340", 1.102, CheckOutcome::Wrong},
        EnergyCase{"e_without_catalyst", WithCatalyst, "290", "340", 1.25, CheckOutcome::Wrong}),
    CaseName());

TEST_F(Lab, SameRunTwiceIsNoPair) {
  const int run = Run(WithCatalyst, FirstOrder, "300");
  // The number is readable, so the refusal can only be due to the pair.
  const CheckResult result = session.CheckActivationEnergy(run, run, "16000");
  EXPECT_EQ(result.outcome, CheckOutcome::PairRefused);
}

TEST_F(Lab, ThreeAttemptsPerPairThenRefused) {
  const int a = Run(WithCatalyst, FirstOrder, "290");
  const int b = Run(WithCatalyst, FirstOrder, "340");
  const int c = Run(WithCatalyst, FirstOrder, "390");
  // The temperatures lie 50 K apart, so each pair is fair. Both orders of a and b draw on one
  // count: 3, then 2, still 2 after the unreadable text, 1 and 0.
  EXPECT_EQ(session.CheckActivationEnergy(a, b, "1").attemptsLeft, 2);
  EXPECT_EQ(session.CheckActivationEnergy(b, a, "э").outcome, CheckOutcome::Unreadable);
  EXPECT_EQ(session.CheckActivationEnergy(b, a, "2").attemptsLeft, 1);
  EXPECT_EQ(session.CheckActivationEnergy(a, b, "16000").attemptsLeft, 0);
  EXPECT_EQ(session.CheckActivationEnergy(b, a, "16000").outcome, CheckOutcome::AttemptsSpent);
  EXPECT_EQ(log.Checks().size(), 3u);
  EXPECT_EQ(ActivationEnergyAttemptsLeft(log, a, c), 3) << "another pair has its own";
  EXPECT_EQ(RateConstantAttemptsLeft(log, a), 3) << "k and E are counted apart";
}

TEST_F(Lab, OnlyEndedRunsCanBeChosen) {
  const int ended = Run(WithCatalyst, FirstOrder, "300");
  // Two readings leave the run going; the Reset below ends it, and a run ended that way can still
  // be chosen.
  const int reset = Run(WithCatalyst, FirstOrder, "320", 2);
  Reset();
  const int going = Run(WithCatalyst, FirstOrder, "350", 3);
  EXPECT_EQ(Numbers(CheckableRuns(log)), (std::vector<int>{ended, reset}));

  // The k is the run's own, so the first refusal below is due to the run still going and not to
  // the value.
  const std::string k = Typed(TrueK(going));
  EXPECT_EQ(session.CheckRateConstant(going, FirstOrder, k).outcome, CheckOutcome::NotCheckable);
  EXPECT_EQ(session.CheckRateConstant(99, FirstOrder, k).outcome, CheckOutcome::NotCheckable);
  EXPECT_EQ(session.CheckRateConstant(ended, -1, k).outcome, CheckOutcome::NotCheckable)
      << "no order chosen";
  EXPECT_EQ(session.CheckActivationEnergy(ended, going, "16000").outcome,
            CheckOutcome::NotCheckable);
  EXPECT_TRUE(log.Checks().empty());

  // Closing ends the run in progress, which makes it checkable. It then forms a fair pair with the
  // first: same catalyst, 50 K apart.
  Close();
  EXPECT_EQ(Numbers(CheckableRuns(log)), (std::vector<int>{ended, reset, going}));
  EXPECT_EQ(session.CheckActivationEnergy(ended, going, "16000").outcome, CheckOutcome::Right);
}

// A journal keeps no drawn order, so k of a drawn order the readings do not
// tell could not be judged again after a restart; it is not judged now.
TEST_F(Lab, ADrawnOrderTheReadingsDoNotTellIsNotChecked) {
  Start(WithCatalyst, RandomOrder, "300");
  Record(); // at t = 0 both laws read 1
  Reset();
  // Numbers start at 1, so the size of the log is the number of the latest run.
  const int untold = static_cast<int>(log.Runs().size());
  // The second reading, at 60 s, is what parts the two laws: for kt = 0.1 the first order gives
  // 0.905 and the second 0.909.
  const int told = Run(WithCatalyst, RandomOrder, "300", 2);
  Reset();
  const std::string k = Typed(TrueK(told));
  EXPECT_EQ(session.CheckRateConstant(untold, FirstOrder, k).outcome, CheckOutcome::NotCheckable);
  EXPECT_EQ(session.CheckRateConstant(untold, SecondOrder, k).outcome, CheckOutcome::NotCheckable);
  // The drawn order is not known here, so the claim may be right or wrong; the test only asks that
  // it is judged. This is also the single check the log keeps.
  EXPECT_NE(session.CheckRateConstant(told, FirstOrder, k).outcome, CheckOutcome::NotCheckable);
  EXPECT_EQ(log.Checks().size(), 1u);
}

TEST_F(Lab, ListedRunsKeepTheirTemperatureText) {
  Run(WithCatalyst, FirstOrder, "300.5");
  Run(WithoutCatalyst, FirstOrder, "");
  const std::vector<RunChoice> choices = CheckableRuns(log);
  ASSERT_EQ(choices.size(), 2u);
  EXPECT_EQ(choices[0].number, 1);
  // Typed with a full stop, listed with the comma that the fixture set as separator.
  EXPECT_EQ(choices[0].temperatureText, "300,5");
  EXPECT_EQ(choices[1].temperatureText, "283");
}

} // namespace
} // namespace kinetics
