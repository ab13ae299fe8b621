// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The lab work as the windows see it: one object that holds the experiment's
// state, the random source of the drawn orders and the log of runs, and
// performs each of the lab work's steps in the one order the program has.
// A window calls a step and mirrors the outcome it answers; it never keeps the
// log in step itself. Whoever else needs to hear of a change (a journal, a
// window showing the log) listens on the log.

#include <random>
#include <string>
#include <string_view>

#include "experiment/Choices.h"
#include "experiment/Experiment.h"
#include "experiment/RunLog.h"
#include "experiment/SelfCheck.h"

namespace kinetics {

// Why a tick ended the run, if it did. A full table was already announced
// with its fifth reading; the time limit is news.
enum class TickStop { None, TimeLimit, FullTable };

struct TickResult {
  TickStop stop = TickStop::None;
  int elapsedSeconds = 0;

  bool stopped() const { return stop != TickStop::None; }
};

class LabSession {
public:
  // The seed of the drawn orders; the core reads no clock of its own.
  explicit LabSession(std::mt19937::result_type seed);
  LabSession(const LabSession&) = delete;
  LabSession& operator=(const LabSession&) = delete;

  // A new lab window seeds the drawn orders afresh from the window's clock.
  void Seed(std::mt19937::result_type seed) { m_random.seed(seed); }

  // Starts a run; a refused start changes nothing. The run enters the log
  // with its first reading.
  StartResult Start(Catalyst catalyst, Order order, std::string_view temperatureText,
                    WallClockTime startTime);
  // One simulated second; a stop ends the run in the log.
  TickResult Tick();
  // A reading into the table and the log. A refusal, which comes at the time
  // limit, ends the run.
  RecordResult Record();
  // Empties the table: the run ends and leaves it. Also what a new lab window
  // does first.
  void Reset();
  // The lab window is gone: the run ends and leaves its table.
  void Close();

  CheckResult CheckRateConstant(int run, int orderIndex, std::string_view typed);
  CheckResult CheckActivationEnergy(int firstRun, int secondRun, std::string_view typed);
  void SetStudent(std::string name);

  const ExperimentState& State() const { return m_state; }
  const RunLog& Log() const { return m_log; }

  void AddListener(RunLogListener& listener) { m_log.AddListener(listener); }
  void RemoveListener(RunLogListener& listener) { m_log.RemoveListener(listener); }
  // Brings back a log a store kept; see RunLog::Restore.
  void RestoreLog(RunLogContents contents) { m_log.Restore(std::move(contents)); }

private:
  ExperimentState m_state;
  std::mt19937 m_random;
  RunLog m_log;
};

} // namespace kinetics
