// SPDX-License-Identifier: GPL-3.0-or-later
#include "experiment/RunLog.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "CaseName.h"
#include "CoreSession.h"
#include "experiment/NumberText.h"
#include "experiment/Protocol.h"
#include "experiment/ProtocolFileName.h"
#include "experiment/RunText.h"

namespace kinetics {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    lines.push_back(line);
  }
  return lines;
}

WallClockTime At(int hour, int minute, int second) { return {2026, 3, 9, hour, minute, second}; }

// The core driven as the lab window drives it, readings every 15 s.
class Session : public ::testing::Test, protected CoreSession {
protected:
  Session() : CoreSession(7) {}

  void TearDown() override { SetLocaleDecimalSeparator('.'); }

  // One reading every 15 s from 0 on, as a student takes them.
  void TakeReadings(int count) { CoreSession::TakeReadings(count, 15); }
};

enum class Ending { FifthReading, TimeLimit, Reset, WindowClosed };

struct EndingCase {
  const char* name;
  Ending ending;
  int readings;
  bool stillShown; // the lab window's table still holds the run
};

class RunEnding : public Session, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(RunEnding, EntersTheLogWithItsReadings) {
  const EndingCase& c = GetParam();
  Start(WithCatalyst, FirstOrder, "300", At(9, 5, 7));
  TakeReadings(c.readings);
  if (c.readings < ReadingRows) {
    ASSERT_EQ(log.Runs().size(), 1u);
    EXPECT_FALSE(log.Runs()[0].ended) << "going until the window reports the end";
  }
  switch (c.ending) {
  case Ending::FifthReading:
    break;
  case Ending::TimeLimit:
    ASSERT_TRUE(TickTo(TimeLimitSeconds));
    EXPECT_EQ(Record().outcome, RecordOutcome::Refused);
    break;
  case Ending::Reset:
    Reset();
    break;
  case Ending::WindowClosed:
    Close();
    break;
  }

  ASSERT_EQ(log.Runs().size(), 1u);
  const RunEntry& run = log.Runs()[0];
  EXPECT_EQ(run.number, 1);
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(FormatClockTime(run.start), "09:05:07");
  ASSERT_EQ(run.readings.size(), static_cast<std::size_t>(c.readings));
  for (std::size_t i = 0; i < run.readings.size(); ++i) {
    EXPECT_EQ(run.readings[i].seconds, static_cast<int>(15 * i));
    EXPECT_EQ(run.readings[i].timeText, cells[i].timeText);
    EXPECT_EQ(run.readings[i].concentrationText, cells[i].concentrationText);
    EXPECT_EQ(FormatConcentration(run.readings[i].concentration), cells[i].concentrationText);
  }
  EXPECT_EQ(log.CurrentRun() != nullptr, c.stillShown);

  // Ends that come later change nothing.
  Reset();
  Close();
  EXPECT_EQ(log.Runs().size(), 1u);
  EXPECT_EQ(log.Runs()[0].readings.size(), static_cast<std::size_t>(c.readings));
}

INSTANTIATE_TEST_SUITE_P(
    Log, RunEnding,
    ::testing::Values(EndingCase{"fifth_reading", Ending::FifthReading, 5, true},
                      EndingCase{"time_limit", Ending::TimeLimit, 3, true},
                      EndingCase{"reset", Ending::Reset, 2, false},
                      EndingCase{"window_closed", Ending::WindowClosed, 1, false}),
    CaseName());

TEST_F(Session, GoingRunIsShownLastAndMarked) {
  Start(WithoutCatalyst, SecondOrder, "320");
  TakeReadings(3);
  ASSERT_EQ(log.Runs().size(), 1u);
  EXPECT_EQ(ReadingCountText(log.Runs()[0]), "3, идёт");
  EXPECT_EQ(log.CurrentRun(), &log.Runs()[0]);
  Reset();
  EXPECT_EQ(ReadingCountText(log.Runs()[0]), "3");
  EXPECT_EQ(log.CurrentRun(), nullptr);
}

