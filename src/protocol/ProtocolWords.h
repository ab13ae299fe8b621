// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

#include "experiment/PlotScale.h"
#include "experiment/Protocol.h"

// A table as it is printed: rows of cells, the first row a header or not.
struct ProtocolTable {
  std::vector<QStringList> rows;
  bool header = true;
};

// One run's block: its heading, its conditions and readings, the plot's
// series and axes, and the blanks for its order and k, empty while the run
// goes on.
struct ProtocolRunWords {
  QString heading;
  ProtocolTable conditions;
  ProtocolTable readings;
  kinetics::PlotSeries plot;
  kinetics::Plot chart;
  QString blanks;
};

// Every word of the protocol's pages in the interface's language and in
// reading order, each made once from the core's protocol, so that the page's
// layout only measures and draws them. A table with no rows is left out.
struct ProtocolWords {
  QString title;
  QString student;
  QString date;
  QString runsHeading;
  ProtocolTable runs;
  QString checksHeading;
  ProtocolTable checks;
  std::vector<ProtocolRunWords> runBlocks;
  // Empty where the protocol asks for no E.
  QString energyHeading;
  QStringList energyLines;

  static ProtocolWords Of(const kinetics::Protocol& protocol);

  Q_DECLARE_TR_FUNCTIONS(ProtocolWords)
};

// "Протокол лабораторной работы №1", also the PDF's title.
QString ProtocolTitle();

// The question asked once a session before the protocol, and the protocol's
// student line: "Фамилия, имя, группа:".
QString ProtocolStudentPrompt();

// "Протокол ЛР1 <first word of the student's line> ГГГГ-ММ-ДД.pdf".
QString ProtocolFileName(const std::string& student, const kinetics::WallClockTime& date);
