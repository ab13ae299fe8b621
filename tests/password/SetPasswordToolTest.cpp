#include "password/AnswerPassword.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <vector>

using namespace kinetics;

namespace {

const QString Tool = QStringLiteral(KINETICS_SET_PASSWORD);
constexpr int Timeout = 120'000; // milliseconds; Argon2 under the sanitizers is slow

struct Outcome {
  int exitCode = -1; // -1: crashed or timed out
  QByteArray out;
  QByteArray err;
};

Outcome RunTool(const QStringList& arguments, const QByteArray& input,
                const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(Tool, arguments);
  Outcome outcome;
  if (!process.waitForStarted(Timeout)) {
    return outcome;
  }
  process.write(input);
  process.closeWriteChannel();
  if (process.waitForFinished(Timeout) && process.exitStatus() == QProcess::NormalExit) {
    outcome.exitCode = process.exitCode();
  }
  outcome.out = process.readAllStandardOutput();
  outcome.err = process.readAllStandardError();
  return outcome;
}

// What a terminal would show, and how the tool left that terminal.
struct TerminalOutcome {
  int exitCode = -1;
  int signal = 0; // the signal that ended the tool, if one did
  QByteArray screen;
  bool echoRestored = false;
};

// Runs the tool on a pseudo-terminal of its own and types each entry once the
// prompt for it has appeared.
TerminalOutcome RunOnTerminal(const QStringList& arguments, const QList<QByteArray>& entries) {
  TerminalOutcome outcome;
  int master = -1;
  int slave = -1;
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
    return outcome;
  }
  const auto closeBoth = qScopeGuard([&] {
    ::close(master);
    ::close(slave);
  });

  // Built before fork: the child may only make async-signal-safe calls.
  std::vector<QByteArray> words{QFile::encodeName(Tool)};
  for (const QString& argument : arguments) {
    words.push_back(QFile::encodeName(argument));
  }
  std::vector<char*> argv;
  for (QByteArray& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);

  const pid_t child = ::fork();
  if (child < 0) {
    return outcome;
  }
  if (child == 0) {
    ::setsid();
    ::ioctl(slave, TIOCSCTTY, 0);
    ::dup2(slave, STDIN_FILENO);
    ::dup2(slave, STDOUT_FILENO);
    ::dup2(slave, STDERR_FILENO);
    ::close(master);
    ::close(slave);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }

  qsizetype typed = 0;
  int status = 0;
  bool ended = false;
  const QDeadlineTimer deadline(Timeout);
  while (!deadline.hasExpired()) {
    pollfd readable{master, POLLIN, 0};
    // The terminal passes output on a little later: after the end, wait for a quiet spell.
    if (::poll(&readable, 1, ended ? 200 : 50) > 0 && (readable.revents & POLLIN) != 0) {
      char buffer[256];
      const ssize_t got = ::read(master, buffer, sizeof buffer);
      if (got > 0) {
        outcome.screen.append(buffer, got);
        continue;
      }
    }
    if (ended) {
      break;
    }
    const qsizetype prompts =
        outcome.screen.count("New password: ") + outcome.screen.count("Repeat it: ");
    if (typed < entries.size() && prompts > typed) {
      const QByteArray& entry = entries.at(typed++);
      if (::write(master, entry.constData(), static_cast<std::size_t>(entry.size())) < 0) {
        break;
      }
    }
    ended = ::waitpid(child, &status, WNOHANG) == child;
  }
  if (!ended) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return outcome;
  }
  if (WIFEXITED(status)) {
    outcome.exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    outcome.signal = WTERMSIG(status);
  }
  termios mode{};
  outcome.echoRestored = ::tcgetattr(slave, &mode) == 0 && (mode.c_lflag & ECHO) != 0;
  return outcome;
}

QString StoredHash(const QString& file) {
  const QSettings settings(file, QSettings::IniFormat);
  return settings.value(QLatin1StringView(AnswerPasswordKey)).toString();
}

int Mode(const QString& path) {
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
    return -1;
  }
  return static_cast<int>(info.st_mode & 07777);
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class SetPasswordToolTest : public QObject {
  Q_OBJECT

private slots:
  void setsThePassword_data();
  void setsThePassword();
  void keepsTheRestOfTheFile();
  void refuses_data();
  void refuses();
  void helpNamesTheSystemFileWhateverXdgConfigDirsSays();
  void terminal_data();
  void terminal();
};

void SetPasswordToolTest::setsThePassword_data() {
  QTest::addColumn<QByteArray>("input");
  QTest::addColumn<QString>("password");

  QTest::addRow("eight digits on a line") << QByteArray("73914682\n") << QStringLiteral("73914682");
  QTest::addRow("line without its end") << QByteArray("73914682") << QStringLiteral("73914682");
  QTest::addRow("line ending in CR LF") << QByteArray("73914682\r\n") << QStringLiteral("73914682");
  QTest::addRow("Cyrillic capitals and a symbol")
      << QStringLiteral("ПАРОЛЬ №7\n").toUtf8() << QStringLiteral("ПАРОЛЬ №7");
}

