// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The journal's start: its module loaded, and the journal opened, right after
// the main window's first paint, so that start-up waits for neither the
// database library nor the disk. Without the module the work is kept in
// memory only, and the student is told so once.

#include <QObject>

#include <memory>

#include "experiment/LabSession.h"
#include "shared/PlainMessage.h"

class QWidget;

class JournalStart : public QObject {
  Q_OBJECT

public:
  explicit JournalStart(kinetics::LabSession& session, Messenger messenger = ShowPlainMessage,
                        QObject* parent = nullptr);
  ~JournalStart() override;

  void OpenAfterFirstPaint(QWidget& window);

private:
  void open();

  kinetics::LabSession& m_session;
  Messenger m_messenger;
  std::unique_ptr<QObject> m_journal;
};
