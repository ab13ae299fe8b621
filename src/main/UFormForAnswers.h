// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TFormForAnswers;
}

// The answer key: the constants the simulation uses, as the core holds them.
class TFormForAnswers : public QDialog {
  Q_OBJECT

public:
  explicit TFormForAnswers(QWidget* parent = nullptr);
  ~TFormForAnswers() override;

private:
  std::unique_ptr<Ui::TFormForAnswers> ui;
};

// The answer window while it is open; null otherwise.
extern TFormForAnswers* FormForAnswers;
