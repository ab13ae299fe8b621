// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/PlotTexts.h"

#include <QStringList>

#include "widgets/CoreText.h"

// Words the plot's parts and joins them into longer texts for a screen reader. Description()
// reuses the titles, legend texts and notes that the painted plot shows, so what is told agrees
// with what is drawn, while StepText() words a single point. Concentrations and temperatures
// arrive as finished UTF-8 texts and are not formatted again here.
QString PlotTexts::ViewTitle(kinetics::PlotView view) {
  switch (view) {
  case kinetics::PlotView::LogConcentration:
    return tr("ln C от t");
  case kinetics::PlotView::ReciprocalConcentration:
    return tr("1/C от t");
  case kinetics::PlotView::Concentration:
    break;
  }
  return tr("C от t");
}

QString PlotTexts::TimeAxisTitle() { return tr("t, c"); }

QString PlotTexts::ValueAxisTitle(kinetics::PlotView view) {
  // There is no default, so a compiler can warn when a new view is not handled; the plain
  // concentration leaves the switch for the last return.
  switch (view) {
  case kinetics::PlotView::LogConcentration:
    return QStringLiteral("ln C");
  case kinetics::PlotView::ReciprocalConcentration:
    return tr("1/C, л/моль");
  case kinetics::PlotView::Concentration:
    break;
  }
  return tr("C, моль/л");
}

QString PlotTexts::RunCaption(int runNumber, const QString& temperatureText) {
  return tr("опыт %1, T = %2").arg(runNumber).arg(temperatureText);
}

QString PlotTexts::LegendText(const kinetics::PlotSeries& series) {
  return RunCaption(series.runNumber, FromCore(series.temperatureText));
}

QString PlotTexts::Note(const kinetics::PlotNote& note) {
  // For a zero concentration the note's own text is not used.
  return note.zero ? tr("точка с C = 0 не показана")
                   : tr("точка с C = %1 не показана").arg(FromCore(note.concentrationText));
}

QString PlotTexts::Description(const kinetics::Plot& plot,
                               const std::vector<kinetics::PlotSeries>& series) {
  QStringList parts = {ViewTitle(plot.view), TimeAxisTitle(), ValueAxisTitle(plot.view)};
  for (const kinetics::PlotSeries& run : series) {
    QStringList points;
    for (const kinetics::PlotPoint& point : run.points) {
      // Only points that have a value in this view are listed; the left-out ones are told by the
      // notes below.
      if (kinetics::ViewValue(plot.view, point.concentration)) {
        // This is C itself even in the ln C and 1/C views, whereas StepText() gives the view's own
        // quantity.
        points << tr("t = %1 c, C = %2").arg(point.seconds).arg(FromCore(point.concentrationText));
      }
    }
    // A run with no listed point still gets its legend, without a colon.
    parts << (points.isEmpty()
                  ? LegendText(run)
                  : LegendText(run) + QStringLiteral(": ") + points.join(QStringLiteral("; ")));
  }
  for (const kinetics::PlotNote& note : plot.notes) {
    parts << Note(note);
  }
  // The keys last: the plot itself is what a listener comes for.
  return parts.join(QStringLiteral("; ")) + QStringLiteral(". ") + Keys();
}

QString PlotTexts::Keys() {
  return tr("Стрелки вправо и влево, Home и End переходят по точкам, стрелки вверх и вниз "
            "переходят между опытами, P проигрывает точки звуком, Escape останавливает звук.");
}

namespace {

// The bare symbol for use in a sentence; ValueAxisTitle() adds the units.
QString Quantity(kinetics::PlotView view) {
  switch (view) {
  case kinetics::PlotView::LogConcentration:
    return QStringLiteral("ln C");
  case kinetics::PlotView::ReciprocalConcentration:
    return QStringLiteral("1/C");
  case kinetics::PlotView::Concentration:
    break;
  }
  return QStringLiteral("C");
}

} // namespace

// The run must be the one that focus refers to: focus.point indexes its points unchecked.
QString PlotTexts::StepText(const kinetics::PlotFocus& focus, const kinetics::PlotSeries& run,
                            kinetics::PlotView view,
                            const std::vector<kinetics::PlotNote>& leftOut) {
  // The last two texts go in with one arg() call, so that a "%" and digit in the first could not
  // be taken for the place of the second.
  QStringList parts = {tr("Точка %1 из %2, опыт %3: t = %4 c, %5 = %6")
                           .arg(focus.ordinal)
                           .arg(focus.count)
                           .arg(run.runNumber)
                           .arg(run.points[focus.point].seconds)
                           .arg(Quantity(view), FromCore(kinetics::PointValueText(focus.value)))};
  for (const kinetics::PlotNote& note : leftOut) {
    parts << Note(note);
  }
  return parts.join(QStringLiteral("; "));
}

QString PlotTexts::SoundUnavailable(SoundOutput::Outcome outcome) {
  QString reason;
  switch (outcome) {
  case SoundOutput::Outcome::NoModule:
    reason = tr("не установлен модуль звука программы");
    break;
  case SoundOutput::Outcome::DeviceRefused:
    reason = tr("устройство вывода звука не открылось");
    break;
  // Playing is no failure and PlotWidget does not ask about it; it is listed so that the switch
  // covers the outcome and reason is set.
  case SoundOutput::Outcome::NoDevice:
  case SoundOutput::Outcome::Playing:
    reason = tr("нет устройства вывода звука");
    break;
  }
  return tr("Звук недоступен: %1").arg(reason);
}
