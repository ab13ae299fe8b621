// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <memory>
#include <vector>

#include "experiment/RunLog.h"

namespace Ui {
class LogWindow;
}
class Announcer;

// The log of this session's runs: a row per run, the readings of the chosen
// one below, the plot of the chosen ones, and the whole log to the clipboard. It only shows:
// nothing here can be lost, so Escape closes it.
class LogWindow : public QDialog {
  Q_OBJECT

public:
  explicit LogWindow(const kinetics::RunLog& log, QWidget* parent = nullptr);
  ~LogWindow() override;

public slots:
  void showSelectedRun();
  void plotSelectedRuns();
  void copyLog();

private:
  void showRuns();
  std::vector<const kinetics::RunEntry*> selectedRuns() const;

  std::unique_ptr<Ui::LogWindow> ui;
  const kinetics::RunLog& m_log;
  Announcer* m_announcer;
};
