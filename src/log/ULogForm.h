// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <memory>
#include <vector>

#include "experiment/RunLog.h"

namespace Ui {
class TLogForm;
}
class TAnnouncer;

// The log of this session's runs: a row per run, the readings of the chosen
// one below, the plot of the chosen ones, and the whole log to the clipboard. It only shows:
// nothing here can be lost, so Escape closes it.
class TLogForm : public QDialog {
  Q_OBJECT

public:
  explicit TLogForm(const kinetics::RunLog& log, QWidget* parent = nullptr);
  ~TLogForm() override;

public slots:
  void RunsSelectionChanged();
  void PlotButtonClick();
  void CopyButtonClick();

private:
  void ShowRuns();
  std::vector<const kinetics::RunEntry*> SelectedRuns() const;

  std::unique_ptr<Ui::TLogForm> ui;
  const kinetics::RunLog& m_log;
  TAnnouncer* m_announcer;
};
