// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "experiment/LabSession.h"
#include "protocol/ProtocolOutput.h"
#include "shared/PlainMessage.h"

class QWidget;
class Announcer;

// What the readings menu's items do: the current run's readings to the
// clipboard, and the log, plot, self-check, protocol and hand-in opened over
// the lab window.
class ReadingsCommands : public QObject {
  Q_OBJECT

public:
  ReadingsCommands(QWidget& window, kinetics::LabSession& session, Messenger messenger);

public slots:
  void copyReadings();
  void showLog();
  void showPlot();
  void checkWork();
  void printProtocol();
  void saveProtocol();
  void handIn();

private:
  QWidget& m_window;
  kinetics::LabSession& m_session;
  const kinetics::RunLog& m_log;
  Messenger m_messenger;
  Announcer* m_announcer;
  ProtocolOutput m_protocol;
};
