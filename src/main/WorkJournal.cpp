// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/WorkJournal.h"

#include <QDir>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "journal/Journal.h"
#include "journal/StateFolder.h"
#include "shared/AfterFirstPaint.h"
#include "widgets/CoreText.h"

namespace {

using kinetics::journal::WriteOutcome;

// Ties the session's log to a journal on disk. Open gets the journal and settles whether to
// continue an earlier work; Begin records that choice, copies in what was logged so far if the
// work is new, and registers as a listener last. From then on the listener methods pass each
// change on, and its outcome goes to Written, which alone starts and stops the retry timer.
// Nothing is registered without a journal, so the listener methods and Retry use m_journal
// unchecked.
std::int64_t SystemClock() { return static_cast<std::int64_t>(std::time(nullptr)); }

// An explicit folder wins over the environment. An empty result means that none was found, which
// Open and NotKeptText both test for.
QString StateFolder(const QString& chosen) {
  if (!chosen.isEmpty()) {
    return chosen;
  }
  const std::optional<std::string> folder =
      kinetics::journal::StateFolderPath(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
  return folder ? QFile::decodeName(QByteArray::fromStdString(*folder)) : QString();
}

} // namespace

// An empty clock becomes SystemClock. The timer only gets its interval here; it stands still until
// a write is deferred.
WorkJournal::WorkJournal(kinetics::LabSession& session, Messenger messenger, Asker asker,
                         QString folder, Clock clock, QObject* parent)
    : QObject(parent), m_session(session), m_messenger(std::move(messenger)),
      m_asker(std::move(asker)), m_folder(StateFolder(folder)),
      m_clock(clock ? std::move(clock) : Clock(SystemClock)), m_retryTimer(this) {
  m_retryTimer.setInterval(RetryMilliseconds);
  connect(&m_retryTimer, &QTimer::timeout, this, &WorkJournal::Retry);
}

WorkJournal::~WorkJournal() {
  // False when no journal opened or a new work could not be started; there is then nothing to
  // remove.
  if (m_listening) {
    m_session.RemoveListener(*this);
  }
}

void WorkJournal::OpenAfterFirstPaint(QWidget& window) {
  AfterFirstPaint(window, *this, [this] { Open(); });
}

QString WorkJournal::ContinueQuestion(const kinetics::WallClockTime& begun, int runs,
                                      const std::string& student) {
  // Both numbers are padded to two digits: 9 and 5 give 09:05, not 9:5.
  const QString time = QStringLiteral("%1:%2")
                           .arg(begun.hour, 2, 10, QLatin1Char('0'))
                           .arg(begun.minute, 2, 10, QLatin1Char('0'));
  if (student.empty()) {
    return tr("Продолжить работу, начатую в %1 (%n опытов)?", nullptr, runs).arg(time);
  }
  // tr fills in %n, and the two-argument arg then replaces both markers in one pass, so a "%2"
  // inside the student's line stays as typed.
  return tr("Продолжить работу «%1», начатую в %2 (%n опытов)?", nullptr, runs)
      .arg(FromCore(student), time);
}

QString WorkJournal::ContinueInformation() {
  return tr("«Нет» — начать новую работу; прежняя останется в журнале.");
}

QString WorkJournal::NotKeptText() const {
  return m_folder.isEmpty()
             ? tr("Работа не будет сохранена на диске: не найдена домашняя папка.")
             : tr("Работа не будет сохранена на диске: в папку %1 записать не удаётся.")
                   .arg(QDir::toNativeSeparators(m_folder));
}

void WorkJournal::TellOpenFaults(const kinetics::journal::OpenResult& opened) {
  using kinetics::journal::OpenFault;
  QStringList told;
  // Tested apart from the faults below, since a file can be moved aside whether or not a journal
  // was opened; all that applies goes into one message.
  if (!opened.movedAsideTo.empty()) {
    told << tr("Прежнюю работу прочитать не удалось; её файл сохранён как %1.")
                .arg(QDir::toNativeSeparators(
                    QFile::decodeName(QByteArray::fromStdString(opened.movedAsideTo))));
  }
  if (opened.fault == OpenFault::InUse) {
    told << tr("Журнал занят другой копией программы; эта работа не будет сохранена на диске.");
  } else if (opened.fault == OpenFault::Newer) {
    told << tr("Журнал записан более новой версией программы и оставлен как есть; эта работа "
               "не будет сохранена на диске.");
  } else if (opened.journal == nullptr) {
    told << NotKeptText();
  }
  if (!told.isEmpty()) {
    m_messenger(told.join(QLatin1Char('\n')));
  }
}

void WorkJournal::Open() {
  if (m_opened) {
    return;
  }
  // Set before anything else, so a second call does nothing, even while the question is still on
  // the screen. A failed opening is not tried again either.
  m_opened = true;
  // Read once, before the question: the opening, the start and the copied changes share this time,
  // however long the answer takes.
  const std::int64_t now = m_clock();
  const std::string folder = QFile::encodeName(m_folder).toStdString();
  kinetics::journal::OpenResult opened;
  if (!folder.empty() &&
      kinetics::journal::PrepareStateFolder(folder) == kinetics::journal::FolderOutcome::Ready) {
    opened = kinetics::journal::Journal::Open(folder, now);
  }
  // Must come before the journal is moved out of `opened`, because a null journal there counts as
  // a fault.
  TellOpenFaults(opened);
  m_journal = std::move(opened.journal);
  if (m_journal == nullptr) {
    return;
  }
  // With no work on offer the question is skipped and a new work begins.
  const bool continuing =
      opened.offer && m_asker(ContinueQuestion(opened.offer->begun, opened.offer->runCount,
                                               opened.offer->content.student),
                              ContinueInformation(), tr("Да"), tr("Нет"));
  if (continuing) {
    // Restored while this object is not yet listening, so the old work is not written to the
    // journal a second time.
    m_session.RestoreLog(std::move(opened.offer->content));
  }
  Begin(continuing, now);
}

void WorkJournal::Begin(bool continuing, std::int64_t now) {
  if (continuing) {
    Written(m_journal->Continue(now));
  } else if (m_journal->StartNew(now) == WriteOutcome::Failed) {
    // The listener is never added on this path, so later changes are not written and the message
    // is not repeated for each of them.
    TellNotKept();
    return;
  } else {
    // Copied before the listener is added, so earlier changes reach the journal ahead of new ones.
    WriteLogSoFar(now);
  }
  m_session.AddListener(*this);
  m_listening = true;
}

// What was logged before the journal opened goes in as the changes it was.
void WorkJournal::WriteLogSoFar(std::int64_t now) {
  const kinetics::RunLog& log = m_session.Log();
  for (const kinetics::RunEntry& run : log.Runs()) {
    Written(m_journal->RunBegun(run, now));
    // A copy that grows by one reading at a time, so each call sees the run as it stood then:
    // readings a, b, c are passed with runs holding a, then a b, then a b c.
    kinetics::RunEntry sofar = run;
    sofar.readings.clear();
    for (const kinetics::LoggedReading& reading : run.readings) {
      sofar.readings.push_back(reading);
      Written(m_journal->ReadingAdded(sofar, reading, now));
    }
    // A run still going gets its end later, through the listener.
    if (run.ended) {
      Written(m_journal->RunEnded(run, now));
    }
  }
  for (const kinetics::CheckAttempt& attempt : log.Checks()) {
    Written(m_journal->CheckAdded(attempt, now));
  }
  if (!log.Student().empty()) {
    Written(m_journal->StudentSet(log.Student(), now));
  }
}

void WorkJournal::Written(WriteOutcome outcome) {
  if (outcome == WriteOutcome::Failed) {
    // No more retries after a failure, unless a later change is deferred and starts the timer
    // again.
    m_retryTimer.stop();
    TellNotKept();
  } else if (outcome == WriteOutcome::Deferred) {
    // Only the first deferral starts the clock; later ones leave it alone, so it measures the
    // whole delay and not the time since the last attempt.
    if (!m_behindSince.isValid()) {
      m_behindSince.start();
    }
    m_retryTimer.start();
  } else if (outcome == WriteOutcome::Written) {
    m_retryTimer.stop();
    // Caught up: the next delay is measured from zero and may be told again.
    m_behindSince.invalidate();
    m_toldBehind = false;
  }
}

// Told once each time it falls behind; the retries go on meanwhile.
void WorkJournal::Retry() {
  // Retried first: a success clears m_behindSince, and no message appears about a delay that has
  // just ended.
  Written(m_journal->Retry(m_clock()));
  if (m_behindSince.isValid() && m_behindSince.elapsed() >= BehindMilliseconds && !m_toldBehind) {
    // Set before the message, since the timer may tick again while a box is open and would
    // otherwise bring up a second one.
    m_toldBehind = true;
    m_messenger(tr("Журнал не успевает записывать работу: его файл занят другой программой. "
                   "Пока он занят, новые показания хранятся только в памяти и пропадут, если "
                   "программа завершится аварийно."));
  }
}

// Once the window that made the change has shown it: a box inside the
// change would hold up the reading it reports.
void WorkJournal::TellNotKept() {
  // With `this` as context, the message is dropped if the journal object goes first.
  QTimer::singleShot(0, this, [this] { m_messenger(NotKeptText()); });
}

void WorkJournal::RunBegun(const kinetics::RunEntry& run) {
  Written(m_journal->RunBegun(run, m_clock()));
}
void WorkJournal::ReadingAdded(const kinetics::RunEntry& run,
                               const kinetics::LoggedReading& reading) {
  Written(m_journal->ReadingAdded(run, reading, m_clock()));
}
// The kind of end is not handed on separately; the journal gets the run itself.
void WorkJournal::RunEnded(const kinetics::RunEntry& run, kinetics::RunEnd) {
  Written(m_journal->RunEnded(run, m_clock()));
}
void WorkJournal::CheckAdded(const kinetics::CheckAttempt& attempt) {
  Written(m_journal->CheckAdded(attempt, m_clock()));
}
void WorkJournal::StudentSet(const std::string& student) {
  Written(m_journal->StudentSet(student, m_clock()));
}
