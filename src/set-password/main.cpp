// SPDX-License-Identifier: GPL-3.0-or-later
// kinetics-set-password: root's tool for the system-wide settings file. It
// stores the hash of the teacher's password that unlocks the answer key, or
// switches the student's self-check on or off, or sets the interface's
// language. The password comes from the terminal (twice, without echo), as one
// line from a pipe, or is drawn by --generate; it is checked against what the
// program's password box can produce, hashed by the password library, and only
// the hash is written, by the library's safe write path, to the system-wide
// file (or --file PATH). Nothing here ever prints, logs or stores a typed
// password.

#include "password/ErrnoText.h"
#include "password/PasswordHash.h"
#include "password/PasswordRules.h"
#include "password/Secret.h"
#include "password/SettingsFile.h"
#include "password/SystemSettings.h"
#include "password/ToolText.h"
#include "set-password/Options.h"
#include "set-password/Status.h"
#include "set-password/Terminal.h"

#include <QCoreApplication>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QTranslator>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <variant>

namespace {

using kinetics::ErrnoText;
using kinetics::Secret;
using kinetics::ToolText;

constexpr int Refused = 1;
constexpr int WrongUsage = 2;

void Say(std::FILE* stream, const QString& text) {
  std::fputs(text.toLocal8Bit().constData(), stream);
  std::fflush(stream);
}

int Refuse(const QString& reason) {
  Say(stderr, QStringLiteral("kinetics-set-password: %1\n").arg(reason));
  return Refused;
}

int RefuseUsage(const QString& reason) {
  Say(stderr, QStringLiteral("kinetics-set-password: %1\n").arg(reason) + kinetics::UsageText());
  return WrongUsage;
}

// The tool speaks its locale's language, as command-line tools do: Russian
// for a ru* locale, English for any other. The first of LC_ALL, LC_MESSAGES
// and LANG that is set decides, as for messages everywhere.
bool SpeaksRussian() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const QByteArray locale = qgetenv(name);
    if (!locale.isEmpty()) {
      return locale.startsWith("ru");
    }
  }
  return false;
}

QString HelpText() {
  return kinetics::UsageText() +
         ToolText::tr(R"(
Sets the teacher's password that unlocks the answer key in Kinetics, or
switches the students' self-check on or off.

In a terminal the new password is asked for twice and not shown; otherwise it
is read as one line from standard input, for scripts. --generate draws one
instead: 12 characters of capital Latin letters and digits without 0, O, 1
and I (60 bits), printed once on standard output on a line of its own.

Only an Argon2id hash of the password is stored, never the password itself,
under the key AnswerPassword in the system-wide settings file
  %1
which every user can read and only its owner can write: run this as root.
Every user can read the hash and try passwords against it on any computer, so
a typed password under about 40 bits (8 digits give 27) gets a warning of what
a week of one computer's work does to it; it is still set.

The program's password box turns letters into capitals as they are typed, so
only capitals, digits, symbols and spaces can ever be entered there; refused,
with the character's position: lower-case letters, control characters (TAB,
NUL), invisible format characters (U+FEFF, U+200B), line separators, and
passwords over 1024 bytes ("password too long").

One password for a room of computers: --print-hash makes the hash as above
and prints the settings line AnswerPassword="$argon2id$..." on standard output
instead of storing it; it writes nothing and runs as any user. With
--generate the drawn password goes to standard error, so that standard output
carries the settings line alone. --hash HASH, or --hash - for one line of
standard input, stores that hash, given bare or as that whole line, on each
computer; a hash that is not Argon2id with this tool's parameters (%2)
is refused.

The file is written only where no one but root and the running user can
change it, checked before the password is asked: a folder on the way that
another user owns or others can write (by mode or ACL), a symbolic link that
another user made or that lies in such a folder, a target that is a link, not
a regular file, hard-linked or writable by others, a name ending in /, a file
with a line the program cannot read, and a result over 64 KiB are refused,
naming the path and the part refused, and nothing is changed. Its other
settings, comments and line ends are kept. --generate shows the password
before storing it, and stores nothing when it cannot be shown.

Options:
  --file PATH          write PATH instead of the system-wide file
  --generate           draw the password instead of reading it
  --print-hash         print the settings line for the password, store nothing
  --hash HASH|-        store HASH, made by --print-hash, instead of a password
  --status             say what the program makes of the file: whether it is
                       read, the password, the self-check, the language, and
                       every line it cannot read; changes nothing
  --self-check on|off  switch the students' self-check of k and E on or off
                       (key SelfCheck); asks no password, keeps the rest
  --language en|ru     the program's language on this computer, English or
                       Russian (key Language); asks no password, keeps the rest
  -h, --help           show this help

Exit status: 0 when the setting is stored (for --status: when the program
reads the file), 1 when it is refused or cannot be stored (or is not read),
2 for wrong usage.
)")
             .arg(kinetics::SystemSettingsFile(), kinetics::AcceptedHashPrefix());
}

