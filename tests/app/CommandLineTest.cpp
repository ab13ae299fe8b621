// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace kinetics::app;
using Kind = CommandLineRequest::Kind;
using Plan = PlatformPlan::Kind;

// Qt Test keeps the values of a data row as QVariant, so a type used in addColumn and QFETCH has
// to be declared as a metatype first, outside any namespace.
Q_DECLARE_METATYPE(CommandLineRequest::Kind)
Q_DECLARE_METATYPE(PlatformPlan::Kind)
Q_DECLARE_METATYPE(std::optional<Language>)

namespace {

// The build defines the macro as a string literal, the path of the built program, which the tests
// below run as a child process.
const QString Program = QStringLiteral(KINETICS_PROGRAM);
// An upper limit, not a delay: the waits return as soon as what they wait for has happened.
constexpr int Timeout = 60'000; // milliseconds; generous for the sanitizer build

// The program's environment with no way to any display of this machine:
// no display named, no platform chosen, and a runtime folder of its own, so
// not even a default Wayland socket can be found.
QProcessEnvironment NoDisplayEnvironment(const QTemporaryDir& runtime) {
  // Starts from the full environment, so that the child still finds its libraries and locale, and
  // takes out just what could lead to a display or choose a platform.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"}) {
    environment.remove(QString::fromLatin1(name));
  }
  // Only the path goes into the environment. The caller's QTemporaryDir deletes the folder when
  // destroyed, so it has to outlive the child process.
  environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
  return environment;
}

// A display number no X server uses, so the connection fails at once.
const QString UnreachableDisplay = QStringLiteral(":2147483");

} // namespace

// Two levels are tested. The command line, language and platform decisions are plain functions
// called in this process with tables of arguments; the rest start the real program as a child and
// judge it by its output, exit code and reaction to SIGTERM. Qt Test runs each slot whose name
// ends in _data before the slot it is named after, once for the whole table.
class TestCommandLine : public QObject {
  Q_OBJECT

private slots:
  void readCommandLine_data();
  void readCommandLine();
  void language_data();
  void language();
  void chooseLanguage();
  void planPlatform_data();
  void planPlatform();
  void program_data();
  void program();
  void qtOptionsReachTheApplication();
  void startsInAPlainX11Session();
};

// Arguments are given without the program's name. The two flags record what the options say about
// the display, which PlanPlatform needs later, and the last column stays empty in rows that are
// not wrong usage.
void TestCommandLine::readCommandLine_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<Kind>("kind");
  QTest::addColumn<bool>("platformChosen");
  QTest::addColumn<bool>("x11DisplayNamed");
  QTest::addColumn<QString>("named"); // what the one-line problem quotes

  const QString none;
  QTest::addRow("nothing runs the program") << QStringList{} << Kind::Run << false << false << none;
  QTest::addRow("long help") << QStringList{"--help"} << Kind::Help << false << false << none;
  QTest::addRow("short help") << QStringList{"-h"} << Kind::Help << false << false << none;
  QTest::addRow("version") << QStringList{"--version"} << Kind::Version << false << false << none;
  // The style option takes the next argument as its value. If it did not, Fusion would be refused
  // as a stray argument, as lab.txt is below, before --help was reached.
  QTest::addRow("help after a Qt option")
      << QStringList{"-style", "Fusion", "--help"} << Kind::Help << false << false << none;
  QTest::addRow("platform chosen")
      << QStringList{"-platform", "offscreen"} << Kind::Run << true << false << none;
  QTest::addRow("platform with two dashes")
      << QStringList{"--platform", "xcb"} << Kind::Run << true << false << none;
  // An option that needs a value takes the next argument even when it looks like an option, so
  // this starts the program instead of printing the version.
  QTest::addRow("platform's value is not an option")
      << QStringList{"-platform", "--version"} << Kind::Run << true << false << none;
  // The equals form is accepted for the style but not for the platform: -platform=xcb is refused
  // further down, and quoted whole.
  QTest::addRow("style with equals")
      << QStringList{"-style=Fusion"} << Kind::Run << false << false << none;
  QTest::addRow("Qt's flags") << QStringList{"-reverse", "--widgetcount"} << Kind::Run << false
                              << false << none;
  // Naming an X11 display is not choosing a platform: only the second flag is set, and the choice
  // between platforms stays open.
  QTest::addRow("X11 display and geometry") << QStringList{"-display", ":1", "-geometry", "640x480"}
                                            << Kind::Run << false << true << none;
  QTest::addRow("unknown long option")
      << QStringList{"--bogus"} << Kind::WrongUsage << false << false << "--bogus";
  // The first argument that cannot be accepted decides, so a later --help does not hide the
  // mistake.
  QTest::addRow("unknown option before help")
      << QStringList{"--bogus", "--help"} << Kind::WrongUsage << false << false << "--bogus";
  // Qt's own options are taken with one dash or two, as the platform rows show, but the program's
  // long options need both dashes.
  QTest::addRow("single-dash version is not ours")
      << QStringList{"-version"} << Kind::WrongUsage << false << false << "-version";
  QTest::addRow("equals on an option without it")
      << QStringList{"-platform=xcb"} << Kind::WrongUsage << false << false << "-platform=xcb";
  // With no value to show, the problem quotes the option alone.
  QTest::addRow("value missing at the end")
      << QStringList{"-style"} << Kind::WrongUsage << false << false << "-style";
  QTest::addRow("a file name") << QStringList{"lab.txt"} << Kind::WrongUsage << false << false
                               << "lab.txt";
  QTest::addRow("a lone dash") << QStringList{"-"} << Kind::WrongUsage << false << false << "-";
  QTest::addRow("end of options") << QStringList{"--"} << Kind::WrongUsage << false << false
                                  << "--";
}

