#pragma once

#include <QKeySequence>
#include <QObject>
#include <QString>

#include <vector>

#include "experiment/RunLog.h"
#include "forms/PlainMessage.h"

class QAction;
class QLineEdit;
class QMenu;
class QPoint;
class QWidget;

// The lab window's context menu: the readings to the clipboard, the log of
// runs, the protocol on paper or as PDF. Its items are the window's actions,
// so their shortcuts work wherever the window is active. A right click or the
// menu key anywhere on the window opens it, except in the window's edit box,
// which keeps its own edit menu and its own Ctrl+C while text is selected.
class TReadingsMenu : public QObject {
  Q_OBJECT

public:
  TReadingsMenu(QWidget& window, QLineEdit& editBox, kinetics::RunLog& log, Messenger messenger);

  // Greys the items with nothing to act on; the window calls it whenever
  // the log may have changed.
  void Refresh();

  QMenu* menu() const { return Menu; }

public slots:
  void CopyReadings();
  void ShowLog();
  void PrintProtocol();
  void SaveProtocol();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  enum class Needs { Nothing, CurrentReading, AnyRun };
  void AddItem(const char* name, const QString& text, const QKeySequence& shortcut,
               void (TReadingsMenu::*handler)(), Needs needs);
  bool AskStudent();
  kinetics::Protocol MakeProtocol() const;

  QWidget& window;
  QLineEdit& editBox;
  kinetics::RunLog& log;
  Messenger messenger;
  QMenu* Menu;
  struct Item {
    QAction* action;
    Needs needs;
  };
  std::vector<Item> items;
};
