// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/WorkJournal.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "journal/Journal.h"
#include "journal/StateFolder.h"

namespace {

using kinetics::journal::WriteOutcome;

std::int64_t SystemClock() { return static_cast<std::int64_t>(std::time(nullptr)); }

QString StateFolder(const QString& chosen) {
  if (!chosen.isEmpty()) {
    return chosen;
  }
  const std::optional<std::string> folder =
      kinetics::journal::StateFolderPath(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
  return folder ? QFile::decodeName(QByteArray::fromStdString(*folder)) : QString();
}

} // namespace

WorkJournal::WorkJournal(kinetics::LabSession& session, Messenger messenger, Asker asker,
                         QString folder, Clock clock, QObject* parent)
    : QObject(parent), m_session(session), m_messenger(std::move(messenger)),
      m_asker(std::move(asker)), m_folder(StateFolder(folder)),
      m_clock(clock ? std::move(clock) : Clock(SystemClock)) {}

WorkJournal::~WorkJournal() {
  if (m_listening) {
    m_session.RemoveListener(*this);
  }
}

void WorkJournal::OpenAfterFirstPaint(QWidget& window) {
  m_window = &window;
  window.installEventFilter(this);
}

bool WorkJournal::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_window && event->type() == QEvent::Paint) {
    m_window->removeEventFilter(this);
    m_window = nullptr;
    // After this paint, not inside it.
    QTimer::singleShot(0, this, &WorkJournal::Open);
  }
  return QObject::eventFilter(watched, event);
}

QString WorkJournal::ContinueQuestion(const kinetics::WallClockTime& begun, int runs) {
  const QString time = QStringLiteral("%1:%2")
                           .arg(begun.hour, 2, 10, QLatin1Char('0'))
                           .arg(begun.minute, 2, 10, QLatin1Char('0'));
  return tr("Продолжить работу, начатую в %1 (%n опытов)?", nullptr, runs).arg(time);
}

QString WorkJournal::NotKeptText() const {
  return m_folder.isEmpty()
             ? tr("Работа не будет сохранена на диске: не найдена домашняя папка.")
             : tr("Работа не будет сохранена на диске: в папку %1 записать не удаётся.")
                   .arg(QDir::toNativeSeparators(m_folder));
}

void WorkJournal::Open() {
  if (m_opened) {
    return;
  }
  m_opened = true;
  const std::int64_t now = m_clock();
  const std::string folder = QFile::encodeName(m_folder).toStdString();
  kinetics::journal::OpenResult opened;
  if (!folder.empty() &&
      kinetics::journal::PrepareStateFolder(folder) == kinetics::journal::FolderOutcome::Ready) {
    opened = kinetics::journal::Journal::Open(folder, now);
  }
  m_journal = std::move(opened.journal);
  QStringList told;
  if (!opened.movedAsideTo.empty()) {
    told << tr("Прежнюю работу прочитать не удалось; её файл сохранён как %1.")
                .arg(QDir::toNativeSeparators(
                    QFile::decodeName(QByteArray::fromStdString(opened.movedAsideTo))));
  }
  if (m_journal == nullptr) {
    told << NotKeptText();
  }
  if (!told.isEmpty()) {
    m_messenger(told.join(QLatin1Char('\n')));
  }
  if (m_journal == nullptr) {
    return;
  }
  if (opened.offer &&
      m_asker(ContinueQuestion(opened.offer->begun, opened.offer->runCount), tr("Да"), tr("Нет"))) {
    m_journal->Continue();
    m_session.RestoreLog(std::move(opened.offer->content));
  } else if (m_journal->StartNew(now) == WriteOutcome::Failed) {
    TellNotKept();
    return;
  }
  m_session.AddListener(*this);
  m_listening = true;
  // The restore ended a run left going; and anything logged before the
  // journal opened goes in now.
  Write();
}

void WorkJournal::Write() {
  if (m_journal != nullptr &&
      m_journal->Record(m_session.Log(), m_clock()) == WriteOutcome::Failed) {
    TellNotKept();
  }
}

// Once the window that made the change has shown it: a box inside the
// change would hold up the reading it reports.
void WorkJournal::TellNotKept() {
  QTimer::singleShot(0, this, [this] { m_messenger(NotKeptText()); });
}

void WorkJournal::RunBegun(const kinetics::RunEntry&) { Write(); }
void WorkJournal::ReadingAdded(const kinetics::RunEntry&, const kinetics::LoggedReading&) {
  Write();
}
void WorkJournal::RunEnded(const kinetics::RunEntry&) { Write(); }
void WorkJournal::CheckAdded(const kinetics::CheckAttempt&) { Write(); }
void WorkJournal::StudentSet(const std::string&) { Write(); }
