// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/PasswordDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QProxyStyle>
#include <QValidator>

#include "main/SilentPassword.h"
#include "shared/ResourceImages.h"
#include "shared/ScreenFit.h"
#include "ui_PasswordDialog.h"
#include "widgets/ClassicColors.h"
#include "widgets/ClassicLook.h"

namespace {

// Turns letters into capitals as they are typed or pasted. Character by
// character, so the text keeps its length and the cursor its place.
class CapitalsValidator : public QValidator {
public:
  using QValidator::QValidator;
  State validate(QString& input, int& /*position*/) const override {
    for (QChar& c : input) {
      c = c.toUpper();
    }
    return Acceptable;
  }
};

// Shows each typed character as "*", whatever the style's own bullet.
class AsteriskStyle : public QProxyStyle {
public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_LineEdit_PasswordCharacter) {
      return '*';
    }
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

} // namespace

PasswordDialog::PasswordDialog(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::PasswordDialog>()) {
  ui->setupUi(this);
  ui->okButton->setGlyph(ResourcePixmap(QStringLiteral("glyphs/ok")));
  FitLabelsToText(*this);
  // No close box: only OK or Enter closes it.
  MakeFixedSizeWindow(*this, Qt::Dialog, TitleBar::Bare);
  MoveOnScreen(*this, QPoint(192, 106), FrameMargins(*this), screen());

  auto* style = new AsteriskStyle(QApplication::style()->name());
  style->setParent(ui->passwordEdit);
  ui->passwordEdit->setStyle(style);
  ui->passwordEdit->setValidator(new CapitalsValidator(ui->passwordEdit));
  SilencePasswordBoxes();
  ui->passwordEdit->setFixedHeight(ui->passwordEdit->height());
  SetBaseColor(*ui->passwordEdit, clActiveBorder());

  connect(ui->okButton, &QPushButton::clicked, this, &QDialog::accept);
}

PasswordDialog::~PasswordDialog() = default;

QString PasswordDialog::passwordText() const { return ui->passwordEdit->text(); }

void PasswordDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void PasswordDialog::closeEvent(QCloseEvent* event) { event->ignore(); }
