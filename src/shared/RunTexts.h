// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <string_view>
#include <vector>

#include "experiment/Choices.h"
#include "experiment/RunLog.h"

// The words of the lab work's runs, in the interface's language: the choices'
// captions, the readings table's header, and the runs as the clipboard takes
// them. Every window, the clipboard and the protocol take them from here.
class RunTexts {
  Q_DECLARE_TR_FUNCTIONS(RunTexts)

public:
  static QString CatalystCaption(kinetics::Catalyst catalyst);
  static QString OrderCaption(kinetics::Order order);
  // In the radio groups' order: their indexes are the choices' values.
  static QStringList CatalystCaptions();
  static QStringList OrderCaptions();

  // The readings table's header: number, time, concentration. The "c" of the
  // seconds is Latin.
  static QString ReadingHeader(int column);

  // The conditions' labels, as the log's columns and the protocol head them.
  static QString TemperatureLabel();
  static QString CatalystLabel();
  static QString OrderLabel();

  // The log's readings column: "3", or "3, идёт" while the run goes on.
  static QString ReadingCount(const kinetics::RunEntry& run);
  static QString ReadingCount(std::size_t readings, bool ended);

  // A run's conditions as label and value, and its readings table with the
  // header first, in the cells' own texts: the run as the clipboard and the
  // protocol show it.
  static std::vector<QStringList> ConditionRows(std::string_view temperatureText,
                                                kinetics::Catalyst catalyst, kinetics::Order order);
  static std::vector<QStringList> ReadingRows(const std::vector<kinetics::LoggedReading>& readings);

  // The run as tab-separated lines, each ending in "\n": temperature,
  // catalyst and order as chosen, an empty line, the table's header and its
  // rows, in the cells' own texts.
  static QString RunText(const kinetics::RunEntry& run);

  // Every run as "Опыт N" followed by RunText, runs separated by an empty line.
  static QString LogText(const kinetics::RunLog& log);
};