TEST_F(Session, RunWithoutReadingsLeavesNoEntry) {
  Start(WithCatalyst, FirstOrder, "300");
  TickTo(40);
  Reset();
  Start(WithCatalyst, FirstOrder, "300");
  ASSERT_TRUE(TickTo(TimeLimitSeconds));
  EXPECT_EQ(Record().outcome, RecordOutcome::Refused);
  Start(WithCatalyst, FirstOrder, "300");
  Close();

  EXPECT_TRUE(log.Runs().empty());
  EXPECT_EQ(log.CurrentRun(), nullptr);
  EXPECT_EQ(LogText(log), "");
}

TEST_F(Session, RefusedStartBeginsNothing) {
  Start(WithCatalyst, FirstOrder, "300");
  TakeReadings(2);
  Start(NoChoice, FirstOrder, "300", At(11, 0, 0));
  ASSERT_EQ(log.Runs().size(), 1u);
  EXPECT_FALSE(log.Runs()[0].ended) << "the run going is untouched";
}

TEST_F(Session, NumbersFollowTheRunsWithReadings) {
  for (int i = 0; i < 12; ++i) {
    Start(i % 2, i % 3, "300", At(10, i, 0));
    if (i % 4 != 3) { // every fourth run is thrown away before a reading
      TakeReadings(1 + i % 5);
    }
    if (i % 2 == 0) {
      Reset();
    } else {
      Close();
    }
  }
  ASSERT_EQ(log.Runs().size(), 9u);
  int expected = 1;
  for (const RunEntry& run : log.Runs()) {
    EXPECT_EQ(run.number, expected++);
    EXPECT_TRUE(run.ended);
  }
  EXPECT_EQ(FormatClockTime(log.Runs().back().start), "10:10:00");
}

TEST_F(Session, ModelKeepsWhatTheRunReallyWas) {
  Start(WithoutCatalyst, RandomOrder, "350");
  TakeReadings(1);
  const RunModel& model = log.Runs()[0].model;
  EXPECT_EQ(model.reactionOrder, state.ReactionOrder);
  EXPECT_EQ(model.rateConstant, state.RateConstant);
  EXPECT_EQ(model.temperature, 350.0);
  EXPECT_EQ(model.activationEnergy, ActivationEnergyWithoutCatalyst);
  EXPECT_EQ(log.Runs()[0].order, Order::Random) << "the choice, not the draw";
}

TEST_F(Session, FallbackTemperatureIsLoggedAsShown) {
  Start(WithCatalyst, FirstOrder, "тепло");
  TakeReadings(1);
  EXPECT_EQ(log.Runs()[0].temperatureText, FallbackTemperatureText);
  EXPECT_EQ(log.Runs()[0].model.temperature, FallbackTemperature);
}

TEST_F(Session, RunTextIsTabSeparatedLines) {
  SetLocaleDecimalSeparator(',');
  Start(WithCatalyst, FirstOrder, "300.5");
  TakeReadings(2);
  EXPECT_EQ(RunText(log.Runs()[0]), "T, [°K]\t300,5\n"
                                    "Катализатор\tВведен катализатор\n"
                                    "Порядок реакции\tпервый\n"
                                    "\n"
                                    "№\tt,[c]\tC,[моль/л]\n"
                                    "1\t0\t1,00000000000E+00\n"
                                    "2\t15\t8,02154684340E-01\n");
}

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
  const std::string temperature = std::string("310") + c.separator + "25";

  const std::vector<std::string> lines = Lines(RunText(log.Runs()[0]));
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(5 + c.readings));
  EXPECT_EQ(lines[0], "T, [°K]\t" + temperature);
  EXPECT_EQ(lines[1], "Катализатор\tБез катализатора");
  EXPECT_EQ(lines[2], std::string("Порядок реакции\t") + c.orderLine);
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], "№\tt,[c]\tC,[моль/л]");
  for (int row = 1; row <= c.readings; ++row) {
    const RecordResult& cell = cells[static_cast<std::size_t>(row - 1)];
    EXPECT_EQ(lines[static_cast<std::size_t>(4 + row)],
              std::to_string(row) + "\t" + cell.timeText + "\t" + cell.concentrationText);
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
    drew[state.ReactionOrder] = true;
  }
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
  EXPECT_EQ(LogText(l), "Опыт 1\n" + RunText(l.Runs()[0]) + "\nОпыт 2\n" + RunText(l.Runs()[1]));
}

