// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>

#include "experiment/LabSession.h"
#include "protocol/ProtocolWords.h"
#include "shared/PlainMessage.h"

class QWidget;

// The protocol's way out of the program: the student's line, asked once a
// session, then the print preview or the PDF file. What the protocol holds is
// the core's (kinetics::MakeProtocol), its words ProtocolWords', and how a page
// looks ProtocolDocument's: each step takes only what the one before made.
class ProtocolOutput {
  Q_DECLARE_TR_FUNCTIONS(ProtocolOutput)

public:
  // Dialogs open over `window`; a failure goes to `messenger`.
  ProtocolOutput(QWidget& window, kinetics::LabSession& session, Messenger messenger);

  void Print();
  // Answers the file written, or nothing when none was.
  QString SaveAsPdf();
  // The student's line, asked unless the session has it; false when none was given.
  bool AskStudent();

private:
  // The session's protocol as it stands, worded for the page.
  ProtocolWords Words() const;
  // "Протокол ЛР1 — " and the student's line, for the print queue.
  QString JobName() const;

  QWidget& m_window;
  kinetics::LabSession& m_session;
  Messenger m_messenger;
};