// Checks only how a problem begins: for --bogus it has to start with "kinetics: --bogus: ". The
// full wording is compared in language() and program(). The text must hold no line break, even at
// its end; the one that program() expects on standard error is added when the program prints it.
void TestCommandLine::readCommandLine() {
  QFETCH(QStringList, arguments);
  QFETCH(Kind, kind);
  QFETCH(bool, platformChosen);
  QFETCH(bool, x11DisplayNamed);
  QFETCH(QString, named);

  const CommandLineRequest request = ReadCommandLine(arguments);
  QCOMPARE(request.kind, kind);
  QCOMPARE(request.platformChosen, platformChosen);
  QCOMPARE(request.x11DisplayNamed, x11DisplayNamed);
  if (kind == Kind::WrongUsage) {
    QVERIFY2(request.problem.startsWith(QStringLiteral("kinetics: %1: ").arg(named)),
             qPrintable(request.problem));
    QVERIFY(!request.problem.contains(u'\n'));
  } else {
    QCOMPARE(request.problem, QString());
  }
}

// The problem column also decides the expected kind: empty means the program runs, anything else
// means wrong usage. An empty optional means that no language was asked for, which differs from
// asking for the default one.
void TestCommandLine::language_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<std::optional<Language>>("language");
  QTest::addColumn<QString>("problem"); // empty when the command line is right

  const std::optional<Language> none;
  QTest::addRow("not asked") << QStringList{"-style", "Fusion"} << none << QString();
  QTest::addRow("English") << QStringList{"--language", "en"} << std::optional(Language::English)
                           << QString();
  QTest::addRow("Russian with equals")
      << QStringList{"--language=ru"} << std::optional(Language::Russian) << QString();
  // A repeated option is not an error. The later value replaces the earlier one, also when the two
  // are written in different forms.
  QTest::addRow("the last one counts") << QStringList{"--language", "en", "--language=ru"}
                                       << std::optional(Language::Russian) << QString();
  QTest::addRow("beside Qt's options")
      << QStringList{"-platform", "xcb", "--language", "en", "-reverse"}
      << std::optional(Language::English) << QString();
  // The problem quotes the arguments as they were typed: option and value with a space between
  // them here, and the single argument with its equals sign in the next row.
  QTest::addRow("unknown language")
      << QStringList{"--language", "de"} << none
      << QStringLiteral("kinetics: --language de: неизвестный язык, нужно en или ru / unknown "
                        "language; use en or ru (kinetics --help)");
  // Only the exact codes match. A value that merely begins with en is refused, not shortened.
  QTest::addRow("a locale is not a language code")
      << QStringList{"--language=en_GB"} << none
      << QStringLiteral("kinetics: --language=en_GB: неизвестный язык, нужно en или ru / unknown "
                        "language; use en or ru (kinetics --help)");
  QTest::addRow("value missing")
      << QStringList{"--language"} << none
      << QStringLiteral("kinetics: --language: нужно значение en или ru / needs a value, en or ru "
                        "(kinetics --help)");
  // Refused as an unknown option rather than as a bad language, so the value after it is not
  // looked at.
  QTest::addRow("one dash is not ours")
      << QStringList{"-language", "en"} << none
      << QStringLiteral("kinetics: -language: неизвестный параметр / unknown option (kinetics "
                        "--help)");
}

