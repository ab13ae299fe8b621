// SPDX-License-Identifier: GPL-3.0-or-later
// The clipboard's and the log's texts of runs as the lab window drives them,
// in the program's own (Russian) words.
#include "shared/RunTexts.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/CaseName.h"
#include "core/CoreSession.h"
#include "experiment/NumberText.h"

namespace kinetics {
namespace {

// Both helpers turn the QString into UTF-8, so the results compare directly with the Russian
// literals below, and a failure prints them as plain strings.
std::string RunText(const RunEntry& run) { return RunTexts::RunText(run).toStdString(); }
std::string LogText(const RunLog& log) { return RunTexts::LogText(log).toStdString(); }

// Splits on '\n' and keeps empty lines in the middle, but a final '\n' adds no extra element:
// "a\n\nb\n" gives three lines, and an empty text gives none. The line counts checked below rely
// on this.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    lines.push_back(line);
  }
  return lines;
}

// The core driven as the lab window drives it, readings every 15 s.
class Session : public ::testing::Test, protected CoreSession {
protected:
  Session() : CoreSession(7) {}

  // The separator is set through a free function and not held by the session, so a test that chose
  // ',' would leave it to the next one without this reset.
  void TearDown() override { SetLocaleDecimalSeparator('.'); }

  // This overload hides the two-argument one of the base class, so the call must be qualified to
  // reach it.
  void TakeReadings(int count) { CoreSession::TakeReadings(count, 15); }
};

TEST_F(Session, ReadingCountMarksARunGoing) {
  Start(WithoutCatalyst, SecondOrder, "320");
  TakeReadings(3);
  // The same run is read before and after Reset(): the count stays 3, and just the mark of a run
  // still going disappears.
  EXPECT_EQ(RunTexts::ReadingCount(log.Runs()[0]).toStdString(), "3, идёт");
  Reset();
  EXPECT_EQ(RunTexts::ReadingCount(log.Runs()[0]).toStdString(), "3");
}

TEST_F(Session, EmptyLogCopiesNothing) { EXPECT_EQ(LogText(log), ""); }

TEST_F(Session, RunTextIsTabSeparatedLines) {
  SetLocaleDecimalSeparator(',');
  // Typed with a full stop while the separator is a comma. The expected text has "300,5", so the
  // temperature is written in the locale's form and not as typed.
  Start(WithCatalyst, FirstOrder, "300.5");
  TakeReadings(2);
  // The first reading is taken at once, at t = 0, and the second 15 s later. The blank line parts
  // the conditions from the table, and the last row ends in a newline too.
  EXPECT_EQ(RunText(log.Runs()[0]), "T, [°K]\t300,5\n"
                                    "Катализатор\tВведен катализатор\n"
                                    "Порядок реакции\tпервый\n"
                                    "\n"
                                    "№\tt,[c]\tC,[моль/л]\n"
                                    "1\t0\t1,00000000000E+00\n"
                                    "2\t15\t8,02154684340E-01\n");
}

// One row of the table: the decimal separator in force, the number of readings to take, the order
// chosen (-1 for none) and the word expected on the order line.
struct TextCase {
  const char* name;
  char separator;
  int readings;
  int order;
  const char* orderLine;
};

class RunTextTable : public Session, public ::testing::WithParamInterface<TextCase> {};

TEST_P(RunTextTable, EveryLineHoldsTheTableCells) {
  const TextCase& c = GetParam();
  SetLocaleDecimalSeparator(c.separator);
  Start(WithoutCatalyst, c.order, "310,25");
  TakeReadings(c.readings);
  // The temperature is typed with a comma in each case, so with '.' in force this also checks the
  // conversion: "310,25" must come out as "310.25".
  const std::string temperature = std::string("310") + c.separator + "25";

  const std::vector<std::string> lines = Lines(RunText(log.Runs()[0]));
  // Five lines come before the readings: temperature, catalyst, order, a blank one and the table's
  // header. Three readings thus make 8 lines. A wrong count has to stop the test here, since the
  // checks below index into the vector.
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(5 + c.readings));
  EXPECT_EQ(lines[0], "T, [°K]\t" + temperature);
  EXPECT_EQ(lines[1], "Катализатор\tБез катализатора");
  EXPECT_EQ(lines[2], std::string("Порядок реакции\t") + c.orderLine);
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], "№\tt,[c]\tC,[моль/л]");
  for (int row = 1; row <= c.readings; ++row) {
    // Rows count from 1 as in the text, while cells counts from 0. Row 1 is cells[0] and stands on
    // lines[5], just after the header at lines[4].
    const RecordResult& cell = cells[static_cast<std::size_t>(row - 1)];
    EXPECT_EQ(lines[static_cast<std::size_t>(4 + row)],
              std::to_string(row) + "\t" + cell.timeText + "\t" + cell.concentrationText);
    // The comparison above would also pass if both texts had the same wrong separator, so the
    // separator is looked for on its own.
    EXPECT_NE(cell.concentrationText.find(c.separator), std::string::npos);
  }
  if (c.order == RandomOrder) {
    for (const std::string& line : lines) {
      EXPECT_EQ(line.find("первый"), std::string::npos) << line;
      EXPECT_EQ(line.find("второй"), std::string::npos) << line;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Log, RunTextTable,
    ::testing::Values(TextCase{"comma_one_reading_first", ',', 1, FirstOrder, "первый"},
                      TextCase{"comma_three_readings_random", ',', 3, RandomOrder, "случайный"},
                      TextCase{"comma_five_readings_second", ',', 5, SecondOrder, "второй"},
                      TextCase{"full_stop_one_reading_random", '.', 1, RandomOrder, "случайный"},
                      TextCase{"full_stop_three_readings_first", '.', 3, FirstOrder, "первый"},
                      TextCase{"full_stop_five_readings_random", '.', 5, RandomOrder, "случайный"},
                      TextCase{"no_order_chosen_is_a_draw", '.', 2, -1, "случайный"}),
    CaseName());

TEST_F(Session, RandomRunsNeverNameTheDrawnOrder) {
  // Enough runs that both orders are drawn.
  bool drew[3] = {};
  for (int i = 0; i < 16; ++i) {
    Start(WithCatalyst, RandomOrder, "300");
    TakeReadings(2);
    Reset();
    // The drawn order is read after Reset(), so the test depends on Reset() leaving it in the
    // state. The orders are numbered 1 and 2 and index the array directly; slot 0 stays false.
    drew[state.reactionOrder] = true;
  }
  // If one of the orders had never been drawn, the search below would prove nothing about its
  // name, so the test stops here instead of passing.
  ASSERT_TRUE(drew[1] && drew[2]);
  for (const std::string& line : Lines(LogText(log))) {
    EXPECT_EQ(line.find("первый"), std::string::npos) << line;
    EXPECT_EQ(line.find("второй"), std::string::npos) << line;
  }
}

TEST_F(Session, LogTextHeadsEachRunAndSeparatesThem) {
  Start(WithCatalyst, FirstOrder, "300");
  TakeReadings(1);
  Reset();
  Start(WithoutCatalyst, SecondOrder, "330");
  TakeReadings(2);

  const RunLog& l = log;
  // A run's text already ends in a newline, so the "\n" before the second heading makes one blank
  // line between the runs. Nothing follows the last run.
  EXPECT_EQ(LogText(l), "Опыт 1\n" + RunText(l.Runs()[0]) + "\nОпыт 2\n" + RunText(l.Runs()[1]));
}

} // namespace
} // namespace kinetics
