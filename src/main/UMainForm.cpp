// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/UMainForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScopeGuard>

#include "lab/ReadingsMenu.h"
#include "lab/ULabaForm.h"
#include "main/UFormForAnswers.h"
#include "main/UPasswd.h"
#include "password/AnswerKey.h"
#include "shared/ResourceImages.h"
#include "shared/ScreenFit.h"
#include "ui_UMainForm.h"
#include "widgets/ClassicColors.h"
#include "widgets/ClassicLook.h"

TMainForm* MainForm = nullptr;

TMainForm::TMainForm(kinetics::LabSession& session, Messenger messenger, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TMainForm>()), m_session(session),
      m_messenger(std::move(messenger)) {
  ui->setupUi(this);
  ui->Chemistry->setPixmap(ResourcePixmap(QStringLiteral("images/chemistry")));
  ui->Laba1->setGlyph(ResourcePixmap(QStringLiteral("glyphs/flask")));
  MakeFixedSizeWindow(*this, Qt::Window, TitleBar::CloseBox);
  MoveOnScreen(*this, QPoint(192, 103), FrameMargins(*this), screen());
  SetWindowColor(*this, clHighlightText());

  MyPopUp = new QMenu(this);
  MyPopUp->setObjectName(QStringLiteral("MyPopUp"));
  N1 = MyPopUp->addAction(tr("Enter password..."));
  N1->setObjectName(QStringLiteral("N1"));
  N2 = MyPopUp->addAction(tr("Посмотреть ответы"));
  N2->setObjectName(QStringLiteral("N2"));
  N2->setEnabled(false);

  ui->Chemistry->installEventFilter(this);
  connect(ui->Laba1, &QPushButton::clicked, this, &TMainForm::Laba1Click);
  connect(N1, &QAction::triggered, this, &TMainForm::MyEnterPasswd);
  connect(N2, &QAction::triggered, this, &TMainForm::MyShowAnswers);
}

TMainForm::~TMainForm() = default;

void TMainForm::Laba1Click() {
  // Destroyed when its modal loop ends, also when an error ends it.
  const auto form = std::make_unique<TLabaForm>(m_session, m_messenger, this);
  LabaForm = form.get();
  const auto forget = qScopeGuard([] { LabaForm = nullptr; });

  // Beside this window, or as near as fits: a window whose controls are off
  // the screen would leave the lab work undone. Both have the same frame.
  const QRect outer = frameGeometry();
  MoveOnScreen(*form, QPoint(outer.left() + outer.width(), outer.top()), FrameMargins(*this),
               screen());
  form->setWindowTitle(tr("Лабораторная работа №1"));
  form->exec();
}

void TMainForm::MyEnterPasswd() {
  if (FormForPasswd == nullptr) {
    return;
  }
  FormForPasswd->exec();
  // Whatever closed the box, the lock follows what it holds now: a wrong
  // entry after a right one locks the answers again.
  N2->setEnabled(kinetics::MatchesAnswerPassword(kinetics::Secret(FormForPasswd->passwordText())));
}

void TMainForm::MyShowAnswers() {
  if (FormForPasswd == nullptr ||
      !kinetics::MatchesAnswerPassword(kinetics::Secret(FormForPasswd->passwordText()))) {
    return;
  }
  const auto form = std::make_unique<TFormForAnswers>(this);
  FormForAnswers = form.get();
  const auto forget = qScopeGuard([] { FormForAnswers = nullptr; });
  form->exec();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui->Chemistry && event->type() == QEvent::ContextMenu) {
    // A right click opens the menu at the mouse, growing upwards.
    const auto* request = static_cast<QContextMenuEvent*>(event);
    if (request->reason() == QContextMenuEvent::Mouse) {
      MyPopUp->popup(request->globalPos() - QPoint(0, MyPopUp->sizeHint().height()));
    } else {
      OpenPopUpByKeyboard();
    }
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TMainForm::contextMenuEvent(QContextMenuEvent* event) {
  // The menu key on the button: the picture has no focus of its own, yet
  // its menu must not need a mouse.
  if (event->reason() == QContextMenuEvent::Keyboard) {
    OpenPopUpByKeyboard();
  }
  event->accept();
}

void TMainForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
    OpenPopUpByKeyboard();
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TMainForm::OpenPopUpByKeyboard() {
  // From the picture's bottom edge upwards, its first item ready for Enter.
  const QRect picture = ui->Chemistry->rect();
  const QPoint bottom = ui->Chemistry->mapToGlobal(QPoint(picture.center().x(), picture.bottom()));
  MyPopUp->popup(bottom - QPoint(0, MyPopUp->sizeHint().height()));
  HighlightFirstEnabledItem(*MyPopUp);
}

void TMainForm::closeEvent(QCloseEvent* event) {
  event->accept();
  QCoreApplication::quit();
}
