// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QSocketNotifier;

// Ends the event loop in order when the session or an administrator asks the
// program to stop (SIGTERM, SIGINT, SIGHUP), so that every window is
// destroyed as on a normal close instead of the process dying mid-event.
class TerminationSignals : public QObject {
  Q_OBJECT

public:
  explicit TerminationSignals(QObject* parent = nullptr);
  ~TerminationSignals() override;

private:
  void quit();

  QSocketNotifier* m_notifier = nullptr;
};
