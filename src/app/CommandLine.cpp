// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include <QGuiApplication>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <vector>

namespace kinetics::app {

namespace {

using namespace Qt::StringLiterals;
using namespace std::string_view_literals;

// Qt's own options, as its application objects take them (with one dash or
// two); anything else on the command line is a mistake.
constexpr std::array OptionsWithValue = {
    "platform"sv,        "platformpluginpath"sv, "platformtheme"sv, "plugin"sv,
    "qwindowgeometry"sv, "qwindowicon"sv,        "qwindowtitle"sv,  "session"sv,
    "display"sv,         "geometry"sv,           "style"sv,         "stylesheet"sv};
// style and stylesheet stand in both tables, so "-style fusion" and "-style=fusion" both pass;
// qmljsdebugger is taken only with "=".
constexpr std::array OptionsWithEquals = {"style"sv, "stylesheet"sv, "qmljsdebugger"sv};
constexpr std::array Flags = {"reverse"sv, "widgetcount"sv, "nograb"sv, "dograb"sv};

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& names, const QString& name) {
  // A character outside Latin-1 becomes '?', which no name in the tables contains, so a Cyrillic
  // word cannot match by accident.
  const QByteArray latin = name.toLatin1();
  const std::string_view wanted(latin.constData(), static_cast<std::size_t>(latin.size()));
  return std::find(names.begin(), names.end(), wanted) != names.end();
}

// All three texts go into one arg() call, which substitutes in a single pass: an argument that
// itself contains "%2" is shown as typed instead of being filled in.
CommandLineRequest Wrong(const QString& argument, const QString& russian, const QString& english) {
  return {CommandLineRequest::Kind::WrongUsage,
          u"kinetics: %1: %2 / %3 (kinetics --help)"_s.arg(argument, russian, english), false,
          false, std::nullopt};
}

// What is told to the user when no platform could start, in place of Qt's
// fatal message.
constexpr char NoDisplayLines[] =
    "kinetics: нет графического дисплея — запустите программу в графическом сеансе\n"
    "kinetics: no graphical display; start the program in a desktop session\n";

} // namespace

// Reads from left to right and stops at the first help, version or mistake, so order matters:
// "--help foo" answers Help, while "foo --help" is WrongUsage for "foo".
CommandLineRequest ReadCommandLine(const QStringList& arguments) {
  CommandLineRequest request;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (argument == "-h"_L1 || argument == "--help"_L1) {
      return {CommandLineRequest::Kind::Help, {}, false, false, std::nullopt};
    }
    if (argument == "--version"_L1) {
      return {CommandLineRequest::Kind::Version, {}, false, false, std::nullopt};
    }
    // An empty argument fails the first test, and a lone "-" or "--" is refused too: there are no
    // positional arguments for "--" to introduce.
    if (!argument.startsWith(u'-') || argument.size() == 1 || argument == "--"_L1) {
      return Wrong(argument, u"лишний аргумент"_s, u"unexpected argument"_s);
    }
    // One or two dashes are cut off, so "-platform" and "--platform" both give "platform". The
    // --language test below looks at the whole argument instead, so "-language" ends as an unknown
    // option.
    const QString name = argument.mid(argument.startsWith("--"_L1) ? 2 : 1);
    const qsizetype equals = name.indexOf(u'=');
    if (argument == "--language"_L1 || argument.startsWith("--language="_L1)) {
      QString code;
      if (equals >= 0) {
        code = name.mid(equals + 1);
      } else if (i + 1 < arguments.size()) {
        // The next argument is consumed whatever it looks like: "--language --help" reports an
        // unknown language and does not show the help.
        code = arguments[++i];
      } else {
        return Wrong(argument, u"нужно значение en или ru"_s, u"needs a value, en or ru"_s);
      }
      // Each --language overwrites the one before, so the last wins. "--language=" gives an empty
      // code, which LanguageNamed does not know, and is refused below.
      request.language = LanguageNamed(code);
      if (!request.language) {
        const QString typed = equals >= 0 ? argument : argument + u' ' + code;
        return Wrong(typed, u"неизвестный язык, нужно en или ru"_s,
                     u"unknown language; use en or ru"_s);
      }
      continue;
    }
    // Only the name before "=" is checked; the text after it is left to Qt. "-platform=xcb" is
    // refused because platform is not among OptionsWithEquals.
    if (equals >= 0) {
      if (!Contains(OptionsWithEquals, name.left(equals))) {
        return Wrong(argument, u"неизвестный параметр"_s, u"unknown option"_s);
      }
    } else if (Contains(OptionsWithValue, name)) {
      if (i + 1 == arguments.size()) {
        return Wrong(argument, u"нужно значение"_s, u"needs a value"_s);
      }
      // Once set, both flags stay set through later options. PrepareStart combines them with the
      // environment, since Qt has not yet read these options at that point.
      request.platformChosen = request.platformChosen || name == "platform"_L1;
      request.x11DisplayNamed = request.x11DisplayNamed || name == "display"_L1;
      // Steps over the value so that it is not read as an option: in "-style --help" the second
      // word is the style's value.
      ++i;
    } else if (!Contains(Flags, name)) {
      return Wrong(argument, u"неизвестный параметр"_s, u"unknown option"_s);
    }
  }
  return request;
}

