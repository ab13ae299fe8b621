// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

#include "app/Language.h"

namespace kinetics::app {

// What the command line asks of the program. Qt's own options (-platform,
// -style, ...) are let through for the application object to take.
struct CommandLineRequest {
  enum class Kind { Run, Help, Version, WrongUsage };

  Kind kind = Kind::Run;
  QString problem;                  // one line, for WrongUsage
  bool platformChosen = false;      // -platform was given
  bool x11DisplayNamed = false;     // -display was given, as $DISPLAY names one
  std::optional<Language> language; // --language, when given
};

// `arguments` without the program's name.
CommandLineRequest ReadCommandLine(const QStringList& arguments);

// Which platform plugins to try when the user has not chosen one. The
// windows place themselves (the lab work beside the main window), which only
// X11 allows, so X11 comes first, through Xwayland on a Wayland desktop.
struct PlatformPlan {
  enum class Kind { AsChosen, Try, NoDisplay };

  Kind kind = Kind::AsChosen;
  QByteArray platforms; // for Try, in Qt's "first;second" form
};

PlatformPlan PlanPlatform(bool chosenByUser, bool x11DisplayNamed, bool waylandDisplayNamed);

QString HelpText();
QString VersionText();
QString NoDisplayText();

// What start-up goes on with: an exit status when the program must end here,
// else the language the command line asked for, if any.
struct StartPlan {
  std::optional<int> exitStatus;
  std::optional<Language> language;
};

// Everything before the application object: answers --help, --version and a
// wrong argument, says so when no display is named, and otherwise picks the
// platform.
StartPlan PrepareStart(int argc, char** argv);

// Holds Qt's messages back while the application object starts its platform.
// If the platform cannot start, Qt's fatal message (with its advice to
// reinstall) becomes the two lines of NoDisplayText() and exit status 1, with
// no abort and no core file; once started, the held messages are let out.
class PlatformStartGuard {
public:
  PlatformStartGuard();
  ~PlatformStartGuard();
  PlatformStartGuard(const PlatformStartGuard&) = delete;
  PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;

  void started();
};

} // namespace kinetics::app