TEST_F(Session, ProtocolHoldsRunsChecksAndBlanks) {
  SetLocaleDecimalSeparator(',');
  Start(WithCatalyst, RandomOrder, "300,5", At(8, 1, 2));
  TakeReadings(5);
  Start(WithoutCatalyst, SecondOrder, "340", At(8, 20, 0));
  TakeReadings(2);

  Protocol protocol = MakeProtocol(log, "Петров П., гр. 11", {2026, 3, 9, 9, 30, 5});
  EXPECT_EQ(protocol.title, "Протокол лабораторной работы №1");
  EXPECT_EQ(protocol.studentLine, "Фамилия, имя, группа: Петров П., гр. 11");
  EXPECT_EQ(protocol.dateLine, "Дата: 09.03.2026, 09:30:05");
  ASSERT_EQ(protocol.runs.size(), 2u);
  EXPECT_EQ(protocol.runs[0].heading, "Опыт 1, начало 08:01:02");
  EXPECT_EQ(protocol.runs[1].heading, "Опыт 2, начало 08:20:00, идёт");
  EXPECT_EQ(protocol.runs[1].number, 2);
  ASSERT_EQ(protocol.runs[0].conditions.size(), 3u);
  EXPECT_EQ(protocol.runs[0].conditions[0].value, "300,5");
  EXPECT_EQ(protocol.runs[0].conditions[2].value, "случайный");
  ASSERT_EQ(protocol.runs[0].table.size(), 6u);
  EXPECT_EQ(protocol.runs[0].table[0][2], "C,[моль/л]");
  EXPECT_EQ(protocol.runs[0].table[5][1], "60");
  EXPECT_EQ(protocol.runs[1].table.size(), 3u);
  // Each run's plot draws exactly the readings its table shows.
  for (const ProtocolRun& run : protocol.runs) {
    EXPECT_EQ(run.plot.runNumber, run.number);
    ASSERT_EQ(run.plot.points.size() + 1, run.table.size());
    for (std::size_t k = 0; k < run.plot.points.size(); ++k) {
      EXPECT_EQ(std::to_string(run.plot.points[k].seconds), run.table[k + 1][1]);
      EXPECT_EQ(run.plot.points[k].concentrationText, run.table[k + 1][2]);
    }
  }
  EXPECT_EQ(protocol.runs[0].plot.temperatureText, "300,5");
  EXPECT_EQ(protocol.summary, (std::vector<std::array<std::string, 5>>{
                                  {"1", "300,5", "Введен катализатор", "случайный", "5"},
                                  {"2", "340", "Без катализатора", "второй", "2, идёт"}}));
  EXPECT_TRUE(protocol.runs[0].ended);
  EXPECT_FALSE(protocol.runs[1].ended) << "a run going gets no blanks yet";
  EXPECT_TRUE(protocol.energyRuns.empty()) << "one ended run per catalyst gives no E";
  EXPECT_TRUE(protocol.checks.empty());

  for (const ProtocolRun& run : protocol.runs) {
    for (const LabelledText& condition : run.conditions) {
      EXPECT_EQ(condition.value.find("E-0"), std::string::npos) << "no computed constant";
    }
  }
  EXPECT_EQ(protocol.runs[0].conditions[2].value.find("первый"), std::string::npos);

  RunLog checked = log;
  checked.AddCheck({CheckKind::RateConstant, 2, 0, Order::First, "1,80E-03", true, 1});
  protocol = MakeProtocol(checked, "Петров П., гр. 11", {2026, 3, 9, 9, 30, 5});
  ASSERT_EQ(protocol.checks.size(), 1u);
  EXPECT_EQ(protocol.checks[0].typedText, "1,80E-03");
  EXPECT_EQ(protocol.checks[0].run, 2);
}

