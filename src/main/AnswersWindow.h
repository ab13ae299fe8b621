// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class AnswersWindow;
}

// The answer key: the constants the simulation uses, as the core holds them.
class AnswersWindow : public QDialog {
  Q_OBJECT

public:
  explicit AnswersWindow(QWidget* parent = nullptr);
  ~AnswersWindow() override;

private:
  std::unique_ptr<Ui::AnswersWindow> ui;
};

// The answer window while it is open; null otherwise.
extern AnswersWindow* theAnswersWindow;
