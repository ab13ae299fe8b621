// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/widgets/PlotTexts.h"

#include <QStringList>

#include "forms/widgets/CoreText.h"

// Builds the plot's words from the core's views, series and notes, and keeps no state. Description
// is put together from the other functions, so its titles, legends and notes read exactly as they
// do when asked for singly.
QString PlotTexts::ViewTitle(kinetics::PlotView view) {
  switch (view) {
  case kinetics::PlotView::LogConcentration:
    return tr("ln C от t");
  case kinetics::PlotView::ReciprocalConcentration:
    return tr("1/C от t");
  case kinetics::PlotView::Concentration:
    // Leaves the switch for the shared return below, which also gives a value outside the
    // enumeration a title.
    break;
  }
  return tr("C от t");
}

QString PlotTexts::TimeAxisTitle() { return tr("t, c"); }

QString PlotTexts::ValueAxisTitle(kinetics::PlotView view) {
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
  // The temperature goes in last, so a place marker inside its text would not be replaced.
  return tr("опыт %1, T = %2").arg(runNumber).arg(temperatureText);
}

QString PlotTexts::LegendText(const kinetics::PlotSeries& series) {
  return RunCaption(series.runNumber, FromCore(series.temperatureText));
}

QString PlotTexts::Note(const kinetics::PlotNote& note) {
  return note.zero ? tr("точка с C = 0 не показана")
                   : tr("точка с C = %1 не показана").arg(FromCore(note.concentrationText));
}

QString PlotTexts::Description(const kinetics::Plot& plot,
                               const std::vector<kinetics::PlotSeries>& series) {
  QStringList parts = {ViewTitle(plot.view), TimeAxisTitle(), ValueAxisTitle(plot.view)};
  for (const kinetics::PlotSeries& run : series) {
    QStringList points;
    for (const kinetics::PlotPoint& point : run.points) {
      // Uses the view's own test, so a point without a value there is not read out as drawn.
      if (kinetics::ViewValue(plot.view, point.concentration)) {
        points << tr("t = %1 c, C = %2").arg(point.seconds).arg(FromCore(point.concentrationText));
      }
    }
    // A run with no points left keeps its legend, without a trailing colon.
    parts << (points.isEmpty()
                  ? LegendText(run)
                  : LegendText(run) + QStringLiteral(": ") + points.join(QStringLiteral("; ")));
  }
  for (const kinetics::PlotNote& note : plot.notes) {
    parts << Note(note);
  }
  // Points and parts share one separator, so it is the legend that marks where the next run
  // begins.
  return parts.join(QStringLiteral("; "));
}