// E is worked out from two ended runs with one catalyst; a run still going,
// or one alone with its catalyst, gives none.
TEST_F(Session, ProtocolAsksForEPerCatalystWithTwoEndedRuns) {
  Start(WithoutCatalyst, FirstOrder, "300");
  TakeReadings(5);
  Start(WithCatalyst, FirstOrder, "310");
  TakeReadings(2);
  Reset();
  Start(WithoutCatalyst, FirstOrder, "320");
  TakeReadings(1);
  Close();
  Start(WithCatalyst, SecondOrder, "330");
  TakeReadings(3);

  const auto energyRuns = [&] {
    std::vector<std::pair<std::string, std::vector<int>>> shown;
    for (const ProtocolEnergyRuns& e : MakeProtocol(log, "Петров", {}).energyRuns) {
      shown.emplace_back(e.catalyst, e.runs);
    }
    return shown;
  };
  using Shown = std::vector<std::pair<std::string, std::vector<int>>>;
  EXPECT_EQ(energyRuns(), (Shown{{"Без катализатора", {1, 3}}}));
  ASSERT_TRUE(TickTo(TimeLimitSeconds));
  EXPECT_EQ(energyRuns(), (Shown{{"Без катализатора", {1, 3}}, {"Введен катализатор", {2, 4}}}));
}

// Writes down what it hears, a line an event.
struct Recorder : RunLogListener {
  std::vector<std::string> heard;
  void RunBegun(const RunEntry& run) override {
    heard.push_back("begun " + std::to_string(run.number));
  }
  void ReadingAdded(const RunEntry& run, const LoggedReading& reading) override {
    heard.push_back("reading " + std::to_string(run.number) + " at " + reading.timeText);
  }
  void RunEnded(const RunEntry& run) override {
    heard.push_back("ended " + std::to_string(run.number));
  }
  void CheckAdded(const CheckAttempt& attempt) override {
    heard.push_back("check " + std::to_string(attempt.run));
  }
  void StudentSet(const std::string& student) override { heard.push_back("student " + student); }
};

TEST_F(Session, ListenerHearsEachChangeOnceAndInOrder) {
  Recorder recorder;
  session.AddListener(recorder);
  session.AddListener(recorder);
  Start(WithCatalyst, FirstOrder, "300");
  TickTo(40);
  Reset(); // no reading: nothing entered the log
  Start(WithCatalyst, FirstOrder, "300");
  TakeReadings(5);
  Record(); // refused after a full table
  Close();
  Start(WithoutCatalyst, SecondOrder, "340");
  TakeReadings(2);
  ASSERT_TRUE(TickTo(TimeLimitSeconds));
  Record();
  session.CheckRateConstant(1, FirstOrder, "1");
  session.CheckRateConstant(2, FirstOrder, "э"); // unreadable: nothing kept
  session.SetStudent("Петров");
  session.RemoveListener(recorder);
  session.SetStudent("Иванов");

  EXPECT_EQ(recorder.heard,
            (std::vector<std::string>{"begun 1", "reading 1 at 0", "reading 1 at 15",
                                      "reading 1 at 30", "reading 1 at 45", "reading 1 at 60",
                                      "ended 1", "begun 2", "reading 2 at 0", "reading 2 at 15",
                                      "ended 2", "check 1", "student Петров"}));
}

TEST_F(Session, RestoreBringsBackEndedRunsWithoutTellingListeners) {
  Start(WithCatalyst, FirstOrder, "300");
  TakeReadings(5);
  Start(WithoutCatalyst, RandomOrder, "340");
  TakeReadings(2);
  session.CheckRateConstant(1, SecondOrder, "1");
  session.SetStudent("Петров");
  RunLogContents kept = log.Contents();
  ASSERT_FALSE(kept.runs[1].ended);
  kept.runs[0].number = 7; // a store's numbers do not count

  CoreSession later(3);
  Recorder recorder;
  later.session.AddListener(recorder);
  later.Start(WithCatalyst, SecondOrder, "320");
  later.TakeReadings(1, 15);
  recorder.heard.clear();
  later.session.RestoreLog(std::move(kept));

  EXPECT_TRUE(recorder.heard.empty());
  const RunLog& restored = later.log;
  ASSERT_EQ(restored.Runs().size(), 2u);
  EXPECT_EQ(restored.Runs()[0].number, 1);
  EXPECT_EQ(restored.Runs()[1].number, 2);
  EXPECT_TRUE(restored.Runs()[1].ended) << "a restored run cannot go on";
  EXPECT_EQ(restored.CurrentRun(), nullptr);
  EXPECT_EQ(RunText(restored.Runs()[1]), RunText(log.Runs()[1]));
  EXPECT_EQ(restored.Checks().size(), 1u);
  EXPECT_EQ(restored.Student(), "Петров");

  // The next reading is the going run's no longer: it starts no entry.
  later.Record();
  EXPECT_EQ(restored.Runs().size(), 2u);
  later.Start(WithCatalyst, FirstOrder, "330");
  later.TakeReadings(1, 15);
  ASSERT_EQ(restored.Runs().size(), 3u);
  EXPECT_EQ(restored.Runs()[2].number, 3);
  EXPECT_EQ(recorder.heard, (std::vector<std::string>{"begun 3", "reading 3 at 0"}));
}

