// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/UFormForAnswers.h"

#include "experiment/Experiment.h"
#include "shared/ScreenFit.h"
#include "ui_UFormForAnswers.h"
#include "widgets/ClassicLook.h"

// Builds a read-only dialog whose four labels show the activation energies, the pre-exponential
// factor and the gas constant with its uncertainty. All the work happens in the constructor: the
// texts are set first, then the labels are fitted, and only then is the window's size fixed and
// its place chosen.
TFormForAnswers* FormForAnswers = nullptr;

TFormForAnswers::TFormForAnswers(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormForAnswers>()) {
  ui->setupUi(this);
  // The values the simulation computes with, written as the course writes them.
  const auto number = [](long double value) { return QString::number(static_cast<double>(value)); };
  ui->Label1->setText(
      tr("E с катализ.=%1 [моль/л.]").arg(number(kinetics::ActivationEnergyWithCatalyst)));
  ui->Label5->setText(
      tr("E без катализ.=%1 [моль/л.]").arg(number(kinetics::ActivationEnergyWithoutCatalyst)));
  ui->Label2->setText(tr("A=%1").arg(number(kinetics::PreExponentialFactor)));
  ui->Label3->setText(
      tr("R=%1+-%2")
          .arg(number(kinetics::GasConstantReference), number(kinetics::GasConstantUncertainty)));
  FitLabelsToText(*this);
  MakeFixedSizeWindow(*this, Qt::Dialog, TitleBar::CloseBox);
  MoveOnScreen(*this, QPoint(192, 106), FrameMargins(*this), screen());
}

// Defined here, where the generated Ui class is complete, because unique_ptr needs the full type
// to delete it.
TFormForAnswers::~TFormForAnswers() = default;