// The tests run in order of precedence: the user's choice stands even with no display named, and
// an X11 display outranks a Wayland one. With only a Wayland display the answer is Try "wayland";
// with neither it is NoDisplay.
PlatformPlan PlanPlatform(bool chosenByUser, bool x11DisplayNamed, bool waylandDisplayNamed) {
  if (chosenByUser) {
    return {PlatformPlan::Kind::AsChosen, {}};
  }
  if (x11DisplayNamed) {
    // Wayland stays in the list as the second attempt even when no Wayland display is named.
    return {PlatformPlan::Kind::Try, QByteArrayLiteral("xcb;wayland")};
  }
  // X11 cannot start without $DISPLAY: trying it would only add a warning.
  if (waylandDisplayNamed) {
    return {PlatformPlan::Kind::Try, QByteArrayLiteral("wayland")};
  }
  return {PlatformPlan::Kind::NoDisplay, {}};
}

QString HelpText() {
  return uR"(Использование: kinetics [--language en|ru] [параметры Qt]
               kinetics -h | --help | --version
Usage: kinetics [--language en|ru] [Qt options]
       kinetics -h | --help | --version

Модель лабораторной работы по кинетике химической реакции.
A simulated lab work on the rate of a chemical reaction.

  -h, --help       эта справка / this help
  --version        версия программы / the program's version
  --language ЯЗЫК  язык окон: ru (русский, по умолчанию) или en (английский)
                   the interface's language: ru (Russian, the default) or en
  -platform ИМЯ    платформа Qt: xcb, wayland, offscreen / the Qt platform
  -style ИМЯ       стиль Qt / the Qt widget style

Без -platform и QT_QPA_PLATFORM программа пробует X11 (xcb), затем Wayland.
Without -platform or QT_QPA_PLATFORM it tries X11 (xcb), then Wayland.
Пароль учителя задаёт kinetics-set-password(8); подробнее: man kinetics.
The teacher's password is set by kinetics-set-password(8); more: man kinetics.
)"_s;
}

QString VersionText() { return u"kinetics " KINETICS_VERSION "\n"_s; }

QString NoDisplayText() { return QString::fromUtf8(NoDisplayLines); }

