// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/UFormForAnswers.h"

#include "forms/ScreenFit.h"
#include "forms/widgets/ClassicLook.h"
#include "ui_UFormForAnswers.h"

// Builds the answers dialog: the captions are fitted, the window's size and frame are fixed, and
// only then is it placed, as its position takes the frame's margins into account.
TFormForAnswers* FormForAnswers = nullptr;

TFormForAnswers::TFormForAnswers(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormForAnswers>()) {
  ui->setupUi(this);
  FitLabelsToText(*this);
  MakeFixedSizeWindow(*this, Qt::Dialog, TitleBar::CloseBox);
  MoveOnScreen(*this, QPoint(192, 106), FrameMargins(*this), screen());
}

// Defined here, where the Ui class is complete, as unique_ptr needs to delete it.
TFormForAnswers::~TFormForAnswers() = default;
