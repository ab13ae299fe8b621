// SPDX-License-Identifier: GPL-3.0-or-later
#include "experiment/LabSession.h"

#include <utility>

namespace kinetics {

// Carries out each step first on the run's state and then on the log, so that the log takes in the
// state as the step left it. Ticks and readings can both end a run, and the log is told so here;
// Reset and Close end it with reasons of their own.
LabSession::LabSession(std::mt19937::result_type seed) : m_random(seed) {}

StartResult LabSession::Start(Catalyst catalyst, Order order, std::string_view temperatureText,
                              WallClockTime startTime) {
  const StartResult result = StartRun(m_state, catalyst, order, temperatureText, m_random);
  m_log.BeginRun(m_state, result, catalyst, order, startTime);
  return result;
}

TickResult LabSession::Tick() {
  if (!TickRun(m_state)) {
    return {TickStop::None, m_state.elapsedSeconds};
  }
  m_log.EndRun(RunEnd::Finished);
  // nextRow has moved past the last row only when the table is full; otherwise the time limit made
  // the run stop.
  const bool full = m_state.nextRow > ReadingRows;
  return {full ? TickStop::FullTable : TickStop::TimeLimit, m_state.elapsedSeconds};
}

RecordResult LabSession::Record() {
  RecordResult reading = RecordReading(m_state);
  m_log.AddReading(m_state, reading);
  if (reading.outcome == RecordOutcome::Refused) {
    m_log.EndRun(RunEnd::Finished);
  }
  return reading;
}

void LabSession::Reset() {
  ResetRun(m_state);
  m_log.EndRun(RunEnd::Reset);
}

void LabSession::Close() { m_log.EndRun(RunEnd::WindowClosed); }

CheckResult LabSession::CheckRateConstant(int run, int orderIndex, std::string_view typed) {
  // The namespace must be spelled out: the bare name would find this member, which takes no log.
  return kinetics::CheckRateConstant(m_log, run, orderIndex, typed);
}

CheckResult LabSession::CheckActivationEnergy(int firstRun, int secondRun, std::string_view typed) {
  return kinetics::CheckActivationEnergy(m_log, firstRun, secondRun, typed);
}

void LabSession::SetStudent(std::string name) { m_log.SetStudent(std::move(name)); }

} // namespace kinetics
