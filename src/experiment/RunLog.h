// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The log of this session's runs. It lives in memory; the lab session tells it about each start,
// reading and end, and its listeners hear of every change (the journal keeps it on disk that way).
// Nothing here knows about clipboards, printers or files.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "experiment/Choices.h"
#include "experiment/ClockText.h"
#include "experiment/Experiment.h"

namespace kinetics {

struct LoggedReading {
  int seconds = 0;
  double concentration = 0.0;
  std::string timeText, concentrationText; // the table's cells, exactly
  bool operator==(const LoggedReading&) const = default;
};

// What the run really was. No window shows it and no file keeps it: the drawn
// order in particular must never leave the program; the self-checks judge
// against it, and a store derives it again from what the student saw.
struct RunModel {
  // 1 or 2, also when the student chose "случайный"; 0 for a drawn order that
  // a restored run's readings cannot tell
  std::int32_t reactionOrder = 0;
  double rateConstant = 0.0;
  double temperature = 0.0;
  double activationEnergy = 0.0;
};

struct RunEntry {
  int number = 0; // 1, 2, ... in the order of the runs' first readings
  WallClockTime start;
  std::string temperatureText; // as the run used it: repaired, or the fallback
  Catalyst catalyst = Catalyst::Without;
  Order order = Order::First; // as chosen: Random is a drawn order
  std::vector<LoggedReading> readings;
  bool ended = false;
  RunModel model;
};

enum class CheckKind { RateConstant, ActivationEnergy };

// One self-check attempt, kept for the protocol.
struct CheckAttempt {
  CheckKind kind = CheckKind::RateConstant;
  int run = 0;                       // the run checked; for E the first of the pair
  int secondRun = 0;                 // for E the second of the pair; 0 for k
  Order claimedOrder = Order::First; // for k: First or Second
  std::string typedText;
  bool correct = false;
  int attempt = 0; // 1, 2, ...
  bool operator==(const CheckAttempt&) const = default;
};

// How a run ends, and a new start ends the run going as a reset. Finished: it
// stopped by itself, at the time limit or with a full table, and the lab
// window's table still shows it. A reset and a closed window also empty the
// table, so the run is no longer the current one.
enum class RunEnd { Finished, Reset, WindowClosed };

// Hears of every change to a log, after it is made. A run enters the log with
// its first reading: RunBegun, then ReadingAdded; the fifth reading also ends
// it. A restore tells no listener: it brings back what they already knew.
class RunLogListener {
public:
  virtual void RunBegun(const RunEntry& run) = 0;
  virtual void ReadingAdded(const RunEntry& run, const LoggedReading& reading) = 0;
  virtual void RunEnded(const RunEntry& run, RunEnd end) = 0;
  virtual void CheckAdded(const CheckAttempt& attempt) = 0;
  virtual void StudentSet(const std::string& student) = 0;
  // The lab window's table no longer shows a run of the log: a reset, a
  // closed window, or a new start after a run it still showed. Only what
  // follows the table needs it.
  virtual void CurrentRunCleared() {}

protected:
  ~RunLogListener() = default;
};

// What a log holds, as a store keeps it.
struct RunLogContents {
  std::vector<RunEntry> runs;
  std::vector<CheckAttempt> checks;
  std::string student;
};

class RunLog {
public:
  // Called after StartRun with its result and the state it left; a refused
  // start begins nothing. A run still going is ended first.
  void BeginRun(const ExperimentState& state, const StartResult& start, Catalyst catalyst,
                Order order, WallClockTime startTime);

  // Called after RecordReading with the state it left. A run enters the log with
  // its first reading; the fifth (RecordOutcome::Full) ends it. A refused
  // reading, or one with no run going, changes nothing.
  void AddReading(const ExperimentState& state, const RecordResult& reading);

  // Ends the run going, if any; ending an ended run again changes nothing. A
  // run without readings leaves no entry.
  void EndRun(RunEnd end);

  // Every run with a reading, oldest first; only the last may still be going.
  const std::vector<RunEntry>& Runs() const { return m_runs; }

  // The run whose readings the lab window's table shows; null while it shows none.
  const RunEntry* CurrentRun() const;

  void AddCheck(CheckAttempt attempt);
  const std::vector<CheckAttempt>& Checks() const { return m_checks; }

  // The protocol's student line, asked once a session; empty until answered.
  const std::string& Student() const { return m_student; }
  void SetStudent(std::string name);

  // Replaces everything with `contents`, as a store brought it back: the runs
  // are numbered 1, 2, ... in their order and every one counts as ended, since
  // none can go on; none is on the lab window's table.
  void Restore(RunLogContents contents);
  RunLogContents Contents() const { return {m_runs, m_checks, m_student}; }

  // A listener stays registered until removed; it must outlive that.
  void AddListener(RunLogListener& listener);
  void RemoveListener(RunLogListener& listener);

private:
  void EndLastRun(RunEnd end);

  std::vector<RunLogListener*> m_listeners;
  std::vector<RunEntry> m_runs;
  std::optional<RunEntry> m_pending; // begun, no reading yet
  bool m_lastIsCurrent = false;
  std::vector<CheckAttempt> m_checks;
  std::string m_student;
};

} // namespace kinetics
