// SPDX-License-Identifier: GPL-3.0-or-later
#include "submission/HandInOutput.h"

#include <QFile>
#include <QSysInfo>

#include <cstring>

#include "experiment/Protocol.h"
#include "password/SystemSettings.h"
#include "protocol/ProtocolDocument.h"
#include "shared/WallClock.h"
#include "submission/ResultsFile.h"

// Turns a run log and the student's answers into a PDF protocol and a JSON results file, and
// reports the outcome as text. HandIn makes both files' bytes in memory, then passes them to
// WriteHandIn in one call; ProblemText words what the writer reports. The context comes in as an
// argument, so the record, the protocol and the file name all carry the same time.
kinetics::HandInContext HandInOutput::Context() {
  return {KINETICS_VERSION, QSysInfo::machineHostName().toStdString(), WallClockNow(),
          //: The interface's language as the results file names it: en in English.
          tr("ru").toStdString(), kinetics::SelfCheckEnabled()};
}

HandInOutput::Outcome HandInOutput::HandIn(const kinetics::RunLog& log,
                                           const kinetics::HandInAnswers& answers,
                                           const QString& folder,
                                           const kinetics::HandInContext& context) {
  const kinetics::HandInRecord record = kinetics::MakeHandInRecord(log, context, answers);
  kinetics::Protocol protocol = kinetics::MakeProtocol(log, log.Student(), context.time);
  // Taken from the record, so the PDF prints the same answers that the results file stores.
  protocol.answers = record.answers;
  const QByteArray pdf = ProtocolPdf(ProtocolWords::Of(protocol));
  // Checked before the writer is called, so a failed drawing puts nothing in the folder.
  if (pdf.isEmpty()) {
    return {false, tr("Не удалось нарисовать протокол. Работа не сдана.")};
  }
  const QByteArray json = ResultsFile::Bytes(record);
  // Both files share one base name and differ in their endings.
  const kinetics::HandInWritten written = kinetics::WriteHandIn(
      QFile::encodeName(folder).toStdString(),
      kinetics::HandInName(log.Student(), context.computer, context.time),
      {{ProtocolFileEnding, pdf.toStdString()}, {ResultsFileEnding, json.toStdString()}});
  if (written.problem != kinetics::HandInProblem::None) {
    return {false, ProblemText(written, folder)};
  }
  return {true, tr("Работа сдана: %1").arg(folder)};
}

QString HandInOutput::ProblemText(const kinetics::HandInWritten& written, const QString& folder) {
  QString why;
  switch (written.problem) {
  case kinetics::HandInProblem::None:
    return {};
  case kinetics::HandInProblem::FolderMissing:
    why = tr("Папка для сдачи работ не найдена:");
    break;
  case kinetics::HandInProblem::NotTheFolder:
    why = tr("На месте папки для сдачи работ ссылка или не папка:");
    break;
  case kinetics::HandInProblem::NoPermission:
    why = tr("Нет права создавать файлы в папке для сдачи работ:");
    break;
  case kinetics::HandInProblem::ReadOnly:
    why = tr("Папка для сдачи работ доступна только для чтения:");
    break;
  case kinetics::HandInProblem::DiskFull:
    why = tr("На диске с папкой для сдачи работ нет места:");
    break;
  case kinetics::HandInProblem::Failed:
    // The system's message is in the locale's encoding, hence fromLocal8Bit.
    why = tr("Не удалось записать работу в папку для сдачи работ (%1):")
              .arg(QString::fromLocal8Bit(std::strerror(written.error)));
    break;
  }
  // The call with several arguments fills all markers in one pass, so a "%1" within the folder's
  // name stays as it is.
  return QStringLiteral("%1\n%2\n\n%3")
      .arg(why, folder, tr("Работа не сдана. Сообщите преподавателю."));
}
