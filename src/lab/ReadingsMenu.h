// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QKeySequence>
#include <QObject>
#include <QString>

#include <vector>

#include "experiment/LabSession.h"
#include "protocol/ProtocolOutput.h"
#include "shared/PlainMessage.h"

class QAction;
class QMenu;
class QPoint;
class QWidget;
class Announcer;

// A menu opened by keyboard starts on its first enabled item, as a menu bar's
// does, so that a screen reader speaks an item at once and Enter chooses it.
void HighlightFirstEnabledItem(QMenu& menu);

// The lab window's context menu: the readings to the clipboard, the log of
// runs, the plot of the readings, the check of k and E, the protocol on paper
// or as PDF, the work handed in. Its items are the window's actions,
// so their shortcuts work wherever the window is active. A right click, the
// menu key or Shift+F10 anywhere on the window opens it, except in an enabled
// edit box, which keeps its own edit menu. An edit box is enabled only while
// no run's readings are shown, so its own Ctrl+C never hides "Копировать
// показания".
class ReadingsMenu : public QObject {
  Q_OBJECT

public:
  ReadingsMenu(QWidget& window, kinetics::LabSession& session, Messenger messenger);

  // Greys the items with nothing to act on; the window calls it whenever
  // the session's log may have changed.
  void refresh();

  QMenu* menu() const { return m_menu; }

public slots:
  void copyReadings();
  void showLog();
  void showPlot();
  void checkWork();
  void printProtocol();
  void saveProtocol();
  void handIn();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // AnyRunAndSelfCheck: a run, and the teacher has not switched the check off.
  // EndedRunAndHandInFolder: a run ended, and the teacher named a hand-in folder.
  enum class Needs { Nothing, CurrentReading, AnyRun, AnyRunAndSelfCheck, EndedRunAndHandInFolder };
  void addItem(const char* name, const QString& text, const QKeySequence& shortcut,
               void (ReadingsMenu::*handler)(), Needs needs);

  QWidget& m_window;
  kinetics::LabSession& m_session;
  const kinetics::RunLog& m_log;
  Messenger m_messenger;
  QMenu* m_menu;
  Announcer* m_announcer;
  ProtocolOutput m_protocol;
  struct Item {
    QAction* action;
    Needs needs;
  };
  std::vector<Item> m_items;
};
