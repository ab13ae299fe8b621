// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/ProtocolTexts.h"

#include "experiment/ProtocolFileName.h"
#include "experiment/SelfCheck.h"
#include "shared/CheckTexts.h"
#include "shared/RunTexts.h"
#include "widgets/CoreText.h"

namespace {

// Long enough for a number, and for k its unit, written by hand.
const QString OrderBlank(14, QLatin1Char('_'));
const QString ValueBlank(24, QLatin1Char('_'));

} // namespace

// Words the protocol from top to bottom: title lines, summary of runs, self-checks, one block a
// run, then the lines for E. A section whose source list is empty keeps its heading and rows
// empty.
ProtocolTexts ProtocolWords::Of(const kinetics::Protocol& protocol) {
  ProtocolTexts texts;
  texts.title = ProtocolTitle();
  texts.student = ProtocolStudentPrompt() + u' ' + FromCore(protocol.student);
  texts.date = tr("Дата: %1, %2")
                   .arg(FromCore(kinetics::FormatDate(protocol.printed)),
                        FromCore(kinetics::FormatClockTime(protocol.printed)));

  // Each run's conditions are worded once, for its summary row and its block:
  // rows of label and value.
  std::vector<std::vector<QStringList>> conditions;
  // Filled in the order of protocol.runs, so conditions[i] belongs to protocol.runs[i]. Both loops
  // over the runs below index the two lists together; skipping a run here would shift conditions
  // onto the wrong run.
  for (const kinetics::ProtocolRun& run : protocol.runs) {
    conditions.push_back(RunTexts::ConditionRows(run.temperatureText, run.catalyst, run.order));
  }

  if (!protocol.runs.empty()) {
    texts.runsHeading = tr("Опыты");
    // The three middle captions must stand in the order in which ConditionRows gives its rows,
    // because the loop below appends the values by position alone.
    texts.runs.rows.push_back({tr("Опыт"), RunTexts::TemperatureLabel(), RunTexts::CatalystLabel(),
                               RunTexts::OrderLabel(), tr("Показаний")});
    for (std::size_t i = 0; i < protocol.runs.size(); ++i) {
      const kinetics::ProtocolRun& run = protocol.runs[i];
      QStringList row{QString::number(run.number)};
      for (const QStringList& condition : conditions[i]) {
        // Element 0 of a condition row is its label, which the header already carries, so just the
        // value at 1 goes into the summary.
        row << condition.at(1);
      }
      row << RunTexts::ReadingCount(run.readings.size(), run.ended);
      texts.runs.rows.push_back(row);
    }
  }

  if (!protocol.checks.empty()) {
    texts.checksHeading = tr("Самопроверка");
    texts.checks.rows.push_back(
        {tr("Проверка"), tr("Опыт"), tr("Порядок"), tr("Значение"), tr("Ответ"), tr("Попытка")});
    for (const kinetics::CheckAttempt& check : protocol.checks) {
      // The kind picks the form of the row: a rate constant check on run 2 shows "2" and the order
      // claimed, while a check of E on runs 1 and 3 shows "1 и 3" and leaves the order cell empty.
      const bool k = check.kind == kinetics::CheckKind::RateConstant;
      texts.checks.rows.push_back(
          {k ? tr("порядок и k") : tr("E"),
           k ? QString::number(check.run) : tr("%1 и %2").arg(check.run).arg(check.secondRun),
           k ? RunTexts::OrderCaption(check.claimedOrder) : QString(),
           FromCore(kinetics::ShownValue(check)), check.correct ? tr("верно") : tr("неверно"),
           tr("%1 из %2").arg(check.attempt).arg(kinetics::AttemptsPerCheck)});
    }
  }

  for (std::size_t i = 0; i < protocol.runs.size(); ++i) {
    const kinetics::ProtocolRun& run = protocol.runs[i];
    ProtocolRunTexts block;
    const QString started = tr("Опыт %1, начало %2")
                                .arg(run.number)
                                .arg(FromCore(kinetics::FormatClockTime(run.start)));
    block.heading = run.ended ? started : started + tr(", идёт");
    // The rows are copied, not moved, out of conditions. The false goes with rows of label and
    // value, which have no header line of their own.
    block.conditions = {conditions[i], false};
    block.readings.rows = RunTexts::ReadingRows(run.readings);
    block.plot = run.plot;
    // A run still going on gets no blanks: block.blanks stays as it was built, and the heading
    // says ", идёт" instead.
    if (run.ended) {
      QString order = OrderBlank;
      QString k = ValueBlank;
      // Order and k are filled independently: an answer with an order but an empty k text prints
      // the order's caption beside 24 underscores. The loop doesn't stop at a match, so of two
      // answers for one run the later one's given values win.
      for (const kinetics::RunAnswer& answer : protocol.answers.runs) {
        if (answer.run == run.number) {
          order = answer.order ? RunTexts::OrderCaption(*answer.order) : order;
          k = answer.rateConstantText.empty() ? k : FromCore(answer.rateConstantText);
        }
      }
      // Both values go in through one arg call, which replaces the markers in a single pass; a
      // "%2" inside the typed k is therefore printed as it is.
      block.blanks = tr("Порядок реакции: %1  k = %2").arg(order, k);
    }
    texts.runBlocks.push_back(std::move(block));
  }

  if (!protocol.energyRuns.empty()) {
    texts.energyHeading = tr("Энергия активации");
    for (const kinetics::ProtocolEnergyRuns& catalyst : protocol.energyRuns) {
      QStringList runs;
      for (const int run : catalyst.runs) {
        runs << QString::number(run);
      }
      // Starts as the blank again for each catalyst, so an answer for one can't carry over to the
      // next. An answer with empty text leaves the blank for writing by hand.
      QString energy = ValueBlank;
      for (const kinetics::EnergyAnswer& answer : protocol.answers.energies) {
        if (answer.catalyst == catalyst.catalyst && !answer.activationEnergyText.empty()) {
          energy = FromCore(answer.activationEnergyText);
        }
      }
      texts.energyLines << tr("%1, опыты %2: E = %3 %4")
                               .arg(RunTexts::CatalystCaption(catalyst.catalyst),
                                    runs.join(QStringLiteral(", ")), energy,
                                    CheckTexts::ActivationEnergyUnit());
    }
  }
  return texts;
}

QString ProtocolTitle() {
  // The context "ProtocolLayout" is part of the key under which Qt looks the translation up.
  // Changing it here alone would make the lookup miss and show the source text.
  return QCoreApplication::translate("ProtocolLayout", "Протокол лабораторной работы №1");
}

QString ProtocolStudentPrompt() {
  return QCoreApplication::translate("ProtocolLayout", "Фамилия, имя, группа:");
}

QString ProtocolFileName(const std::string& student, const kinetics::WallClockTime& date) {
  // Only the frame of the name is translated; the part made from the student's line and the date
  // comes whole from the core and takes the place of %1.
  return QCoreApplication::translate("ProtocolLayout", "Протокол ЛР1 %1.pdf")
      .arg(FromCore(kinetics::ProtocolFileNameTail(student, date)));
}
