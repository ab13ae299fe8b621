// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <memory>

#include "experiment/LabSession.h"
#include "shared/PlainMessage.h"

namespace Ui {
class LabWindow;
}
class QTimer;
class Announcer;

// The lab work: the student enters the initial values, starts a run, watches
// the time and takes up to five readings. Every step is the lab session's; the
// window only mirrors its outcomes.
class LabWindow : public QDialog {
  Q_OBJECT

public:
  // The session outlives the window: the next window goes on with it.
  LabWindow(kinetics::LabSession& session, Messenger messenger, QWidget* parent = nullptr);
  ~LabWindow() override;

public slots:
  void startRun();
  void tickRun();
  void recordReading();
  void resetRun();

protected:
  void keyPressEvent(QKeyEvent* event) override;

private:
  void beginSession();
  // The table shows the session's current run, as the log window shows a run.
  void showCurrentRun();
  void stopTimer();
  void announceReading(const kinetics::RecordResult& reading);
  void announceTimeLimit();

  std::unique_ptr<Ui::LabWindow> ui;
  QTimer* tickTimer;
  kinetics::LabSession& m_session;
  Messenger m_messenger;
  Announcer* m_announcer;
};

// The lab work window while it is open; null otherwise.
extern LabWindow* theLabWindow;
