// kinetics-set-password: stores the hash of the teacher's password that unlocks
// the answer key. The password comes from the terminal (twice, without echo) or
// as one line from a pipe; it is checked against what the program's password
// box can produce, hashed by the password library, and only the hash is written
// to the system-wide settings file (or --file PATH). Nothing here ever prints,
// logs or stores the password itself.

#include "password/AnswerPassword.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringDecoder>
#include <QStringList>

#include <sodium.h>

#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

constexpr int Refused = 1;
constexpr int WrongUsage = 2;
constexpr std::size_t MaxPasswordBytes = 1024;

void Say(std::FILE* stream, const QString& text) {
  std::fputs(text.toLocal8Bit().constData(), stream);
  std::fflush(stream);
}

int Refuse(const QString& reason) {
  Say(stderr, QStringLiteral("kinetics-set-password: %1\n").arg(reason));
  return Refused;
}

QString UsageText() {
  return QStringLiteral("Usage: kinetics-set-password [--file PATH]\n"
                        "       kinetics-set-password --help\n");
}

int RefuseUsage(const QString& reason) {
  Say(stderr, QStringLiteral("kinetics-set-password: %1\n").arg(reason) + UsageText());
  return WrongUsage;
}

QString HelpText() {
  return UsageText() + QStringLiteral(R"(
Sets the teacher's password that unlocks the answer key in Kinetics.

In a terminal the new password is asked for twice and not shown; otherwise it
is read as one line from standard input, for scripts.

Only an Argon2id hash of the password is stored, never the password itself,
under the key AnswerPassword in the system-wide settings file
  %1
which every user can read and only its owner can write: run this as root.

The program's password box turns letters into capitals as they are typed, so
only a password of capitals, digits and symbols can ever be entered there; one
with lower-case letters is refused. The usual form is 8 digits.

Options:
  --file PATH  write the hash to PATH instead of the system-wide file
  -h, --help   show this help

Exit status: 0 when the password is set, 1 when it is refused or cannot be
stored, 2 for wrong usage.
)")
                           .arg(kinetics::SystemSettingsFile());
}

QString ErrnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

// A line of typed bytes in one fixed buffer, so that no reallocation leaves an
// unwiped copy behind.
struct SecretLine {
  std::array<char, MaxPasswordBytes> bytes{};
  std::size_t size = 0;

  SecretLine() = default;
  SecretLine(const SecretLine&) = delete;
  SecretLine& operator=(const SecretLine&) = delete;
  ~SecretLine() { sodium_memzero(bytes.data(), bytes.size()); }

  bool operator==(const SecretLine& other) const {
    return std::equal(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size),
                      other.bytes.begin(),
                      other.bytes.begin() + static_cast<std::ptrdiff_t>(other.size));
  }
};

struct SecretText {
  QString text;

  SecretText() = default;
  SecretText(const SecretText&) = delete;
  SecretText& operator=(const SecretText&) = delete;
  ~SecretText() {
    if (!text.isEmpty()) {
      sodium_memzero(text.data(), static_cast<std::size_t>(text.size()) * sizeof(QChar));
    }
  }
};

enum class LineRead { Complete, TooLong, Failed };

// Reads up to the end of the line or of the input; the line end, with a CR
// before it, is dropped.
LineRead ReadLine(int fd, SecretLine& line) {
  line.size = 0;
  bool tooLong = false;
  for (;;) {
    char c = 0;
    const ssize_t got = ::read(fd, &c, 1);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      return LineRead::Failed;
    }
    if (got == 0 || c == '\n') {
      break;
    }
    if (line.size < line.bytes.size()) {
      line.bytes[line.size++] = c;
    } else {
      tooLong = true;
    }
  }
  if (line.size > 0 && line.bytes[line.size - 1] == '\r') {
    --line.size;
  }
  return tooLong ? LineRead::TooLong : LineRead::Complete;
}

// Shared with the signal handler, which must give the terminal its echo back
// before the signal ends the process.
int g_terminal = -1;
termios g_savedMode{};
volatile std::sig_atomic_t g_echoOff = 0;

void RestoreTerminal() {
  if (g_echoOff != 0) {
    ::tcsetattr(g_terminal, TCSAFLUSH, &g_savedMode);
    g_echoOff = 0;
  }
}

