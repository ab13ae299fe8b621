// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/RunTexts.h"

#include "widgets/CoreText.h"

// Turns run data into the words shown to the user and builds the longer texts from the shorter
// ones. LogText calls RunText for each run, RunText joins the rows of ConditionRows and
// ReadingRows, and these take their labels and captions from the small functions. Nothing is
// stored between calls, so a text is made in the language in force when it is asked for.
QString RunTexts::CatalystCaption(kinetics::Catalyst catalyst) {
  return catalyst == kinetics::Catalyst::With ? tr("Введен катализатор") : tr("Без катализатора");
}

QString RunTexts::OrderCaption(kinetics::Order order) {
  switch (order) {
  case kinetics::Order::First:
    return tr("первый");
  case kinetics::Order::Second:
    return tr("второй");
  case kinetics::Order::Random:
    break;
  }
  // Random leaves the switch by its break. Without a default case there, a compiler can warn when
  // a new order is not handled.
  return tr("случайный");
}

QStringList RunTexts::CatalystCaptions() {
  return {CatalystCaption(kinetics::Catalyst::Without), CatalystCaption(kinetics::Catalyst::With)};
}

QStringList RunTexts::OrderCaptions() {
  return {OrderCaption(kinetics::Order::First), OrderCaption(kinetics::Order::Second),
          OrderCaption(kinetics::Order::Random)};
}

QString RunTexts::ReadingHeader(int column) {
  switch (column) {
  case 0:
    return tr("№");
  case 1:
    return tr("t,[c]");
  default:
    break;
  }
  return tr("C,[моль/л]");
}

// Not passed through tr, so it reads the same in every language.
QString RunTexts::TemperatureLabel() { return QStringLiteral("T, [°K]"); }
QString RunTexts::CatalystLabel() { return tr("Катализатор"); }
QString RunTexts::OrderLabel() { return tr("Порядок реакции"); }

QString RunTexts::ReadingCount(const kinetics::RunEntry& run) {
  return ReadingCount(run.readings.size(), run.ended);
}

QString RunTexts::ReadingCount(std::size_t readings, bool ended) {
  const auto count = static_cast<qsizetype>(readings);
  return ended ? QString::number(count) : tr("%1, идёт").arg(count);
}

std::vector<QStringList> RunTexts::ConditionRows(std::string_view temperatureText,
                                                 kinetics::Catalyst catalyst,
                                                 kinetics::Order order) {
  return {{TemperatureLabel(), FromCore(temperatureText)},
          {CatalystLabel(), CatalystCaption(catalyst)},
          {OrderLabel(), OrderCaption(order)}};
}

std::vector<QStringList>
RunTexts::ReadingRows(const std::vector<kinetics::LoggedReading>& readings) {
  // One row of three cells to start with, so a run without readings still yields the header.
  std::vector<QStringList> rows{{ReadingHeader(0), ReadingHeader(1), ReadingHeader(2)}};
  int row = 0;
  for (const kinetics::LoggedReading& reading : readings) {
    rows.push_back(
        {QString::number(++row), FromCore(reading.timeText), FromCore(reading.concentrationText)});
  }
  return rows;
}

QString RunTexts::RunText(const kinetics::RunEntry& run) {
  const auto lines = [](const std::vector<QStringList>& rows) {
    QString text;
    for (const QStringList& cells : rows) {
      // The join puts tabs between cells only, so a line has no trailing tab.
      text += cells.join(u'\t') + u'\n';
    }
    return text;
  };
  return lines(ConditionRows(run.temperatureText, run.catalyst, run.order)) + u'\n' +
         lines(ReadingRows(run.readings));
}

QString RunTexts::LogText(const kinetics::RunLog& log) {
  QString text;
  for (const kinetics::RunEntry& run : log.Runs()) {
    // The text is empty only before the first run, since each run adds at least its heading. The
    // empty line therefore falls between runs, and an empty log gives an empty string.
    if (!text.isEmpty()) {
      text += u'\n';
    }
    text += tr("Опыт %1").arg(run.number) + u'\n' + RunText(run);
  }
  return text;
}
