// SPDX-License-Identifier: GPL-3.0-or-later
// Kinetics: a simulated lab work on reaction kinetics.
//
// Everything after start-up is an event on one thread. A window's handler
// reads its controls and calls the experiment core (src/experiment), the core
// answers with an outcome, and the window mirrors that outcome in its
// controls and message boxes. The core never shows anything itself.

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/Language.h"
#include "app/TerminationSignals.h"
#include "experiment/LabSession.h"
#include "main/JournalStart.h"
#include "main/MainWindow.h"
#include "password/SystemSettings.h"
#include "shared/WallClock.h"

#include <optional>

int main(int argc, char* argv[]) {
  const kinetics::app::StartPlan plan = kinetics::app::PrepareStart(argc, argv);
  if (plan.exitStatus) {
    return *plan.exitStatus;
  }
  kinetics::app::PlatformStartGuard platformStart;
  Application application(argc, argv);
  // Asked to stop once Qt has spoken (the held messages go out with
  // started()), the program ends in order.
  const TerminationSignals termination;
  platformStart.started();
  // The command line, then the computer's setting; Qt's own Russian waits for
  // the main window's first paint.
  const std::optional<QString> setting = kinetics::LanguageSetting();
  const kinetics::app::Language language = kinetics::app::ChooseLanguage(
      plan.language, setting ? kinetics::app::LanguageNamed(*setting) : std::nullopt);
  kinetics::app::InstallTranslations(application, language, true);

  // One experiment for the program's whole run, which every lab work window
  // goes on with, and its log of runs. Each lab window seeds the drawn orders
  // afresh from the clock.
  kinetics::LabSession session(ClockSeed());

  MainWindow mainForm(session);
  theMainWindow = &mainForm;

  // The log on disk, change by change; opened, and an earlier work offered,
  // once the main window has painted.
  JournalStart journal(session);
  journal.OpenAfterFirstPaint(mainForm);

  mainForm.show();
  const int status = Application::exec();
  theMainWindow = nullptr;
  return status;
}
