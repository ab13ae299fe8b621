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

#include "password/PasswordHash.h"
#include "password/PasswordRules.h"
#include "password/Secret.h"
#include "password/SettingsFile.h"
#include "password/SystemSettings.h"
#include "password/ToolText.h"
#include "set-password/Options.h"
#include "set-password/Terminal.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QStringList>

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <variant>

namespace {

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

QString HelpText() {
  return kinetics::UsageText() + ToolText::tr(R"(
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

The file is written only where no one but root and the running user can
change it: a folder on the way that others can write, a symbolic link, or
anything but a regular file is refused, and nothing is changed. Its other
settings and comments are kept.

Options:
  --file PATH          write PATH instead of the system-wide file
  --generate           draw the password instead of reading it
  --self-check on|off  switch the students' self-check of k and E on or off
                       (key SelfCheck); asks no password, keeps the rest
  --language en|ru     the program's language on this computer, English or
                       Russian (key Language); asks no password, keeps the rest
  -h, --help           show this help

Exit status: 0 when the setting is stored, 1 when it is refused or cannot be
stored, 2 for wrong usage.
)")
                                     .arg(kinetics::SystemSettingsFile());
}

QString ErrnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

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
  return ToolText::tr("cannot read the password: %1").arg(ErrnoText());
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

int SetPassword(const QString& file, bool generate) {
  Secret password;
  const bool terminal = !generate && ::isatty(STDIN_FILENO) == 1;
  if (auto problem = ObtainPassword(password, generate, terminal)) {
    return Refuse(*problem);
  }
  std::string hash;
  const auto started = std::chrono::steady_clock::now();
  try {
    hash = kinetics::HashPassword(password);
  } catch (const std::runtime_error& error) {
    return Refuse(
        ToolText::tr("cannot hash the password: %1").arg(QString::fromUtf8(error.what())));
  }
  const std::chrono::duration<double> hashTime = std::chrono::steady_clock::now() - started;
  if (auto problem = Store(file, {Setting(QString::fromLatin1(kinetics::AnswerPasswordKey),
                                          QString::fromStdString(hash))})) {
    return Refuse(*problem);
  }
  if (generate) {
    // Written straight from the secret's bytes, and only once it is stored.
    std::fwrite(password.data(), 1, password.size(), stdout);
    std::fputc('\n', stdout);
  }
  Say(stdout, ToolText::tr("Password set in %1\n").arg(file));
  if (terminal) {
    WarnIfWeak(password, hashTime.count());
  }
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  const QCoreApplication application(argc, argv);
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
  const QString file =
      QFileInfo(options.file.value_or(kinetics::SystemSettingsFile())).absoluteFilePath();
  // Checked before anything is typed, so that a teacher who forgot to be root
  // does not type the password twice for nothing.
  if (auto problem = kinetics::WriteProblem(file)) {
    return Refuse(*problem);
  }
  if (options.selfCheck || options.language) {
    return StoreSwitches(file, options);
  }
  return SetPassword(file, options.generate);
}