std::optional<QString> ReadProblem(kinetics::LineRead result) {
  switch (result) {
  case kinetics::LineRead::Complete:
    return std::nullopt;
  case kinetics::LineRead::TooLong:
    return kinetics::Describe({kinetics::PasswordProblem::Kind::TooLong, 0, 0}) +
           ToolText::tr("; nothing was changed");
  case kinetics::LineRead::Failed:
    break;
  }
  return ToolText::tr("cannot read the password: %1").arg(ErrnoText(errno));
}

std::optional<QString> Unenterable(const Secret& password) {
  if (const auto problem = kinetics::EnterabilityProblem(password)) {
    return kinetics::Describe(*problem) + ToolText::tr("; nothing was changed");
  }
  return std::nullopt;
}

std::optional<QString> ReadFromTerminal(Secret& password) {
  // Kept for the prompt's life, which a signal handler may repeat.
  static const QByteArray NewPasswordPrompt = ToolText::tr("New password: ").toLocal8Bit();
  static const QByteArray RepeatPrompt = ToolText::tr("Repeat it: ").toLocal8Bit();
  kinetics::QuietTerminal quiet(STDIN_FILENO);
  Secret second;
  quiet.Prompt(NewPasswordPrompt.constData());
  if (auto problem = ReadProblem(kinetics::ReadSecretLine(STDIN_FILENO, password))) {
    return problem;
  }
  // Refused at once rather than after the teacher has typed it again.
  if (auto problem = Unenterable(password)) {
    return problem;
  }
  quiet.Prompt(RepeatPrompt.constData());
  if (auto problem = ReadProblem(kinetics::ReadSecretLine(STDIN_FILENO, second))) {
    return problem;
  }
  if (!(password == second)) {
    return ToolText::tr("the two entries differ; nothing was changed");
  }
  return std::nullopt;
}

std::optional<QString> ReadFromPipe(Secret& password) {
  if (auto problem = ReadProblem(kinetics::ReadSecretLine(STDIN_FILENO, password))) {
    return problem;
  }
  return Unenterable(password);
}

using Setting = QPair<QString, QString>; // key, value

std::optional<QString> Store(const QString& file, const QList<Setting>& settings) {
  return kinetics::WriteSettingsFile(file, [&](kinetics::SettingsText& text) {
    for (const auto& [key, value] : settings) {
      text.SetValue(key, value);
    }
    return std::optional<QString>();
  });
}

// --self-check and --language: no password asked, the rest of the file kept.
int StoreSwitches(const QString& file, const kinetics::Options& options) {
  QList<Setting> settings;
  if (options.selfCheck) {
    settings << Setting(QString::fromLatin1(kinetics::SelfCheckKey),
                        *options.selfCheck ? QStringLiteral("true") : QStringLiteral("false"));
  }
  if (options.language) {
    settings << Setting(QString::fromLatin1(kinetics::LanguageKey), *options.language);
  }
  if (auto problem = Store(file, settings)) {
    return Refuse(*problem);
  }
  if (options.selfCheck) {
    Say(stdout, ToolText::tr("Self-check switched %1 in %2\n")
                    .arg(*options.selfCheck ? QStringLiteral("on") : QStringLiteral("off"), file));
  }
  if (options.language) {
    Say(stdout, ToolText::tr("Language set to %1 in %2\n").arg(*options.language, file));
  }
  return 0;
}

