// SPDX-License-Identifier: GPL-3.0-or-later
#include "password/PasswordHash.h"
#include "password/SystemSettings.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <sys/resource.h>

#include <csignal>
#include <functional>
#include <vector>

#include "FolderSnapshot.h"
#include "GrantWrite.h"
#include "PrivateMounts.h"

using namespace kinetics;

namespace {

// The build tree may lie in a folder only its owner may enter, where the user
// nobody cannot reach the tool: the tests run a copy of it from a folder of
// their own that every user may enter and read, and give nobody its working
// folders in there too. One for the whole program, gone when it ends.
class SharedFolder {
public:
  // Both members are ready before this body runs: m_dir has made the folder and m_tool holds a
  // path inside it. The steps stop at the first failure and build on each other: QTemporaryDir
  // makes a folder only its owner may enter, so it is opened to 0755 first, then the tool is
  // copied in, and the copy gets 0755 so that another user may execute it.
  SharedFolder() {
    const QByteArray native = QFile::encodeName(m_dir.path());
    if (!m_dir.isValid() || ::chmod(native.constData(), 0755) != 0 ||
        !QFile::copy(QStringLiteral(KINETICS_SET_PASSWORD), m_tool) ||
        ::chmod(QFile::encodeName(m_tool).constData(), 0755) != 0) {
      // Aborts the whole program, not one row: Tool() names this copy, so without it there is
      // nothing to run.
      qFatal("cannot make a folder every user may enter, with a copy of the tool, in %s",
             qPrintable(QDir::tempPath()));
    }
  }

  const QString& tool() const { return m_tool; }
  // A temporary folder inside this one, which every user may reach.
  QString templatePath() const { return m_dir.filePath(QStringLiteral("XXXXXX")); }

private:
  // Must stay declared before m_tool, whose initialiser calls filePath on it; members are
  // initialised in the order of their declaration. Its destructor removes the folder and with it
  // the copy of the tool.
  QTemporaryDir m_dir;
  QString m_tool = m_dir.filePath(QStringLiteral("kinetics-set-password"));
};

// Built on the first call and destroyed when the program exits normally. The forked children below
// leave by exec or _exit, never by exit, so no child runs this destructor and deletes the folder
// under the parent.
const SharedFolder& Shared() {
  static const SharedFolder folder;
  return folder;
}

const QString& Tool() { return Shared().tool(); }
// Each wait gets this much afresh: RunTool may spend it once on the start and once more on the
// end, while the terminal loops below use a single deadline for the whole run.
constexpr int Timeout = 120'000; // milliseconds; Argon2 under the sanitizers is slow

// What one run through RunTool left: the exit status and both streams in full. The streams are
// filled even when exitCode stays -1 after a crash or a timeout, but stay empty when the tool
// never started.
struct Outcome {
  int exitCode = -1; // -1: crashed or timed out
  QByteArray out;
  QByteArray err;
};

// The exit status of a child whose setup failed before the tool could start. The expected statuses
// in the data rows are 0, 1, 2 or -1, so it cannot be mistaken for one of them; tests whose setup
// may need root turn it into a skip.
constexpr int CannotPrepare = 77;

// In the tool's child process, before it starts: as root the tool takes its
// writers' lock in /run, so it gets a /run of its own, an empty tmpfs in
// mounts only it sees; another user's tool takes it in the test's
// XDG_RUNTIME_DIR. Async-signal-safe calls only.
bool PrivateRun() {
  // Another user passes at once, with nothing mounted. For root the order matters: PrivateMounts
  // first cuts the child's mounts off from everyone else's, and only then is the tmpfs laid over
  // /run; the other way round it would cover the machine's real /run.
  return ::geteuid() != 0 ||
         (PrivateMounts(false) &&
          ::mount("kinetics-test-run", "/run", "tmpfs", MS_NOSUID | MS_NODEV, "mode=0755") == 0);
}

// What else a child does before it starts the tool, or nothing.
using ChildSetup = bool (*)();

// Runs the tool once with `input` as its whole standard input and waits for its end. `setup` runs
// in the child after PrivateRun, so a setup that mounts something as root already has mounts of
// its own to do it in.
Outcome RunTool(const QStringList& arguments, const QByteArray& input,
                const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                ChildSetup setup = nullptr) {
  QProcess process;
  process.setProcessEnvironment(environment);
  // This function is called in the child between fork and exec, so what it changes (mounts,
  // descriptors, signal actions) applies to the tool and not to the test. A failure leaves by
  // _exit and arrives below as an ordinary exit status, CannotPrepare.
  process.setChildProcessModifier([setup] {
    if (!PrivateRun() || (setup != nullptr && !setup())) {
      ::_exit(CannotPrepare);
    }
  });
  process.start(Tool(), arguments);
  Outcome outcome;
  if (!process.waitForStarted(Timeout)) {
    return outcome;
  }
  // write only queues the bytes and closeWriteChannel closes the pipe once they are out; the
  // waiting below does the sending. The tool then sees the end of its input, without which a
  // password line that lacks its newline would never be complete.
  process.write(input);
  process.closeWriteChannel();
  // A crash also counts as finished, hence the second condition: exitCode is taken only from a
  // normal exit and otherwise keeps its -1, which no test using RunTool expects.
  if (process.waitForFinished(Timeout) && process.exitStatus() == QProcess::NormalExit) {
    outcome.exitCode = process.exitCode();
  }
  outcome.out = process.readAllStandardOutput();
  outcome.err = process.readAllStandardError();
  return outcome;
}

// The tool's command line and environment as execve takes them, built
// before fork: the child may only make async-signal-safe calls.
class ToolCommand {
public:
  // Fills each list of strings completely before it takes the first pointer, so that no later
  // push_back can disturb what a pointer refers to. The arguments {"--file", "/x"} give argv
  // {tool, "--file", "/x", nullptr}.
  explicit ToolCommand(const QStringList& arguments, const QProcessEnvironment& environment =
                                                         QProcessEnvironment::systemEnvironment()) {
    words.push_back(QFile::encodeName(Tool()));
    for (const QString& argument : arguments) {
      words.push_back(QFile::encodeName(argument));
    }
    // By non-const reference, because data() must be called on the stored array itself: called on
    // a copy it would give the address of bytes that are gone after the round.
    for (QByteArray& word : words) {
      pointers.push_back(word.data());
    }
    // execve finds the end of argv by this null pointer, and that of the environment by the one
    // pushed below.
    pointers.push_back(nullptr);
    // toStringList gives each variable as NAME=VALUE, the form in which execve takes it.
    for (const QString& setting : environment.toStringList()) {
      settings.push_back(setting.toLocal8Bit());
    }
    for (QByteArray& setting : settings) {
      settingPointers.push_back(setting.data());
    }
    settingPointers.push_back(nullptr);
  }
  // The pointer vectors hold plain addresses into this object's own strings. A copied object would
  // carry addresses that belong to the first one, so copying is ruled out, and with it the
  // implicit move.
  ToolCommand(const ToolCommand&) = delete;
  ToolCommand& operator=(const ToolCommand&) = delete;

  // The same string as argv[0]. execve searches no PATH, so it has to be the full path that Tool()
  // gives.
  const char* path() const { return pointers.front(); }
  char* const* argv() const { return pointers.data(); }
  char* const* envp() const { return settingPointers.data(); }

private:
  std::vector<QByteArray> words;
  std::vector<char*> pointers; // into `words`
  std::vector<QByteArray> settings;
  std::vector<char*> settingPointers; // into `settings`
};

// The environment with only `locale` (NAME=VALUE settings, separated by
// spaces) deciding the tool's language.
QProcessEnvironment WithLocale(const QString& locale) {
  // All four variables go first, since one left over from the caller's environment could outrank
  // the ones given: an LC_ALL there would override any LANG.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) {
    environment.remove(QString::fromLatin1(name));
  }
  // For "LANG=en_US.UTF-8 LC_MESSAGES=ru_RU.UTF-8" this makes two settings. Section 0 is the name;
  // from section 1 on everything is the value, so a further = in a value is kept.
  for (const QString& setting : locale.split(u' ', Qt::SkipEmptyParts)) {
    environment.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
  }
  return environment;
}

// What a terminal would show, and how the tool left that terminal.
struct TerminalOutcome {
  // Stays -1 when the pseudo-terminal or the fork failed, when the run timed out, and when a
  // signal ended the tool; only in the last case is `signal` set.
  int exitCode = -1;
  int signal = 0; // the signal that ended the tool, if one did
  QByteArray screen;
  // Set only once the tool has ended by itself. After a timeout it stays false, so a test that
  // checks it fails on a hung tool as well.
  bool echoRestored = false;
};

// A global because a ChildSetup is a plain function pointer that takes no arguments. The test sets
// it and makes the folder before the fork; the child works on its inherited copy of the value.
QByteArray g_fullFolder;

// The child's descriptor `target` on a file system that is full: a small
// tmpfs in the child's own mounts, filled to the last byte.
bool OnFullDisk(int target) {
  // Relies on PrivateRun having run before in this child: for root the mount then stays in the
  // child's own mounts and vanishes with them. Another user may not mount, gets false, and the
  // test is skipped.
  if (::mount("kinetics-test-full", g_fullFolder.constData(), "tmpfs", 0, "size=4k") != 0) {
    return false;
  }
  const int fd = ::openat(AT_FDCWD, (g_fullFolder + "/out").constData(), O_WRONLY | O_CREAT, 0600);
  if (fd < 0) {
    return false;
  }
  // Static, so the 4096 bytes lie in the program's zeroed data and not on the child's stack.
  static const char Page[4096] = {};
  // Writes until the file system refuses. With pages of 4 KiB the first write takes all of the 4k
  // and the second fails for lack of space. The descriptor's offset then stands at the end, so the
  // tool's first byte through `target` needs new space and fails too.
  while (::write(fd, Page, sizeof Page) > 0) {
  }
  return ::dup2(fd, target) == target;
}

// How the tool's process is set up before it starts, in the forked child (so
// with async-signal-safe calls only).
enum class Setup {
  // Nothing beyond what PrivateRun does for every setup.
  Plain,
  StandardErrorClosed,
  StandardErrorFull, // on a full disk, in mounts of its own (g_fullFolder)
  NotRoot,           // as the user nobody, in a folder it may enter but not write
  ReadOnlyMount,     // the file's folder mounted read-only, in mounts of its own
};

