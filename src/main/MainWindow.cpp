// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/MainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScopeGuard>

#include "lab/LabWindow.h"
#include "main/AnswersWindow.h"
#include "main/PasswordDialog.h"
#include "modules/ProgramPassword.h"
#include "password/SystemSettings.h"
#include "results/ClassResultsWindow.h"
#include "shared/MenuHighlight.h"
#include "shared/ResourceImages.h"
#include "shared/ScreenFit.h"
#include "ui_MainWindow.h"
#include "widgets/ClassicColors.h"
#include "widgets/ClassicLook.h"

MainWindow* theMainWindow = nullptr;

MainWindow::MainWindow(kinetics::LabSession& session, Messenger messenger, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::MainWindow>()), m_session(session),
      m_messenger(std::move(messenger)) {
  ui->setupUi(this);
  ui->picture->setPixmap(ResourcePixmap(QStringLiteral("images/chemistry")));
  ui->labWorkButton->setGlyph(ResourcePixmap(QStringLiteral("glyphs/flask")));
  MakeFixedSizeWindow(*this, Qt::Window, TitleBar::CloseBox);
  MoveOnScreen(*this, QPoint(192, 103), FrameMargins(*this), screen());
  SetWindowColor(*this, clHighlightText());

  pictureMenu = new QMenu(this);
  pictureMenu->setObjectName(QStringLiteral("pictureMenu"));
  // English in the Russian menu on purpose: the item keeps its text letter for letter.
  enterPasswordAction = pictureMenu->addAction(tr("Enter password..."));
  enterPasswordAction->setObjectName(QStringLiteral("enterPasswordAction"));
  showAnswersAction = pictureMenu->addAction(tr("Посмотреть ответы"));
  showAnswersAction->setObjectName(QStringLiteral("showAnswersAction"));
  showAnswersAction->setEnabled(false);
  classResultsAction = pictureMenu->addAction(tr("Результаты группы..."));
  classResultsAction->setObjectName(QStringLiteral("classResultsAction"));
  classResultsAction->setEnabled(false);

  ui->picture->installEventFilter(this);
  connect(ui->labWorkButton, &QPushButton::clicked, this, &MainWindow::openLabWork);
  connect(enterPasswordAction, &QAction::triggered, this, &MainWindow::enterPassword);
  connect(showAnswersAction, &QAction::triggered, this, &MainWindow::showAnswers);
  connect(classResultsAction, &QAction::triggered, this, &MainWindow::showClassResults);
}

MainWindow::~MainWindow() = default;

void MainWindow::openLabWork() {
  // Destroyed when its modal loop ends, also when an error ends it.
  const auto form = std::make_unique<LabWindow>(m_session, m_messenger, this);
  theLabWindow = form.get();
  const auto forget = qScopeGuard([] { theLabWindow = nullptr; });

  // Beside this window, or as near as fits: a window whose controls are off
  // the screen would leave the lab work undone. Both have the same frame.
  const QRect outer = frameGeometry();
  MoveOnScreen(*form, QPoint(outer.left() + outer.width(), outer.top()), FrameMargins(*this),
               screen());
  form->setWindowTitle(tr("Лабораторная работа №1"));
  form->exec();
}

PasswordDialog& MainWindow::passwordDialog() {
  // Made at the first opening rather than before the first paint, which
  // would pay for a box most runs never show.
  if (!m_passwordDialog) {
    m_passwordDialog = std::make_unique<PasswordDialog>();
  }
  return *m_passwordDialog;
}

bool MainWindow::passwordUnlocks() const {
  if (!m_passwordDialog) {
    return false;
  }
  // The program reads the hash; the module, which links the hashing, only
  // compares, so it never reads the settings on its own.
  const std::optional<QString> hash = kinetics::AnswerPasswordHash();
  if (!hash) {
    return false;
  }
  const PasswordCheck* check = ProgramPasswordCheck();
  if (check == nullptr) {
    m_messenger(tr("Пароль не проверить: не установлен модуль проверки пароля программы."));
    return false;
  }
  return check->verify(*hash, m_passwordDialog->passwordText());
}

void MainWindow::enterPassword() {
  passwordDialog().exec();
  // Whatever closed the box, the lock follows what it holds now: a wrong
  // entry after a right one locks the answers again.
  const bool unlocked = passwordUnlocks();
  showAnswersAction->setEnabled(unlocked);
  classResultsAction->setEnabled(unlocked);
}

void MainWindow::showAnswers() {
  if (!passwordUnlocks()) {
    return;
  }
  const auto form = std::make_unique<AnswersWindow>(this);
  theAnswersWindow = form.get();
  const auto forget = qScopeGuard([] { theAnswersWindow = nullptr; });
  form->exec();
}

void MainWindow::showClassResults() {
  if (!passwordUnlocks()) {
    return;
  }
  ClassResultsWindow form(kinetics::HandInFolderSetting().value_or(QString()), m_messenger, this);
  form.exec();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ui->picture && event->type() == QEvent::ContextMenu) {
    // A right click opens the menu at the mouse, growing upwards.
    const auto* request = static_cast<QContextMenuEvent*>(event);
    if (request->reason() == QContextMenuEvent::Mouse) {
      pictureMenu->popup(request->globalPos() - QPoint(0, pictureMenu->sizeHint().height()));
    } else {
      openPictureMenuByKeyboard();
    }
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void MainWindow::contextMenuEvent(QContextMenuEvent* event) {
  // The menu key on the button: the picture has no focus of its own, yet
  // its menu must not need a mouse.
  if (event->reason() == QContextMenuEvent::Keyboard) {
    openPictureMenuByKeyboard();
  }
  event->accept();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
    openPictureMenuByKeyboard();
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void MainWindow::openPictureMenuByKeyboard() {
  // From the picture's bottom edge upwards, its first item ready for Enter.
  const QRect picture = ui->picture->rect();
  const QPoint bottom = ui->picture->mapToGlobal(QPoint(picture.center().x(), picture.bottom()));
  pictureMenu->popup(bottom - QPoint(0, pictureMenu->sizeHint().height()));
  HighlightFirstEnabledItem(*pictureMenu);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  QCoreApplication::quit();
}
