// SPDX-License-Identifier: GPL-3.0-or-later
#include "lab/ReadingsCommands.h"

#include <QFileInfo>

#include <optional>

#include "check/CheckWindow.h"
#include "experiment/RunSeries.h"
#include "log/LogWindow.h"
#include "password/SystemSettings.h"
#include "plot/PlotWindow.h"
#include "shared/PlainClipboard.h"
#include "shared/RunTexts.h"
#include "submission/HandInOutput.h"
#include "submission/HandInWindow.h"
#include "widgets/Announcer.h"

// Each command looks up its run or log when it is called and then copies text, opens a modal
// window over the lab window or hands over to m_protocol, which both printing and saving share.
// Outcomes go out through the announcer or the messenger. m_protocol takes the member m_messenger,
// because the parameter has already been moved from; this needs m_messenger declared before
// m_protocol.
ReadingsCommands::ReadingsCommands(QWidget& window, kinetics::LabSession& session,
                                   Messenger messenger)
    : QObject(&window), m_window(window), m_session(session), m_log(session.Log()),
      m_messenger(std::move(messenger)), m_announcer(new Announcer(&window)),
      m_protocol(window, session, m_messenger) {
  setObjectName(QStringLiteral("ReadingsCommands"));
  m_announcer->setObjectName(QStringLiteral("ReadingsAnnouncer"));
}

void ReadingsCommands::copyReadings() {
  if (const kinetics::RunEntry* run = m_log.CurrentRun()) {
    CopyPlainText(RunTexts::RunText(*run));
    m_announcer->announce(tr("Показания скопированы в буфер обмена"));
  }
}

void ReadingsCommands::showLog() {
  LogWindow form(m_log, &m_window);
  form.exec();
}

void ReadingsCommands::showPlot() {
  // The run on the lab window's table, or the log's last once the table is
  // empty again.
  const kinetics::RunEntry* run = m_log.CurrentRun();
  if (run == nullptr && !m_log.Runs().empty()) {
    run = &m_log.Runs().back();
  }
  // Still null only when the log holds no runs at all.
  if (run == nullptr) {
    return;
  }
  PlotWindow form({kinetics::PlotSeriesOf(*run)}, &m_window);
  form.exec();
}

// The setting is asked again here because the menu's greying is only as fresh as its last refresh.
void ReadingsCommands::checkWork() {
  if (!kinetics::SelfCheckEnabled()) {
    return;
  }
  CheckWindow form(m_session, &m_window);
  form.exec();
}

void ReadingsCommands::printProtocol() { m_protocol.Print(); }

void ReadingsCommands::saveProtocol() {
  const QString saved = m_protocol.SaveAsPdf();
  // An empty path means there is no saved file to announce.
  if (!saved.isEmpty()) {
    m_announcer->announce(tr("Протокол сохранён: %1").arg(QFileInfo(saved).fileName()));
  }
}

void ReadingsCommands::handIn() {
  // The folder is read afresh: the teacher may name or clear it meanwhile.
  const std::optional<QString> folder = kinetics::HandInFolderSetting();
  // The order matters: AskStudent comes last, so it is reached only with a folder set and at least
  // one answerable run.
  if (!folder || kinetics::AnswerableRuns(m_log).empty() || !m_protocol.AskStudent()) {
    return;
  }
  HandInWindow form(m_log, &m_window);
  if (form.exec() != QDialog::Accepted) {
    return;
  }
  // The folder read at the start is used even if the setting changes while the window is open.
  const HandInOutput::Outcome outcome =
      HandInOutput::HandIn(m_log, form.answers(), *folder, HandInOutput::Context());
  if (outcome.handedIn) {
    m_announcer->announce(outcome.message);
  }
  // The message is shown on success and failure alike; only success is announced as well.
  m_messenger(outcome.message);
}