// In the child: false when the condition cannot be had here.
bool Prepare(Setup setup, const char* folder) {
  // Has to come before the switch: NotRoot gives up the rights that mounting over /run takes, and
  // the mounts of the other cases must land in mounts of the child's own.
  if (!PrivateRun()) {
    return false;
  }
  switch (setup) {
  case Setup::Plain:
    return true;
  case Setup::StandardErrorClosed:
    return ::close(STDERR_FILENO) == 0;
  case Setup::StandardErrorFull:
    return ::geteuid() == 0 && OnFullDisk(STDERR_FILENO);
  // Groups go first and the user last, because after setuid the process no longer has the right to
  // change its groups and would keep root's. A caller that is not root gets false, although it may
  // itself be an unprivileged user, as the file's folder would then be its own.
  case Setup::NotRoot: {
    return ::geteuid() == 0 && ::setgroups(0, nullptr) == 0 && ::setgid(OtherUser) == 0 &&
           ::setuid(OtherUser) == 0;
  }
  // Two mounts are needed: a first bind mount ignores the read-only flag, so the folder is bound
  // onto itself to become a mount point, and only the remount makes that mount read-only.
  case Setup::ReadOnlyMount:
    // PrivateRun has given root mounts of its own; another user has none to change.
    return ::geteuid() == 0 && ::mount(folder, folder, nullptr, MS_BIND, nullptr) == 0 &&
           ::mount(nullptr, folder, nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }
  return false;
}

// Runs the tool on a pseudo-terminal of its own and types each entry once the
// prompt for it has appeared; with no prompts to see (standard error closed),
// all at once as soon as the echo is off.
TerminalOutcome
RunOnTerminal(const QStringList& arguments, const QList<QByteArray>& entries,
              Setup setup = Setup::Plain, const QString& folder = QString(),
              const std::function<void()>& atFirstPrompt = {},
              const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
  // The parent plays the person at the keyboard: it reads the master side into `screen`, decides
  // from that text or from the echo flag when to type, and polls for the child's end. An early
  // return leaves exitCode at -1 and echoRestored at false.
  TerminalOutcome outcome;
  int master = -1;
  int slave = -1;
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
    return outcome;
  }
  // The parent keeps the slave side open to the end on purpose. It reads the echo flag through it,
  // also after the tool has gone, and while one slave descriptor is open the master does not
  // report a hang-up in place of the last output.
  const auto closeBoth = qScopeGuard([&] {
    ::close(master);
    ::close(slave);
  });

  // Both are made before the fork, since converting the strings allocates memory, which a forked
  // child should not do.
  const ToolCommand command(arguments, environment);
  const QByteArray nativeFolder = QFile::encodeName(folder);

  const pid_t child = ::fork();
  if (child < 0) {
    return outcome;
  }
  // setsid drops the test's own controlling terminal and TIOCSCTTY takes the slave in its place.
  // That makes the tool the foreground process of this terminal, so a typed Ctrl+C reaches it as
  // SIGINT and not the test.
  if (child == 0) {
    ::setsid();
    ::ioctl(slave, TIOCSCTTY, 0);
    ::dup2(slave, STDIN_FILENO);
    ::dup2(slave, STDOUT_FILENO);
    ::dup2(slave, STDERR_FILENO);
    ::close(master);
    ::close(slave);
    // Only after the three dup2 calls: some setups close or replace standard error, and a later
    // dup2 would put the terminal back in its place.
    if (!Prepare(setup, nativeFolder.constData())) {
      ::_exit(CannotPrepare);
    }
    ::execve(command.path(), command.argv(), command.envp());
    ::_exit(127);
  }

  // Whether prompts can reach `screen` at all. If not, counting them would wait for ever, so the
  // echo flag serves as the cue for typing.
  const bool promptsShown =
      setup != Setup::StandardErrorClosed && setup != Setup::StandardErrorFull;
  // How many entries have been sent, and so the index of the next one.
  qsizetype typed = 0;
  int status = 0;
  bool ended = false;
  const QDeadlineTimer deadline(Timeout);
  // Each round goes in a fixed order: drain the output, then type if it is time, then ask whether
  // the child has ended. Output is thus always up to date when prompts are counted.
  while (!deadline.hasExpired()) {
    // The short wait keeps the loop turning when the tool prints nothing, as with standard error
    // closed, where only the echo flag changes.
    pollfd readable{master, POLLIN, 0};
    // The terminal passes output on a little later: after the end, wait for a quiet spell.
    if (::poll(&readable, 1, ended ? 200 : 50) > 0 && (readable.revents & POLLIN) != 0) {
      char buffer[256];
      const ssize_t got = ::read(master, buffer, sizeof buffer);
      if (got > 0) {
        outcome.screen.append(buffer, got);
        // Back to poll at once, so that everything the tool has already printed is in `screen`
        // before a decision is taken on it.
        continue;
      }
    }
    // Reached after the end only when a 200 ms wait brought no more output, so the tool's last
    // message is complete.
    if (ended) {
      break;
    }
    // Counted over the whole screen in every round, not over the newest piece, since a prompt may
    // arrive split between two reads. Both languages are counted, because the environment decides
    // which one the tool speaks.
    const qsizetype prompts =
        outcome.screen.count("New password: ") + outcome.screen.count("Repeat it: ") +
        outcome.screen.count("Новый пароль: ") + outcome.screen.count("Ещё раз: ");
    termios mode{};
    // The terminal's settings belong to the terminal and not to a process, so the parent sees here
    // what the tool has set on it.
    const bool echoOff = ::tcgetattr(slave, &mode) == 0 && (mode.c_lflag & ECHO) == 0;
    // `typed` is 0 only until the first entry goes out, which happens right below in the same
    // round. With entries to type, the callback therefore runs once, after the tool has made its
    // checks and before it has read a password.
    if (typed == 0 && prompts > 0 && atFirstPrompt) {
      atFirstPrompt();
    }
    // Entry n goes out once n + 1 prompts have been seen: the first after one prompt, the second
    // after two. Without prompts the cue is echoOff, since text typed earlier would show on the
    // screen.
    while (typed < entries.size() && (promptsShown ? prompts > typed : echoOff)) {
      const QByteArray& entry = entries.at(typed++);
      if (::write(master, entry.constData(), static_cast<std::size_t>(entry.size())) < 0) {
        break;
      }
      // One entry a round when prompts are shown, so that the next one waits for its own prompt;
      // without prompts the loop goes on and sends them all.
      if (promptsShown) {
        break;
      }
    }
    // WNOHANG returns at once, with 0 while the child runs. After the end this line is not reached
    // again, as the check on `ended` above leaves the loop first; a second call would fail and set
    // `ended` back to false.
    ended = ::waitpid(child, &status, WNOHANG) == child;
  }
  // The deadline has passed: the child is killed and then waited for, so that no process is left
  // behind, and the outcome keeps its -1.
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
  // Read after the tool has gone, through the slave the parent still holds: this is the state in
  // which a shell would find the terminal again.
  termios mode{};
  outcome.echoRestored = ::tcgetattr(slave, &mode) == 0 && (mode.c_lflag & ECHO) != 0;
  return outcome;
}

// QSettings keeps a file it has read by its path, size and time, so a rewrite
// of the same size within one clock tick would read as the old text: read a
// copy under a name never read before.
QString StoredValue(const QString& file, QAnyStringView key) {
  // The destructor removes the copy on return; the value is already a QString of its own by then.
  const QTemporaryDir copy;
  const QString path = copy.filePath(QStringLiteral("settings.conf"));
  // A missing file makes the copy fail and gives an empty string, the same as a missing key, so a
  // caller that has to tell the two apart checks the file itself.
  if (!copy.isValid() || !QFile::copy(file, path)) {
    return {};
  }
  // A hash holds commas (m=65536,t=2,p=1), and QSettings reads an unquoted value with commas as a
  // list, whose toString is empty. A hash that comes back whole therefore also shows that the tool
  // wrote it in quotes.
  return QSettings(path, QSettings::IniFormat).value(key).toString();
}

QString StoredHash(const QString& file) {
  return StoredValue(file, QLatin1StringView(AnswerPasswordKey));
}

// Follows links and keeps the set-id and sticky bits along with the permissions. -1 for a path
// that cannot be examined equals no real mode, so a comparison fails instead of passing by chance.
int Mode(const QString& path) {
  struct stat info {};
  if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
    return -1;
  }
  return static_cast<int>(info.st_mode & 07777);
}

// Gives an empty array for a missing or unreadable file as well as for an empty one; refuses()
// builds on that, where an empty `existing` stands for no file.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Runs the real tool as a process and judges it from outside: by exit status, streams, terminal
// and the files it leaves. Each test works in a temporary folder of its own, so the rows do not
// depend on each other; what they share is the copy of the tool and g_fullFolder, which a test
// sets again before it needs it.
class SetPasswordToolTest : public QObject {
  Q_OBJECT

private slots:
  void speaksTheLocalesLanguage_data();
  void speaksTheLocalesLanguage();
  void setsThePassword_data();
  void setsThePassword();
  void keepsTheRestOfTheFile();
  void refuses_data();
  void refuses();
  void helpNamesTheSystemFileWhateverXdgConfigDirsSays();
  void helpOpensWithTheCommonTasks_data();
  void helpOpensWithTheCommonTasks();
  void terminal_data();
  void terminal();
  void wordsAtATerminal_data();
  void wordsAtATerminal();
  void refusesHostileTargets_data();
  void refusesHostileTargets();
  void endlessInputIsNotReadToItsEnd();
  void generateDrawsAndStoresAPassword();
  void printHashWritesNothingAndHashStoresIt_data();
  void printHashWritesNothingAndHashStoresIt();
  void printHashShowsNoHashOfAnUnseenPassword_data();
  void printHashShowsNoHashOfAnUnseenPassword();
  void storesAGivenHash_data();
  void storesAGivenHash();
  void generateStoresNothingUnshown_data();
  void generateStoresNothingUnshown();
  void status_data();
  void status();
  void linkPlantedWhileThePasswordIsTyped();
  void switchesKeepThePassword_data();
  void switchesKeepThePassword();
  void handInFolder();
  void echoAfterSignals_data();
  void echoAfterSignals();
};

void SetPasswordToolTest::setsThePassword_data() {
  // Bytes exactly as they go into the tool, line end included; `password` is what has to be left
  // of them.
  QTest::addColumn<QByteArray>("input");
  QTest::addColumn<QString>("password");

  QTest::addRow("eight digits on a line") << QByteArray("73914682\n") << QStringLiteral("73914682");
  QTest::addRow("line without its end") << QByteArray("73914682") << QStringLiteral("73914682");
  QTest::addRow("line ending in CR LF") << QByteArray("73914682\r\n") << QStringLiteral("73914682");
  // The upper edge of the allowed length; refuses_data has the 1025 bytes just beyond it.
  QTest::addRow("1024 bytes, the longest") << QByteArray(1024, '7') + '\n' << QString(1024, u'7');
  // Nine characters but 17 bytes in UTF-8 (12 for the letters, 3 for the sign №, 1 each for the
  // space and the digit), so treating bytes as characters anywhere on the way would show.
  QTest::addRow("Cyrillic capitals and a symbol")
      << QStringLiteral("ПАРОЛЬ №7\n").toUtf8() << QStringLiteral("ПАРОЛЬ №7");
}

void SetPasswordToolTest::setsThePassword() {
  QFETCH(QByteArray, input);
  QFETCH(QString, password);
  const QTemporaryDir dir;
  QVERIFY(dir.isValid());
  // Neither this folder nor the file exists yet, so the tool has to make both; the space in the
  // name must survive the message and the path.
  const QString folder = dir.filePath(QStringLiteral("new folder"));
  const QString file = folder + QStringLiteral("/kinetics.ini");

  // The modes must not depend on the umask of whoever runs the tool.
  const mode_t savedMask = ::umask(077);
  // The tool inherits the mask set above. It is put back right after the run, so that files made
  // later by this process are not affected.
  const Outcome outcome = RunTool({QStringLiteral("--file"), file}, input);
  ::umask(savedMask);

  QCOMPARE(outcome.exitCode, 0);
  QCOMPARE(outcome.err, QByteArray());
  QCOMPARE(QString::fromLocal8Bit(outcome.out), QStringLiteral("Password set in %1\n").arg(file));
  // Under the mask 077 a file created with 0644 would end up as 0600 and a folder made with 0755
  // as 0700. These two modes thus show that the tool sets them explicitly.
  QCOMPARE(Mode(file), 0644);
  QCOMPARE(Mode(folder), 0755);
  const QString hash = StoredHash(file);
  QVERIFY(VerifyPassword(hash, Secret(password)));
  // The same password with one character more must fail, so that a hash covering only the
  // beginning of what was typed would be noticed.
  QVERIFY(!VerifyPassword(hash, Secret(password + u'0')));
  // The password may show neither in the output nor in the file, only its hash may. The bytes are
  // compared, since both are read as bytes.
  const QByteArray secret = password.toUtf8();
  QVERIFY(!outcome.out.contains(secret));
  QVERIFY(!ReadAll(file).contains(secret));
}

void SetPasswordToolTest::keepsTheRestOfTheFile() {
  const QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString file = dir.filePath(QStringLiteral("kinetics.ini"));
  {
    // The inner block closes the file, which writes its buffer out, before the tool opens it.
    QFile existing(file);
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write(
        "[General]\nAnswerPassword=old\nVolume=3\n[Window]\nWidth=640\nTitle=\"Lab, 1\"\n");
  }
  // Starts at 0600 while 0644 is expected below: the tool has to give an existing file the mode
  // that lets every user's program read it, and not carry the old one over.
  QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));

  // The joined form --file=PATH; most other tests give the path as an argument of its own.
  const Outcome outcome = RunTool({QStringLiteral("--file=") + file}, "12345678\n");

  QCOMPARE(outcome.exitCode, 0);
  QCOMPARE(Mode(file), 0644);
  const QSettings settings(file, QSettings::IniFormat);
  QCOMPARE(settings.value("Volume").toInt(), 3);
  QCOMPARE(settings.value("Window/Width").toInt(), 640);
  // The comma only survives inside quotes: written back without them, the title would read as a
  // list of two.
  QCOMPARE(settings.value("Window/Title").toString(), QStringLiteral("Lab, 1"));
  QVERIFY(VerifyPassword(StoredHash(file), Secret(QStringLiteral("12345678"))));
}

