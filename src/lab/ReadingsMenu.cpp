// SPDX-License-Identifier: GPL-3.0-or-later
#include "lab/ReadingsMenu.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

#include "experiment/HandIn.h"
#include "lab/ReadingsCommands.h"
#include "password/SystemSettings.h"
#include "shared/MenuHighlight.h"

ReadingsMenu::ReadingsMenu(QWidget& window, kinetics::LabSession& session, Messenger messenger)
    : QObject(&window), m_window(window), m_session(session), m_log(session.Log()),
      m_menu(new QMenu(&window)),
      m_commands(new ReadingsCommands(window, session, std::move(messenger))) {
  setObjectName(QStringLiteral("ReadingsMenu"));
  m_menu->setObjectName(QStringLiteral("ReadingsPopUp"));
  m_menu->setAccessibleName(tr("Показания и протокол"));

  // One line an item, in menu order.
  addItem("CopyReadingsItem", tr("Копировать показания"), QKeySequence(Qt::CTRL | Qt::Key_C),
          &ReadingsCommands::copyReadings, Needs::CurrentReading);
  addItem("RunLogItem", tr("Журнал опытов..."), QKeySequence(Qt::CTRL | Qt::Key_J),
          &ReadingsCommands::showLog, Needs::Nothing);
  addItem("PlotItem", tr("График..."), QKeySequence(Qt::CTRL | Qt::Key_G),
          &ReadingsCommands::showPlot, Needs::AnyRun);
  addItem("CheckItem", tr("Проверить расчёт..."), QKeySequence(), &ReadingsCommands::checkWork,
          Needs::AnyRunAndSelfCheck);
  addItem("PrintProtocolItem", tr("Печать протокола..."), QKeySequence(Qt::CTRL | Qt::Key_P),
          &ReadingsCommands::printProtocol, Needs::AnyRun);
  addItem("SaveProtocolItem", tr("Сохранить протокол в PDF..."), QKeySequence(Qt::CTRL | Qt::Key_S),
          &ReadingsCommands::saveProtocol, Needs::AnyRun);
  addItem("HandInItem", tr("Сдать работу..."), QKeySequence(Qt::CTRL | Qt::Key_H),
          &ReadingsCommands::handIn, Needs::EndedRunAndHandInFolder);

  // A disabled button keeps a right click to itself instead of passing it to
  // its parent, so the menu listens on every control as well.
  window.installEventFilter(this);
  for (QWidget* control : window.findChildren<QWidget*>()) {
    control->installEventFilter(this);
  }
  // The greyed check item says why it is greyed.
  m_menu->setToolTipsVisible(true);
  refresh();
  m_session.AddListener(*this);
}

ReadingsMenu::~ReadingsMenu() { m_session.RemoveListener(*this); }

void ReadingsMenu::addItem(const char* name, const QString& text, const QKeySequence& shortcut,
                           void (ReadingsCommands::*handler)(), Needs needs) {
  auto* action = new QAction(text, &m_window);
  action->setObjectName(QString::fromLatin1(name));
  action->setShortcut(shortcut);
  action->setShortcutContext(Qt::WindowShortcut);
  m_window.addAction(action);
  m_menu->addAction(action);
  connect(action, &QAction::triggered, m_commands, handler);
  m_items.push_back({action, needs});
}

void ReadingsMenu::refresh() {
  for (const Item& item : m_items) {
    switch (item.needs) {
    case Needs::Nothing:
      item.action->setEnabled(true);
      break;
    case Needs::CurrentReading:
      item.action->setEnabled(m_log.CurrentRun() != nullptr);
      break;
    case Needs::AnyRun:
      item.action->setEnabled(!m_log.Runs().empty());
      break;
    case Needs::AnyRunAndSelfCheck: {
      // Read afresh each time: the teacher may switch it while the program runs.
      const bool switchedOff = !kinetics::SelfCheckEnabled();
      item.action->setEnabled(!m_log.Runs().empty() && !switchedOff);
      item.action->setToolTip(switchedOff ? tr("Проверка отключена преподавателем") : QString());
      break;
    }
    case Needs::EndedRunAndHandInFolder:
      item.action->setEnabled(!kinetics::AnswerableRuns(m_log).empty() &&
                              kinetics::HandInFolderSetting().has_value());
      break;
    }
  }
}

bool ReadingsMenu::eventFilter(QObject* watched, QEvent* event) {
  // What reaches the window was not taken by a control; a disabled control
  // has no menu of its own. Every event of every control passes here, so the
  // type is asked first.
  if (event->type() == QEvent::ContextMenu &&
      (watched == &m_window || !static_cast<QWidget*>(watched)->isEnabled())) {
    const auto* request = static_cast<QContextMenuEvent*>(event);
    QPoint at = request->globalPos();
    if (request->reason() == QContextMenuEvent::Keyboard) {
      const QWidget* focus = m_window.focusWidget() ? m_window.focusWidget() : &m_window;
      at = focus->mapToGlobal(focus->rect().center());
    }
    refresh();
    m_menu->popup(at);
    if (request->reason() == QContextMenuEvent::Keyboard) {
      HighlightFirstEnabledItem(*m_menu);
    }
    return true;
  }
  if (event->type() == QEvent::KeyPress && watched == &m_window) {
    // Shift+F10 asks the focused control for its menu, as the menu key does,
    // so the edit box still opens its own.
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier) {
      QWidget* focus = m_window.focusWidget() ? m_window.focusWidget() : &m_window;
      const QPoint centre = focus->rect().center();
      QContextMenuEvent request(QContextMenuEvent::Keyboard, centre, focus->mapToGlobal(centre));
      QApplication::sendEvent(focus, &request);
      return true;
    }
  }
  return false;
}
