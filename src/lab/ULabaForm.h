// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <memory>

#include "experiment/LabSession.h"
#include "shared/PlainMessage.h"

namespace Ui {
class TLabaForm;
}
class QTimer;
class TAnnouncer;
class TReadingsMenu;

// The lab work: the student enters the initial values, starts a run, watches
// the time and takes up to five readings. Every step is the lab session's; the
// window only mirrors its outcomes.
class TLabaForm : public QDialog {
  Q_OBJECT

public:
  // The session outlives the window: the next window goes on with it.
  TLabaForm(kinetics::LabSession& session, Messenger messenger, QWidget* parent = nullptr);
  ~TLabaForm() override;

public slots:
  void StartButtonClick();
  void MyOnTimer();
  void WriteButtonClick();
  void ClearButtonClick();

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  void CreateMy();
  // The table shows the session's current run, as the log window shows a run.
  void ShowCurrentRun();
  void StopTimer();
  void AnnounceReading(const kinetics::RecordResult& reading);
  void AnnounceTimeLimit();

  std::unique_ptr<Ui::TLabaForm> ui;
  QTimer* Timer1;
  kinetics::LabSession& m_session;
  Messenger m_messenger;
  TReadingsMenu* m_readingsMenu;
  TAnnouncer* m_announcer;
};

// The lab work window while it is open; null otherwise.
extern TLabaForm* LabaForm;
