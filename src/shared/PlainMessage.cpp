// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/PlainMessage.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>

// Builds modal boxes titled after the program file: the message and the question each set up a box
// on the stack and hand it to ShowCentred, which blocks until it is answered.
QString ApplicationTitle() {
  const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  if (name.isEmpty()) {
    return name;
  }
  return name.left(1).toUpper() + name.mid(1).toLower();
}

namespace {

void ShowCentred(QMessageBox& box) {
  box.setWindowModality(Qt::ApplicationModal);
  // Sized before it is placed, since the centring below works from the box's frame.
  box.adjustSize();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame = box.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    box.move(frame.topLeft());
  }
  box.exec();
}

} // namespace

void ShowPlainMessage(const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, ApplicationTitle(), text, QMessageBox::Ok);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  ShowCentred(box);
}

bool AskPlainQuestion(const QString& text, const QString& informative, const QString& yes,
                      const QString& no) {
  QMessageBox box(QMessageBox::NoIcon, ApplicationTitle(), text, QMessageBox::NoButton);
  box.setInformativeText(informative);
  QPushButton* yesButton = box.addButton(yes, QMessageBox::YesRole);
  QPushButton* noButton = box.addButton(no, QMessageBox::NoRole);
  box.setDefaultButton(yesButton);
  box.setEscapeButton(noButton);
  ShowCentred(box);
  // Escape or closing the box counts as a click on the escape button, so both return false here.
  return box.clickedButton() == yesButton;
}
