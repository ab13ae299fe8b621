// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QKeySequence>
#include <QObject>
#include <QString>

#include <vector>

#include "experiment/LabSession.h"
#include "experiment/RunLog.h"
#include "shared/PlainMessage.h"

class QAction;
class QMenu;
class QWidget;
class ReadingsCommands;

// The lab window's context menu: the readings to the clipboard, the log of
// runs, the plot of the readings, the check of k and E, the protocol on paper
// or as PDF. Its items are the window's actions,
// so their shortcuts work wherever the window is active. A right click, the
// menu key or Shift+F10 anywhere on the window opens it, except in an enabled
// edit box, which keeps its own edit menu. An edit box is enabled only while
// no run's readings are shown, so its own Ctrl+C never hides "Копировать
// показания". It greys the items with nothing to act on as the session's log
// tells it of each change.
class ReadingsMenu : public QObject, private kinetics::RunLogListener {
  Q_OBJECT

public:
  ReadingsMenu(QWidget& window, kinetics::LabSession& session, Messenger messenger);
  ~ReadingsMenu() override;

  QMenu* menu() const { return m_menu; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void RunBegun(const kinetics::RunEntry&) override { refresh(); }
  void ReadingAdded(const kinetics::RunEntry&, const kinetics::LoggedReading&) override {
    refresh();
  }
  void RunEnded(const kinetics::RunEntry&, kinetics::RunEnd) override { refresh(); }
  void CheckAdded(const kinetics::CheckAttempt&) override {}
  void StudentSet(const std::string&) override {}
  void CurrentRunCleared() override { refresh(); }

  // AnyRunAndSelfCheck: a run, and the teacher has not switched the check off.
  // EndedRunAndHandInFolder: a run ended, and the teacher named a hand-in folder.
  enum class Needs { Nothing, CurrentReading, AnyRun, AnyRunAndSelfCheck, EndedRunAndHandInFolder };
  void addItem(const char* name, const QString& text, const QKeySequence& shortcut,
               void (ReadingsCommands::*handler)(), Needs needs);
  void refresh();

  QWidget& m_window;
  kinetics::LabSession& m_session;
  const kinetics::RunLog& m_log;
  QMenu* m_menu;
  ReadingsCommands* m_commands;
  struct Item {
    QAction* action;
    Needs needs;
  };
  std::vector<Item> m_items;
};
