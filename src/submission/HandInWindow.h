// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <memory>
#include <vector>

#include "experiment/HandIn.h"
#include "experiment/RunLog.h"

namespace Ui {
class HandInWindow;
}

class Announcer;
class QComboBox;
class QLineEdit;

// "Сдать работу": the student's own answers, every one optional, before the
// work goes to the teacher's folder: the order and k of each ended run, and E
// for each catalyst with two or more ended runs. It judges nothing.
class HandInWindow : public QDialog {
  Q_OBJECT

public:
  explicit HandInWindow(const kinetics::RunLog& log, QWidget* parent = nullptr);
  ~HandInWindow() override;

  kinetics::HandInAnswers answers() const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  struct RunRow {
    int run;
    QComboBox* order;
    QLineEdit* rateConstant;
  };
  struct EnergyRow {
    kinetics::Catalyst catalyst;
    QLineEdit* energy;
  };

  void announceOrder(const QComboBox& order);

  std::unique_ptr<Ui::HandInWindow> ui;
  Announcer* m_announcer;
  std::vector<RunRow> m_runs;
  std::vector<EnergyRow> m_energies;
};
