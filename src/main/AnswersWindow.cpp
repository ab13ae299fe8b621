// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/AnswersWindow.h"

#include "experiment/Experiment.h"
#include "shared/ScreenFit.h"
#include "ui_AnswersWindow.h"
#include "widgets/ClassicLook.h"

// Fills a dialog with the simulation's constants, read from the core when the dialog is built, so
// the labels cannot drift from what is computed. The window has no further behaviour of its own;
// the pointer below is only defined here and is set by whoever opens the dialog.
AnswersWindow* theAnswersWindow = nullptr;

AnswersWindow::AnswersWindow(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::AnswersWindow>()) {
  ui->setupUi(this);
  // The values the simulation computes with, written as the course writes them.
  const auto number = [](long double value) { return QString::number(static_cast<double>(value)); };
  // QString::number keeps six significant digits by default, so a value of 1234.5678 would read
  // 1234.57.
  ui->energyWithCatalystLabel->setText(
      tr("E с катализ.=%1 [моль/л.]").arg(number(kinetics::ActivationEnergyWithCatalyst)));
  ui->energyWithoutCatalystLabel->setText(
      tr("E без катализ.=%1 [моль/л.]").arg(number(kinetics::ActivationEnergyWithoutCatalyst)));
  ui->preExponentialFactorLabel->setText(tr("A=%1").arg(number(kinetics::PreExponentialFactor)));
  ui->gasConstantLabel->setText(
      tr("R=%1+-%2")
          .arg(number(kinetics::GasConstantReference), number(kinetics::GasConstantUncertainty)));
  FitLabelsToText(*this);
  MakeFixedSizeWindow(*this, Qt::Dialog, TitleBar::CloseBox);
  MoveOnScreen(*this, QPoint(192, 106), FrameMargins(*this), screen());
}

AnswersWindow::~AnswersWindow() = default;
