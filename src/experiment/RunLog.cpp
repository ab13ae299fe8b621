// SPDX-License-Identifier: GPL-3.0-or-later
#include "experiment/RunLog.h"

#include <algorithm>
#include <utility>

namespace kinetics {

// Turns starts, readings and ends into the list of runs, calling the listeners once a change has
// been made. A start waits in m_pending and joins m_runs only with its first reading, so one
// without readings leaves no entry and uses up no number. Later readings go to the last run until
// it ends. m_lastIsCurrent is kept apart from the ended flag, because a finished run can still be
// on the table.
void RunLog::BeginRun(const ExperimentState& state, const StartResult& start, Catalyst catalyst,
                      Order order, WallClockTime startTime) {
  if (start.outcome == StartOutcome::RefusedNoCatalyst) {
    return;
  }
  EndRun(RunEnd::Reset);
  RunEntry run;
  run.start = startTime;
  run.temperatureText = start.shownText;
  run.catalyst = catalyst;
  run.order = order;
  run.model = {state.reactionOrder, state.rateConstant, state.temperature, state.activationEnergy};
  m_pending = std::move(run);
}

void RunLog::AddReading(const ExperimentState& state, const RecordResult& reading) {
  if (reading.outcome == RecordOutcome::Refused) {
    return;
  }
  if (m_pending) {
    // With two runs logged the new one becomes 3, in step with the numbering in Restore.
    m_pending->number = static_cast<int>(m_runs.size()) + 1;
    m_runs.push_back(std::move(*m_pending));
    // A moved-from optional still holds a value; without the reset the next reading would begin
    // another run.
    m_pending.reset();
    m_lastIsCurrent = true;
    for (RunLogListener* listener : m_listeners) {
      listener->RunBegun(m_runs.back());
    }
  }
  if (m_runs.empty() || m_runs.back().ended ||
      m_runs.back().readings.size() >= static_cast<std::size_t>(ReadingRows)) {
    return;
  }
  RunEntry& run = m_runs.back();
  run.readings.push_back(
      {state.elapsedSeconds, state.concentration, reading.timeText, reading.concentrationText});
  for (RunLogListener* listener : m_listeners) {
    listener->ReadingAdded(run, run.readings.back());
  }
  // The listeners hear of the last reading before they hear of the end.
  if (reading.outcome == RecordOutcome::Full) {
    EndLastRun(RunEnd::Finished);
  }
}

void RunLog::EndLastRun(RunEnd end) {
  // This guard lets RunEnded be told once per run, however often an end is reported.
  if (m_runs.empty() || m_runs.back().ended) {
    return;
  }
  m_runs.back().ended = true;
  for (RunLogListener* listener : m_listeners) {
    listener->RunEnded(m_runs.back(), end);
  }
}

void RunLog::EndRun(RunEnd end) {
  m_pending.reset();
  EndLastRun(end);
  // A reset after a finished run changes nothing in EndLastRun but still gets past this test, so
  // CurrentRunCleared is told then.
  if (end == RunEnd::Finished || !m_lastIsCurrent) {
    return;
  }
  m_lastIsCurrent = false;
  for (RunLogListener* listener : m_listeners) {
    listener->CurrentRunCleared();
  }
}

// The pointer leads into m_runs, so it must not be kept across a new run or a restore.
const RunEntry* RunLog::CurrentRun() const {
  return m_lastIsCurrent && !m_runs.empty() ? &m_runs.back() : nullptr;
}

void RunLog::AddCheck(CheckAttempt attempt) {
  m_checks.push_back(std::move(attempt));
  for (RunLogListener* listener : m_listeners) {
    listener->CheckAdded(m_checks.back());
  }
}

void RunLog::SetStudent(std::string name) {
  m_student = std::move(name);
  for (RunLogListener* listener : m_listeners) {
    listener->StudentSet(m_student);
  }
}

void RunLog::Restore(RunLogContents contents) {
  m_runs = std::move(contents.runs);
  int number = 0;
  for (RunEntry& run : m_runs) {
    // Stored numbers are overwritten, so 4 and 7 become 1 and 2 and the next run gets 3.
    run.number = ++number;
    run.ended = true;
  }
  m_pending.reset();
  m_lastIsCurrent = false;
  m_checks = std::move(contents.checks);
  m_student = std::move(contents.student);
}

void RunLog::AddListener(RunLogListener& listener) {
  // Registering twice has no effect, so a listener hears each change once.
  if (std::find(m_listeners.begin(), m_listeners.end(), &listener) == m_listeners.end()) {
    m_listeners.push_back(&listener);
  }
}

void RunLog::RemoveListener(RunLogListener& listener) { std::erase(m_listeners, &listener); }

} // namespace kinetics
