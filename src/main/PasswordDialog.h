// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class PasswordDialog;
}

// The teacher's password box. Made once, at its first opening, it keeps its
// text and focus between openings; only its OK button or Enter closes it.
class PasswordDialog : public QDialog {
  Q_OBJECT

public:
  explicit PasswordDialog(QWidget* parent = nullptr);
  ~PasswordDialog() override;

  QString passwordText() const;

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  std::unique_ptr<Ui::PasswordDialog> ui;
};