struct ClockCase {
  const char* name;
  WallClockTime time;
  const char* clock;
  const char* date;
  const char* fileName;
};

class ClockText : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockText, PadsEveryField) {
  const ClockCase& c = GetParam();
  EXPECT_EQ(FormatClockTime(c.time), c.clock);
  EXPECT_EQ(FormatDate(c.time), c.date);
  EXPECT_EQ(ProtocolFileName("", c.time), c.fileName);
}

INSTANTIATE_TEST_SUITE_P(Log, ClockText,
                         ::testing::Values(ClockCase{"single_digits",
                                                     {2026, 1, 2, 3, 4, 5},
                                                     "03:04:05",
                                                     "02.01.2026",
                                                     "Протокол ЛР1 2026-01-02.pdf"},
                                           ClockCase{"last_second_of_year",
                                                     {2025, 12, 31, 23, 59, 59},
                                                     "23:59:59",
                                                     "31.12.2025",
                                                     "Протокол ЛР1 2025-12-31.pdf"},
                                           ClockCase{"midnight",
                                                     {2026, 6, 15, 0, 0, 0},
                                                     "00:00:00",
                                                     "15.06.2026",
                                                     "Протокол ЛР1 2026-06-15.pdf"}),
                         CaseName());

struct FileNameCase {
  const char* name;
  const char* student;
  const char* fileName;
};

class ProtocolFile : public ::testing::TestWithParam<FileNameCase> {};

TEST_P(ProtocolFile, TakesTheStudentsFirstWord) {
  const FileNameCase& c = GetParam();
  EXPECT_EQ(ProtocolFileName(c.student, {2026, 12, 25, 9, 0, 0}), c.fileName);
}

INSTANTIATE_TEST_SUITE_P(
    Log, ProtocolFile,
    ::testing::Values(
        FileNameCase{"name_group_after_comma", "Иванов Иван, группа Х-101",
                     "Протокол ЛР1 Иванов 2026-12-25.pdf"},
        FileNameCase{"comma_before_any_blank", "Иванов,Иван", "Протокол ЛР1 Иванов 2026-12-25.pdf"},
        FileNameCase{"tab_ends_the_word", "Петров\tгр. 11", "Протокол ЛР1 Петров 2026-12-25.pdf"},
        FileNameCase{"leading_blanks_skipped", "   Сидорова",
                     "Протокол ЛР1 Сидорова 2026-12-25.pdf"},
        FileNameCase{"slash_replaced", "Иванов/Петров гр. 1",
                     "Протокол ЛР1 Иванов_Петров 2026-12-25.pdf"},
        FileNameCase{"every_unsafe_character", "a\\b:c*d?e\"f<g>h|i\x01j",
                     "Протокол ЛР1 a_b_c_d_e_f_g_h_i_j 2026-12-25.pdf"},
        FileNameCase{"only_blanks", " \t ", "Протокол ЛР1 2026-12-25.pdf"},
        FileNameCase{"comma_first", ", группа 12", "Протокол ЛР1 2026-12-25.pdf"},
        FileNameCase{"empty", "", "Протокол ЛР1 2026-12-25.pdf"},
        // 45 Cyrillic letters: cut at a character, never inside one.
        FileNameCase{"long_word_cut_whole", "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ группа",
                     "Протокол ЛР1 ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ 2026-12-25.pdf"}),
    CaseName());

} // namespace
} // namespace kinetics
