// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/ProtocolWords.h"

#include <QDate>
#include <QLocale>

#include "experiment/ProtocolFileName.h"
#include "shared/CheckTexts.h"
#include "shared/RunTexts.h"
#include "widgets/CoreText.h"

namespace {

// Long enough for a number, and for k its unit, written by hand.
const QString OrderBlank(14, QLatin1Char('_'));
const QString ValueBlank(24, QLatin1Char('_'));

using Conditions = std::vector<std::vector<QStringList>>;

// Relies on conditions having an entry for each run at the same index, which Of ensures by filling
// it from the same list. Called only when there are runs, since it puts a header row in even for
// none.
ProtocolTable RunsTable(const kinetics::Protocol& protocol, const Conditions& conditions) {
  ProtocolTable table;
  table.rows.push_back({ProtocolWords::tr("Опыт"), RunTexts::TemperatureLabel(),
                        RunTexts::CatalystLabel(), RunTexts::OrderLabel(),
                        ProtocolWords::tr("Показаний")});
  for (std::size_t i = 0; i < protocol.runs.size(); ++i) {
    const kinetics::ProtocolRun& run = protocol.runs[i];
    QStringList row{QString::number(run.number)};
    for (const QStringList& condition : conditions[i]) {
      // Appends the values by position under the header's temperature, catalyst and order, so a
      // row added to ConditionRows needs a caption in the header too, or the reading count slides
      // out of its column.
      row << condition.at(1);
    }
    row << RunTexts::ReadingCount(run.readings.size(), run.ended);
    table.rows.push_back(row);
  }
  return table;
}

// Gives the header and then a row for each attempt in the order the core lists them. The caller
// leaves an empty list out, as the header alone would still count as a table to print.
ProtocolTable ChecksTable(const std::vector<kinetics::ProtocolCheck>& checks) {
  ProtocolTable table;
  table.rows.push_back({ProtocolWords::tr("Проверка"), ProtocolWords::tr("Опыт"),
                        ProtocolWords::tr("Порядок"), ProtocolWords::tr("Значение"),
                        ProtocolWords::tr("Ответ"), ProtocolWords::tr("Попытка")});
  for (const kinetics::ProtocolCheck& check : checks) {
    // Decides the first three cells. With k true, run 2 gives "порядок и k", "2" and the claimed
    // order; otherwise runs 1 and 3 give "E", "1 и 3" and an empty order cell, so the row keeps
    // its six cells either way.
    const bool k = check.kind == kinetics::CheckKind::RateConstant;
    table.rows.push_back(
        {k ? ProtocolWords::tr("порядок и k") : ProtocolWords::tr("E"),
         k ? QString::number(check.run)
           : ProtocolWords::tr("%1 и %2").arg(check.run).arg(check.secondRun),
         k ? RunTexts::OrderCaption(check.claimedOrder) : QString(), FromCore(check.shownValue),
         check.correct ? ProtocolWords::tr("верно") : ProtocolWords::tr("неверно"),
         ProtocolWords::tr("%1 из %2").arg(check.attempt).arg(kinetics::AttemptsPerCheck)});
  }
  return table;
}

// The blanks for an ended run's order and k, filled with what a hand-in typed.
QString RunBlanks(const kinetics::ProtocolRun& run, const kinetics::HandInAnswers& answers) {
  // Both start as blanks and are replaced only by a value that was given, so a run without an
  // answer, or with half of one, still prints a line to write on.
  QString order = OrderBlank;
  QString k = ValueBlank;
  for (const kinetics::RunAnswer& answer : answers.runs) {
    // Answers are matched by the run's number, not by their place in the list. The search goes on
    // after a match, so a later answer for the same run overrides what an earlier one gave.
    if (answer.run == run.number) {
      order = answer.order ? RunTexts::OrderCaption(*answer.order) : order;
      k = answer.rateConstantText.empty() ? k : FromCore(answer.rateConstantText);
    }
  }
  return ProtocolWords::tr("Порядок реакции: %1  k = %2").arg(order, k);
}

// Needs the conditions of this very run, already worded by the caller. Plot and chart are copied
// from the core unchanged; the rest is turned into text here.
ProtocolRunWords RunBlock(const kinetics::ProtocolRun& run,
                          const std::vector<QStringList>& conditions,
                          const kinetics::HandInAnswers& answers) {
  ProtocolRunWords block;
  const QString started =
      ProtocolWords::tr("Опыт %1, начало %2").arg(run.number).arg(FromCore(run.startText));
  block.heading = run.ended ? started : started + ProtocolWords::tr(", идёт");
  // The false marks the table as having no header: its first row is already a condition, where the
  // readings below keep the default of true.
  block.conditions = {conditions, false};
  block.readings.rows = RunTexts::ReadingRows(run.readings);
  block.plot = run.plot;
  block.chart = run.chart;
  // While the run goes on the blanks stay an empty string, as ProtocolRunWords promises.
  if (run.ended) {
    block.blanks = RunBlanks(run, answers);
  }
  return block;
}

// Makes one line a catalyst: with runs 1 and 3 and no answer it reads as the catalyst's caption,
// "опыты 1, 3", and a blank before the unit.
QStringList EnergyLines(const kinetics::Protocol& protocol) {
  QStringList lines;
  for (const kinetics::ProtocolEnergyRuns& catalyst : protocol.energyRuns) {
    QStringList runs;
    for (const int run : catalyst.runs) {
      runs << QString::number(run);
    }
    // Set anew for each catalyst, so that a value found for the previous one isn't printed again.
    // Only a non-empty answer for the same catalyst replaces it.
    QString energy = ValueBlank;
    for (const kinetics::EnergyAnswer& answer : protocol.answers.energies) {
      if (answer.catalyst == catalyst.catalyst && !answer.activationEnergyText.empty()) {
        energy = FromCore(answer.activationEnergyText);
      }
    }
    lines << ProtocolWords::tr("%1, опыты %2: E = %3 %4")
                 .arg(RunTexts::CatalystCaption(catalyst.catalyst), runs.join(QStringLiteral(", ")),
                      energy, CheckTexts::ActivationEnergyUnit());
  }
  return lines;
}

} // namespace