void SetPasswordToolTest::refuses_data() {
  // In arguments, FILE stands for a settings file in a fresh folder and DIR
  // for that folder, which also holds a plain file named "plain".
  QTest::addColumn<QStringList>("arguments");
  // Compared with the file again after the run, so each row also proves that a refusal leaves the
  // file as it was, or does not create one.
  QTest::addColumn<QByteArray>("existing"); // what FILE holds beforehand; empty: no file
  QTest::addColumn<QByteArray>("input");
  // In these rows 2 goes with a command line that is wrong in itself, and 1 with a value, an input
  // or a destination that is refused.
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
  // 0xCF opens a two-byte UTF-8 sequence, but 0xC0 cannot continue one, so these bytes are invalid
  // from the first character on.
  QTest::addRow("capitals in another encoding")
      << QStringList{opt, file} << none << QByteArray("\xcf\xc0\xd0\xce\xcb\xdc\n") << 1
      << QStringLiteral("not valid UTF-8");
  QTest::addRow("destination is a folder")
      << QStringList{opt, QStringLiteral("DIR")} << none << QByteArray("73914682\n") << 1
      << QStringLiteral("is a folder");
  // "plain" is a file, so the path needs a folder where a file stands; the tool can neither create
  // that folder nor enter it.
  QTest::addRow("destination under a plain file")
      << QStringList{opt, QStringLiteral("DIR/plain/kinetics.ini")} << none
      << QByteArray("73914682\n") << 1 << QStringLiteral("is not a folder");
  QTest::addRow("malformed existing file")
      << QStringList{opt, file} << QByteArray("[General]\nVolume=3\njust words\n")
      << QByteArray("73914682\n") << 1 << QStringLiteral("not a well-formed settings file");
  QTest::addRow("unknown option") << QStringList{opt, file, QStringLiteral("--frobnicate")} << none
                                  << QByteArray("73914682\n") << 2
                                  << QStringLiteral("unknown option '--frobnicate'\nUsage:");
  // --generate takes no value, and an option with a valid value stands before it: the parser must
  // name the argument at fault and not the one before it.
  QTest::addRow("value for an option that takes none, after a valued one")
      << QStringList{opt, file, QStringLiteral("--language=en"), QStringLiteral("--generate=yes")}
      << none << QByteArray() << 2 << QStringLiteral("unknown option '--generate=yes'\nUsage:");
  QTest::addRow("--file without a path")
      << QStringList{opt, file, opt} << none << QByteArray("73914682\n") << 2
      << QStringLiteral("--file needs a path");
  QTest::addRow("--file twice") << QStringList{opt, file, opt, file} << none
                                << QByteArray("73914682\n") << 2 << QStringLiteral("only once");
  // The escape \000 ends after three octal digits, so the 5 after it is a character of its own.
  // The length 10 (four digits, the NUL, four digits, the newline) is given because a plain C
  // string would end at the NUL.
  QTest::addRow("NUL") << QStringList{opt, file} << none << QByteArray("1234\0005678\n", 10) << 1
                       << QStringLiteral("character 5 of the password is a control character");
  QTest::addRow("TAB") << QStringList{opt, file} << none << QByteArray("1234\t5678\n") << 1
                       << QStringLiteral("character 5 of the password is a control character");
  // The literal is split because a \x escape takes in every hex digit that follows: joined, \xbf
  // would run on into 73914682. The mark counts as character 1 although it is three bytes long.
  QTest::addRow("byte-order mark") << QStringList{opt, file} << none
                                   << QByteArray("\xef\xbb\xbf"
                                                 "73914682\n")
                                   << 1
                                   << QStringLiteral("character 1 of the password is an invisible "
                                                     "format character (U+FEFF)");
  // Split for the same reason as above. Four digits come before the zero-width space, so it is
  // character 5.
  QTest::addRow("zero-width space") << QStringList{opt, file} << none
                                    << QByteArray("7391\xe2\x80\x8b"
                                                  "4682\n")
                                    << 1
                                    << QStringLiteral("character 5 of the password is an "
                                                      "invisible format character (U+200B)");
  // One byte over the limit, here with a line end and in the next row without, so that both ways
  // of ending the reading are checked against it.
  QTest::addRow("1025 bytes on a line")
      << QStringList{opt, file} << none << QByteArray(1025, '7') + '\n'
      << 1 << QStringLiteral("password too long");
  QTest::addRow("1025 bytes, no newline at EOF")
      << QStringList{opt, file} << none << QByteArray(1025, '7') << 1
      << QStringLiteral("password too long");
  QTest::addRow("--self-check without on or off")
      << QStringList{opt, file, QStringLiteral("--self-check"), QStringLiteral("maybe")} << none
      << QByteArray() << 2 << QStringLiteral("--self-check needs on or off");
  QTest::addRow("--language without en or ru")
      << QStringList{opt, file, QStringLiteral("--language"), QStringLiteral("de")} << none
      << QByteArray() << 2 << QStringLiteral("--language needs en or ru");
  QTest::addRow("--language with --generate")
      << QStringList{opt, file, QStringLiteral("--language=en"), QStringLiteral("--generate")}
      << none << QByteArray() << 2 << QStringLiteral("--language sets no password");
  const QString handIn = QStringLiteral("--hand-in");
  const QString needsFolder = QStringLiteral("--hand-in needs an absolute folder");
  // Relative, quoted and missing folders all give the same reason, since each leaves the option
  // without a usable absolute path.
  QTest::addRow("--hand-in relative") << QStringList{opt, file, handIn, QStringLiteral("srv/in")}
                                      << none << QByteArray() << 2 << needsFolder;
  QTest::addRow("--hand-in with a quote")
      << QStringList{opt, file, handIn, QStringLiteral("/srv/\"in")} << none << QByteArray() << 2
      << needsFolder;
  QTest::addRow("--hand-in without a value")
      << QStringList{opt, file, handIn} << none << QByteArray() << 2 << needsFolder;
  QTest::addRow("--hand-in with --generate")
      << QStringList{opt, file, handIn, QStringLiteral("/srv"), QStringLiteral("--generate")}
      << none << QByteArray() << 2 << QStringLiteral("--hand-in sets no password");
  QTest::addRow("--hand-in with --print-hash")
      << QStringList{handIn, QStringLiteral("/srv"), QStringLiteral("--print-hash")} << none
      << QByteArray() << 2
      << QStringLiteral("--print-hash writes nothing; give it without --hand-in");
  QTest::addRow("--hand-in with --hash")
      << QStringList{opt,
                     file,
                     handIn,
                     QStringLiteral("/srv"),
                     QStringLiteral("--hash"),
                     QStringLiteral("-")}
      << none << QByteArray() << 2 << QStringLiteral("give it without --hand-in");
  QTest::addRow("--hand-in with --status")
      << QStringList{opt, file, handIn, QStringLiteral("/srv"), QStringLiteral("--status")} << none
      << QByteArray() << 2 << QStringLiteral("--status changes nothing");
  const QString hash = QStringLiteral("--hash");
  // A well-formed Argon2id hash whose only fault is its cost, m=4096,t=3 where the tool wants
  // m=65536,t=2. The file has content here, to show that nothing of it is rewritten.
  QTest::addRow("--hash with other parameters, file kept")
      << QStringList{opt, file, hash,
                     "$argon2id$v=19$m=4096,t=3,p=1$c29tZXNhbHRzb21lc2FsdA"
                     "$iWh06vD8Fy27wf9npn6FXWiCX4K6pW6Ue1Bnzz07Z8A"}
      << QByteArray("[General]\nVolume=3\n") << QByteArray() << 1
      << QStringLiteral("not an Argon2id hash with this tool's parameters "
                        "($argon2id$v=19$m=65536,t=2,p=1$");
  // One hash of the tool's own, "73914682", with one bit set past the end of
  // the salt's or the hash's bytes: the check would never open it.
  const QString canonical = QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$PFyDEuepDESdzt+fWotjSA"
                                           "$p4cT4pq8ekodRU0WxAYY3Yzal9MYvrE+0x7SMRe6pjM");
  // The plain words come first and the technical reason after them; the two rows below check both
  // in one piece.
  const QString plainWords = QStringLiteral(
      "this is not a hash printed by kinetics-set-password --print-hash; nothing was changed. "
      "In detail: not an Argon2id hash with this tool's parameters");
  // 32 bytes take 43 Base64 characters, 258 bits for 256, so the last character has two spare
  // bits. M is 001100 and N is 001101: the decoded bytes are the same, but a spare bit is set.
  QTest::addRow("--hash with the hash's padding bits set")
      << QStringList{opt, file, hash, canonical.chopped(1) + u'N'} << none << QByteArray() << 1
      << plainWords;
  // 16 bytes of salt take 22 characters, 132 bits for 128, which leaves four spare bits at the
  // end. A is 000000 and B is 000001, so again only a spare bit differs.
  QTest::addRow("--hash with the salt's padding bits set")
      << QStringList{opt, file, hash,
                     QString(canonical).replace(QStringLiteral("jSA$"), QStringLiteral("jSB$"))}
      << none << QByteArray() << 1 << plainWords;
  // Someone may well give the password where the hash belongs. refuses() checks for every row that
  // 73914682 does not come back in the error text.
  QTest::addRow("--hash given the password, not repeated back")
      << QStringList{opt, file, hash, QStringLiteral("73914682")} << none << QByteArray() << 1
      << QStringLiteral("not an Argon2id hash");
  QTest::addRow("--hash - with nothing to read")
      << QStringList{opt, file, hash, QStringLiteral("-")} << none << QByteArray() << 1
      << QStringLiteral("not an Argon2id hash");
  // 1100 bytes without a newline: the reading has to stop at its limit and say so, which is a
  // different reason from a line that was read but is no hash.
  QTest::addRow("--hash - with a line over 1024 bytes")
      << QStringList{opt, file, hash, QStringLiteral("-")} << none << QByteArray(1100, '$') << 1
      << QStringLiteral("cannot read a hash from standard input");
  QTest::addRow("--hash without a hash") << QStringList{opt, file, hash} << none << QByteArray()
                                         << 2 << QStringLiteral("--hash needs a hash");
  QTest::addRow("--hash with --generate")
      << QStringList{opt, file, hash, QStringLiteral("-"), QStringLiteral("--generate")} << none
      << QByteArray() << 2 << QStringLiteral("give it without --generate");
  QTest::addRow("--print-hash with --file")
      << QStringList{QStringLiteral("--print-hash"), opt, file} << none << QByteArray("73914682\n")
      << 2 << QStringLiteral("--print-hash writes nothing; give it without --file");
  QTest::addRow("--print-hash with --self-check")
      << QStringList{QStringLiteral("--print-hash"), QStringLiteral("--self-check=off")} << none
      << QByteArray() << 2 << QStringLiteral("give it without --self-check");
  QTest::addRow("password as an argument, not repeated back")
      << QStringList{opt, file, QStringLiteral("73914682")} << none << QByteArray() << 2
      << QStringLiteral("never from the command line");
  QTest::addRow("password after a short option, not repeated back")
      << QStringList{opt, file, QStringLiteral("-p"), QStringLiteral("73914682")} << none
      << QByteArray() << 2 << QStringLiteral("never from the command line");
  // With a value that --status does not take, once before and once after a valid option, so that
  // the refusal does not depend on the order.
  QTest::addRow("value for --status, first")
      << QStringList{QStringLiteral("--status=1"), opt, file} << none << QByteArray() << 2
      << QStringLiteral("unknown option '--status=1'\nUsage:");
  QTest::addRow("value for --status, last")
      << QStringList{opt, file, QStringLiteral("--status=1")} << none << QByteArray() << 2
      << QStringLiteral("unknown option '--status=1'\nUsage:");
  // Well formed but for one character outside Base64.
  const QString salt = QStringLiteral("c29tZXNhbHRzb21lc2FsdA");
  const QString digest = QStringLiteral("iWh06vD8Fy27wf9npn6FXWiCX4K6pW6Ue1Bnzz07Z8A");
  // The prefix comes from AcceptedHashPrefix, so the parameters are right and the ! is the only
  // thing left to refuse, here in the salt and in the next row in the hash itself.
  QTest::addRow("--hash with a ! in its salt")
      << QStringList{opt, file, hash, AcceptedHashPrefix() + salt.chopped(1) + u'!' + u'$' + digest}
      << none << QByteArray() << 1 << QStringLiteral("not an Argon2id hash");
  QTest::addRow("--hash with a ! in its hash")
      << QStringList{opt, file, hash, AcceptedHashPrefix() + salt + u'$' + digest.chopped(1) + u'!'}
      << none << QByteArray() << 1 << QStringLiteral("not an Argon2id hash");
}

