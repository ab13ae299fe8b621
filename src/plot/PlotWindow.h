// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <memory>
#include <vector>

#include "experiment/PlotScale.h"

namespace Ui {
class PlotWindow;
}

// The plot of the chosen runs' readings in one of three views, for the
// student's own graphical reading. It draws the points only: the judgement
// of what they show stays the student's.
class PlotWindow : public QDialog {
  Q_OBJECT

public:
  explicit PlotWindow(std::vector<kinetics::PlotSeries> series, QWidget* parent = nullptr);
  ~PlotWindow() override;

public slots:
  void chooseView(bool checked);
  void copyPicture();

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  // "График: опыт 5", "График: опыты 1, 3".
  static QString titleFor(const std::vector<kinetics::PlotSeries>& series);

  std::unique_ptr<Ui::PlotWindow> ui;
};