// The language is compared in the failing rows too: a refused command line must leave it unset.
void TestCommandLine::language() {
  QFETCH(QStringList, arguments);
  QFETCH(std::optional<Language>, language);
  QFETCH(QString, problem);

  const CommandLineRequest request = ReadCommandLine(arguments);
  QCOMPARE(request.kind, problem.isEmpty() ? Kind::Run : Kind::WrongUsage);
  QCOMPARE(request.problem, problem);
  QCOMPARE(request.language, language);
}

// Russian unless asked otherwise, whatever the locale; the command line
// before the computer's setting.
void TestCommandLine::chooseLanguage() {
  // The first argument is the command line's choice, the second the computer's setting. The last
  // two checks swap the same two languages, so a function that favoured one language, or the
  // setting, would fail one of them.
  constexpr std::optional<Language> none;
  QCOMPARE(ChooseLanguage(none, none), Language::Russian);
  QCOMPARE(ChooseLanguage(none, Language::English), Language::English);
  QCOMPARE(ChooseLanguage(Language::Russian, Language::English), Language::Russian);
  QCOMPARE(ChooseLanguage(Language::English, Language::Russian), Language::English);
}

// The platforms are a list separated by semicolons, the form Qt reads from QT_QPA_PLATFORM, tried
// from left to right. It is empty in the rows where there is nothing for the program to try by
// itself.
void TestCommandLine::planPlatform_data() {
  QTest::addColumn<bool>("chosen");
  QTest::addColumn<bool>("x11");
  QTest::addColumn<bool>("wayland");
  QTest::addColumn<Plan>("kind");
  QTest::addColumn<QByteArray>("platforms");

  // No display is named here, yet the plan is not NoDisplay: an explicit choice such as offscreen
  // may need none, so it comes before the check for displays.
  QTest::addRow("user's choice is kept")
      << true << false << false << Plan::AsChosen << QByteArray();
  QTest::addRow("X11 first, Wayland after")
      << false << true << true << Plan::Try << QByteArray("xcb;wayland");
  // Wayland stays in the list although no Wayland display is named, so the result is the same as
  // in the row above. Without X11, xcb is left out.
  QTest::addRow("X11 alone") << false << true << false << Plan::Try << QByteArray("xcb;wayland");
  QTest::addRow("Wayland without Xwayland")
      << false << false << true << Plan::Try << QByteArray("wayland");
  QTest::addRow("no display named") << false << false << false << Plan::NoDisplay << QByteArray();
}

void TestCommandLine::planPlatform() {
  QFETCH(bool, chosen);
  QFETCH(bool, x11);
  QFETCH(bool, wayland);
  QFETCH(Plan, kind);
  QFETCH(QByteArray, platforms);

  const PlatformPlan plan = PlanPlatform(chosen, x11, wayland);
  QCOMPARE(plan.kind, kind);
  QCOMPARE(plan.platforms, platforms);
}