// The new password: drawn, or read from the terminal or a pipe.
std::optional<QString> ObtainPassword(Secret& password, bool generate, bool terminal) {
  try {
    if (generate) {
      kinetics::GeneratePassword(password);
      return std::nullopt;
    }
    return terminal ? ReadFromTerminal(password) : ReadFromPipe(password);
  } catch (const std::runtime_error& error) {
    return QString::fromUtf8(error.what());
  }
}

// Typed at a terminal: a script's password is the script's business.
void WarnIfWeak(const Secret& password, double secondsPerHash) {
  const double bits = kinetics::StrengthBits(password);
  if (bits < kinetics::WeakBelowBits) {
    Say(stderr,
        kinetics::StrengthWarning(bits, secondsPerHash, std::thread::hardware_concurrency()) +
            u'\n');
  }
}

// Set when the tool started without a standard output or error: /dev/null
// stands in for it, so that no file the tool opens takes its number.
bool g_outputWasClosed = false;
bool g_errorWasClosed = false;

void OpenMissingStandardStreams() {
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
      ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
      g_outputWasClosed = g_outputWasClosed || fd == STDOUT_FILENO;
      g_errorWasClosed = g_errorWasClosed || fd == STDERR_FILENO;
    }
  }
}

// The bytes and a newline on `stream`, flushed. A stream that was closed at
// start writes into /dev/null, which would seem to succeed: it fails as the
// closed stream it is.
bool WrittenWhole(std::FILE* stream, const char* bytes, std::size_t size) {
  if ((stream == stdout && g_outputWasClosed) || (stream == stderr && g_errorWasClosed)) {
    errno = EBADF;
    return false;
  }
  return std::fwrite(bytes, 1, size, stream) == size && std::fputc('\n', stream) != EOF &&
         std::fflush(stream) == 0;
}

// The drawn password on standard output, written straight from the secret's
// bytes and flushed; why it could not be, or nullopt.
std::optional<QString> ShowDrawn(const Secret& password) {
  const QString lost = ToolText::tr("; nothing was stored, so no one is locked out");
  if (g_outputWasClosed) {
    return ToolText::tr("standard output is closed, so the drawn password cannot be shown") + lost;
  }
  // A pipe whose reader has gone says so as an error here, not as a signal.
  std::signal(SIGPIPE, SIG_IGN);
  errno = 0;
  if (!WrittenWhole(stdout, password.data(), password.size())) {
    const int number = errno != 0 ? errno : EIO;
    std::clearerr(stdout);
    return ToolText::tr("cannot show the drawn password on standard output: %1")
               .arg(ErrnoText(number)) +
           lost;
  }
  return std::nullopt;
}

// The new password, drawn or read, and its hash, with the seconds hashing took.
struct NewPassword {
  Secret password;
  bool typed = false; // at a terminal
  std::string hash;
  double secondsToHash = 0;
};

std::optional<QString> MakeNewPassword(NewPassword& made, bool generate) {
  made.typed = !generate && ::isatty(STDIN_FILENO) == 1;
  if (auto problem = ObtainPassword(made.password, generate, made.typed)) {
    return problem;
  }
  const auto started = std::chrono::steady_clock::now();
  try {
    made.hash = kinetics::HashPassword(made.password);
  } catch (const std::runtime_error& error) {
    return ToolText::tr("cannot hash the password: %1").arg(QString::fromUtf8(error.what()));
  }
  made.secondsToHash =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return std::nullopt;
}

int SetPassword(const QString& file, bool generate) {
  NewPassword made;
  if (auto problem = MakeNewPassword(made, generate)) {
    return Refuse(*problem);
  }
  // Shown before it is stored: a computer must never be locked with a
  // password that nobody saw.
  if (generate) {
    if (auto problem = ShowDrawn(made.password)) {
      return Refuse(*problem);
    }
  }
  if (auto problem = Store(file, {Setting(QString::fromLatin1(kinetics::AnswerPasswordKey),
                                          QString::fromStdString(made.hash))})) {
    return Refuse(*problem);
  }
  Say(stdout, ToolText::tr("Password set in %1\n").arg(file));
  if (made.typed) {
    WarnIfWeak(made.password, made.secondsToHash);
  }
  return 0;
}

