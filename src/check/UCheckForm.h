// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <memory>
#include <optional>

#include "experiment/LabSession.h"

namespace Ui {
class TCheckForm;
}

class QComboBox;
class QKeyEvent;
class TAnnouncer;

// The student's check of the worked-out order with k of one run and E of two.
// The verdicts, the attempts and their record in the log are the core's; the
// window only offers the ended runs and shows what the core answers. Nothing
// here shows the drawn order or a true value.
class TCheckForm : public QDialog {
  Q_OBJECT

public:
  explicit TCheckForm(kinetics::LabSession& session, QWidget* parent = nullptr);
  ~TCheckForm() override;

public slots:
  void RunBoxChange();
  void OrderGroupChange();
  void KCheckButtonClick();
  void PairChange();
  void ECheckButtonClick();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  int ChosenRun() const;
  void EnableKCheck();
  void EnableECheck();
  void AnnounceRun(const QComboBox& box);
  void AnnounceVerdict(const QString& verdict, std::optional<int> attemptsLeft);

  std::unique_ptr<Ui::TCheckForm> ui;
  kinetics::LabSession& m_session;
  const kinetics::RunLog& m_log;
  TAnnouncer* m_announcer;
};
