// SPDX-License-Identifier: GPL-3.0-or-later
#include "experiment/RunLog.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace kinetics {

namespace {

std::string TwoDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

std::string Padded(int value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*d", width, value);
  return text;
}

std::vector<LabelledText> Conditions(const RunEntry& run) {
  return {{"T, [°K]", run.temperatureText},
          {"Катализатор", std::string(CatalystCaption(run.catalyst))},
          {"Порядок реакции", std::string(OrderCaption(run.order))}};
}

std::vector<std::array<std::string, 3>> Table(const RunEntry& run) {
  std::vector<std::array<std::string, 3>> rows;
  rows.push_back({std::string(ReadingHeaders[0]), std::string(ReadingHeaders[1]),
                  std::string(ReadingHeaders[2])});
  int row = 0;
  for (const LoggedReading& reading : run.readings) {
    rows.push_back({std::to_string(++row), reading.timeText, reading.concentrationText});
  }
  return rows;
}

} // namespace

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
  run.model = {state.ReactionOrder, state.RateConstant, state.Temperature, state.ActivationEnergy};
  m_pending = std::move(run);
}

void RunLog::AddReading(const ExperimentState& state, const RecordResult& reading) {
  if (reading.outcome == RecordOutcome::Refused) {
    return;
  }
  if (m_pending) {
    m_pending->number = static_cast<int>(m_runs.size()) + 1;
    m_runs.push_back(std::move(*m_pending));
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
      {state.ElapsedSeconds, state.Concentration, reading.timeText, reading.concentrationText});
  for (RunLogListener* listener : m_listeners) {
    listener->ReadingAdded(run, run.readings.back());
  }
  if (reading.outcome == RecordOutcome::Full) {
    EndLastRun();
  }
}

void RunLog::EndLastRun() {
  if (m_runs.empty() || m_runs.back().ended) {
    return;
  }
  m_runs.back().ended = true;
  for (RunLogListener* listener : m_listeners) {
    listener->RunEnded(m_runs.back());
  }
}

void RunLog::EndRun(RunEnd end) {
  m_pending.reset();
  EndLastRun();
  if (end != RunEnd::TimeLimit) {
    m_lastIsCurrent = false;
  }
}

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
    run.number = ++number;
    run.ended = true;
  }
  m_pending.reset();
  m_lastIsCurrent = false;
  m_checks = std::move(contents.checks);
  m_student = std::move(contents.student);
}

void RunLog::AddListener(RunLogListener& listener) {
  if (std::find(m_listeners.begin(), m_listeners.end(), &listener) == m_listeners.end()) {
    m_listeners.push_back(&listener);
  }
}

void RunLog::RemoveListener(RunLogListener& listener) { std::erase(m_listeners, &listener); }

std::string FormatClockTime(const WallClockTime& time) {
  return TwoDigits(time.hour) + ":" + TwoDigits(time.minute) + ":" + TwoDigits(time.second);
}

std::string FormatDate(const WallClockTime& time) {
  return TwoDigits(time.day) + "." + TwoDigits(time.month) + "." + Padded(time.year, 4);
}

std::string_view CatalystCaption(Catalyst catalyst) {
  return catalyst == Catalyst::With ? CatalystCaptions[1] : CatalystCaptions[0];
}

// The orders' values are their captions' places.
std::string_view OrderCaption(Order order) {
  return OrderCaptions[static_cast<std::size_t>(order)];
}

std::string ReadingCountText(const RunEntry& run) {
  std::string text = std::to_string(run.readings.size());
  if (!run.ended) {
    text += ", идёт";
  }
  return text;
}

std::string RunText(const RunEntry& run) {
  std::string text;
  for (const LabelledText& condition : Conditions(run)) {
    text += condition.label + "\t" + condition.value + "\n";
  }
  text += "\n";
  for (const auto& row : Table(run)) {
    text += row[0] + "\t" + row[1] + "\t" + row[2] + "\n";
  }
  return text;
}

PlotSeries PlotSeriesOf(const RunEntry& run) {
  PlotSeries series{run.number, run.temperatureText, {}};
  for (const LoggedReading& reading : run.readings) {
    series.points.push_back({reading.seconds, reading.concentration, reading.concentrationText});
  }
  return series;
}

std::string LogText(const RunLog& log) {
  std::string text;
  for (const RunEntry& run : log.Runs()) {
    if (!text.empty()) {
      text += "\n";
    }
    text += "Опыт " + std::to_string(run.number) + "\n" + RunText(run);
  }
  return text;
}

Protocol MakeProtocol(const RunLog& log, std::string_view student, WallClockTime printed) {
  Protocol protocol;
  protocol.title = "Протокол лабораторной работы №1";
  protocol.studentLine = std::string(StudentPrompt) + " " + std::string(student);
  protocol.dateLine = "Дата: " + FormatDate(printed) + ", " + FormatClockTime(printed);
  std::array<ProtocolEnergyRuns, CatalystCaptions.size()> energy;
  for (std::size_t catalyst = 0; catalyst < energy.size(); ++catalyst) {
    energy[catalyst].catalyst = std::string(CatalystCaptions[catalyst]);
  }
  for (const RunEntry& run : log.Runs()) {
    protocol.summary.push_back({std::to_string(run.number), run.temperatureText,
                                std::string(CatalystCaption(run.catalyst)),
                                std::string(OrderCaption(run.order)), ReadingCountText(run)});
    ProtocolRun entry;
    entry.number = run.number;
    entry.heading = "Опыт " + std::to_string(run.number) + ", начало " + FormatClockTime(run.start);
    if (!run.ended) {
      entry.heading += ", идёт";
    }
    entry.conditions = Conditions(run);
    entry.table = Table(run);
    entry.plot = PlotSeriesOf(run);
    entry.ended = run.ended;
    protocol.runs.push_back(std::move(entry));
    if (run.ended) {
      energy[run.catalyst == Catalyst::With ? 1 : 0].runs.push_back(run.number);
    }
  }
  protocol.checks = log.Checks();
  for (ProtocolEnergyRuns& runs : energy) {
    if (runs.runs.size() >= 2) {
      protocol.energyRuns.push_back(std::move(runs));
    }
  }
  return protocol;
}

std::string FileNameWord(std::string_view student) {
  constexpr std::string_view Blanks = " \t\n\r\v\f";
  const std::size_t first = student.find_first_not_of(Blanks);
  if (first == std::string_view::npos) {
    return {};
  }
  student.remove_prefix(first);
  student = student.substr(0, student.find_first_of(std::string(Blanks) + ","));

  constexpr std::string_view Forbidden = "/\\:*?\"<>|";
  std::string word;
  std::size_t characters = 0;
  for (const char byte : student) {
    const auto code = static_cast<unsigned char>(byte);
    const bool continues = (code & 0xC0) == 0x80; // inside a UTF-8 character
    if (!continues && ++characters > FileNameWordLength) {
      break;
    }
    const bool control = code < 0x20 || code == 0x7F;
    word += control || Forbidden.find(byte) != std::string_view::npos ? '_' : byte;
  }
  return word;
}

std::string ProtocolFileName(std::string_view student, const WallClockTime& date) {
  const std::string word = FileNameWord(student);
  return "Протокол ЛР1 " + (word.empty() ? std::string() : word + " ") + Padded(date.year, 4) +
         "-" + TwoDigits(date.month) + "-" + TwoDigits(date.day) + ".pdf";
}

} // namespace kinetics