void SetPasswordToolTest::refuses() {
  QFETCH(QStringList, arguments);
  QFETCH(QByteArray, existing);
  QFETCH(QByteArray, input);
  QFETCH(int, exitCode);
  QFETCH(QString, message);
  const QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString file = dir.filePath(QStringLiteral("kinetics.ini"));
  {
    // Made for every row, though only some paths lead through it; opening it for writing is enough
    // to create it empty.
    QFile plain(dir.filePath(QStringLiteral("plain")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
  }
  if (!existing.isEmpty()) {
    QFile settings(file);
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write(existing);
  }
  // The placeholders are replaced inside longer arguments too, so DIR/plain/kinetics.ini becomes a
  // path below this row's folder.
  for (QString& argument : arguments) {
    argument.replace(QStringLiteral("FILE"), file).replace(QStringLiteral("DIR"), dir.path());
  }

  const Outcome outcome = RunTool(arguments, input);

  QCOMPARE(outcome.exitCode, exitCode);
  QCOMPARE(outcome.out, QByteArray());
  const QString err = QString::fromLocal8Bit(outcome.err);
  QVERIFY2(err.contains(message), qPrintable(err));
  QVERIFY2(err.endsWith(u'\n'), qPrintable(err));
  // Checks both what was piped in and the fixed password that some rows give as an argument. An
  // empty input is passed over, because every array contains the empty one.
  for (const QByteArray& secret : {input.trimmed(), QByteArray("73914682")}) {
    QVERIFY(secret.isEmpty() || !outcome.err.contains(secret));
  }
  QCOMPARE(ReadAll(file), existing);
}

// XDG_CONFIG_DIRS is every user's to set, and so is a qt.conf beside a copy
// of the program: the settings file must follow neither.
void SetPasswordToolTest::helpNamesTheSystemFileWhateverXdgConfigDirsSays() {
  const QTemporaryDir studentFolder;
  QVERIFY(studentFolder.isValid());
  const QString copy = studentFolder.filePath(QStringLiteral("kinetics-set-password"));
  // Qt looks for qt.conf beside the running program, so the copy must be a real file in the
  // student's folder; a link to the tool would not do as plainly.
  QVERIFY(QFile::copy(Tool(), copy));
  QVERIFY(QFile::setPermissions(copy, QFile::ReadOwner | QFile::ExeOwner));
  {
    QFile qtConf(studentFolder.filePath(QStringLiteral("qt.conf")));
    QVERIFY(qtConf.open(QIODevice::WriteOnly));
    qtConf.write(QStringLiteral("[Paths]\nPrefix=%1\nSettings=%1\n")
                     .arg(studentFolder.path())
                     .toLocal8Bit());
  }
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("XDG_CONFIG_DIRS"), studentFolder.path());

  // Tool() faces only the environment variable, the copy faces qt.conf as well. The processes are
  // started by hand because RunTool starts nothing but Tool().
  for (const QString& program : {Tool(), copy}) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, {QStringLiteral("--help")});
    QVERIFY(process.waitForFinished(Timeout));
    QCOMPARE(process.exitCode(), 0);
    const QString help = QString::fromLocal8Bit(process.readAllStandardOutput());
    const QString systemFile =
        QStringLiteral(KINETICS_BUILT_IN_SETTINGS_FOLDER "/kinetics/kinetics.conf");
    // The path must stand on a line of its own, indented by two spaces, so a longer path that
    // merely contains it does not pass.
    QVERIFY2(help.contains(QStringLiteral("\n  ") + systemFile + u'\n'), qPrintable(help));
    QVERIFY2(!help.contains(studentFolder.path()), qPrintable(help));
  }
}

void SetPasswordToolTest::helpOpensWithTheCommonTasks_data() {
  QTest::addColumn<QString>("locale");

  QTest::addRow("English") << QStringLiteral("LANG=en_GB.UTF-8");
  QTest::addRow("Russian") << QStringLiteral("LANG=ru_RU.UTF-8");
}

// A teacher who is not a programmer finds what they came for first, each task
// with its command line; the rest is the manual page's.
void SetPasswordToolTest::helpOpensWithTheCommonTasks() {
  QFETCH(QString, locale);

  const Outcome outcome = RunTool({QStringLiteral("--help")}, {}, WithLocale(locale));

  QCOMPARE(outcome.exitCode, 0);
  const QString help = QString::fromLocal8Bit(outcome.out);
  // Each task has to start after the one before it, which checks presence and order together: a
  // missing one is found at -1, and that is never greater than `previous`.
  qsizetype previous = 0;
  for (const char* task :
       {"  kinetics-set-password\n", "  kinetics-set-password --generate\n",
        "  kinetics-set-password --generate --print-hash > classroom.hash\n",
        "  kinetics-set-password --hash - < classroom.hash\n",
        "  kinetics-set-password --self-check off\n", "  kinetics-set-password --status\n"}) {
    const qsizetype at = help.indexOf(QString::fromLatin1(task));
    QVERIFY2(at > previous, task);
    previous = at;
  }
  // The first mention of --file has to come after the last task, so this less common option cannot
  // push itself in front of them.
  QVERIFY2(help.indexOf(u"--file") > previous, qPrintable(help));
  QVERIFY2(help.trimmed().endsWith(u"man 8 kinetics-set-password"), qPrintable(help));
}

void SetPasswordToolTest::terminal_data() {
  QTest::addColumn<QList<QByteArray>>("entries");
  QTest::addColumn<Setup>("setup");
  QTest::addColumn<int>("exitCode");
  // Expected with exitCode -1 when a signal ends the tool; 0 means that it exited by itself.
  QTest::addColumn<int>("signal");
  QTest::addColumn<QString>("message");
  QTest::addColumn<bool>("stored");

  const QList<QByteArray> twice{"73914682\n", "73914682\n"};
  QTest::addRow("entries agree") << twice << Setup::Plain << 0 << 0
                                 << QStringLiteral("Password set in") << true;
  QTest::addRow("entries differ") << QList<QByteArray>{"73914682\n", "73914683\n"} << Setup::Plain
                                  << 1 << 0 << QStringLiteral("the two entries differ") << false;
  // A single entry: should the tool ask for the repeat before refusing, it would get no answer and
  // the run would end at the deadline.
  QTest::addRow("lower case, refused before the repeat")
      << QList<QByteArray>{"qwertyui\n"} << Setup::Plain << 1 << 0
      << QStringLiteral("capitals, digits and symbols") << false;
  // The terminal's end-of-file key: at the start of a line it ends the read with no bytes at all,
  // which the tool has to treat as an empty password.
  QTest::addRow("Ctrl+D at the first prompt") << QList<QByteArray>{"\x04"} << Setup::Plain << 1 << 0
                                              << QStringLiteral("the password is empty") << false;
  QTest::addRow("too long, refused before the repeat")
      << QList<QByteArray>{QByteArray(1100, '7') + '\n'} << Setup::Plain << 1 << 0
      << QStringLiteral("password too long") << false;
  // Eight digits are worth 8 * log2(10) = 26.6 bits, shown rounded as 27. The password is still
  // set: the warning informs and does not refuse.
  QTest::addRow("eight digits, set with a warning")
      << twice << Setup::Plain << 0 << 0
      << QStringLiteral("warning: this password is worth about 27 bits") << true;
  // \x03 is the terminal's interrupt key, which the kernel turns into SIGINT. The tool has to die
  // of that signal itself rather than exit with a status, or a calling script would not learn of
  // the interruption.
  QTest::addRow("Ctrl+C at the second prompt")
      << QList<QByteArray>{"73914682\n", "\x03"} << Setup::Plain << -1 << int{SIGINT} << QString()
      << false;
  // Nowhere to show the prompts or the warning: the tool goes on without them.
  QTest::addRow("standard error closed")
      << twice << Setup::StandardErrorClosed << 0 << 0 << QStringLiteral("Password set in") << true;
  QTest::addRow("standard error on a full disk")
      << twice << Setup::StandardErrorFull << 0 << 0 << QStringLiteral("Password set in") << true;
  // Refused before the password is asked for, not after it was typed twice.
  QTest::addRow("not root, in root's folder") << QList<QByteArray>{} << Setup::NotRoot << 1 << 0
                                              << QStringLiteral("Permission denied") << false;
  // No entries, as in the row above: a tool that asked for a password here would wait in vain, and
  // the missing prompt is checked as well.
  QTest::addRow("read-only mount") << QList<QByteArray>{} << Setup::ReadOnlyMount << 1 << 0
                                   << QStringLiteral("Read-only file system") << false;
}

void SetPasswordToolTest::terminal() {
  QFETCH(QList<QByteArray>, entries);
  QFETCH(Setup, setup);
  QFETCH(int, exitCode);
  QFETCH(int, signal);
  QFETCH(QString, message);
  QFETCH(bool, stored);
  // Inside the shared folder, so that the user nobody can reach it; a folder in an unknown place
  // might lie below one that is closed to that user.
  const QTemporaryDir dir(Shared().templatePath());
  QVERIFY(dir.isValid());
  const QString file = dir.filePath(QStringLiteral("kinetics.ini"));
  // Root's folder, which every user may enter.
  QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
  // Must be set, and the folder made, before RunOnTerminal forks, as the child only mounts over
  // it. Rows with another setup leave it unused.
  g_fullFolder = QFile::encodeName(dir.filePath(QStringLiteral("full")));
  QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("full"))));

  const TerminalOutcome outcome =
      RunOnTerminal({QStringLiteral("--file"), file}, entries, setup, dir.path());

  if (outcome.exitCode == CannotPrepare) {
    QSKIP("that condition cannot be had here (as root, with private mounts)");
  }
  const QString screen = QString::fromLocal8Bit(outcome.screen);
  QCOMPARE(outcome.exitCode, exitCode);
  QCOMPARE(outcome.signal, signal);
  QVERIFY2(screen.contains(message), qPrintable(screen));
  QVERIFY2(outcome.echoRestored, "the terminal was left without echo");
  for (const QByteArray& entry : entries) {
    const QByteArray typed = entry.trimmed();
    // Control keys such as \x03 are one byte long and are not passwords, so entries below two
    // bytes are passed over.
    QVERIFY2(typed.size() < 2 || !outcome.screen.contains(typed), qPrintable(screen));
  }
  // Rows without entries are those refused before the password is asked for, so for them no prompt
  // may show either. The repeat prompt is expected only where a second entry waits for it.
  const bool promptsShown = setup != Setup::StandardErrorClosed &&
                            setup != Setup::StandardErrorFull && !entries.isEmpty();
  QCOMPARE(screen.contains(QStringLiteral("New password: ")), promptsShown);
  QCOMPARE(screen.contains(QStringLiteral("Repeat it: ")), promptsShown && entries.size() == 2);
  // Every message whole, to its last byte; the terminal shows LF as CR LF.
  QVERIFY2(outcome.signal != 0 || outcome.screen.endsWith("\r\n"), qPrintable(screen));
  QCOMPARE(QFileInfo::exists(file), stored);
  if (stored) {
    // Stored rows have two equal entries, so the first will do. Opening the hash with it shows
    // that the line end was not taken into the password.
    QVERIFY(
        VerifyPassword(StoredHash(file), Secret(QString::fromLatin1(entries.first().trimmed()))));
  }
}

