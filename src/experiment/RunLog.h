// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The log of this session's runs, and the texts that carry them out of the
// program: the tab-separated form for the clipboard and the protocol's content.
// It lives in memory; the lab session tells it about each start, reading and
// end, and its listeners hear of every change (the journal keeps it on disk
// that way). Nothing here knows about clipboards, printers or files.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "experiment/Choices.h"
#include "experiment/Experiment.h"
#include "experiment/PlotScale.h"

namespace kinetics {

// The captions of the lab window's choices, indexed as its radio groups are.
inline constexpr std::array<std::string_view, 2> CatalystCaptions = {"Без катализатора",
                                                                     "Введен катализатор"};
inline constexpr std::array<std::string_view, 3> OrderCaptions = {"первый", "второй", "случайный"};
// The readings table's header row: number, time, concentration.
inline constexpr std::array<std::string_view, 3> ReadingHeaders = {"№", "t,[c]", "C,[моль/л]"};

// A moment on the user's clock, as the window reads it; the core keeps no clock.
struct WallClockTime {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0;
};

struct LoggedReading {
  int seconds = 0;
  double concentration = 0.0;
  std::string timeText, concentrationText; // the table's cells, exactly
};

// What the run really was. No window shows it: the drawn order in particular
// must never leave the program; the self-checks judge against it.
struct RunModel {
  std::int32_t reactionOrder = 0; // 1 or 2, also when the student chose "случайный"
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
};

// The end of a run the window reports. A reset and a closed window also empty
// the lab window's table, so the run is no longer the current one.
enum class RunEnd { TimeLimit, Reset, WindowClosed };

// Hears of every change to a log, after it is made. A run enters the log with
// its first reading: RunBegun, then ReadingAdded; the fifth reading also ends
// it. A restore tells no listener: it brings back what they already knew.
class RunLogListener {
public:
  virtual void RunBegun(const RunEntry& run) = 0;
  virtual void ReadingAdded(const RunEntry& run, const LoggedReading& reading) = 0;
  virtual void RunEnded(const RunEntry& run) = 0;
  virtual void CheckAdded(const CheckAttempt& attempt) = 0;
  virtual void StudentSet(const std::string& student) = 0;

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
  void EndLastRun();

  std::vector<RunLogListener*> m_listeners;
  std::vector<RunEntry> m_runs;
  std::optional<RunEntry> m_pending; // begun, no reading yet
  bool m_lastIsCurrent = false;
  std::vector<CheckAttempt> m_checks;
  std::string m_student;
};

// The run's readings as the plot draws them.
PlotSeries PlotSeriesOf(const RunEntry& run);

// "ЧЧ:ММ:СС" and "ДД.ММ.ГГГГ".
std::string FormatClockTime(const WallClockTime& time);
std::string FormatDate(const WallClockTime& time);

// The captions of a run's choices.
std::string_view CatalystCaption(Catalyst catalyst);
std::string_view OrderCaption(Order order);

// The log's "Показаний" column: "3", or "3, идёт" while the run goes on.
std::string ReadingCountText(const RunEntry& run);

// The run as tab-separated lines, each ending in "\n": temperature, catalyst
// and order, an empty line, the table's header and its rows.
std::string RunText(const RunEntry& run);

// Every run as "Опыт N" followed by RunText, runs separated by an empty line.
std::string LogText(const RunLog& log);

// A pair of texts: a caption and its value.
struct LabelledText {
  std::string label, value;
};

struct ProtocolRun {
  int number = 0;      // the entry's number, to find its readings for a plot
  std::string heading; // "Опыт 2, начало 10:15:00", ", идёт" while going
  std::vector<LabelledText> conditions;
  std::vector<std::array<std::string, 3>> table; // header row first
  PlotSeries plot;                               // the readings for the run's C(t) plot
  bool ended = false;                            // its order and k are the student's to work out
};

// A catalyst choice with two or more ended runs, from which the student works
// out E.
struct ProtocolEnergyRuns {
  std::string catalyst;  // the choice's caption
  std::vector<int> runs; // the ended runs' numbers, oldest first
};

// What the printed protocol holds, in reading order; no computed constant and
// no drawn order.
struct Protocol {
  std::string title;
  std::string studentLine;
  std::string dateLine;
  // One row a run: number, temperature, catalyst, order as chosen, readings
  // ("5", or "3, идёт" while the run goes on).
  std::vector<std::array<std::string, 5>> summary;
  std::vector<CheckAttempt> checks; // in the order they were made
  std::vector<ProtocolRun> runs;
  std::vector<ProtocolEnergyRuns> energyRuns; // in the catalysts' order
};

// The question asked once a session before the protocol.
inline constexpr std::string_view StudentPrompt = "Фамилия, имя, группа:";

Protocol MakeProtocol(const RunLog& log, std::string_view student, WallClockTime printed);

// The first word of the student's line, for a file name: what comes before the
// first blank or comma, each character a file name cannot hold (here or on a
// stick carried to another system) made "_", cut to FileNameWordLength
// characters; empty when no word is left.
inline constexpr std::size_t FileNameWordLength = 40;
std::string FileNameWord(std::string_view student);

// "Протокол ЛР1 <FileNameWord> ГГГГ-ММ-ДД.pdf", or without the word when it is empty.
std::string ProtocolFileName(std::string_view student, const WallClockTime& date);

} // namespace kinetics
