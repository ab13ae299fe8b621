// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <memory>
#include <vector>

#include "experiment/PlotScale.h"

namespace Ui {
class TPlotForm;
}

// The plot of the chosen runs' readings in one of three views, for the
// student's own graphical reading. It draws the points only: the judgement
// of what they show stays the student's.
class TPlotForm : public QDialog {
  Q_OBJECT

public:
  explicit TPlotForm(std::vector<kinetics::PlotSeries> series, QWidget* parent = nullptr);
  ~TPlotForm() override;

public slots:
  void ViewClick(bool checked);
  void CopyButtonClick();

private:
  // "График: опыт 5", "График: опыты 1, 3".
  static QString TitleFor(const std::vector<kinetics::PlotSeries>& series);

  std::unique_ptr<Ui::TPlotForm> ui;
};