void SetPasswordToolTest::wordsAtATerminal_data() {
  // FILE stands for a settings file in a fresh folder.
  QTest::addColumn<QString>("locale");
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QList<QByteArray>>("entries");
  QTest::addColumn<QString>("shown"); // a regular expression

  const QStringList generate{QStringLiteral("--generate"), QStringLiteral("--file"),
                             QStringLiteral("FILE")};
  const QString drawn = QStringLiteral("[A-HJ-NP-Z2-9]{12}\r\n");
  QTest::addRow("drawn password, English")
      << QStringLiteral("LANG=en_GB.UTF-8") << generate << QList<QByteArray>{}
      << "New password \\(write it down\\): " + drawn;
  QTest::addRow("drawn password, Russian")
      << QStringLiteral("LANG=ru_RU.UTF-8") << generate << QList<QByteArray>{}
      << "Новый пароль \\(запишите его\\): " + drawn;
  // Both streams share this one terminal, so the pattern can check their order as well: the
  // password is shown first and the line with its hash follows.
  QTest::addRow("drawn for --print-hash, before the line")
      << QStringLiteral("LANG=en_GB.UTF-8")
      << QStringList{QStringLiteral("--print-hash"), QStringLiteral("--generate")}
      << QList<QByteArray>{} << "New password \\(write it down\\): " + drawn + "AnswerPassword=";
  // The figures depend on this computer; their decimal separator does not.
  // The messages' locale decides it, even where the numbers' would not.
  QTest::addRow("weak password's warning, Russian")
      << QStringLiteral("LANG=en_US.UTF-8 LC_MESSAGES=ru_RU.UTF-8")
      << QStringList{QStringLiteral("--file"), QStringLiteral("FILE")}
      << QList<QByteArray>{"12345678\n", "12345678\n"}
      << QStringLiteral("\\(ядер: \\d+, \\d+,\\d\\d с на хеш\\)");
}

void SetPasswordToolTest::wordsAtATerminal() {
  QFETCH(QString, locale);
  QFETCH(QStringList, arguments);
  QFETCH(QList<QByteArray>, entries);
  QFETCH(QString, shown);
  const QTemporaryDir dir;
  QVERIFY(dir.isValid());
  // Changes only the arguments that contain FILE; the --print-hash row has none and names no file.
  arguments.replaceInStrings(QStringLiteral("FILE"), dir.filePath(QStringLiteral("kinetics.conf")));

  const TerminalOutcome outcome =
      RunOnTerminal(arguments, entries, Setup::Plain, QString(), {}, WithLocale(locale));

  QCOMPARE(outcome.exitCode, 0);
  const QString screen = QString::fromLocal8Bit(outcome.screen);
  // hasMatch accepts a match anywhere on the screen, so prompts and other messages around the
  // expected words do not matter.
  QVERIFY2(QRegularExpression(shown).match(screen).hasMatch(), qPrintable(screen));
}

void SetPasswordToolTest::refusesHostileTargets_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("message");

  QTest::addRow("symlink to a root-only file") << "symlink"
                                               << "it is a symbolic link";
  QTest::addRow("dangling symlink") << "dangling"
                                    << "it is a symbolic link";
  QTest::addRow("FIFO") << "fifo"
                        << "it is not a regular file";
  QTest::addRow("folder writable by others") << "open folder"
                                             << "can be written by every user";
  QTest::addRow("student's link in a sticky folder")
      << "student link"
      << "is a symbolic link that belongs to another user";
  QTest::addRow("file with an ACL granting a user write")
      << "file ACL"
      << "can be written by the user with uid 65534 (its ACL says so)";
  QTest::addRow("hard link") << "hard link"
                             << "one of 2 hard links";
  QTest::addRow("trailing slash") << "trailing slash"
                                  << "names no file";
}

// The tool's side of the write path's refusals: exit status 1, the reason
// named, nothing touched, asked before any password is read.
void SetPasswordToolTest::refusesHostileTargets() {
  // Each kind builds one trap around `target` by hand; all of them then share a single run of the
  // tool and the same checks, so a new kind only needs a branch here and a row above.
  QFETCH(QString, kind);
  QFETCH(QString, message);
  const QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString rootOnly = dir.filePath(QStringLiteral("root-only"));
  {
    QFile file(rootOnly);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("secret\n");
  }
  // Content and mode are both compared after the run, so a write through a link as well as a
  // changed mode would show.
  QVERIFY(QFile::setPermissions(rootOnly, QFile::ReadOwner | QFile::WriteOwner));
  QString target = dir.filePath(QStringLiteral("kinetics.conf"));
  if (kind == u"symlink") {
    QVERIFY(QFile::link(rootOnly, target));
  } else if (kind == u"dangling") {
    // The link points to a name that does not exist. A write that followed it would create that
    // file, which the last line of this test looks for.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("made-by-root")), target));
  } else if (kind == u"fifo") {
    QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0644), 0);
  } else if (kind == u"student link") {
    // The folder is like /tmp: everyone may create names in it. The link belongs to nobody and
    // leads back to `dir`, so sticky/kt/root-only is the protected file reached by another user's
    // link in the middle of the path, not at its end.
    const QString sticky = dir.filePath(QStringLiteral("sticky"));
    QVERIFY(QDir().mkpath(sticky));
    QCOMPARE(::chmod(QFile::encodeName(sticky).constData(), 01777), 0);
    const QByteArray link = QFile::encodeName(sticky + QStringLiteral("/kt"));
    QCOMPARE(::symlink(QFile::encodeName(dir.path()).constData(), link.constData()), 0);
    QCOMPARE(::lchown(link.constData(), OtherUser, OtherUser), 0);
    target = sticky + QStringLiteral("/kt/root-only");
  } else if (kind == u"file ACL") {
    // The mode alone does not name the user who may write; the tool has to read the ACL to give
    // the uid in its message. GrantWrite returns false where the file system keeps no ACLs.
    QVERIFY(QFile::copy(rootOnly, target));
    if (!GrantWrite(target, OtherUser)) {
      QSKIP("no POSIX ACLs on this file system");
    }
  } else if (kind == u"hard link") {
    // Both names now lead to the same file, hence the 2 in the expected message; a change made in
    // place under one name would also change the other.
    QCOMPARE(::link(QFile::encodeName(rootOnly).constData(), QFile::encodeName(target).constData()),
             0);
  } else if (kind == u"trailing slash") {
    target += u'/';
  } else {
    const QString open = dir.filePath(QStringLiteral("open"));
    QVERIFY(QDir().mkpath(open));
    QCOMPARE(::chmod(QFile::encodeName(open).constData(), 0777), 0);
    target = open + QStringLiteral("/kinetics.conf");
  }
  // Taken after the trap is built and compared after the run. Snapshot uses lstat and opens
  // regular files only, so it does not follow the links and does not block on the FIFO.
  // Modification times are left out here.
  const QStringList before = Snapshot(dir.path(), SnapshotTimes::Left);

  // Nothing to read: only the check before the password can name the target.
  const Outcome outcome = RunTool({QStringLiteral("--file"), target}, {});

  QCOMPARE(outcome.exitCode, 1);
  const QString err = QString::fromLocal8Bit(outcome.err);
  // The message has to name the path as it was given, not the place a link leads to.
  QVERIFY2(err.contains(message) && err.contains(target), qPrintable(err));
  QCOMPARE(ReadAll(rootOnly), QByteArray("secret\n"));
  QCOMPARE(Mode(rootOnly), 0600);
  QCOMPARE(Snapshot(dir.path(), SnapshotTimes::Left), before);
  QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("made-by-root"))));
}

// Input that never ends and holds no newline: the tool stops at the limit
// instead of reading on, and says why.
void SetPasswordToolTest::endlessInputIsNotReadToItsEnd() {
  const QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString file = dir.filePath(QStringLiteral("kinetics.conf"));
  QProcess process;
  process.start(Tool(), {QStringLiteral("--file"), file});
  QVERIFY(process.waitForStarted(Timeout));
  // Far more than the limit of 1024 bytes, while the write channel stays open, so the tool never
  // sees an end of input. RunTool would close the channel and so cannot be used: a tool waiting
  // for the end would hang here until the timeout.
  process.write(QByteArray(256 * 1024, '7')); // and the write channel stays open
  QVERIFY(process.waitForFinished(Timeout));
  QCOMPARE(process.exitStatus(), QProcess::NormalExit);
  QCOMPARE(process.exitCode(), 1);
  QVERIFY(process.readAllStandardError().contains("password too long"));
  QVERIFY(!QFileInfo::exists(file));
}

void SetPasswordToolTest::generateDrawsAndStoresAPassword() {
  const QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString file = dir.filePath(QStringLiteral("kinetics.conf"));

  // The input looks like a valid password; since the drawn one opens the stored hash below, it
  // shows that --generate does not read it.
  const Outcome outcome =
      RunTool({QStringLiteral("--generate"), QStringLiteral("--file"), file}, "IGNORED1\n");

  QCOMPARE(outcome.exitCode, 0);
  QCOMPARE(outcome.err, QByteArray());
  const QList<QByteArray> lines = outcome.out.split('\n');
  // The password, the confirmation and the empty piece after the last newline. A further line of
  // output, such as a second copy of the password, would make it four.
  QCOMPARE(lines.size(), 3);
  const QByteArray password = lines.at(0);
  QCOMPARE(password.size(), 12);
  for (const char c : password) {
    QVERIFY2(QByteArrayView("ABCDEFGHJKLMNPQRSTUVWXYZ23456789").contains(c), password.constData());
  }
  QCOMPARE(outcome.out.count(password), 1);
  QCOMPARE(lines.at(1), QStringLiteral("Password set in %1").arg(file).toLocal8Bit());
  QVERIFY(VerifyPassword(StoredHash(file), Secret(QString::fromLatin1(password))));
  // The drawn password is shown on standard output alone; the file may hold only its hash.
  QVERIFY(!ReadAll(file).contains(password));
}

void SetPasswordToolTest::printHashWritesNothingAndHashStoresIt_data() {
  QTest::addColumn<bool>("generate");
  QTest::addColumn<QByteArray>("input");

  QTest::addRow("password from a pipe") << false << QByteArray("73914682\n");
  QTest::addRow("drawn password") << true << QByteArray("IGNORED1\n");
}

// The teacher's own computer: any user, nothing written anywhere; the line
// printed there is what --hash stores on every other.
void SetPasswordToolTest::printHashWritesNothingAndHashStoresIt() {
  QFETCH(bool, generate);
  QFETCH(QByteArray, input);
  const QTemporaryDir home(Shared().templatePath());
  QVERIFY(home.isValid());
  // Open to anyone, so that a write would land here rather than fail.
  QCOMPARE(::chmod(QFile::encodeName(home.path()).constData(), 0777), 0);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Every usual place for a settings or temporary file points into `home`, and so does the working
  // directory set below, so that a stray write is caught by the snapshot.
  for (const char* name : {"HOME", "XDG_CONFIG_HOME", "TMPDIR"}) {
    environment.insert(QString::fromLatin1(name), home.path());
  }
  const QStringList before = Snapshot(home.path(), SnapshotTimes::Kept);

  QProcess process;
  process.setProcessEnvironment(environment);
  process.setWorkingDirectory(home.path());
  // Root would be allowed to write anywhere, which proves little about an ordinary user, so the
  // tool runs as nobody. The groups are given up before the user, while the right to do so is
  // still there.
  if (::geteuid() == 0) {
    process.setChildProcessModifier([] {
      if (::setgroups(0, nullptr) != 0 || ::setgid(OtherUser) != 0 || ::setuid(OtherUser) != 0) {
        ::_exit(CannotPrepare);
      }
    });
  }
  QStringList arguments{QStringLiteral("--print-hash")};
  if (generate) {
    arguments << QStringLiteral("--generate");
  }
  process.start(Tool(), arguments);
  QVERIFY(process.waitForStarted(Timeout));
  process.write(input);
  process.closeWriteChannel();
  QVERIFY(process.waitForFinished(Timeout));
  const QByteArray out = process.readAllStandardOutput();
  const QByteArray err = process.readAllStandardError();

  QCOMPARE(process.exitCode(), 0);
  QCOMPARE(Snapshot(home.path(), SnapshotTimes::Kept), before);
  // With --generate the password comes out on standard error followed by a newline, so that
  // standard output can go into a file with the hash alone; otherwise it is the line that was
  // piped in.
  const QByteArray password = generate ? err.chopped(1) : input.trimmed();
  if (generate) {
    QCOMPARE(password.size(), 12);
    QCOMPARE(err, password + '\n');
  } else {
    QCOMPARE(err, QByteArray());
  }
  QVERIFY2(out.startsWith("AnswerPassword=\"$argon2id$") && out.endsWith("\"\n") &&
               out.count('\n') == 1,
           out.constData());
  QVERIFY(!out.contains(password));

  // Stands for another computer: a fresh folder with no settings file, which has only the printed
  // line to go by.
  const QTemporaryDir computer;
  QVERIFY(computer.isValid());
  const QString file = computer.filePath(QStringLiteral("kinetics.conf"));
  // `out` goes in exactly as it was printed, with the key name, the quotes and the newline, as it
  // would from a saved file.
  const Outcome stored =
      RunTool({QStringLiteral("--file"), file, QStringLiteral("--hash"), QStringLiteral("-")}, out);
  QCOMPARE(stored.exitCode, 0);
  QVERIFY(VerifyPassword(StoredHash(file), Secret(QString::fromLatin1(password))));
}

