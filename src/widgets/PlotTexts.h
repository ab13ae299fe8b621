// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>

#include <vector>

#include "experiment/PlotScale.h"
#include "experiment/PlotWalk.h"
#include "modules/SoundOutput.h"

// The plot's words, in the interface's language: the views, the axes, the
// legend, the notes on left-out points, and the one text a screen reader
// reads. The "c" of the seconds is Latin, as on the readings table's "t,[c]".
class PlotTexts {
  Q_DECLARE_TR_FUNCTIONS(PlotTexts)

public:
  static QString ViewTitle(kinetics::PlotView view);
  static QString TimeAxisTitle();
  static QString ValueAxisTitle(kinetics::PlotView view);

  // A run by its number and temperature: "опыт 1, T = 300,5", also in the
  // self-check's lists.
  static QString RunCaption(int runNumber, const QString& temperatureText);
  static QString LegendText(const kinetics::PlotSeries& series);

  static QString Note(const kinetics::PlotNote& note);

  // A step to a point, in the view's quantity, and the points it passed that
  // the view leaves out: "Точка 3 из 5, опыт 2: t = 9 c, ln C = −0,00889".
  static QString StepText(const kinetics::PlotFocus& focus, const kinetics::PlotSeries& run,
                          kinetics::PlotView view, const std::vector<kinetics::PlotNote>& leftOut);

  // Why a sweep cannot be heard: "Звук недоступен: нет устройства вывода".
  static QString SoundUnavailable(SoundOutput::Outcome outcome);

  // The view, the axis titles, and each run's legend with its drawn points
  // in the table's texts, then the notes and the keys: "C от t; t, c; C,
  // моль/л; опыт 1, T = 300,5: t = 15 c, C = 9,48082877218E-01; …. Стрелки …".
  static QString Description(const kinetics::Plot& plot,
                             const std::vector<kinetics::PlotSeries>& series);

  // The plot's keys, in a sentence.
  static QString Keys();
};