// The line that --print-hash prints and the file holds: the hash in quotes,
// since its commas would otherwise read as a list.
QString SettingsLinePrefix() {
  return QString::fromLatin1(kinetics::AnswerPasswordKey) + QStringLiteral("=\"");
}
QString SettingsLine(const QString& hash) { return SettingsLinePrefix() + hash + u'"'; }

int PrintHash(bool generate) {
  NewPassword made;
  if (auto problem = MakeNewPassword(made, generate)) {
    return Refuse(*problem);
  }
  // The drawn password first: no hash goes out for a password nobody saw.
  if (generate && !WrittenWhole(stderr, made.password.data(), made.password.size())) {
    return Refuse(ToolText::tr("cannot show the drawn password: %1; no hash was printed")
                      .arg(ErrnoText(errno)));
  }
  const QByteArray line = SettingsLine(QString::fromStdString(made.hash)).toLatin1();
  if (!WrittenWhole(stdout, line.constData(), static_cast<std::size_t>(line.size()))) {
    return Refuse(ToolText::tr("cannot print the hash: %1").arg(ErrnoText(errno)));
  }
  if (made.typed) {
    WarnIfWeak(made.password, made.secondsToHash);
  }
  return 0;
}

// The hash of --hash: the value given, or the line standard input holds; bare,
// or as the line that --print-hash prints.
std::optional<QString> ReadGivenHash(const QString& value, QString& hash) {
  hash = value;
  if (value == u"-") {
    Secret line;
    if (kinetics::ReadSecretLine(STDIN_FILENO, line) != kinetics::LineRead::Complete) {
      return ToolText::tr("cannot read a hash from standard input; nothing was changed");
    }
    hash = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
  }
  const QString prefix = SettingsLinePrefix();
  if (hash.startsWith(prefix) && hash.endsWith(u'"') && hash.size() > prefix.size()) {
    hash = hash.sliced(prefix.size(), hash.size() - prefix.size() - 1);
  }
  // Never repeated back: it may be a password given by mistake.
  if (!kinetics::IsAcceptedHash(hash)) {
    return ToolText::tr("not an Argon2id hash with this tool's parameters (%1, a 16-byte salt "
                        "and a 32-byte hash, as --print-hash makes it); nothing was changed")
        .arg(kinetics::AcceptedHashPrefix());
  }
  return std::nullopt;
}

int StoreHash(const QString& file, const QString& value) {
  QString hash;
  if (auto problem = ReadGivenHash(value, hash)) {
    return Refuse(*problem);
  }
  if (auto problem =
          Store(file, {Setting(QString::fromLatin1(kinetics::AnswerPasswordKey), hash)})) {
    return Refuse(*problem);
  }
  Say(stdout, ToolText::tr("Password set in %1\n").arg(file));
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  OpenMissingStandardStreams();
  const QCoreApplication application(argc, argv);
  QTranslator russian;
  if (SpeaksRussian() && russian.load(QStringLiteral(":/i18n/kinetics-set-password_ru.qm"))) {
    QCoreApplication::installTranslator(&russian);
  }
  const std::variant<kinetics::Options, QString> read =
      kinetics::ReadOptions(QCoreApplication::arguments());
  if (const QString* wrong = std::get_if<QString>(&read)) {
    return RefuseUsage(*wrong);
  }
  const kinetics::Options& options = std::get<kinetics::Options>(read);
  if (options.help) {
    Say(stdout, HelpText());
    return 0;
  }
  if (options.printHash) {
    return PrintHash(options.generate);
  }
  const QString file = options.file.value_or(kinetics::SystemSettingsFile());
  if (options.status) {
    return kinetics::ShowStatus(file);
  }
  // Checked before anything is typed, so that a teacher who forgot to be root
  // does not type the password twice for nothing.
  if (auto problem = kinetics::WriteProblem(file)) {
    return Refuse(*problem);
  }
  if (options.selfCheck || options.language) {
    return StoreSwitches(file, options);
  }
  if (options.hash) {
    return StoreHash(file, *options.hash);
  }
  return SetPassword(file, options.generate);
}
