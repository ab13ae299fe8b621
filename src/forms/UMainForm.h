// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <memory>

#include "experiment/Experiment.h"
#include "experiment/RunLog.h"
#include "forms/PlainMessage.h"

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
  // Every lab work window it opens keeps its runs in `log`.
  TMainForm(kinetics::ExperimentState& state, kinetics::RunLog& log,
            Messenger messenger = ShowPlainMessage, QWidget* parent = nullptr);
  // With a log of its own, gone with the window.
  explicit TMainForm(kinetics::ExperimentState& state, Messenger messenger = ShowPlainMessage,
                     QWidget* parent = nullptr);
  ~TMainForm() override;

public slots:
  void Laba1Click();
  void MyEnterPasswd();
  void MyShowAnswers();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  TMainForm(kinetics::ExperimentState& state, std::unique_ptr<kinetics::RunLog> ownLog,
            kinetics::RunLog* sharedLog, Messenger messenger, QWidget* parent);

  std::unique_ptr<Ui::TMainForm> ui;
  QMenu* MyPopUp;
  QAction* N1;
  QAction* N2;
  kinetics::ExperimentState& m_state;
  Messenger m_messenger;
  std::unique_ptr<kinetics::RunLog> m_ownLog;
  kinetics::RunLog& m_log;
};

extern TMainForm* MainForm;