// Turns the core's protocol into the page's text, with the helpers above each wording one part.
// The conditions have to be worded before the runs' table and blocks, which both read them by the
// run's index.
ProtocolWords ProtocolWords::Of(const kinetics::Protocol& protocol) {
  ProtocolWords words;
  words.title = ProtocolTitle();
  words.student = ProtocolStudentPrompt() + u' ' + FromCore(protocol.student);
  // The date as its readers write it: "03.01.2027", "3 January 2027".
  //: The protocol's date as QDate's format; the C locale's month names are English.
  const QString dateFormat = tr("dd.MM.yyyy");
  const kinetics::WallClockTime& printed = protocol.printed;
  // The C locale keeps digits and month names independent of the computer's settings, so the
  // translated format alone decides how the date looks. For 3 January 2027 the format "dd.MM.yyyy"
  // gives "03.01.2027".
  words.date =
      tr("Дата: %1, %2")
          .arg(QLocale::c().toString(QDate(printed.year, printed.month, printed.day), dateFormat),
               FromCore(protocol.printedClock));

  // Each run's conditions are worded once, for its summary row and its block:
  // rows of label and value.
  Conditions conditions;
  for (const kinetics::ProtocolRun& run : protocol.runs) {
    conditions.push_back(RunTexts::ConditionRows(run.temperatureText, run.catalyst, run.order));
  }
  // Without runs neither the heading nor the header row is made; the table then has no rows, which
  // is the sign to leave it out.
  if (!protocol.runs.empty()) {
    words.runsHeading = tr("Опыты");
    words.runs = RunsTable(protocol, conditions);
  }
  if (!protocol.checks.empty()) {
    words.checksHeading = tr("Самопроверка");
    words.checks = ChecksTable(protocol.checks);
  }
  // Blocks come in the order of the summary's rows. All the answers are handed over, and RunBlanks
  // picks those for the run.
  for (std::size_t i = 0; i < protocol.runs.size(); ++i) {
    words.runBlocks.push_back(RunBlock(protocol.runs[i], conditions[i], protocol.answers));
  }
  // Tests the groups of runs the core lists for E, not the answers: a protocol that asks for E but
  // has no answer yet still gets its heading and blanks.
  if (!protocol.energyRuns.empty()) {
    words.energyHeading = tr("Энергия активации");
    words.energyLines = EnergyLines(protocol);
  }
  return words;
}

QString ProtocolTitle() { return ProtocolWords::tr("Протокол лабораторной работы №1"); }

QString ProtocolStudentPrompt() { return ProtocolWords::tr("Фамилия, имя, группа:"); }

QString ProtocolFileName(const std::string& student, const kinetics::WallClockTime& date) {
  // FromCore turns the core's std::string into the QString that arg needs; the suffix ".pdf" is
  // part of the translated text, so a translation has to keep it.
  return ProtocolWords::tr("Протокол ЛР1 %1.pdf")
      .arg(FromCore(kinetics::ProtocolFileNameTail(student, date)));
}
