// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <memory>

#include "experiment/LabSession.h"
#include "shared/PlainMessage.h"

namespace Ui {
class TMainForm;
}
class QAction;
class QMenu;

// The program's first window: the picture of glassware, the button that opens
// the lab work beside it, and the picture's popup menu to the answer key.
class TMainForm : public QWidget {
  Q_OBJECT

public:
  // Every lab work window it opens works in `session`.
  explicit TMainForm(kinetics::LabSession& session, Messenger messenger = ShowPlainMessage,
                     QWidget* parent = nullptr);
  ~TMainForm() override;

public slots:
  void Laba1Click();
  void MyEnterPasswd();
  void MyShowAnswers();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void OpenPopUpByKeyboard();

  std::unique_ptr<Ui::TMainForm> ui;
  QMenu* MyPopUp;
  QAction* N1;
  QAction* N2;
  kinetics::LabSession& m_session;
  Messenger m_messenger;
};

extern TMainForm* MainForm;