// Where the full file system for the tool's output is mounted, set before the
// child starts.
// Standard output or error closed, or on a file system that is full.
bool CloseStandardOutput() { return ::close(STDOUT_FILENO) == 0; }
// A pipe whose reader has gone, with SIGPIPE's default action: writing to it
// would end the tool unless the tool itself sets the signal aside.
bool BrokenPipeStandardOutput() {
  // With the read end closed and no other reader, a write fails with EPIPE or raises SIGPIPE. The
  // action is set to the default because an ignored signal stays ignored across exec, and the tool
  // would then be spared by its caller instead of by its own doing.
  int ends[2];
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  return ::pipe(ends) == 0 && ::close(ends[0]) == 0 &&
         ::dup2(ends[1], STDOUT_FILENO) == STDOUT_FILENO && ::close(ends[1]) == 0 &&
         ::sigaction(SIGPIPE, &standard, nullptr) == 0;
}
// Mounts a file system, so it counts on RunTool having called PrivateRun first and on the test
// having set g_fullFolder.
bool FullStandardOutput() { return OnFullDisk(STDOUT_FILENO); }
bool CloseStandardError() { return ::close(STDERR_FILENO) == 0; }
bool FullStandardError() { return OnFullDisk(STDERR_FILENO); }

void SetPasswordToolTest::printHashShowsNoHashOfAnUnseenPassword_data() {
  QTest::addColumn<ChildSetup>("setup");

  // The cast makes the function's name a value of exactly the column's type, as QFETCH requires.
  QTest::addRow("standard error closed") << ChildSetup(CloseStandardError);
  QTest::addRow("standard error on a full disk") << ChildSetup(FullStandardError);
  // Not an unseen password, but a hash that went nowhere must not pass either.
  QTest::addRow("standard output closed") << ChildSetup(CloseStandardOutput);
}

// The drawn password goes to standard error: where it cannot be shown, no
// hash of it may go out either.
void SetPasswordToolTest::printHashShowsNoHashOfAnUnseenPassword() {
  QFETCH(ChildSetup, setup);
  const QTemporaryDir dir;
  QVERIFY(dir.isValid());
  g_fullFolder = QFile::encodeName(dir.filePath(QStringLiteral("full")));
  QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("full"))));

  const Outcome outcome = RunTool({QStringLiteral("--print-hash"), QStringLiteral("--generate")},
                                  {}, QProcessEnvironment::systemEnvironment(), setup);

  if (outcome.exitCode == CannotPrepare) {
    QSKIP("that condition cannot be had here (as root, with private mounts)");
  }
  // With standard output closed `out` is empty in any case, so for that row the exit status alone
  // tells whether the tool noticed.
  QCOMPARE(outcome.exitCode, 1);
  QCOMPARE(outcome.out, QByteArray());
}

void SetPasswordToolTest::storesAGivenHash_data() {
  // HASH stands for a hash of 73914682 made here, LINE for the line that
  // --print-hash prints for it.
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<QByteArray>("input");

  const QString hash = QStringLiteral("--hash");
  QTest::addRow("as the argument") << QStringList{hash, QStringLiteral("HASH")} << QByteArray();
  QTest::addRow("from standard input")
      << QStringList{hash, QStringLiteral("-")} << QByteArray("HASH\n");
  QTest::addRow("as the printed line")
      << QStringList{QStringLiteral("--hash=-")} << QByteArray("LINE\n");
  QTest::addRow("as the printed line, CR LF")
      << QStringList{hash, QStringLiteral("-")} << QByteArray("LINE\r\n");
}

void SetPasswordToolTest::storesAGivenHash() {
  QFETCH(QStringList, arguments);
  QFETCH(QByteArray, input);
  const QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString file = dir.filePath(QStringLiteral("kinetics.conf"));
  // A new hash for each row, with a salt of its own, so the stored value can only have come from
  // this row's input.
  const QString hash = QString::fromStdString(HashPassword(Secret(QStringLiteral("73914682"))));
  const QString line = QStringLiteral("AnswerPassword=\"%1\"").arg(hash);
  for (QString& argument : arguments) {
    argument.replace(QStringLiteral("HASH"), hash);
  }
  input.replace("HASH", hash.toLatin1()).replace("LINE", line.toLatin1());

  const Outcome outcome = RunTool(QStringList{QStringLiteral("--file"), file} + arguments, input);

  QCOMPARE(outcome.exitCode, 0);
  QCOMPARE(outcome.err, QByteArray());
  QCOMPARE(QString::fromLocal8Bit(outcome.out), QStringLiteral("Password set in %1\n").arg(file));
  // The very same text, not merely a hash that opens: hashing the password anew would give another
  // salt and fail here.
  QCOMPARE(StoredHash(file), hash);
  QVERIFY(VerifyPassword(StoredHash(file), Secret(QStringLiteral("73914682"))));
}

void SetPasswordToolTest::generateStoresNothingUnshown_data() {
  QTest::addColumn<ChildSetup>("setup");
  QTest::addColumn<QString>("message");

  // A descriptor closed from the start, a write that finds no space and one that finds no reader
  // are three different failures, and each has to be reported with its own cause.
  QTest::addRow("standard output closed")
      << ChildSetup(CloseStandardOutput) << QStringLiteral("standard output is closed");
  QTest::addRow("standard output on a full disk")
      << ChildSetup(FullStandardOutput) << QStringLiteral("No space left on device");
  QTest::addRow("standard output a pipe whose reader has gone")
      << ChildSetup(BrokenPipeStandardOutput) << QStringLiteral("Broken pipe");
}

// A password drawn but never shown would lock the computer for good.
void SetPasswordToolTest::generateStoresNothingUnshown() {
  QFETCH(ChildSetup, setup);
  QFETCH(QString, message);
  const QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString file = dir.filePath(QStringLiteral("kinetics.conf"));
  g_fullFolder = QFile::encodeName(dir.filePath(QStringLiteral("full")));
  QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("full"))));

  const Outcome outcome = RunTool({QStringLiteral("--generate"), QStringLiteral("--file"), file},
                                  {}, QProcessEnvironment::systemEnvironment(), setup);

  if (outcome.exitCode == CannotPrepare) {
    QSKIP("that condition cannot be had here (as root, with private mounts)");
  }
  QCOMPARE(outcome.exitCode, 1);
  const QString err = QString::fromLocal8Bit(outcome.err);
  // The person at the screen has to learn both why the password could not be shown and that the
  // old state still holds.
  QVERIFY2(err.contains(message) && err.contains(QStringLiteral("nothing was stored")),
           qPrintable(err));
  QVERIFY(!QFileInfo::exists(file));
}

void SetPasswordToolTest::status_data() {
  // HASH: a hash of 73914682, BADSALT and BADHASH the same with a ! in its
  // salt or its hash; empty: no file
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<int>("mode");
  // 0 when the program reads the file or there is none, 1 when it does not read the file; a value
  // it makes nothing of, such as a bad hash, still leaves 0.
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QStringList>("said");

  QTest::addRow("as the tool wrote it")
      << QByteArray("[General]\nAnswerPassword=\"HASH\"\nSelfCheck=false\n") << 0644 << 0
      << QStringList{"The program reads it.", "Password: set, one the program accepts.",
                     "Self-check: off.", "Language: Russian (not set)."};
  // Byte-order mark, group name in lower case, comments behind values and CR LF line ends all at
  // once: none of them may keep the program from reading the file.
  QTest::addRow("edited by hand")
      << QByteArray("\xEF\xBB\xBF[general] ; main\r\nAnswerPassword=\"HASH\" ; set 2025\r\n"
                    "SelfCheck=maybe\r\nLanguage=en\r\n")
      << 0644 << 0
      << QStringList{"The program reads it.", "Password: set, one the program accepts.",
                     "Self-check: on, since the value maybe means neither", "Language: English."};
  // The lines are given as one text with their newlines, so this row also checks their order and
  // that nothing stands between them.
  QTest::addRow("only a language")
      << QByteArray("[General]\nLanguage=en\n") << 0644 << 0
      << QStringList{"The program reads it.\nPassword: none set; the answer key stays locked.\n"
                     "Self-check: on (by default).\nLanguage: English.\n"};
  QTest::addRow("a ! in the hash's salt")
      << QByteArray("AnswerPassword=\"BADSALT\"\n") << 0644 << 0
      << QStringList{"Password: set, but not one the program accepts"};
  QTest::addRow("a ! in the hash itself")
      << QByteArray("AnswerPassword=\"BADHASH\"\n") << 0644 << 0
      << QStringList{"Password: set, but not one the program accepts"};
  QTest::addRow("self-check not set") << QByteArray("AnswerPassword=\"HASH\"\n") << 0644 << 0
                                      << QStringList{"Self-check: on (by default)."};
  // "73914682" with a bit set past the end of the hash's bytes, then of the salt's.
  QTest::addRow("a hash with its padding bits set")
      << QByteArray("AnswerPassword=\"$argon2id$v=19$m=65536,t=2,p=1$PFyDEuepDESdzt+fWotjSA"
                    "$p4cT4pq8ekodRU0WxAYY3Yzal9MYvrE+0x7SMRe6pjN\"\n")
      << 0644 << 0 << QStringList{"Password: set, but not one the program accepts"};
  QTest::addRow("a salt with its padding bits set")
      << QByteArray("AnswerPassword=\"$argon2id$v=19$m=65536,t=2,p=1$PFyDEuepDESdzt+fWotjSB"
                    "$p4cT4pq8ekodRU0WxAYY3Yzal9MYvrE+0x7SMRe6pjM\"\n")
      << 0644 << 0 << QStringList{"Password: set, but not one the program accepts"};
  // The NUL is added on its own because it would end a C string. The printable letter \xd0\xb4 has
  // to come out as itself, while the NUL, the escape, the control character \xc2\x9b and the
  // invalid \xff have to come out as \x codes.
  QTest::addRow("a NUL and an escape sequence in values")
      << QByteArray("SelfCheck=ma") + '\0' + "y\x1b[31mbe\xd0\xb4\xc2\x9b\nLanguage=\xff\n"
      << 0644 << 0
      << QStringList{"the value ma\\x00y\\x1b[31mbeд\\xc2\\x9b means neither",
                     "Language: Russian, since the value \\xff is neither"};
  QTest::addRow("an escape sequence in the hand-in folder")
      << QByteArray("HandInFolder=\"/no/such\x1b]0;root\x07\"\n") << 0644 << 0
      << QStringList{"Hand-in folder: /no/such\\x1b]0;root\\x07, which does not exist."};
  QTest::addRow("a hash of another kind")
      << QByteArray("AnswerPassword=\"12345678\"\n") << 0644 << 0
      << QStringList{"Password: set, but not one the program accepts", "$argon2id$v=19$m="};
  QTest::addRow("lines it cannot read")
      << QByteArray("[General]\nAnswerPassword=\"HASH\"\njust words\n[Lab\n") << 0644 << 1
      << QStringList{"The program does not read it: it holds lines that cannot be read",
                     "Line 3 cannot be read: it is neither a setting",
                     "Line 4 cannot be read: it is a group without its closing ]"};
  QTest::addRow("writable by every user")
      << QByteArray("AnswerPassword=\"HASH\"\n") << 0666 << 1
      << QStringList{"The program does not read it", "can be written by every user (mode 0666)"};
  // A fresh computer: nothing is wrong.
  QTest::addRow("no file") << QByteArray() << 0644 << 0
                           << QStringList{"No settings yet: the answer key stays locked until a "
                                          "password is set; the self-check is on.\n"
                                          "Password: none set; the answer key stays locked.\n"
                                          "Self-check: on (by default).\n"};
}

