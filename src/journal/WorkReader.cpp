// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/WorkReader.h"

#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

#include "experiment/ClockText.h"
#include "experiment/ReadingLaws.h"
#include "experiment/SelfCheck.h"

namespace kinetics::journal {

namespace {

// A value this program could not have written.
struct Untrusted {};

void Expect(bool written) {
  if (!written) {
    throw Untrusted{};
  }
}

Catalyst StoredCatalyst(std::int64_t value) {
  Expect(value == static_cast<int>(Catalyst::Without) || value == static_cast<int>(Catalyst::With));
  return CatalystOf(static_cast<int>(value));
}

Order StoredOrder(std::int64_t value) {
  Expect(value >= 0 && value <= 2);
  return OrderOf(static_cast<int>(value));
}

bool StoredFlag(std::int64_t value) {
  Expect(value == 0 || value == 1);
  return value == 1;
}

WallClockTime StoredTime(const std::string& text) {
  WallClockTime time;
  char end = 0;
  Expect(std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d%c", &time.year, &time.month, &time.day,
                     &time.hour, &time.minute, &time.second, &end) == 6);
  Expect(time.month >= 1 && time.month <= 12 && time.day >= 1 && time.day <= 31 && time.hour >= 0 &&
         time.hour <= 23 && time.minute >= 0 && time.minute <= 59 && time.second >= 0 &&
         time.second <= 59);
  Expect(FormatIsoDate(time) + " " + FormatClockTime(time) == text);
  return time;
}

// The readings of one run by their rows 1, 2, ...; whether the table could
// have shown them is the model's to say.
std::vector<LoggedReading> ReadReadings(const Connection& db, std::int64_t work, int run) {
  Statement select(db, "SELECT row, seconds, concentration, time_text, concentration_text "
                       "FROM reading WHERE work = ? AND run = ? ORDER BY row");
  std::vector<LoggedReading> readings;
  for (select.Bind(work, run); select.Step();) {
    Expect(select.Integer(0) == static_cast<std::int64_t>(readings.size()) + 1 &&
           readings.size() < static_cast<std::size_t>(ReadingRows));
    const std::int64_t seconds = select.Integer(1);
    Expect(seconds >= 0 && seconds < TimeLimitSeconds); // before it is narrowed to an int
    readings.push_back({static_cast<int>(seconds), select.Real(2), select.Text(3), select.Text(4)});
  }
  return readings;
}

// The model again: k from the conditions, the order as chosen or, drawn, as
// the readings tell it; none when they cannot.
RunModel DerivedModel(const RunEntry& run) {
  const std::optional<RunModel> model =
      ModelShown(run.catalyst, run.order, run.temperatureText, run.readings);
  Expect(model.has_value());
  return *model;
}

// A run is written before its first reading; one cut off between the two
// has none, and only the last can be such.
std::vector<RunEntry> ReadRuns(const Connection& db, std::int64_t work) {
  Statement select(db, "SELECT number, start, temperature_text, catalyst, order_choice, ended "
                       "FROM run WHERE work = ? ORDER BY number");
  std::vector<RunEntry> runs;
  for (select.Bind(work); select.Step();) {
    Expect(runs.empty() || !runs.back().readings.empty());
    RunEntry run;
    Expect(select.Integer(0) == static_cast<std::int64_t>(runs.size()) + 1);
    run.number = static_cast<int>(runs.size()) + 1;
    run.start = StoredTime(select.Text(1));
    run.temperatureText = select.Text(2);
    run.catalyst = StoredCatalyst(select.Integer(3));
    run.order = StoredOrder(select.Integer(4));
    run.ended = StoredFlag(select.Integer(5));
    run.readings = ReadReadings(db, work, run.number);
    run.model = DerivedModel(run);
    runs.push_back(std::move(run));
  }
  if (!runs.empty() && runs.back().readings.empty()) {
    runs.pop_back();
  }
  return runs;
}

bool Ended(const std::vector<RunEntry>& runs, std::int64_t number) {
  return number >= 1 && number <= static_cast<std::int64_t>(runs.size()) &&
         runs[static_cast<std::size_t>(number - 1)].ended;
}

// Each attempt judged again as the check window judged it, on the runs as
// they were: one the program would have refused, the fourth of a run or a
// pair among them, cannot be believed.
std::vector<CheckAttempt> ReadChecks(const Connection& db, std::int64_t work,
                                     const std::vector<RunEntry>& runs) {
  RunLog judge;
  judge.Restore({runs, {}, {}});
  Statement select(db, "SELECT position, kind, run, second_run, order_choice, typed_text "
                       "FROM check_attempt WHERE work = ? ORDER BY position");
  for (select.Bind(work); select.Step();) {
    Expect(select.Integer(0) == static_cast<std::int64_t>(judge.Checks().size()) + 1);
    const std::int64_t kind = select.Integer(1), run = select.Integer(2),
                       second = select.Integer(3), order = select.Integer(4);
    const std::string typed = select.Text(5);
    Expect(Ended(runs, run) && (kind == 0 || kind == 1));
    CheckResult result;
    if (kind == 0) {
      Expect(second == 0 && (order == 0 || order == 1));
      result = CheckRateConstant(judge, static_cast<int>(run), static_cast<int>(order), typed);
    } else {
      Expect(Ended(runs, second) && order == 0);
      result = CheckActivationEnergy(judge, static_cast<int>(run), static_cast<int>(second), typed);
    }
    Expect(result.outcome == CheckOutcome::Right || result.outcome == CheckOutcome::Wrong);
  }
  return judge.Checks();
}

} // namespace

std::optional<RunLogContents> ReadWork(const Connection& db, std::int64_t work) {
  try {
    RunLogContents content;
    content.runs = ReadRuns(db, work);
    std::size_t readings = 0;
    for (const RunEntry& run : content.runs) {
      readings += run.readings.size();
    }
    Statement count(db, "SELECT count(*) FROM reading WHERE work = ?");
    count.Bind(work).Step();
    Expect(count.Integer(0) == static_cast<std::int64_t>(readings)); // none of another run
    content.checks = ReadChecks(db, work, content.runs);
    Statement student(db, "SELECT student FROM work WHERE id = ?");
    Expect(student.Bind(work).Step());
    content.student = student.Text(0);
    return content;
  } catch (const Untrusted&) {
    return std::nullopt;
  } catch (const SqlError& error) {
    if (error.code == SQLITE_MISMATCH) { // a value of another type than written
      return std::nullopt;
    }
    throw;
  }
}

} // namespace kinetics::journal
