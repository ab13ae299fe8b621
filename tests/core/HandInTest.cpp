// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "CaseName.h"
#include "CoreSession.h"
#include "experiment/HandIn.h"
#include "experiment/HandInVerdict.h"

namespace kinetics {
namespace {

// Follows a lab log on its way to the teacher: naming the file, making the record and judging it.
// The name is built from the student's line, the computer and the time below. MakeHandInRecord
// copies the runs out of the log and filters the answers, and JudgeHandIn then works from that
// record alone, so the tests can edit a record and see whether its readings still agree. The
// record and verdict tests start from the same small set of runs, built anew in each.
constexpr WallClockTime Lesson{2027, 1, 4, 9, 5, 0};

// GoogleTest makes the row's name part of the test name, so it must be unique and hold only ASCII
// letters, digits and underscores.
struct NameCase {
  std::string name;
  std::string student, computer;
  std::string expected;
};

class HandInNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(HandInNameTest, ComesFromTheStudentsLine) {
  const NameCase& row = GetParam();
  EXPECT_EQ(HandInName(row.student, row.computer, Lesson), row.expected);
}

const std::string SixtyLetters(60, 'w');
const std::string ThirtyCyrillic = [] {
  std::string word;
  // The letter takes two bytes in UTF-8, so 31 of them make 62 bytes, and the first 60 bytes are
  // 30 whole letters.
  for (int i = 0; i < 31; ++i) {
    word += "ж";
  }
  return word;
}();

// The group comes first, then the first word of the line, the computer, the date and the time; an
// empty part leaves no underscore behind. A run of refused characters shrinks to one underscore,
// so the nine signs between 10 and Б give 10_Б. Invalid UTF-8 bytes are dropped. In that last row
// the literal is split before the A because A is a hex digit and would otherwise join the \xFF
// escape.
INSTANTIATE_TEST_SUITE_P(
    Names, HandInNameTest,
    ::testing::Values(
        NameCase{"group_after_the_last_comma", "Иванов Иван, 10А", "pc07",
                 "10А_Иванов_pc07_2027-01-04_0905"},
        NameCase{"three_parts", "Петрова, Анна, ХМ-21", "pc07",
                 "ХМ-21_Петрова_pc07_2027-01-04_0905"},
        NameCase{"no_comma_no_group", "  Сидоров Пётр ", "pc07", "Сидоров_pc07_2027-01-04_0905"},
        NameCase{"slash_and_refused_characters", "a/b, 10\\\"*?<>|:Б", "pc:07",
                 "10_Б_a_b_pc_07_2027-01-04_0905"},
        NameCase{"blanks_inside_a_part", "Ким, 10 А", "pc07", "10_А_Ким_pc07_2027-01-04_0905"},
        NameCase{"only_blanks", " \t ", "pc07", "pc07_2027-01-04_0905"},
        NameCase{"no_computer", "Ким, 9", "", "9_Ким_2027-01-04_0905"},
        NameCase{"trailing_dot_dropped", "Ким, 10А.", "pc07.", "10А_Ким_pc07_2027-01-04_0905"},
        NameCase{"sixty_letter_word_cut", SixtyLetters + "x", "pc07",
                 SixtyLetters + "_pc07_2027-01-04_0905"},
        NameCase{"cyrillic_cut_on_a_whole_letter", ThirtyCyrillic, "pc07",
                 ThirtyCyrillic.substr(0, 60) + "_pc07_2027-01-04_0905"},
        NameCase{"broken_utf8",
                 "\xD0, \xFF"
                 "A",
                 "pc07", "A_pc07_2027-01-04_0905"}),
    CaseName());

TEST(HandInNameTest, StaysWellUnderTheLimitWithItsEndings) {
  // At 300 letters a single uncut part would already break the limit of 200 bytes.
  const std::string longest(300, 'a');
  const std::string name =
      NumberedHandInName(HandInName(longest + ", " + longest, longest, Lesson), 99);
  EXPECT_LT(name.size() + std::string(".kinetics.json").size(), 200U);
  // The first file of a name carries no number; the suffix begins with the second.
  EXPECT_EQ(NumberedHandInName("x", 1), "x");
  EXPECT_EQ(NumberedHandInName("x", 2), "x-2");
}

// Two ended runs without a catalyst, one ended with it, one still going.
struct Lab : CoreSession {
  // The arguments are radio positions: catalyst 0 is without and 1 with, and order 0 is first, 1
  // second and 2 random. Answers count runs from 1, so run 3, with the drawn order, is runs[2].
  // The last run takes two readings, at 0 and 60 s, and stays open.
  Lab() : CoreSession(7) {
    Run(0, 0, "300");
    Run(0, 1, "340");
    Run(1, 2, "320");
    Run(1, 0, "330", 2);
    session.SetStudent("Иванов Иван, 10А");
  }
};

TEST(HandInRecordTest, KeepsOnlyAnswersToFinishedWork) {
  Lab lab;
  HandInAnswers answers;
  // Run 1 keeps its answer, trimmed but with its comma. Run 2 was left blank and goes. Run 3 keeps
  // its text but loses the order, since Random is no answer. Run 4 has not ended and run 9 does
  // not exist.
  answers.runs = {{1, Order::First, " 1,2e-3 "},
                  {2, std::nullopt, ""},
                  {3, Order::Random, "5"},
                  {4, Order::First, "1"},
                  {9, Order::First, "1"}};
  // Without a catalyst two runs have ended, at 300 and 340, and that energy is kept. With it only
  // one has, and the answer is left out.
  answers.energies = {{Catalyst::Without, "20000"}, {Catalyst::With, "16000"}};
  const HandInRecord record =
      MakeHandInRecord(lab.log, {"1.0", "pc07", Lesson, "ru", true}, answers);

  EXPECT_EQ(record.student, "Иванов Иван, 10А");
  ASSERT_EQ(record.runs.size(), 4U);
  EXPECT_EQ(record.runs[2].order, Order::Random); // never the drawn order
  EXPECT_FALSE(record.runs[3].ended);
  const std::vector<RunAnswer> kept = {{1, Order::First, "1,2e-3"}, {3, std::nullopt, "5"}};
  EXPECT_EQ(record.answers.runs, kept);
  const std::vector<EnergyAnswer> energies = {{Catalyst::Without, "20000"}};
  EXPECT_EQ(record.answers.energies, energies);
}

// What the model says of the Lab's runs, to compare the verdicts with.
double TrueK(const RunEntry& run) { return run.model.rateConstant; }

TEST(HandInVerdictTest, JudgesAnswersAgainstTheModel) {
  Lab lab;
  const std::vector<RunEntry>& runs = lab.log.Runs();
  HandInAnswers answers;
  // An answer 2.9 % too high still counts as right, and one 4 % too low does not. std::to_string
  // keeps six decimals, here 0.003007, which is close enough not to tip the verdict.
  answers.runs = {{1, Order::First, std::to_string(TrueK(runs[0]) * 1.029)},
                  {2, Order::First, std::to_string(TrueK(runs[1]) * 0.96)},
                  {3, runs[2].model.reactionOrder == 1 ? Order::First : Order::Second, "k"}};
  // Energies are judged more loosely than rate constants: 21900 is 9.5 % above 20000 and still
  // right.
  answers.energies = {{Catalyst::Without, "21900"}};
  const HandInVerdict verdict =
      JudgeHandIn(MakeHandInRecord(lab.log, {"1.0", "pc07", Lesson, "ru", true}, answers));

  EXPECT_TRUE(verdict.readingsAgree);
  ASSERT_EQ(verdict.runs.size(), 4U);
  EXPECT_EQ(verdict.runs[0].trueOrder, 1);
  EXPECT_DOUBLE_EQ(verdict.runs[0].trueRateConstant, TrueK(runs[0]));
  EXPECT_EQ(verdict.runs[0].order, AnswerVerdict::Right);
  EXPECT_EQ(verdict.runs[0].rateConstant, AnswerVerdict::Right);
  EXPECT_EQ(verdict.runs[1].order, AnswerVerdict::Wrong);
  EXPECT_EQ(verdict.runs[1].rateConstant, AnswerVerdict::Wrong);
  // A drawn order is told by the readings.
  EXPECT_EQ(verdict.runs[2].trueOrder, runs[2].model.reactionOrder);
  EXPECT_EQ(verdict.runs[2].order, AnswerVerdict::Right);
  EXPECT_EQ(verdict.runs[2].rateConstant, AnswerVerdict::Unreadable);
  EXPECT_EQ(verdict.runs[3].order, AnswerVerdict::NotGiven);

  ASSERT_EQ(verdict.energies.size(), 1U);
  EXPECT_EQ(verdict.energies[0].trueActivationEnergy, 20000.0);
  EXPECT_EQ(verdict.energies[0].verdict, AnswerVerdict::Right);
}

TEST(HandInVerdictTest, TellsAnEditedOrInventedFile) {
  Lab lab;
  const HandInRecord handedIn = MakeHandInRecord(lab.log, {}, {});
  // The untouched record has to agree first, or the refusals below could not be put down to the
  // edits.
  ASSERT_TRUE(JudgeHandIn(handedIn).readingsAgree);

  struct Edit {
    const char* name;
    void (*apply)(HandInRecord&);
  };
  // Every edit gets a fresh copy, so they do not add up. Flipping the lowest bit of a digit gives
  // another digit: the text ends in its exponent, so E-01 turns into E-00.
  const Edit edits[] = {
      {"a concentration's last digit",
       [](HandInRecord& r) { r.runs[0].readings[2].concentrationText.back() ^= 1; }},
      {"a concentration's value",
       [](HandInRecord& r) { r.runs[0].readings[2].concentration *= 1.001; }},
      {"a reading's time",
       [](HandInRecord& r) {
         r.runs[0].readings[1].seconds += 1;
         // Number and text are moved together, from 60 to 61, so the two still match and only the
         // concentration no longer fits the time.
         r.runs[0].readings[1].timeText = std::to_string(r.runs[0].readings[1].seconds);
       }},
      {"the temperature", [](HandInRecord& r) { r.runs[1].temperatureText = "341"; }},
      {"the catalyst", [](HandInRecord& r) { r.runs[0].catalyst = Catalyst::With; }},
      {"the order chosen", [](HandInRecord& r) { r.runs[0].order = Order::Second; }},
      {"a sixth reading",
       [](HandInRecord& r) { r.runs[0].readings.push_back(r.runs[0].readings.back()); }},
      {"an invented reading",
       [](HandInRecord& r) {
         // The value and its text agree with each other, and 200 s follows the reading at 60 s, so
         // it takes the model to show that the concentration is wrong.
         r.runs[3].readings.push_back({200, 0.5, "200", "5,00000000000E-01"});
       }},
  };
  for (const Edit& edit : edits) {
    HandInRecord edited = handedIn;
    edit.apply(edited);
    EXPECT_FALSE(JudgeHandIn(edited).readingsAgree) << edit.name;
  }
}

TEST(HandInVerdictTest, ReadsEitherSeparator) {
  Lab lab;
  HandInRecord record = MakeHandInRecord(lab.log, {}, {});
  for (HandInRun& run : record.runs) {
    for (LoggedReading& reading : run.readings) {
      for (char& c : reading.concentrationText) {
        // Swaps both signs in a single pass, so whichever separator the log was written with, the
        // text now has the other. The numeric concentration stays as it was.
        c = c == '.' ? ',' : c == ',' ? '.' : c;
      }
    }
  }
  EXPECT_TRUE(JudgeHandIn(record).readingsAgree);
}

} // namespace
} // namespace kinetics
