// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <memory>

#include "experiment/LabSession.h"
#include "shared/PlainMessage.h"

namespace Ui {
class MainWindow;
}
class PasswordDialog;
class QAction;
class QMenu;

// The program's first window: the picture of glassware, the button that opens
// the lab work beside it, and the picture's popup menu to the answer key.
class MainWindow : public QWidget {
  Q_OBJECT

public:
  // Every lab work window it opens works in `session`.
  explicit MainWindow(kinetics::LabSession& session, Messenger messenger = ShowPlainMessage,
                      QWidget* parent = nullptr);
  ~MainWindow() override;

  // The teacher's password box, made the first time it is asked for; it
  // keeps what was typed for as long as this window lives.
  PasswordDialog& passwordDialog();

public slots:
  void openLabWork();
  void enterPassword();
  void showAnswers();
  void showClassResults();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void openPictureMenuByKeyboard();
  bool passwordUnlocks() const;

  std::unique_ptr<Ui::MainWindow> ui;
  QMenu* pictureMenu;
  QAction* enterPasswordAction;
  QAction* showAnswersAction;
  QAction* classResultsAction;
  kinetics::LabSession& m_session;
  Messenger m_messenger;
  std::unique_ptr<PasswordDialog> m_passwordDialog;
};

extern MainWindow* theMainWindow;