// Each row gives the complete expected output of one run. The exit code is 0 for help and version,
// 2 for wrong usage and 1 when no window can be opened, and each row expects text on just one of
// the two streams.
void TestCommandLine::program_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QStringList>("settings"); // NAME=VALUE added to the environment
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("out");
  QTest::addColumn<QString>("err");

  // The long texts are taken from the functions under test, so rewording them does not break the
  // table. The problems of wrong usage are spelled out in full, which pins their wording and the
  // line break at their end.
  const QString help = HelpText();
  const QString version = QStringLiteral("kinetics " KINETICS_VERSION "\n");
  const QString noDisplay = NoDisplayText();
  const QString unreachable = QStringLiteral("DISPLAY=") + UnreachableDisplay;

  // With a usable platform, a window would keep the program running: ending
  // at once shows that none opened.
  QTest::addRow("help without a display")
      << QStringList{"--help"} << QStringList{} << 0 << help << QString();
  QTest::addRow("help where a window could open")
      << QStringList{"--help"} << QStringList{"QT_QPA_PLATFORM=offscreen"} << 0 << help
      << QString();
  QTest::addRow("version without a display")
      << QStringList{"--version"} << QStringList{} << 0 << version << QString();
  QTest::addRow("version where a window could open")
      << QStringList{"--version"} << QStringList{"QT_QPA_PLATFORM=offscreen"} << 0 << version
      << QString();
  QTest::addRow("wrong option without a display")
      << QStringList{"--bogus"} << QStringList{} << 2 << QString()
      << QStringLiteral(
             "kinetics: --bogus: неизвестный параметр / unknown option (kinetics --help)\n");
  // Wrong usage has to be found before any window opens: offscreen would work here, and the
  // program would then run on until the time limit.
  QTest::addRow("wrong option where a window could open")
      << QStringList{"extra"} << QStringList{"QT_QPA_PLATFORM=offscreen"} << 2 << QString()
      << QStringLiteral(
             "kinetics: extra: лишний аргумент / unexpected argument (kinetics --help)\n");
  QTest::addRow("wrong language where a window could open")
      << QStringList{"--language", "fr"} << QStringList{"QT_QPA_PLATFORM=offscreen"} << 2
      << QString()
      << QStringLiteral("kinetics: --language fr: неизвестный язык, нужно en или ru / unknown "
                        "language; use en or ru (kinetics --help)\n");
  QTest::addRow("no display named")
      << QStringList{} << QStringList{} << 1 << QString() << noDisplay;
  // A named display is only a promise. The plan says to try it, and a failed connection must end
  // with the same text and code as having no display at all.
  QTest::addRow("named display unreachable")
      << QStringList{} << QStringList{unreachable} << 1 << QString() << noDisplay;
  QTest::addRow("chosen platform cannot start")
      << QStringList{"-platform", "xcb"} << QStringList{unreachable} << 1 << QString() << noDisplay;
  // The platform is chosen by the environment here and by an option in the row above. Both must
  // give the program's own message and exit code 1.
  QTest::addRow("chosen platform without a display")
      << QStringList{} << QStringList{"QT_QPA_PLATFORM=xcb"} << 1 << QString() << noDisplay;
}

// Runs the program once for each row, away from any display of this machine, and compares
// everything it leaves behind.
void TestCommandLine::program() {
  QFETCH(QStringList, arguments);
  QFETCH(QStringList, settings);
  QFETCH(int, exitCode);
  QFETCH(QString, out);
  QFETCH(QString, err);

  const QTemporaryDir runtime;
  QVERIFY(runtime.isValid());
  QProcessEnvironment environment = NoDisplayEnvironment(runtime);
  for (const QString& setting : settings) {
    // Splits at the first equals sign: DISPLAY=:2147483 gives the name DISPLAY and the value
    // :2147483. The second call has no end index, so further equals signs would stay in the value.
    environment.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
  }
  QProcess process;
  process.setProcessEnvironment(environment);
  process.setWorkingDirectory(runtime.path()); // a core file would land here
  process.start(Program, arguments);
  // False if the program could not be started or is still running at the limit, as it would be
  // with a window open.
  QVERIFY(process.waitForFinished(Timeout));
  // Comes before the exit code, which means something only after a normal exit. Qt aborts a
  // program that finds no usable platform plugin, and such an end would show here as a crash.
  QCOMPARE(process.exitStatus(), QProcess::NormalExit);
  QCOMPARE(process.exitCode(), exitCode);
  // The messages mix Russian and English, so the bytes are decoded as UTF-8 whatever the locale of
  // the test run.
  QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()), out);
  QCOMPARE(QString::fromUtf8(process.readAllStandardError()), err);
}

