// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <memory>
#include <optional>

#include "experiment/LabSession.h"

namespace Ui {
class CheckWindow;
}

class QComboBox;
class QKeyEvent;
class Announcer;

// The student's check of the worked-out order with k of one run and E of two.
// The verdicts, the attempts and their record in the log are the core's; the
// window only offers the ended runs and shows what the core answers. Nothing
// here shows the drawn order or a true value.
class CheckWindow : public QDialog {
  Q_OBJECT

public:
  explicit CheckWindow(kinetics::LabSession& session, QWidget* parent = nullptr);
  ~CheckWindow() override;

public slots:
  void runChanged();
  void orderChanged();
  void checkRateConstant();
  void pairChanged();
  void checkActivationEnergy();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  bool offerCheckableRuns(); // false where no run has ended
  void connectControls();
  int chosenRun() const;
  void enableRateConstantCheck();
  void enableActivationEnergyCheck();
  void announceRun(const QComboBox& box);
  void announceVerdict(const QString& verdict, std::optional<int> attemptsLeft);

  std::unique_ptr<Ui::CheckWindow> ui;
  kinetics::LabSession& m_session;
  const kinetics::RunLog& m_log;
  Announcer* m_announcer;
};