// What the program makes of the file, as any user may ask: nothing changes.
void SetPasswordToolTest::status() {
  QFETCH(QByteArray, content);
  QFETCH(int, mode);
  QFETCH(int, exitCode);
  QFETCH(QStringList, said);
  const QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString file = dir.filePath(QStringLiteral("kinetics.conf"));
  if (!content.isEmpty()) {
    QFile settings(file);
    QVERIFY(settings.open(QIODevice::WriteOnly));
    const QByteArray hash = HashPassword(Secret(QStringLiteral("73914682"))).c_str();
    QByteArray badSalt = hash;
    // Three characters past the prefix is inside the 22 characters of the salt, so only the salt
    // is damaged. badHash below damages the last character instead, which belongs to the hash.
    badSalt[AcceptedHashPrefix().size() + 3] = '!';
    QByteArray badHash = hash;
    badHash.back() = '!';
    // The order matters: BADHASH contains HASH, so replacing HASH first would leave BAD with a
    // good hash behind it and the row would test something else.
    settings.write(
        content.replace("BADSALT", badSalt).replace("BADHASH", badHash).replace("HASH", hash));
    // Writes the buffer out before the mode is set and the tool reads the file.
    settings.close();
    QCOMPARE(::chmod(QFile::encodeName(file).constData(), static_cast<mode_t>(mode)), 0);
  }
  const QStringList before = Snapshot(dir.path(), SnapshotTimes::Kept);

  const Outcome outcome = RunTool({QStringLiteral("--status"), QStringLiteral("--file"), file}, {});

  QCOMPARE(outcome.exitCode, exitCode);
  const QString out = QString::fromLocal8Bit(outcome.out);
  QVERIFY2(out.startsWith(QStringLiteral("Settings file: %1\n").arg(file)), qPrintable(out));
  for (const QString& line : said) {
    QVERIFY2(out.contains(line), qPrintable(out));
  }
  // What the program does not read sets nothing: no values are named for it.
  QCOMPARE(out.contains(QStringLiteral("Password:")), exitCode == 0);
  // Nothing from the file reaches the terminal raw.
  QVERIFY2(!outcome.out.contains('\0') && !outcome.out.contains('\x1b'), qPrintable(out));
  QCOMPARE(Snapshot(dir.path(), SnapshotTimes::Kept), before);
}

// The folder is missing when the tool starts; while the teacher types, a
// student plants a link by that name in the shared folder. The write must
// not follow it.
void SetPasswordToolTest::linkPlantedWhileThePasswordIsTyped() {
  const QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString sticky = dir.filePath(QStringLiteral("sticky"));
  const QString protectedFolder = dir.filePath(QStringLiteral("protected"));
  QVERIFY(QDir().mkpath(sticky) && QDir().mkpath(protectedFolder));
  QCOMPARE(::chmod(QFile::encodeName(sticky).constData(), 01777), 0);
  const QStringList before = Snapshot(protectedFolder, SnapshotTimes::Kept);
  const QByteArray link = QFile::encodeName(sticky + QStringLiteral("/kt"));
  // Handed to RunOnTerminal, which calls it when the first prompt is on the screen and nothing has
  // been typed yet. By then the checks before the password have passed, so only a check at the
  // time of writing can see the link. A failing QCOMPARE here leaves the lambda only.
  const auto plant = [&] {
    QCOMPARE(::symlink(QFile::encodeName(protectedFolder).constData(), link.constData()), 0);
    QCOMPARE(::lchown(link.constData(), OtherUser, OtherUser), 0);
  };

  const TerminalOutcome outcome =
      RunOnTerminal({QStringLiteral("--file"), sticky + QStringLiteral("/kt/kinetics.conf")},
                    {"73914682\n", "73914682\n"}, Setup::Plain, QString(), plant);

  QCOMPARE(outcome.exitCode, 1);
  QVERIFY2(outcome.screen.contains("is a symbolic link that belongs to another user"),
           outcome.screen.constData());
  // A write through the link would have put kinetics.conf into this folder; the times count too,
  // so even a file made and removed again would show.
  QCOMPARE(Snapshot(protectedFolder, SnapshotTimes::Kept), before);
}

void SetPasswordToolTest::switchesKeepThePassword_data() {
  QTest::addColumn<QString>("option");
  QTest::addColumn<QString>("key");
  // Parallel to `stored`: what is given as the i-th value has to be in the file as the i-th stored
  // one, so "off" must read back as "false".
  QTest::addColumn<QStringList>("given"); // each in turn
  QTest::addColumn<QStringList>("stored");
  QTest::addColumn<QString>("said"); // %1 the value given, %2 the file

  QTest::addRow("--self-check") << "--self-check"
                                << "SelfCheck" << QStringList{"off", "on"}
                                << QStringList{"false", "true"} << "Self-check switched %1 in %2\n";
  QTest::addRow("--language") << "--language"
                              << "Language" << QStringList{"en", "ru"} << QStringList{"en", "ru"}
                              << "Language set to %1 in %2\n";
}

void SetPasswordToolTest::switchesKeepThePassword() {
  QFETCH(QString, option);
  QFETCH(QString, key);
  QFETCH(QStringList, given);
  QFETCH(QStringList, stored);
  QFETCH(QString, said);
  const QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString file = dir.filePath(QStringLiteral("kinetics.conf"));
  // Puts a real password in place first; the hash read back on the next line is the reference for
  // every switch after it.
  QCOMPARE(RunTool({QStringLiteral("--file"), file}, "73914682\n").exitCode, 0);
  const QString hash = StoredHash(file);

  for (qsizetype i = 0; i < given.size(); ++i) {
    // No input at all: switching asks for no password.
    const Outcome outcome = RunTool({QStringLiteral("--file"), file, option, given.at(i)}, {});
    QCOMPARE(outcome.exitCode, 0);
    // Both values go into one arg call, so a % in the path could not be taken for a further
    // placeholder.
    QCOMPARE(QString::fromLocal8Bit(outcome.out), said.arg(given.at(i), file));
    QCOMPARE(StoredValue(file, key), stored.at(i));
    // Compared as text: even the same password hashed again would have another salt, so equality
    // shows that the value was carried over unchanged.
    QCOMPARE(StoredHash(file), hash);
    QCOMPARE(Mode(file), 0644);
  }
  QVERIFY(VerifyPassword(StoredHash(file), Secret(QStringLiteral("73914682"))));
}

// Set, shown and cleared, together with the other switches and never with a
// password asked.
void SetPasswordToolTest::handInFolder() {
  const QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString file = dir.filePath(QStringLiteral("kinetics.conf"));
  // Cyrillic letters, a space and a comma in one name. Unquoted in the file, the comma would split
  // it into a list; reading the key back below shows that it did not.
  const QString folder = dir.filePath(QStringLiteral("Сдача 10А, 2027"));
  QVERIFY(QDir().mkpath(folder));
  // The owner has every right, all others may enter and create but not list (3 is write and
  // execute). The leading 3 adds set-group-ID and sticky, so that nobody may remove another's
  // file.
  QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 03733), 0);

  Outcome outcome = RunTool({QStringLiteral("--file"), file, QStringLiteral("--hand-in"), folder,
                             QStringLiteral("--self-check"), QStringLiteral("off")},
                            {});
  QCOMPARE(outcome.exitCode, 0);
  QVERIFY(QString::fromLocal8Bit(outcome.out)
              .contains(QStringLiteral("Hand-in folder set to %1 in %2\n").arg(folder, file)));
  QCOMPARE(StoredValue(file, "HandInFolder"), folder);

  outcome = RunTool({QStringLiteral("--status"), QStringLiteral("--file"), file}, {});
  QString out = QString::fromLocal8Bit(outcome.out);
  QVERIFY2(out.contains(QStringLiteral("Hand-in folder: %1 (owner ").arg(folder)), qPrintable(out));
  QVERIFY2(out.contains(QStringLiteral("mode 3733); a student can create a file there.\n")),
           qPrintable(out));

  // Setting a link as the folder succeeds, with status 0; it is --status that then says the
  // program will not use it.
  QVERIFY(QFile::link(folder, dir.filePath(QStringLiteral("link"))));
  QCOMPARE(RunTool({QStringLiteral("--file"), file, QStringLiteral("--hand-in"),
                    dir.filePath(QStringLiteral("link"))},
                   {})
               .exitCode,
           0);
  out = QString::fromLocal8Bit(
      RunTool({QStringLiteral("--status"), QStringLiteral("--file"), file}, {}).out);
  QVERIFY2(out.contains(QStringLiteral("which the program refuses")), qPrintable(out));

  // An empty value clears the folder, whereas --hand-in with nothing after it at all is refused in
  // refuses_data.
  outcome = RunTool({QStringLiteral("--file"), file, QStringLiteral("--hand-in=")}, {});
  QCOMPARE(outcome.exitCode, 0);
  QCOMPARE(QString::fromLocal8Bit(outcome.out),
           QStringLiteral("Hand-in folder cleared in %1\n").arg(file));
  out = QString::fromLocal8Bit(
      RunTool({QStringLiteral("--status"), QStringLiteral("--file"), file}, {}).out);
  QVERIFY2(out.contains(QStringLiteral("Hand-in folder: none set")), qPrintable(out));
  // Switched off in the first call of this test and untouched by the three changes of the folder
  // since, so each change has kept the other settings.
  QVERIFY2(out.contains(QStringLiteral("Self-check: off.")), qPrintable(out));
}

namespace {

// How a signal at the prompt left the tool and its terminal.
struct JobOutcome {
  // Stays -1 when a signal ended the tool or the run timed out. A failure in the child's setup
  // shows here as CannotPrepare, 126 or 127.
  int exitCode = -1;
  int signal = 0;
  QByteArray screen;
  // Taken at the first stop only, while the tool cannot act: the shell that gets the terminal then
  // needs its echo back.
  bool echoWhileStopped = false;
  // Taken when the prompt has appeared for the second time, so the tool must have switched the
  // echo off again before it asks anew.
  bool echoOffOnContinuing = false;
  bool echoRestored = false;
};

// Runs the tool as a shell runs a job: in a process group of its own in the
// foreground of a pseudo-terminal, under a small parent in its own session, so
// that stop signals stop it. At the first prompt it sends `keys` or `signal`;
// when that stops the tool, continues it and answers the prompts again.
// With `throughBackground`, the first stop is continued in the background,
// as `bg` does, and the stop that follows when the tool reads is continued in
// the foreground, as `fg` does.
JobOutcome RunAsJob(const QStringList& arguments, const QByteArray& keys, int signal,
                    bool throughBackground) {
  // Three processes work together: this one plays the person, a small shell owns the session, and
  // the tool is the shell's job. The shell reports over `events`, first the job's pid and then an
  // S for each stop; this side answers over `commands`, with b to continue in the background or f
  // for the foreground.
  JobOutcome outcome;
  int master = -1;
  int slave = -1;
  int events[2] = {-1, -1};
  int commands[2] = {-1, -1};
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0 || ::pipe(events) != 0 ||
      ::pipe(commands) != 0) {
    return outcome;
  }
  // By reference, so it sees that events[1] becomes -1 further down. Closing -1 merely fails,
  // while closing the old number again might hit a descriptor opened since. The children leave by
  // _exit and do not run this.
  const auto closeAll = qScopeGuard([&] {
    for (const int fd : {master, slave, events[0], events[1], commands[0], commands[1]}) {
      ::close(fd);
    }
  });
  const ToolCommand command(arguments);