extern "C" void RestoreTerminalAndDie(int number) {
  RestoreTerminal();
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, "\n", 1);
  // SA_RESETHAND has put the default action back: the signal ends the process.
  std::raise(number);
}

class EchoOff {
public:
  explicit EchoOff(int fd) {
    struct sigaction action {};
    action.sa_handler = RestoreTerminalAndDie;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
      ::sigaction(number, &action, nullptr);
    }
    if (::tcgetattr(fd, &g_savedMode) != 0) {
      return;
    }
    termios quiet = g_savedMode;
    quiet.c_lflag &= ~tcflag_t{ECHO};
    quiet.c_lflag |= tcflag_t{ECHONL}; // Enter still moves to the next line
    g_terminal = fd;
    if (::tcsetattr(fd, TCSAFLUSH, &quiet) == 0) {
      g_echoOff = 1;
    }
  }
  EchoOff(const EchoOff&) = delete;
  EchoOff& operator=(const EchoOff&) = delete;
  ~EchoOff() { RestoreTerminal(); }
};

std::optional<QString> ReadProblem(LineRead result) {
  switch (result) {
  case LineRead::Complete:
    return std::nullopt;
  case LineRead::TooLong:
    return QStringLiteral("the password is longer than %1 bytes; nothing was changed")
        .arg(MaxPasswordBytes);
  case LineRead::Failed:
    break;
  }
  return QStringLiteral("cannot read the password: %1").arg(ErrnoText());
}

// The terminal and the hash both speak UTF-8; other bytes could never match
// what the program's box produces.
std::optional<QString> Decode(const SecretLine& line, SecretText& password) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  password.text =
      decoder.decode(QByteArrayView(line.bytes.data(), static_cast<qsizetype>(line.size)));
  if (decoder.hasError()) {
    return QStringLiteral("the password is not valid UTF-8 text; nothing was changed");
  }
  return std::nullopt;
}

std::optional<QString> EnterabilityProblem(const QString& password) {
  if (password.isEmpty()) {
    return QStringLiteral("the password is empty; nothing was changed");
  }
  if (!kinetics::IsEnterablePassword(password)) {
    return QStringLiteral(
        "the password has lower-case letters (characters that change when upper-cased), "
        "which the program's password box can never produce: it turns letters into capitals "
        "as they are typed. Use capitals, digits and symbols only; the usual form is 8 digits. "
        "Nothing was changed.");
  }
  return std::nullopt;
}

std::optional<QString> ReadFromTerminal(SecretText& password) {
  const EchoOff quiet(STDIN_FILENO);
  SecretLine first;
  SecretLine second;
  Say(stderr, QStringLiteral("New password: "));
  if (auto problem = ReadProblem(ReadLine(STDIN_FILENO, first))) {
    return problem;
  }
  if (auto problem = Decode(first, password)) {
    return problem;
  }
  // Refused at once rather than after the teacher has typed it again.
  if (auto problem = EnterabilityProblem(password.text)) {
    return problem;
  }
  Say(stderr, QStringLiteral("Repeat it: "));
  if (auto problem = ReadProblem(ReadLine(STDIN_FILENO, second))) {
    return problem;
  }
  if (!(first == second)) {
    return QStringLiteral("the two entries differ; nothing was changed");
  }
  return std::nullopt;
}

std::optional<QString> ReadFromPipe(SecretText& password) {
  SecretLine line;
  if (auto problem = ReadProblem(ReadLine(STDIN_FILENO, line))) {
    return problem;
  }
  if (auto problem = Decode(line, password)) {
    return problem;
  }
  return EnterabilityProblem(password.text);
}

// Checked before anything is typed, so that a teacher who forgot to be root
// does not type the password twice for nothing.
std::optional<QString> WriteProblem(const QString& file) {
  const QFileInfo info(file);
  if (info.isDir()) {
    return QStringLiteral("%1 is a folder, not a settings file").arg(file);
  }
  QFileInfo folder(info.absolutePath());
  while (!folder.exists()) {
    folder = QFileInfo(folder.absolutePath());
  }
  if (!folder.isDir()) {
    return QStringLiteral("cannot create %1: %2 is not a folder")
        .arg(file, folder.absoluteFilePath());
  }
  // QSettings replaces the file through a new one beside it: both must be writable.
  QString blocked;
  if (::access(QFile::encodeName(folder.absoluteFilePath()).constData(), W_OK) != 0) {
    blocked = folder.absoluteFilePath();
  } else if (info.exists() && ::access(QFile::encodeName(file).constData(), W_OK) != 0) {
    blocked = file;
  }
  if (!blocked.isEmpty()) {
    return QStringLiteral("cannot write %1: %2. Run it as root, or give --file PATH.")
        .arg(blocked, ErrnoText());
  }
  return std::nullopt;
}

