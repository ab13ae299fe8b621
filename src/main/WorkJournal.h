// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The journal as the user meets it: opened once the main window has painted,
// the question whether to continue an earlier work, one message for each of
// its faults, and a listener on the session's log that writes each change
// before the window that made it shows it. A change that another program
// holds up is tried again at every tick of RetryMilliseconds; the student
// hears of it once it is BehindMilliseconds late.

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "experiment/LabSession.h"
#include "experiment/RunLog.h"
#include "shared/PlainMessage.h"

namespace kinetics::journal {
class Journal;
struct OpenResult;
enum class WriteOutcome;
} // namespace kinetics::journal

class WorkJournal : public QObject, private kinetics::RunLogListener {
  Q_OBJECT

public:
  // Seconds since the epoch; tests hand in a clock of their own.
  using Clock = std::function<std::int64_t()>;

  static constexpr int RetryMilliseconds = 100; // the lab window's fastest tick
  static constexpr int BehindMilliseconds = 2000;

  // `folder` is the state folder; empty: the environment's
  // ($XDG_STATE_HOME/kinetics, else ~/.local/state/kinetics).
  WorkJournal(kinetics::LabSession& session, Messenger messenger = ShowPlainMessage,
              Asker asker = AskPlainQuestion, QString folder = {}, Clock clock = {},
              QObject* parent = nullptr);
  ~WorkJournal() override;

  // Opens the journal right after `window`'s first paint, so that start-up
  // waits for neither the disk nor the question.
  void OpenAfterFirstPaint(QWidget& window);
  // Opens it now: says what went wrong, if anything, asks about the work
  // offered, if any, and from then on writes every change of the log.
  void Open();

  // "Продолжить работу, начатую в ЧЧ:ММ (N опытов)?", naming the student's
  // line where the work has one: on a shared account it tells whose work it is.
  static QString ContinueQuestion(const kinetics::WallClockTime& begun, int runs,
                                  const std::string& student = {});
  // What "Нет" does, under the question.
  static QString ContinueInformation();

private:
  void RunBegun(const kinetics::RunEntry& run) override;
  void ReadingAdded(const kinetics::RunEntry& run, const kinetics::LoggedReading& reading) override;
  void RunEnded(const kinetics::RunEntry& run, kinetics::RunEnd end) override;
  void CheckAdded(const kinetics::CheckAttempt& attempt) override;
  void StudentSet(const std::string& student) override;

  void Begin(bool continuing, std::int64_t now);
  void WriteLogSoFar(std::int64_t now);
  void Written(kinetics::journal::WriteOutcome outcome);
  void Retry();
  QString NotKeptText() const;
  void TellNotKept();
  void TellOpenFaults(const kinetics::journal::OpenResult& opened);

  kinetics::LabSession& m_session;
  Messenger m_messenger;
  Asker m_asker;
  QString m_folder;
  Clock m_clock;
  bool m_opened = false;
  bool m_listening = false;
  std::unique_ptr<kinetics::journal::Journal> m_journal;
  QTimer m_retryTimer;
  QElapsedTimer m_behindSince; // valid while a change waits
  bool m_toldBehind = false;
};
