// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/ProtocolOutput.h"

#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QStandardPaths>

#include "experiment/ProtocolFileName.h"
#include "modules/ProgramPrinter.h"
#include "protocol/ProtocolDocument.h"
#include "shared/WallClock.h"
#include "widgets/CoreText.h"

// Makes the protocol from the session's log and either shows it in a print preview or saves it as
// a PDF. Both ways first make sure that there is a student's name, then take the words once
// through Words() and hand them on to be painted. The window is held by reference, as the parent
// of the dialogs, so it must outlive this object.
ProtocolOutput::ProtocolOutput(QWidget& window, kinetics::LabSession& session, Messenger messenger)
    : m_window(window), m_session(session), m_messenger(std::move(messenger)) {}

void ProtocolOutput::Print() {
  if (!AskStudent()) {
    return;
  }
  ProtocolPrinter* printer = ProgramPrinter();
  if (printer == nullptr) {
    m_messenger(tr("Печать недоступна: не установлен модуль печати программы."));
    return;
  }
  const ProtocolWords words = Words();
  // The callback refers to the local `words`, so it may be called only until preview() returns.
  printer->preview(m_window, tr("Предварительный просмотр"), JobName(), ProtocolPageLayout,
                   [&words](QPagedPaintDevice& device) { PaintProtocol(words, device); });
}

// Answers the path written, or an empty text when the student gave up or the saving failed; only a
// failure sends a message.
QString ProtocolOutput::SaveAsPdf() {
  if (!AskStudent()) {
    return {};
  }
  const ProtocolWords words = Words();
  // Without a documents folder the dialog would fall back to the program's
  // working folder; the home folder is the better guess.
  QDir folder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
  if (!folder.exists()) {
    folder = QDir::home();
  }
  QFileDialog dialog(&m_window, tr("Сохранить протокол в PDF"), folder.path(),
                     QStringLiteral("PDF (*.pdf)"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // A name typed without ".pdf" still gets it.
  dialog.setDefaultSuffix(QStringLiteral("pdf"));
  dialog.selectFile(folder.filePath(ProtocolFileName(m_session.Log().Student(), WallClockNow())));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return {};
  }
  const QString path = dialog.selectedFiles().constFirst();
  const QString failure = SaveProtocolPdf(words, path);
  if (!failure.isEmpty()) {
    m_messenger(tr("Не удалось сохранить протокол в файл\n%1\n\n%2")
                    .arg(QDir::toNativeSeparators(path), failure));
    return {};
  }
  return path;
}

QString ProtocolOutput::JobName() const {
  return tr("Протокол ЛР1 — %1").arg(FromCore(m_session.Log().Student()));
}

// A name already in the log is used without asking. Otherwise the answer goes to the session, as
// Words() and JobName() take the name from its log.
bool ProtocolOutput::AskStudent() {
  if (!m_session.Log().Student().empty()) {
    return true;
  }
  bool answered = false;
  const QString name = QInputDialog::getText(&m_window, tr("Протокол"), ProtocolStudentPrompt(),
                                             QLineEdit::Normal, QString(), &answered)
                           .trimmed();
  // The name is trimmed first, so one of spaces alone counts as no answer and stops the printing
  // or saving.
  if (!answered || name.isEmpty()) {
    return false;
  }
  m_session.SetStudent(name.toStdString());
  return true;
}

ProtocolWords ProtocolOutput::Words() const {
  return ProtocolWords::Of(
      kinetics::MakeProtocol(m_session.Log(), m_session.Log().Student(), WallClockNow()));
}
