// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/ProtocolOutput.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QStandardPaths>
#include <QToolButton>

#include <algorithm>

#include "experiment/ProtocolFileName.h"
#include "protocol/ProtocolDocument.h"
#include "shared/WallClock.h"
#include "widgets/CoreText.h"

ProtocolOutput::ProtocolOutput(QWidget& window, kinetics::LabSession& session, Messenger messenger)
    : m_window(window), m_session(session), m_messenger(std::move(messenger)) {}

void ProtocolOutput::Print() {
  if (!AskStudent()) {
    return;
  }
  const ProtocolWords words = Words();
  QPrinter printer(QPrinter::HighResolution);
  // The queue's job name, and the file name a printer to files takes from it.
  printer.setDocName(JobName());
  // Laid out as the saved PDF, on the printer's own paper where it names one.
  const QPageSize paper = QPrinterInfo(printer).defaultPageSize();
  printer.setPageLayout(ProtocolPageLayout(paper.isValid() ? paper : QPageSize(QPageSize::A4)));
  QPrintPreviewDialog preview(&printer, &m_window);
  preview.setObjectName(QStringLiteral("ProtocolPreview"));
  preview.setWindowTitle(tr("Предварительный просмотр"));
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                   [&words](QPrinter* target) { PaintProtocol(words, *target); });
  FitPageWidth(preview);
  ReachToolsByTab(preview);
  preview.exec();
}

void ProtocolOutput::ReachToolsByTab(QPrintPreviewDialog& preview) {
  // Qt's tool bar keeps its buttons out of the Tab chain, the Print button
  // among them, and a keyboard could never print.
  for (QToolButton* button : preview.findChildren<QToolButton*>()) {
    button->setFocusPolicy(Qt::TabFocus);
  }
}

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

void ProtocolOutput::FitPageWidth(QPrintPreviewDialog& preview) {
  // A whole page in the window shrinks the plots' labels below reading size;
  // the page's width fills it instead, in a window about as wide as the
  // page on paper where the screen has room, through the dialog's own button
  // so that its tool bar shows the zoom in use. The button's text is Qt's, in
  // whatever language Qt's translation gives it.
  if (const QScreen* screen = preview.screen()) {
    const QRect room = screen->availableGeometry();
    preview.resize(std::min(900, room.width() * 9 / 10), room.height() * 9 / 10);
  }
  // Qt's own text, looked up in Qt's own translation; named apart so that
  // lupdate does not take it for one of ours.
  static constexpr char Context[] = "QPrintPreviewDialog";
  static constexpr char FitWidthText[] = "Fit width";
  const QString fitWidth = QCoreApplication::translate(Context, FitWidthText);
  for (QAction* action : preview.findChildren<QAction*>()) {
    if (action->text() == fitWidth) {
      action->trigger();
      return;
    }
  }
  if (auto* pages = preview.findChild<QPrintPreviewWidget*>()) {
    pages->fitToWidth();
  }
}

QString ProtocolOutput::JobName() const {
  return tr("Протокол ЛР1 — %1").arg(FromCore(m_session.Log().Student()));
}

bool ProtocolOutput::AskStudent() {
  if (!m_session.Log().Student().empty()) {
    return true;
  }
  bool answered = false;
  const QString name = QInputDialog::getText(&m_window, tr("Протокол"), ProtocolStudentPrompt(),
                                             QLineEdit::Normal, QString(), &answered)
                           .trimmed();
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
