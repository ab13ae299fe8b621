// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/JournalStart.h"

#include "modules/ProgramJournal.h"
#include "shared/AfterFirstPaint.h"

// Opens the session's journal after a window's first paint and holds the result as long as this
// object lives. When ProgramJournal gives no opener, the user gets a message and m_journal stays
// null.
JournalStart::JournalStart(kinetics::LabSession& session, Messenger messenger, QObject* parent)
    : QObject(parent), m_session(session), m_messenger(std::move(messenger)) {}

JournalStart::~JournalStart() = default;

void JournalStart::OpenAfterFirstPaint(QWidget& window) {
  AfterFirstPaint(window, *this, [this] { open(); });
}

void JournalStart::open() {
  JournalOpener* opener = ProgramJournal();
  if (opener == nullptr) {
    m_messenger(tr("Работа не будет сохранена на диске: не установлен модуль журнала программы."));
    return;
  }
  m_journal = opener->open(m_session);
}