// Must run before the application object is constructed, because Qt reads QT_QPA_PLATFORM there.
// The exit status is 0 after help or version, 2 for wrong usage and 1 with no display; an empty
// status means start-up goes on.
StartPlan PrepareStart(int argc, char** argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) {
    arguments.append(QString::fromLocal8Bit(argv[i]));
  }
  const CommandLineRequest request = ReadCommandLine(arguments);
  switch (request.kind) {
  case CommandLineRequest::Kind::Help:
    std::fputs(HelpText().toUtf8().constData(), stdout);
    return {0, std::nullopt};
  case CommandLineRequest::Kind::Version:
    std::fputs(VersionText().toUtf8().constData(), stdout);
    return {0, std::nullopt};
  case CommandLineRequest::Kind::WrongUsage:
    std::fputs((request.problem + u'\n').toUtf8().constData(), stderr);
    return {2, std::nullopt};
  case CommandLineRequest::Kind::Run:
    break;
  }

  // A variable that is set but empty counts as absent, here and for both displays below.
  const bool chosen = request.platformChosen || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
  const bool x11 = request.x11DisplayNamed || !qEnvironmentVariableIsEmpty("DISPLAY");
  const PlatformPlan plan =
      PlanPlatform(chosen, x11, !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
  if (plan.kind == PlatformPlan::Kind::NoDisplay) {
    std::fputs(NoDisplayLines, stderr);
    return {1, std::nullopt};
  }
  if (plan.kind == PlatformPlan::Kind::Try) {
    // Reached only when QT_QPA_PLATFORM was empty or unset, so no value of the user's is
    // overwritten. Processes started later inherit it.
    qputenv("QT_QPA_PLATFORM", plan.platforms);
  }
  // A Wayland compositor finds the menu entry, and with it the icon, by this.
  QGuiApplication::setDesktopFileName(u"org.kinetics.kinetics"_s);
  return {std::nullopt, request.language};
}

namespace {

// An owning copy of a message. QMessageLogContext carries bare pointers that need not outlive the
// handler's call, so the texts are copied; a null pointer becomes a null QByteArray, which lets
// started() hand back null again.
struct HeldMessage {
  QtMsgType type;
  QByteArray file;
  int line;
  QByteArray function;
  QByteArray category;
  QString text;
};

// Guards the three variables below, as Qt may call a message handler from any thread. They are
// shared by the whole process, so only one PlatformStartGuard may be active at a time.
std::mutex heldMutex;
std::vector<HeldMessage> held;
QtMessageHandler previousHandler = nullptr;
bool holding = false;

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    // Qt would abort after this; its advice to reinstall does not fit here.
    std::fputs(NoDisplayLines, stderr);
    // std::_Exit runs no destructors or atexit handlers and need not flush streams, so the text is
    // pushed out first.
    std::fflush(stderr);
    std::_Exit(1);
  }
  const std::lock_guard lock(heldMutex);
  held.push_back({type, context.file, context.line, context.function, context.category, text});
}

} // namespace

PlatformStartGuard::PlatformStartGuard() {
  const std::lock_guard lock(heldMutex);
  holding = true;
  previousHandler = qInstallMessageHandler(HoldMessage);
}

// Lets the messages out also when the scope is left without a call to started(); after such a call
// it finds holding false and does nothing.
PlatformStartGuard::~PlatformStartGuard() { started(); }

void PlatformStartGuard::started() {
  std::vector<HeldMessage> messages;
  {
    const std::lock_guard lock(heldMutex);
    if (!holding) {
      return;
    }
    holding = false;
    qInstallMessageHandler(previousHandler);
    // Takes the messages over in one step and leaves the shared list empty.
    messages.swap(held);
  }
  // Replayed in order of arrival, after the previous handler is back: with HoldMessage still
  // installed, qt_message_output would only hand each message to it again. The lock is released by
  // now, so a handler that is slow or logs itself holds up no other thread.
  for (const HeldMessage& message : messages) {
    const QMessageLogContext context(
        message.file.isNull() ? nullptr : message.file.constData(), message.line,
        message.function.isNull() ? nullptr : message.function.constData(),
        message.category.isNull() ? nullptr : message.category.constData());
    qt_message_output(message.type, context, message.text);
  }
}

} // namespace kinetics::app