void SetPasswordToolTest::setsThePassword() {
  QFETCH(QByteArray, input);
  QFETCH(QString, password);
  const QTemporaryDir dir;
  const QString folder = dir.filePath(QStringLiteral("new folder"));
  const QString file = folder + QStringLiteral("/kinetics.ini");

  // The modes must not depend on the umask of whoever runs the tool.
  const mode_t savedMask = ::umask(077);
  const Outcome outcome = RunTool({QStringLiteral("--file"), file}, input);
  ::umask(savedMask);

  QCOMPARE(outcome.exitCode, 0);
  QCOMPARE(outcome.err, QByteArray());
  QCOMPARE(QString::fromLocal8Bit(outcome.out), QStringLiteral("Password set in %1\n").arg(file));
  QCOMPARE(Mode(file), 0644);
  QCOMPARE(Mode(folder), 0755);
  const QString hash = StoredHash(file);
  QVERIFY(VerifyPassword(hash, password));
  QVERIFY(!VerifyPassword(hash, password + u'0'));
  const QByteArray secret = password.toUtf8();
  QVERIFY(!outcome.out.contains(secret));
  QVERIFY(!ReadAll(file).contains(secret));
}

void SetPasswordToolTest::keepsTheRestOfTheFile() {
  const QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("kinetics.ini"));
  {
    QFile existing(file);
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write(
        "[General]\nAnswerPassword=old\nVolume=3\n[Window]\nWidth=640\nTitle=\"Lab, 1\"\n");
  }
  QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));

  const Outcome outcome = RunTool({QStringLiteral("--file=") + file}, "12345678\n");

  QCOMPARE(outcome.exitCode, 0);
  QCOMPARE(Mode(file), 0644);
  const QSettings settings(file, QSettings::IniFormat);
  QCOMPARE(settings.value("Volume").toInt(), 3);
  QCOMPARE(settings.value("Window/Width").toInt(), 640);
  QCOMPARE(settings.value("Window/Title").toString(), QStringLiteral("Lab, 1"));
  QVERIFY(VerifyPassword(StoredHash(file), QStringLiteral("12345678")));
}

void SetPasswordToolTest::refuses_data() {
  // In arguments, FILE stands for a settings file in a fresh folder and DIR
  // for that folder, which also holds a plain file named "plain".
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QByteArray>("existing"); // what FILE holds beforehand; empty: no file
  QTest::addColumn<QByteArray>("input");
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("message");

  const QString opt = QStringLiteral("--file");
  const QString file = QStringLiteral("FILE");
  const QByteArray none;
  QTest::addRow("empty line") << QStringList{opt, file} << none << QByteArray("\n") << 1
                              << QStringLiteral("the password is empty");
  QTest::addRow("no input at all") << QStringList{opt, file} << none << QByteArray() << 1
                                   << QStringLiteral("the password is empty");
  QTest::addRow("lower-case Latin") << QStringList{opt, file} << none << QByteArray("qwertyui\n")
                                    << 1 << QStringLiteral("capitals, digits and symbols");
  QTest::addRow("lower-case Cyrillic")
      << QStringList{opt, file} << none << QStringLiteral("пароль\n").toUtf8() << 1
      << QStringLiteral("capitals, digits and symbols");
  QTest::addRow("capitals in another encoding")
      << QStringList{opt, file} << none << QByteArray("\xcf\xc0\xd0\xce\xcb\xdc\n") << 1
      << QStringLiteral("not valid UTF-8");
  QTest::addRow("destination is a folder")
      << QStringList{opt, QStringLiteral("DIR")} << none << QByteArray("73914682\n") << 1
      << QStringLiteral("is a folder");
  QTest::addRow("destination under a plain file")
      << QStringList{opt, QStringLiteral("DIR/plain/kinetics.ini")} << none
      << QByteArray("73914682\n") << 1 << QStringLiteral("is not a folder");
  QTest::addRow("malformed existing file")
      << QStringList{opt, file} << QByteArray("[General]\nVolume=3\njust words\n")
      << QByteArray("73914682\n") << 1 << QStringLiteral("not a well-formed settings file");
  QTest::addRow("unknown option") << QStringList{QStringLiteral("--frobnicate")} << none
                                  << QByteArray("73914682\n") << 2
                                  << QStringLiteral("unknown option '--frobnicate'\nUsage:");
  QTest::addRow("--file without a path") << QStringList{opt} << none << QByteArray("73914682\n")
                                         << 2 << QStringLiteral("--file needs a path");
  QTest::addRow("--file twice") << QStringList{opt, file, opt, file} << none
                                << QByteArray("73914682\n") << 2 << QStringLiteral("only once");
  QTest::addRow("password as an argument, not repeated back")
      << QStringList{opt, file, QStringLiteral("73914682")} << none << QByteArray() << 2
      << QStringLiteral("never from the command line");
}

