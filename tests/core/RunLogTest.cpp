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

namespace kinetics {
namespace {

// The date is fixed, since the tests using this helper look only at the time of day.
WallClockTime At(int hour, int minute, int second) { return {2026, 3, 9, hour, minute, second}; }

// The core driven as the lab window drives it, readings every 15 s.
class Session : public ::testing::Test, protected CoreSession {
protected:
  // A fixed seed makes the random orders the same in every execution.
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
  // An ended run can still be the current one: a run that finishes by itself stays in the table,
  // while a reset or a closed window removes it.
  bool stillShown;   // the lab window's table still holds the run
  // None when the run was ended from outside and no tick stopped it.
  TickStop tickStop; // what the session's ticks reported
};

class RunEnding : public Session, public ::testing::WithParamInterface<EndingCase> {};

// Counts the times the lab window's table is left without a run.
struct TableWatcher : RunLogListener {
  int cleared = 0;
  void RunBegun(const RunEntry&) override {}
  void ReadingAdded(const RunEntry&, const LoggedReading&) override {}
  void RunEnded(const RunEntry&, RunEnd) override {}
  void CheckAdded(const CheckAttempt&) override {}
  void StudentSet(const std::string&) override {}
  void CurrentRunCleared() override { ++cleared; }
};

TEST_P(RunEnding, EntersTheLogWithItsReadings) {
  const EndingCase& c = GetParam();
  TableWatcher table;
  // Added before the start, so that the count covers the whole life of the run.
  session.AddListener(table);
  Start(WithCatalyst, FirstOrder, "300", At(9, 5, 7));
  TakeReadings(c.readings);
  // Left out for a full table, because there the fifth reading has already settled that the run is
  // over.
  if (c.readings < ReadingRows) {
    ASSERT_EQ(log.Runs().size(), 1u);
    EXPECT_FALSE(log.Runs()[0].ended) << "going until the window reports the end";
  }
  switch (c.ending) {
  case Ending::FifthReading:
    // One more tick after the fifth reading must stop the clock. The reason it gives is compared
    // further down.
    ASSERT_TRUE(TickTo(state.elapsedSeconds + 1));
    break;
  case Ending::TimeLimit:
    ASSERT_TRUE(TickTo(TimeLimitSeconds));
    // A reading asked for after the limit must be refused, and the count of readings below shows
    // that it did not reach the log either.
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
  // An assertion rather than an expectation, as the loop indexes the table's cells by the same
  // count.
  ASSERT_EQ(run.readings.size(), static_cast<std::size_t>(c.readings));
  for (std::size_t i = 0; i < run.readings.size(); ++i) {
    EXPECT_EQ(run.readings[i].seconds, static_cast<int>(15 * i));
    EXPECT_EQ(run.readings[i].timeText, cells[i].timeText);
    EXPECT_EQ(run.readings[i].concentrationText, cells[i].concentrationText);
    // The stored number is formatted again and must give the text in the cell, so number and text
    // cannot drift apart in the log.
    EXPECT_EQ(FormatConcentration(run.readings[i].concentration), cells[i].concentrationText);
  }
  EXPECT_EQ(log.CurrentRun() != nullptr, c.stillShown);
  // Zero for a run that finished by itself, since its readings are still on show. The later Reset
  // is what empties the table for it.
  EXPECT_EQ(table.cleared, c.stillShown ? 0 : 1);
  EXPECT_EQ(lastStop, c.tickStop);

  // Ends that come later change nothing but the table, emptied once.
  Reset();
  Close();
  // One in every row: either the first end emptied the table and the repeats found nothing to
  // clear, or the Reset just above did and the Close added nothing.
  EXPECT_EQ(table.cleared, 1);
  EXPECT_EQ(log.Runs().size(), 1u);
  EXPECT_EQ(log.Runs()[0].readings.size(), static_cast<std::size_t>(c.readings));
  // The watcher is a local and goes away before the fixture's session does, so the session must
  // let go of it first.
  session.RemoveListener(table);
}

INSTANTIATE_TEST_SUITE_P(
    Log, RunEnding,
    ::testing::Values(EndingCase{"fifth_reading", Ending::FifthReading, 5, true,
                                 TickStop::FullTable},
                      EndingCase{"time_limit", Ending::TimeLimit, 3, true, TickStop::TimeLimit},
                      // One row short of full: the clock, not the table, ends it.
                      EndingCase{"time_limit_with_four_readings", Ending::TimeLimit, 4, true,
                                 TickStop::TimeLimit},
                      EndingCase{"reset", Ending::Reset, 2, false, TickStop::None},
                      EndingCase{"window_closed", Ending::WindowClosed, 1, false, TickStop::None}),
    CaseName());

TEST_F(Session, GoingRunIsShownLastAndMarked) {
  Start(WithoutCatalyst, SecondOrder, "320");
  TakeReadings(3);
  ASSERT_EQ(log.Runs().size(), 1u);
  EXPECT_FALSE(log.Runs()[0].ended);
  // Addresses are compared: the current run is the entry in the log itself and not a copy of it.
  EXPECT_EQ(log.CurrentRun(), &log.Runs()[0]);
  Reset();
  EXPECT_TRUE(log.Runs()[0].ended);
  // Reset takes the run out of the table only. Its entry stays in the log, now marked as ended.
  EXPECT_EQ(log.CurrentRun(), nullptr);
}

TEST_F(Session, NewStartEmptiesTheTableOfAFinishedRun) {
  TableWatcher table;
  session.AddListener(table);
  Start(WithCatalyst, FirstOrder, "300");
  TakeReadings(5);
  // The finished run is still current here, which makes the null below the work of the second
  // Start.
  ASSERT_NE(log.CurrentRun(), nullptr);
  Start(WithCatalyst, FirstOrder, "310");
  // Null although a run is going, because a run gets its entry with its first reading and this one
  // has none yet.
  EXPECT_EQ(log.CurrentRun(), nullptr);
  EXPECT_EQ(table.cleared, 1);
  session.RemoveListener(table);
}

// Goes through three ways for a run to end without a reading: a reset, the time limit and a closed
// window. The refused Record after the limit must not create an entry either.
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
}

TEST_F(Session, RefusedStartBeginsNothing) {
  Start(WithCatalyst, FirstOrder, "300");
  TakeReadings(2);
  // Refused because no catalyst is chosen. A start that had been accepted would have ended the run
  // with two readings.
  Start(NoChoice, FirstOrder, "300", At(11, 0, 0));
  ASSERT_EQ(log.Runs().size(), 1u);
  EXPECT_FALSE(log.Runs()[0].ended) << "the run going is untouched";
}

TEST_F(Session, NumbersFollowTheRunsWithReadings) {
  for (int i = 0; i < 12; ++i) {
    // The remainders run through both catalysts and all three orders by their position in the
    // window.
    Start(i % 2, i % 3, "300", At(10, i, 0));
    if (i % 4 != 3) { // every fourth run is thrown away before a reading
      // Between one and five readings, so that some of the runs fill the table and finish before
      // the Reset or Close that follows.
      TakeReadings(1 + i % 5);
    }
    if (i % 2 == 0) {
      Reset();
    } else {
      Close();
    }
  }
  // Of the twelve runs those with i at 3, 7 and 11 have no reading, which leaves nine. Their
  // numbers must run from 1 to 9 without gaps.
  ASSERT_EQ(log.Runs().size(), 9u);
  int expected = 1;
  for (const RunEntry& run : log.Runs()) {
    EXPECT_EQ(run.number, expected++);
    EXPECT_TRUE(run.ended);
  }
  // The last run with readings is i = 10, started at 10:10. The one at 10:11 left no entry.
  EXPECT_EQ(FormatClockTime(log.Runs().back().start), "10:10:00");
}

TEST_F(Session, ModelKeepsWhatTheRunReallyWas) {
  Start(WithoutCatalyst, RandomOrder, "350");
  TakeReadings(1);
  const RunModel& model = log.Runs()[0].model;
  // The model holds the order that was really drawn, while the entry's own order field keeps what
  // was chosen. Mixing them up would either give the draw away or lose the law the readings
  // follow.
  EXPECT_EQ(model.reactionOrder, state.reactionOrder);
  EXPECT_EQ(model.rateConstant, state.rateConstant);
  EXPECT_EQ(model.temperature, 350.0);
  EXPECT_EQ(model.activationEnergy, ActivationEnergyWithoutCatalyst);
  EXPECT_EQ(log.Runs()[0].order, Order::Random) << "the choice, not the draw";
}

TEST_F(Session, FallbackTemperatureIsLoggedAsShown) {
  // Unreadable text does not stop the start. The run takes the fallback temperature, and the log
  // must hold that one and not the typed word.
  Start(WithCatalyst, FirstOrder, "тепло");
  TakeReadings(1);
  EXPECT_EQ(log.Runs()[0].temperatureText, FallbackTemperatureText);
  EXPECT_EQ(log.Runs()[0].model.temperature, FallbackTemperature);
}

TEST_F(Session, ProtocolHoldsRunsChecksAndBlanks) {
  SetLocaleDecimalSeparator(',');
  Start(WithCatalyst, RandomOrder, "300,5", At(8, 1, 2));
  TakeReadings(5);
  // Starting again over a full table leaves the first run ended. The second is still going when
  // the protocol is made, so one protocol shows both states.
  Start(WithoutCatalyst, SecondOrder, "340", At(8, 20, 0));
  TakeReadings(2);

  const WallClockTime printed{2026, 3, 9, 9, 30, 5};
  // The time of printing is handed in, so the result does not depend on the clock of the machine.
  Protocol protocol = MakeProtocol(log, "Петров П., гр. 11", printed);
  EXPECT_EQ(protocol.student, "Петров П., гр. 11");
  EXPECT_EQ(FormatClockTime(protocol.printed), "09:30:05");
  ASSERT_EQ(protocol.runs.size(), 2u);
  EXPECT_EQ(protocol.runs[0].number, 1);
  EXPECT_EQ(FormatClockTime(protocol.runs[0].start), "08:01:02");
  EXPECT_EQ(protocol.runs[1].number, 2);
  EXPECT_EQ(protocol.runs[0].temperatureText, "300,5");
  EXPECT_EQ(protocol.runs[0].catalyst, Catalyst::With);
  EXPECT_EQ(protocol.runs[0].order, Order::Random) << "a drawn order stays random";
  EXPECT_EQ(protocol.runs[1].order, Order::Second);
  ASSERT_EQ(protocol.runs[0].readings.size(), 5u);
  EXPECT_EQ(protocol.runs[0].readings[4].timeText, "60");
  EXPECT_EQ(protocol.runs[1].readings.size(), 2u);
  // Each run's plot draws exactly the readings its table shows.
  for (const ProtocolRun& run : protocol.runs) {
    EXPECT_EQ(run.plot.runNumber, run.number);
    // The sizes must match before the loop indexes both lists by k.
    ASSERT_EQ(run.plot.points.size(), run.readings.size());
    for (std::size_t k = 0; k < run.plot.points.size(); ++k) {
      EXPECT_EQ(std::to_string(run.plot.points[k].seconds), run.readings[k].timeText);
      EXPECT_EQ(run.plot.points[k].concentrationText, run.readings[k].concentrationText);
    }
  }
  EXPECT_EQ(protocol.runs[0].plot.temperatureText, "300,5");
  EXPECT_TRUE(protocol.runs[0].ended);
  EXPECT_FALSE(protocol.runs[1].ended) << "a run going gets no blanks yet";
  EXPECT_TRUE(protocol.energyRuns.empty()) << "one ended run per catalyst gives no E";
  EXPECT_TRUE(protocol.checks.empty());

  // The attempt goes into a copy, so the fixture's log and session stay as they were.
  RunLog checked = log;
  checked.AddCheck({CheckKind::RateConstant, 2, 0, Order::First, "1,80E-03", true, 1});
  protocol = MakeProtocol(checked, "Петров П., гр. 11", printed);
  ASSERT_EQ(protocol.checks.size(), 1u);
  // The protocol repeats what was typed, comma included, and does not format the number anew.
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

  // Makes a new protocol at each call, so the same question can be put before and after run 4
  // ends.
  const auto energyRuns = [&] {
    std::vector<std::pair<Catalyst, std::vector<int>>> shown;
    for (const ProtocolEnergyRuns& e : MakeProtocol(log, "Петров", {}).energyRuns) {
      shown.emplace_back(e.catalyst, e.runs);
    }
    return shown;
  };
  using Shown = std::vector<std::pair<Catalyst, std::vector<int>>>;
  // Runs 1 and 3 have ended without the catalyst. With it only run 2 has ended and run 4 is still
  // going, so that catalyst is missing.
  EXPECT_EQ(energyRuns(), (Shown{{Catalyst::Without, {1, 3}}}));
  // The time limit ends run 4 and completes the pair with run 2. Their reaction orders differ,
  // which does not keep them apart: the grouping goes by catalyst alone.
  ASSERT_TRUE(TickTo(TimeLimitSeconds));
  EXPECT_EQ(energyRuns(), (Shown{{Catalyst::Without, {1, 3}}, {Catalyst::With, {2, 4}}}));
}

// Writes down what it hears, a line an event.
struct Recorder : RunLogListener {
  // CurrentRunCleared is not overridden, so an emptied table leaves no line among these.
  std::vector<std::string> heard;
  void RunBegun(const RunEntry& run) override {
    heard.push_back("begun " + std::to_string(run.number));
  }
  void ReadingAdded(const RunEntry& run, const LoggedReading& reading) override {
    heard.push_back("reading " + std::to_string(run.number) + " at " + reading.timeText);
  }
  void RunEnded(const RunEntry& run, RunEnd end) override {
    // Indexed by the value of RunEnd, so the words have to stay in the order of its enumerators.
    static const char* const why[] = {"finished", "reset", "window closed"};
    heard.push_back("ended " + std::to_string(run.number) + ": " + why[static_cast<int>(end)]);
  }
  void CheckAdded(const CheckAttempt& attempt) override {
    heard.push_back("check " + std::to_string(attempt.run));
  }
  void StudentSet(const std::string& student) override { heard.push_back("student " + student); }
};

// Each lab window seeds the draws afresh: after Seed the session draws as a
// new one with that seed does, whatever it drew before.
TEST(SessionSeed, SeedingAgainDrawsAsAFreshSession) {
  // Each start with a random order makes a draw, and the reset clears the way for the next.
  // Sixteen of them make it unlikely that two different sequences agree by chance.
  const auto draws = [](CoreSession& lab) {
    std::vector<int> orders;
    for (int i = 0; i < 16; ++i) {
      lab.Start(WithoutCatalyst, RandomOrder, "300");
      orders.push_back(lab.state.reactionOrder);
      lab.Reset();
    }
    return orders;
  };
  CoreSession fresh(11);
  CoreSession reseeded(5);
  // Moves the generator on, so that Seed has to start it afresh and not merely find it untouched.
  draws(reseeded);
  reseeded.session.Seed(11);
  EXPECT_EQ(draws(reseeded), draws(fresh));
}

TEST_F(Session, ListenerHearsEachChangeOnceAndInOrder) {
  Recorder recorder;
  session.AddListener(recorder);
  // Added a second time on purpose: the list below must still hold each event once.
  session.AddListener(recorder);
  Start(WithCatalyst, FirstOrder, "300");
  TickTo(40);
  Reset(); // no reading: nothing entered the log
  Start(WithCatalyst, FirstOrder, "300");
  TakeReadings(1);
  // Starting over a run that is going ends it first, and the listener hears that as a reset.
  Start(WithCatalyst, FirstOrder, "300");
  TakeReadings(5);
  Record(); // refused after a full table
  // The run has already finished with its fifth reading, so closing must not report a second end.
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

  // "begun" comes with a run's first reading and not with its start, which is why the first run,
  // ended without one, leaves no trace and the second is number 1. A full table and the time limit
  // are both reported as "finished". "Иванов" is missing because the listener was removed before
  // it.
  EXPECT_EQ(recorder.heard,
            (std::vector<std::string>{"begun 1", "reading 1 at 0", "ended 1: reset", "begun 2",
                                      "reading 2 at 0", "reading 2 at 15", "reading 2 at 30",
                                      "reading 2 at 45", "reading 2 at 60", "ended 2: finished",
                                      "begun 3", "reading 3 at 0", "reading 3 at 15",
                                      "ended 3: finished", "check 1", "student Петров"}));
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
  // The entry was number 1. If the restored log kept the 7, the numbering checked below would
  // fail.
  kept.runs[0].number = 7; // a store's numbers do not count

  CoreSession later(3);
  Recorder recorder;
  later.session.AddListener(recorder);
  // Gives the second session a run that is going, so the test covers restoring over a log already
  // in use and not only into an empty one.
  later.Start(WithCatalyst, SecondOrder, "320");
  later.TakeReadings(1, 15);
  // Drops the events of that run, so whatever is heard next comes from the restoring or after it.
  recorder.heard.clear();
  later.session.RestoreLog(std::move(kept));

  EXPECT_TRUE(recorder.heard.empty());
  const RunLog& restored = later.log;
  // Two and not three: the restored runs replace what the log held, and the session's own entry is
  // gone.
  ASSERT_EQ(restored.Runs().size(), 2u);
  EXPECT_EQ(restored.Runs()[0].number, 1);
  EXPECT_EQ(restored.Runs()[1].number, 2);
  // The second run was still going when the contents were taken, as asserted above, so it is the
  // restoring that ends it.
  EXPECT_TRUE(restored.Runs()[1].ended) << "a restored run cannot go on";
  EXPECT_EQ(restored.CurrentRun(), nullptr);
  ASSERT_EQ(restored.Runs()[1].readings.size(), log.Runs()[1].readings.size());
  for (std::size_t i = 0; i < log.Runs()[1].readings.size(); ++i) {
    EXPECT_EQ(restored.Runs()[1].readings[i].concentrationText,
              log.Runs()[1].readings[i].concentrationText);
  }
  EXPECT_EQ(restored.Runs()[1].temperatureText, log.Runs()[1].temperatureText);
  EXPECT_EQ(restored.Runs()[1].order, log.Runs()[1].order);
  EXPECT_EQ(restored.Checks().size(), 1u);
  EXPECT_EQ(restored.Student(), "Петров");

  // The next reading is the going run's no longer: it starts no entry.
  later.Record();
  // The session's run had its entry in the log that was replaced. A reading for it must neither
  // bring the entry back nor be added to a restored run.
  EXPECT_EQ(restored.Runs().size(), 2u);
  later.Start(WithCatalyst, FirstOrder, "330");
  later.TakeReadings(1, 15);
  ASSERT_EQ(restored.Runs().size(), 3u);
  // Numbering goes on from the restored runs.
  EXPECT_EQ(restored.Runs()[2].number, 3);
  EXPECT_EQ(recorder.heard, (std::vector<std::string>{"begun 3", "reading 3 at 0"}));
}

struct ClockCase {
  const char* name;
  WallClockTime time;
  const char* clock;
  const char* date;
  // The expected text for an empty student, where the name consists of the date alone.
  const char* fileName; // what the file is named by
};

class ClockText : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockText, PadsEveryField) {
  const ClockCase& c = GetParam();
  EXPECT_EQ(FormatClockTime(c.time), c.clock);
  EXPECT_EQ(FormatDate(c.time), c.date);
  // The date is written year first here, unlike the day-first form above, so file names sort by
  // date.
  EXPECT_EQ(ProtocolFileNameTail("", c.time), c.fileName);
}

INSTANTIATE_TEST_SUITE_P(
    Log, ClockText,
    ::testing::Values(
        ClockCase{"single_digits", {2026, 1, 2, 3, 4, 5}, "03:04:05", "02.01.2026", "2026-01-02"},
        ClockCase{"last_second_of_year",
                  {2025, 12, 31, 23, 59, 59},
                  "23:59:59",
                  "31.12.2025",
                  "2025-12-31"},
        ClockCase{"midnight", {2026, 6, 15, 0, 0, 0}, "00:00:00", "15.06.2026", "2026-06-15"}),
    CaseName());

struct FileNameCase {
  const char* name;
  const char* student;
  const char* fileName;
};

class ProtocolFile : public ::testing::TestWithParam<FileNameCase> {};

TEST_P(ProtocolFile, TakesTheStudentsFirstWord) {
  const FileNameCase& c = GetParam();
  EXPECT_EQ(ProtocolFileNameTail(c.student, {2026, 12, 25, 9, 0, 0}), c.fileName);
}

// The word starts after leading blanks and ends at a blank, a tab or a comma, so ", группа 12" has
// no word and only the date remains, without a space before it. Characters unfit for a file name
// each become '_', the control character \x01 included. The long row matters because a Cyrillic
// letter takes two bytes in UTF-8, and a cut between them would leave a broken character.
INSTANTIATE_TEST_SUITE_P(
    Log, ProtocolFile,
    ::testing::Values(
        FileNameCase{"name_group_after_comma", "Иванов Иван, группа Х-101", "Иванов 2026-12-25"},
        FileNameCase{"comma_before_any_blank", "Иванов,Иван", "Иванов 2026-12-25"},
        FileNameCase{"tab_ends_the_word", "Петров\tгр. 11", "Петров 2026-12-25"},
        FileNameCase{"leading_blanks_skipped", "   Сидорова", "Сидорова 2026-12-25"},
        FileNameCase{"slash_replaced", "Иванов/Петров гр. 1", "Иванов_Петров 2026-12-25"},
        FileNameCase{"every_unsafe_character", "a\\b:c*d?e\"f<g>h|i\x01j",
                     "a_b_c_d_e_f_g_h_i_j 2026-12-25"},
        FileNameCase{"only_blanks", " \t ", "2026-12-25"},
        FileNameCase{"comma_first", ", группа 12", "2026-12-25"},
        FileNameCase{"empty", "", "2026-12-25"},
        // 45 Cyrillic letters: cut at a character, never inside one.
        FileNameCase{"long_word_cut_whole", "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ группа",
                     "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ 2026-12-25"}),
    CaseName());

} // namespace
} // namespace kinetics
