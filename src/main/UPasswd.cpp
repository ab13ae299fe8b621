// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/UPasswd.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QProxyStyle>
#include <QValidator>

#include "main/SilentPassword.h"
#include "shared/ResourceImages.h"
#include "shared/ScreenFit.h"
#include "ui_UPasswd.h"
#include "widgets/ClassicColors.h"
#include "widgets/ClassicLook.h"

TFormForPasswd* FormForPasswd = nullptr;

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

TFormForPasswd::TFormForPasswd(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TFormForPasswd>()) {
  ui->setupUi(this);
  ui->BitBtn1->setGlyph(ResourcePixmap(QStringLiteral("glyphs/ok")));
  FitLabelsToText(*this);
  // No close box: only OK or Enter closes it.
  MakeFixedSizeWindow(*this, Qt::Dialog, TitleBar::Bare);
  MoveOnScreen(*this, QPoint(192, 106), FrameMargins(*this), screen());

  auto* style = new AsteriskStyle(QApplication::style()->name());
  style->setParent(ui->Password);
  ui->Password->setStyle(style);
  ui->Password->setValidator(new CapitalsValidator(ui->Password));
  SilencePasswordBoxes();
  ui->Password->setFixedHeight(ui->Password->height());
  SetBaseColor(*ui->Password, clActiveBorder());

  connect(ui->BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
}

TFormForPasswd::~TFormForPasswd() = default;

QString TFormForPasswd::passwordText() const { return ui->Password->text(); }

void TFormForPasswd::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFormForPasswd::closeEvent(QCloseEvent* event) { event->ignore(); }
