// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <memory>
#include <random>

#include "experiment/Experiment.h"
#include "experiment/RunLog.h"
#include "forms/PlainMessage.h"

namespace Ui {
class TLabaForm;
}
class QTimer;
class TReadingsMenu;

// The lab work: the student enters the initial values, starts a run, watches
// the time and takes up to five readings. Every number comes from the
// experiment core; the window only mirrors its outcomes.
class TLabaForm : public QDialog {
  Q_OBJECT

public:
  // Each start, reading and end goes into `log`, which outlives the window.
  TLabaForm(kinetics::ExperimentState& state, kinetics::RunLog& log, Messenger messenger,
            QWidget* parent = nullptr);
  // A window with a log of its own, gone with it.
  TLabaForm(kinetics::ExperimentState& state, Messenger messenger, QWidget* parent = nullptr);
  ~TLabaForm() override;

public slots:
  void StartButtonClick();
  void MyOnTimer();
  void WriteButtonClick();
  void ClearButtonClick();

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  TLabaForm(kinetics::ExperimentState& state, std::unique_ptr<kinetics::RunLog> ownLog,
            kinetics::RunLog* sharedLog, Messenger messenger, QWidget* parent);
  void CreateMy();
  void EmptyReadings();
  void StopTimer();

  std::unique_ptr<Ui::TLabaForm> ui;
  QTimer* Timer1;
  kinetics::ExperimentState& m_state;
  Messenger m_messenger;
  std::mt19937 m_random;
  std::unique_ptr<kinetics::RunLog> m_ownLog;
  kinetics::RunLog& m_log;
  TReadingsMenu* m_readingsMenu;
};

// The lab work window while it is open; null otherwise.
extern TLabaForm* LabaForm;