// Options for Qt pass the program's own check and reach the application
// object: the program starts and keeps running until it is asked to stop.
void TestCommandLine::qtOptionsReachTheApplication() {
  // Declared before the process, so that the folder is removed only after the process object is
  // gone.
  const QTemporaryDir runtime;
  QVERIFY(runtime.isValid());
  QProcess process;
  process.setProcessEnvironment(NoDisplayEnvironment(runtime));
  process.start(Program,
                {"-platform", "offscreen", "-style", "Fusion", "-reverse", "--language", "en"});
  // Tells only that the child was launched. That it accepted the options shows in the next check,
  // where it has to stay alive for three seconds.
  QVERIFY(process.waitForStarted(Timeout));
  // Still running: it neither refused the options nor found no display.
  QVERIFY2(!process.waitForFinished(3000), process.readAllStandardError().constData());
  // Sends SIGTERM on Unix. Its default action would end the child by the signal, which QProcess
  // reports as a crash, so a normal exit with code 0 shows that the program handled it and left
  // its loop.
  process.terminate();
  QVERIFY(process.waitForFinished(Timeout));
  QCOMPARE(process.exitStatus(), QProcess::NormalExit);
  QCOMPARE(process.exitCode(), 0);
}

// With DISPLAY alone, as an X11 desktop starts a program, the program tries
// X11 and opens there; what Qt said while it tried (an unknown style, here)
// is shown once the platform is up. The virtual screen is the one
// tests/on-virtual-screen starts: never the machine's own display.
void TestCommandLine::startsInAPlainX11Session() {
  // Taken from a variable of its own and never from DISPLAY, so that without the virtual screen
  // the test is skipped instead of opening a window on the user's desktop.
  const QString display = qEnvironmentVariable("KINETICS_VIRTUAL_DISPLAY");
  if (display.isEmpty()) {
    QSKIP("needs the virtual screen of tests/on-virtual-screen (app_command_line_x11_tests)");
  }
  const QTemporaryDir runtime;
  QVERIFY(runtime.isValid());
  // The helper removes every display, and then just this one is put back. That is the "X11 alone"
  // case of planPlatform_data(), now with the real program.
  QProcessEnvironment environment = NoDisplayEnvironment(runtime);
  environment.insert(QStringLiteral("DISPLAY"), display);
  QProcess process;
  process.setProcessEnvironment(environment);
  // waitForReadyRead watches only the current read channel, which is standard output by default,
  // while the warning arrives on standard error.
  process.setReadChannel(QProcess::StandardError); // for waitForReadyRead
  process.start(Program, {"-style", "NoSuchStyle"});
  QVERIFY(process.waitForStarted(Timeout));
  QByteArray err;
  const QByteArray warning = "invalid style override 'NoSuchStyle'";
  // Output can arrive in pieces that split the warning, so the whole text gathered so far is
  // searched each time. The loop also ends when the wait fails, because the program has ended or
  // has been silent for the full limit.
  while (!err.contains(warning) && process.waitForReadyRead(Timeout)) {
    err += process.readAllStandardError();
  }
  // Collects what is left before the checks, so that a failure message shows all the program said.
  err += process.readAllStandardError();
  // Comes first because a program that has ended explains a missing warning better than the
  // missing warning itself does.
  QVERIFY2(process.state() == QProcess::Running, err.constData());
  QVERIFY2(err.contains(warning), err.constData());
  // Its main window on the screen: it has opened there, and it ends in order
  // on SIGTERM from now on.
  QProcess search;
  // The same environment as the program's, so that the search looks at the virtual screen and not
  // at another display.
  search.setProcessEnvironment(environment);
  search.start(QStringLiteral("xdotool"),
               {"search", "--sync", "--onlyvisible", "--name", "Лабораторные работы по химии"});
  // QSKIP returns from the test at once, so the program is killed and waited for first. Otherwise
  // its QProcess would be destroyed with the child still running.
  if (!search.waitForStarted(Timeout)) {
    process.kill();
    process.waitForFinished(Timeout);
    QSKIP("xdotool (tools/install-deps desktop) is not installed");
  }
  // With --sync the tool waits until a matching window appears, so a window that never opens shows
  // as a time-out here.
  QVERIFY(search.waitForFinished(Timeout));
  QCOMPARE(search.exitCode(), 0);
  process.terminate();
  QVERIFY(process.waitForFinished(Timeout));
  QCOMPARE(process.exitStatus(), QProcess::NormalExit);
  QCOMPARE(process.exitCode(), 0);
}

// A main without a GUI application is enough, and lets these tests run where there is no display:
// the windows belong to the child processes.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "CommandLineTest.moc"