void SetPasswordToolTest::refuses() {
  QFETCH(QStringList, arguments);
  QFETCH(QByteArray, existing);
  QFETCH(QByteArray, input);
  QFETCH(int, exitCode);
  QFETCH(QString, message);
  const QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("kinetics.ini"));
  {
    QFile plain(dir.filePath(QStringLiteral("plain")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
  }
  if (!existing.isEmpty()) {
    QFile settings(file);
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write(existing);
  }
  for (QString& argument : arguments) {
    argument.replace(QStringLiteral("FILE"), file).replace(QStringLiteral("DIR"), dir.path());
  }

  const Outcome outcome = RunTool(arguments, input);

  QCOMPARE(outcome.exitCode, exitCode);
  QCOMPARE(outcome.out, QByteArray());
  const QString err = QString::fromLocal8Bit(outcome.err);
  QVERIFY2(err.contains(message), qPrintable(err));
  for (const QByteArray& secret : {input.trimmed(), QByteArray("73914682")}) {
    QVERIFY(secret.isEmpty() || !outcome.err.contains(secret));
  }
  QCOMPARE(ReadAll(file), existing);
}

// XDG_CONFIG_DIRS is every user's to set; the settings file must not follow it.
void SetPasswordToolTest::helpNamesTheSystemFileWhateverXdgConfigDirsSays() {
  const QTemporaryDir studentFolder;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), studentFolder.path());

  const Outcome outcome = RunTool({QStringLiteral("--help")}, QByteArray(), environment);

  QCOMPARE(outcome.exitCode, 0);
  QCOMPARE(outcome.err, QByteArray());
  const QString help = QString::fromLocal8Bit(outcome.out);
  const QString systemFile =
      QLibraryInfo::path(QLibraryInfo::SettingsPath) + QStringLiteral("/kinetics/kinetics.conf");
  QVERIFY2(help.contains(systemFile), qPrintable(help));
  QVERIFY2(!help.contains(studentFolder.path()), qPrintable(help));
}

void SetPasswordToolTest::terminal_data() {
  QTest::addColumn<QList<QByteArray>>("entries");
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<int>("signal");
  QTest::addColumn<QString>("message");
  QTest::addColumn<bool>("stored");

  QTest::addRow("entries agree") << QList<QByteArray>{"73914682\n", "73914682\n"} << 0 << 0
                                 << QStringLiteral("Password set in") << true;
  QTest::addRow("entries differ") << QList<QByteArray>{"73914682\n", "73914683\n"} << 1 << 0
                                  << QStringLiteral("the two entries differ") << false;
  QTest::addRow("lower case, refused before the repeat")
      << QList<QByteArray>{"qwertyui\n"} << 1 << 0 << QStringLiteral("capitals, digits and symbols")
      << false;
  QTest::addRow("Ctrl+D at the first prompt")
      << QList<QByteArray>{"\x04"} << 1 << 0 << QStringLiteral("the password is empty") << false;
  QTest::addRow("Ctrl+C at the second prompt")
      << QList<QByteArray>{"73914682\n", "\x03"} << -1 << int{SIGINT} << QString() << false;
}

void SetPasswordToolTest::terminal() {
  QFETCH(QList<QByteArray>, entries);
  QFETCH(int, exitCode);
  QFETCH(int, signal);
  QFETCH(QString, message);
  QFETCH(bool, stored);
  const QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("kinetics.ini"));

  const TerminalOutcome outcome = RunOnTerminal({QStringLiteral("--file"), file}, entries);

  const QString screen = QString::fromLocal8Bit(outcome.screen);
  QCOMPARE(outcome.exitCode, exitCode);
  QCOMPARE(outcome.signal, signal);
  QVERIFY2(screen.contains(message), qPrintable(screen));
  QVERIFY2(outcome.echoRestored, "the terminal was left without echo");
  for (const QByteArray& entry : entries) {
    const QByteArray typed = entry.trimmed();
    QVERIFY2(typed.size() < 2 || !outcome.screen.contains(typed), qPrintable(screen));
  }
  QCOMPARE(screen.contains(QStringLiteral("Repeat it: ")), entries.size() == 2);
  QCOMPARE(QFileInfo::exists(file), stored);
  if (stored) {
    QVERIFY(VerifyPassword(StoredHash(file), QString::fromLatin1(entries.first().trimmed())));
  }
}

QTEST_GUILESS_MAIN(SetPasswordToolTest)
#include "SetPasswordToolTest.moc"
