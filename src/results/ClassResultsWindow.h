// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>

#include <memory>

#include "results/ClassResults.h"
#include "shared/PlainMessage.h"

namespace Ui {
class ClassResultsWindow;
}
class Announcer;

// "Результаты группы", behind the teacher's password: one row per hand-in of
// the folder, right and wrong marked, sortable by any column; the table to
// the clipboard or a PDF page; the files it could not read, with the reason.
class ClassResultsWindow : public QDialog {
  Q_OBJECT

public:
  // `folder` empty: none is set, and the teacher chooses one.
  ClassResultsWindow(const QString& folder, Messenger messenger, QWidget* parent = nullptr);
  ~ClassResultsWindow() override;

  // Reads `folder` again and shows what it holds.
  void showFolder(const QString& folder);

  // The table as a PDF file's bytes, on one landscape A4 page or more.
  QByteArray tablePdf() const;

public slots:
  void chooseFolder();
  void copyTable();
  void saveAsPdf();

private:
  std::unique_ptr<Ui::ClassResultsWindow> ui;
  Messenger m_messenger;
  Announcer* m_announcer;
  QString m_folder;
  std::unique_ptr<ClassTable> m_table;
};
