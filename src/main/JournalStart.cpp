// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/JournalStart.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "modules/ProgramJournal.h"

JournalStart::JournalStart(kinetics::LabSession& session, Messenger messenger, QObject* parent)
    : QObject(parent), m_session(session), m_messenger(std::move(messenger)) {}

JournalStart::~JournalStart() = default;

void JournalStart::OpenAfterFirstPaint(QWidget& window) {
  m_window = &window;
  window.installEventFilter(this);
}

bool JournalStart::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_window && event->type() == QEvent::Paint) {
    m_window->removeEventFilter(this);
    m_window = nullptr;
    // After this paint, not inside it.
    QTimer::singleShot(0, this, &JournalStart::open);
  }
  return QObject::eventFilter(watched, event);
}

void JournalStart::open() {
  JournalOpener* opener = ProgramJournal();
  if (opener == nullptr) {
    m_messenger(tr("Работа не будет сохранена на диске: не установлен модуль журнала программы."));
    return;
  }
  m_journal = opener->open(m_session);
}