  const pid_t shell = ::fork();
  if (shell < 0) {
    return outcome;
  }
  if (shell == 0) {
    // Only async-signal-safe calls from here on.
    ::close(master);
    ::close(events[0]);
    ::setsid();
    ::ioctl(slave, TIOCSCTTY, 0);
    // The second fork gives the job a parent in the same session but another process group.
    // Without one its group would be orphaned, and the kernel does not let terminal stop signals
    // stop such a group.
    const pid_t job = ::fork();
    // The job makes its own group and takes the terminal. It does so from the background, where
    // tcsetpgrp raises SIGTTOU, so that is ignored for the moment; the default must be back before
    // exec, since an ignored signal stays ignored and the tool could not be stopped by it. The
    // parent also calls setpgid, so the group exists whichever runs first.
    if (job == 0) {
      ::signal(SIGTTOU, SIG_IGN);
      ::setpgid(0, 0);
      ::tcsetpgrp(slave, ::getpid());
      ::signal(SIGTTOU, SIG_DFL);
      // SIGQUIT's default action writes a core file; a limit of zero keeps that row from leaving
      // one behind.
      const rlimit noCore{0, 0};
      ::setrlimit(RLIMIT_CORE, &noCore);
      if (!PrivateRun()) {
        ::_exit(CannotPrepare);
      }
      ::dup2(slave, STDIN_FILENO);
      ::dup2(slave, STDOUT_FILENO);
      ::dup2(slave, STDERR_FILENO);
      ::close(slave);
      ::close(events[1]);
      ::execv(command.path(), command.argv());
      ::_exit(127);
    }
    ::setpgid(job, job);
    // The shell hands the terminal on from the background, as shells do.
    ::signal(SIGTTOU, SIG_IGN);
    // Sent after the parent's setpgid, so the job is in its own group by the time the test can
    // signal it. The result is kept only to quiet the warning about an unused one.
    [[maybe_unused]] ssize_t sent = ::write(events[1], &job, sizeof job);
    int status = 0;
    // WUNTRACED makes waitpid return for a stop as well as for the end. A stop leads to another
    // round, any other change leaves the loop through _exit.
    while (::waitpid(job, &status, WUNTRACED) == job) {
      if (WIFSTOPPED(status)) {
        sent = ::write(events[1], "S", 1);
        char command = 0;
        // Blocks until the test has looked at the stopped terminal. The terminal changes hands
        // before SIGCONT, so that a job continued in the foreground already owns it when it wakes;
        // with b it stays with the shell and the job's next read stops it again.
        if (::read(commands[0], &command, 1) == 1) {
          ::tcsetpgrp(slave, command == 'b' ? ::getpgrp() : job);
          ::kill(-job, SIGCONT);
        }
        continue;
      }
      ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }
    ::_exit(126);
  }
  ::close(events[1]);
  // Closing this side's write end above matters for the read below: if the children die early, it
  // then returns 0 instead of waiting for ever.
  events[1] = -1;

  pid_t job = 0;
  if (::read(events[0], &job, sizeof job) != sizeof job) {
    ::kill(shell, SIGKILL);
    ::waitpid(shell, nullptr, 0);
    return outcome;
  }
  const auto echoOn = [&] {
    termios mode{};
    return ::tcgetattr(slave, &mode) == 0 && (mode.c_lflag & ECHO) != 0;
  };
  // Prompted waits for the first prompt, Sent for the stop or the end, Continued for the prompt to
  // come again, Repeated for the second prompt; in Done only the end is awaited. Rows whose signal
  // kills the tool stay in Sent until it has ended.
  enum class Phase { Prompted, Sent, Continued, Repeated, Done } phase = Phase::Prompted;
  // True between the b and the next stop, so that the second stop is answered with f and does not
  // overwrite echoWhileStopped.
  bool inBackground = false;
  bool ended = false;
  int status = 0;
  const QDeadlineTimer deadline(Timeout);
  while (!deadline.hasExpired()) {
    // The screen and the shell's reports are watched together, since either may come first when
    // the tool stops.
    pollfd readable[2] = {{master, POLLIN, 0}, {events[0], POLLIN, 0}};
    if (::poll(readable, 2, ended ? 200 : 50) > 0) {
      bool got = false;
      char buffer[256];
      if ((readable[0].revents & POLLIN) != 0) {
        const ssize_t size = ::read(master, buffer, sizeof buffer);
        if (size > 0) {
          outcome.screen.append(buffer, size);
          got = true;
        }
      }
      // One byte is one stop. It is answered only in Sent; a stop at another time would leave the
      // shell waiting and the run would end at the deadline.
      if ((readable[1].revents & POLLIN) != 0 && ::read(events[0], buffer, 1) == 1 &&
          buffer[0] == 'S' && phase == Phase::Sent) {
        // With throughBackground the first stop gives true: b is sent and the phase stays Sent. At
        // the second stop inBackground is set, so this is false, f is sent and the phase moves to
        // Continued. Without it the first stop goes straight to f.
        const bool toBackground = throughBackground && !inBackground;
        // Has to be read before the answer is written, because after it the tool may run on and
        // switch the echo off again.
        if (!inBackground) {
          outcome.echoWhileStopped = echoOn();
        }
        [[maybe_unused]] const ssize_t told = ::write(commands[1], toBackground ? "b" : "f", 1);
        inBackground = toBackground;
        phase = toBackground ? Phase::Sent : Phase::Continued;
        got = true;
      }
      if (got) {
        continue;
      }
    }
    if (ended) {
      break;
    }
    // Counts only the first kind of prompt: one means the tool is asking, two mean that it has
    // asked afresh after being continued.
    const qsizetype prompts = outcome.screen.count("New password: ");
    if (phase == Phase::Prompted && prompts >= 1) {
      // Typed keys go through the terminal, which turns them into a signal for its foreground
      // group, as at a real keyboard. The other signals have no key and are sent straight to the
      // tool.
      if (!keys.isEmpty()) {
        [[maybe_unused]] const ssize_t typed =
            ::write(master, keys.constData(), static_cast<std::size_t>(keys.size()));
      } else {
        ::kill(job, signal);
      }
      phase = Phase::Sent;
    } else if (phase == Phase::Continued && prompts >= 2) {
      outcome.echoOffOnContinuing = !echoOn();
      // Eight digits and the newline make the 9 bytes.
      [[maybe_unused]] const ssize_t typed = ::write(master, "73914682\n", 9);
      phase = Phase::Repeated;
    } else if (phase == Phase::Repeated && outcome.screen.contains("Repeat it: ")) {
      [[maybe_unused]] const ssize_t typed = ::write(master, "73914682\n", 9);
      phase = Phase::Done;
    }
    // Waits for the shell and not for the tool, which is the shell's child; the shell passes the
    // tool's end on in its own exit status.
    ended = ::waitpid(shell, &status, WNOHANG) == shell;
  }
  // Both are killed, since ending the shell alone would leave a stopped or hanging tool behind.
  // SIGKILL also works on a stopped process.
  if (!ended) {
    ::kill(job, SIGKILL);
    ::kill(shell, SIGKILL);
    ::waitpid(shell, &status, 0);
    return outcome;
  }
  if (WIFEXITED(status)) {
    const int code = WEXITSTATUS(status);
    // Undoes the shell's coding of 128 plus the signal's number: SIGTERM is 15, arrives as 143 and
    // becomes 15 again.
    if (code > 128) {
      outcome.signal = code - 128;
    } else {
      outcome.exitCode = code;
    }
  }
  outcome.echoRestored = echoOn();
  return outcome;
}

} // namespace

void SetPasswordToolTest::echoAfterSignals_data() {
  // Even with keys given, `signal` names the signal they lead to, since the check of how the tool
  // ended compares against it.
  QTest::addColumn<QByteArray>("keys"); // typed instead of sending `signal`
  QTest::addColumn<int>("signal");
  QTest::addColumn<bool>("stops");
  QTest::addColumn<bool>("throughBackground");

  // No handler can be expected for every signal by name, so the rows mix those a terminal sends
  // with rarer ones, whose default action ends a process just the same and would leave the echo
  // off.
  QTest::addRow("SIGUSR1") << QByteArray() << int{SIGUSR1} << false << false;
  QTest::addRow("SIGALRM") << QByteArray() << int{SIGALRM} << false << false;
  QTest::addRow("SIGTERM") << QByteArray() << int{SIGTERM} << false << false;
  QTest::addRow("SIGHUP") << QByteArray() << int{SIGHUP} << false << false;
  QTest::addRow("SIGPIPE") << QByteArray() << int{SIGPIPE} << false << false;
  QTest::addRow("first real-time signal") << QByteArray() << int{SIGRTMIN} << false << false;
  QTest::addRow("Ctrl+\\ (SIGQUIT)") << QByteArray("\x1c") << int{SIGQUIT} << false << false;
  QTest::addRow("Ctrl+Z (SIGTSTP), then continued")
      << QByteArray("\x1a") << int{SIGTSTP} << true << false;
  QTest::addRow("SIGTTIN, then continued") << QByteArray() << int{SIGTTIN} << true << false;
  QTest::addRow("SIGTTOU, then continued") << QByteArray() << int{SIGTTOU} << true << false;
  // The tool is stopped twice: by the key, and again when it reads from the background. The echo
  // has to be right through both.
  QTest::addRow("Ctrl+Z, bg, fg") << QByteArray("\x1a") << int{SIGTSTP} << true << true;
}

void SetPasswordToolTest::echoAfterSignals() {
  QFETCH(QByteArray, keys);
  QFETCH(int, signal);
  QFETCH(bool, stops);
  QFETCH(bool, throughBackground);
  const QTemporaryDir dir;
  QVERIFY(dir.isValid());
  const QString file = dir.filePath(QStringLiteral("kinetics.conf"));

  const JobOutcome outcome =
      RunAsJob({QStringLiteral("--file"), file}, keys, signal, throughBackground);

  const QString screen = QString::fromLocal8Bit(outcome.screen);
  QVERIFY2(outcome.echoRestored, qPrintable(screen));
  // After a stop the tool must finish its work: both entries are typed once it runs on, the
  // password is stored, and it never shows, which it would if the echo had stayed on.
  if (stops) {
    QVERIFY2(outcome.echoWhileStopped, qPrintable(screen));
    QVERIFY2(outcome.echoOffOnContinuing, qPrintable(screen));
    QCOMPARE(outcome.exitCode, 0);
    QVERIFY(VerifyPassword(StoredHash(file), Secret(QStringLiteral("73914682"))));
    QVERIFY2(!outcome.screen.contains("73914682"), qPrintable(screen));
  } else {
    // The tool has to end by the very signal it got, after putting the terminal right, and not by
    // an exit status of its own; nothing may have been stored.
    QCOMPARE(outcome.signal, signal);
    // The line the prompt stood on is ended, so the shell's prompt starts afresh.
    QVERIFY2(outcome.screen.endsWith("New password: \r\n"), qPrintable(screen));
    QVERIFY(!QFileInfo::exists(file));
  }
}

// Russian for a ru* locale, English for any other; the first of LC_ALL,
// LC_MESSAGES and LANG that is set decides.
void SetPasswordToolTest::speaksTheLocalesLanguage_data() {
  QTest::addColumn<QStringList>("locale"); // NAME=VALUE, the others unset
  // The first line of the error, in full, so a message that is only partly translated fails too.
  QTest::addColumn<QByteArray>("reason");

  const QByteArray russian = "kinetics-set-password: --language требует en или ru\n";
  const QByteArray english = "kinetics-set-password: --language needs en or ru\n";
  QTest::addRow("Russian LANG") << QStringList{"LANG=ru_RU.UTF-8"} << russian;
  QTest::addRow("English LANG") << QStringList{"LANG=en_GB.UTF-8"} << english;
  QTest::addRow("no locale at all") << QStringList{} << english;
  QTest::addRow("LC_MESSAGES before LANG")
      << QStringList{"LANG=en_US.UTF-8", "LC_MESSAGES=ru_RU.UTF-8"} << russian;
  // C is a set locale like any other, so it decides for English although both other variables ask
  // for Russian.
  QTest::addRow("LC_ALL before both")
      << QStringList{"LANG=ru_RU.UTF-8", "LC_MESSAGES=ru_RU.UTF-8", "LC_ALL=C"} << english;
  QTest::addRow("Ukrainian is not Russian") << QStringList{"LANG=uk_UA.UTF-8"} << english;
}

void SetPasswordToolTest::speaksTheLocalesLanguage() {
  QFETCH(QStringList, locale);
  QFETCH(QByteArray, reason);

  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // LANGUAGE is removed along with the others, so that a value from the caller's environment
  // cannot sway the result.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) {
    environment.remove(QString::fromLatin1(name));
  }
  for (const QString& setting : locale) {
    environment.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
  }
  // A wrong value for --language is a handy probe: the tool answers with one known sentence and
  // needs no password, no file and no rights for it.
  const Outcome outcome =
      RunTool({QStringLiteral("--language"), QStringLiteral("de")}, {}, environment);
  QCOMPARE(outcome.exitCode, 2);
  // Cuts off after the first newline, since more may follow the reason. Without any newline the
  // cut is empty and the comparison fails.
  QCOMPARE(outcome.err.left(outcome.err.indexOf('\n') + 1), reason);
  QCOMPARE(outcome.out, QByteArray());
}

// Runs on a QCoreApplication, so no display is needed. The include after it brings in the code moc
// makes for the Q_OBJECT class, which is needed here because that class is declared in a source
// file.
QTEST_GUILESS_MAIN(SetPasswordToolTest)
#include "SetPasswordToolTest.moc"