// Each missing folder gets 0755 whatever the umask, so that every user's
// program can reach the file.
std::optional<QString> CreateFolders(const QString& folder) {
  QStringList missing;
  for (QFileInfo probe(folder); !probe.exists(); probe = QFileInfo(probe.absolutePath())) {
    missing.prepend(probe.absoluteFilePath());
  }
  for (const QString& path : missing) {
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0755) != 0 || ::chmod(native.constData(), 0755) != 0) {
      return QStringLiteral("cannot create the folder %1: %2").arg(path, ErrnoText());
    }
  }
  return std::nullopt;
}

std::optional<QString> Store(const QString& file, const std::string& hash) {
  if (auto problem = CreateFolders(QFileInfo(file).absolutePath())) {
    return problem;
  }
  QSettings settings(file, QSettings::IniFormat);
  // Read first: QSettings would otherwise replace a malformed file with the
  // little of it that it understood.
  static_cast<void>(settings.allKeys());
  if (settings.status() == QSettings::FormatError) {
    return QStringLiteral("%1 is not a well-formed settings file; mend or remove it first. "
                          "Nothing was changed.")
        .arg(file);
  }
  if (settings.status() != QSettings::NoError) {
    return QStringLiteral("cannot read %1; nothing was changed").arg(file);
  }
  settings.setValue(QLatin1StringView(kinetics::AnswerPasswordKey), QString::fromStdString(hash));
  settings.sync();
  if (settings.status() != QSettings::NoError) {
    return QStringLiteral("cannot write %1").arg(file);
  }
  if (::chmod(QFile::encodeName(file).constData(), 0644) != 0) {
    return QStringLiteral("cannot make %1 readable by every user: %2").arg(file, ErrnoText());
  }
  return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
  const QCoreApplication application(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();

  std::optional<QString> chosenFile;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& argument = arguments.at(i);
    if (argument == u"-h" || argument == u"--help") {
      Say(stdout, HelpText());
      return 0;
    }
    QString value;
    if (argument == u"--file" && i + 1 < arguments.size()) {
      value = arguments.at(++i);
    } else if (argument.startsWith(u"--file=")) {
      value = argument.sliced(7);
    } else if (argument == u"--file") {
      return RefuseUsage(QStringLiteral("--file needs a path"));
    } else if (argument.startsWith(u"--")) {
      return RefuseUsage(QStringLiteral("unknown option '%1'").arg(argument));
    } else {
      // Not repeated back: it may well be the password itself.
      return RefuseUsage(QStringLiteral("unexpected argument; the password is typed when asked "
                                        "for, or comes from standard input, never from the "
                                        "command line"));
    }
    if (value.isEmpty()) {
      return RefuseUsage(QStringLiteral("--file needs a path"));
    }
    if (chosenFile) {
      return RefuseUsage(QStringLiteral("--file may be given only once"));
    }
    chosenFile = value;
  }

  const QString file =
      QFileInfo(chosenFile.value_or(kinetics::SystemSettingsFile())).absoluteFilePath();
  if (auto problem = WriteProblem(file)) {
    return Refuse(*problem);
  }

  SecretText password;
  const bool terminal = ::isatty(STDIN_FILENO) == 1;
  if (auto problem = terminal ? ReadFromTerminal(password) : ReadFromPipe(password)) {
    return Refuse(*problem);
  }

  std::string hash;
  try {
    hash = kinetics::HashPassword(password.text);
  } catch (const std::runtime_error& error) {
    return Refuse(
        QStringLiteral("cannot hash the password: %1").arg(QString::fromUtf8(error.what())));
  }
  if (auto problem = Store(file, hash)) {
    return Refuse(*problem);
  }
  Say(stdout, QStringLiteral("Password set in %1\n").arg(file));
  return 0;
}
