// SPDX-License-Identifier: GPL-3.0-or-later
// kinetics-set-password: root's tool for the system-wide settings file. It
// stores the hash of the teacher's password that unlocks the answer key, or
// switches the student's self-check on or off. The password comes from the
// terminal (twice, without echo), as one line from a pipe, or is drawn by
// --generate; it is checked against what the program's password box can
// produce, hashed by the password library, and only the hash is written, by
// the library's safe write path, to the system-wide file (or --file PATH).
// Nothing here ever prints, logs or stores a typed password.

#include "password/AnswerPassword.h"
#include "password/Secret.h"
#include "password/SettingsFile.h"
#include "set-password/Terminal.h"

#include <QCoreApplication>
#include <QFileInfo>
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

namespace {

using kinetics::Secret;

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

QString UsageText() {
  return QStringLiteral("Usage: kinetics-set-password [--file PATH] [--generate]\n"
                        "       kinetics-set-password [--file PATH] --self-check on|off\n"
                        "       kinetics-set-password --help\n");
}

int RefuseUsage(const QString& reason) {
  Say(stderr, QStringLiteral("kinetics-set-password: %1\n").arg(reason) + UsageText());
  return WrongUsage;
}

QString HelpText() {
  return UsageText() + QStringLiteral(R"(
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
           QStringLiteral("; nothing was changed");
  case kinetics::LineRead::Failed:
    break;
  }
  return QStringLiteral("cannot read the password: %1").arg(ErrnoText());
}

std::optional<QString> Unenterable(const Secret& password) {
  if (const auto problem = kinetics::EnterabilityProblem(password)) {
    return kinetics::Describe(*problem) + QStringLiteral("; nothing was changed");
  }
  return std::nullopt;
}

std::optional<QString> ReadFromTerminal(Secret& password) {
  kinetics::QuietTerminal quiet(STDIN_FILENO);
  Secret second;
  quiet.Prompt("New password: ");
  if (auto problem = ReadProblem(kinetics::ReadSecretLine(STDIN_FILENO, password))) {
    return problem;
  }
  // Refused at once rather than after the teacher has typed it again.
  if (auto problem = Unenterable(password)) {
    return problem;
  }
  quiet.Prompt("Repeat it: ");
  if (auto problem = ReadProblem(kinetics::ReadSecretLine(STDIN_FILENO, second))) {
    return problem;
  }
  if (!(password == second)) {
    return QStringLiteral("the two entries differ; nothing was changed");
  }
  return std::nullopt;
}

std::optional<QString> ReadFromPipe(Secret& password) {
  if (auto problem = ReadProblem(kinetics::ReadSecretLine(STDIN_FILENO, password))) {
    return problem;
  }
  return Unenterable(password);
}

std::optional<QString> Store(const QString& file, const QString& key, const QString& value) {
  return kinetics::WriteSettingsFile(file, [&](kinetics::SettingsText& settings) {
    settings.SetValue(key, value);
    return std::optional<QString>();
  });
}

} // namespace

int main(int argc, char** argv) {
  const QCoreApplication application(argc, argv);
  const QStringList arguments = QCoreApplication::arguments();

  std::optional<QString> chosenFile;
  std::optional<bool> selfCheck;
  bool generate = false;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& argument = arguments.at(i);
    if (argument == u"-h" || argument == u"--help") {
      Say(stdout, HelpText());
      return 0;
    }
    if (argument == u"--generate") {
      generate = true;
      continue;
    }
    if (argument == u"--self-check" || argument.startsWith(u"--self-check=")) {
      QString state;
      if (argument.startsWith(u"--self-check=")) {
        state = argument.sliced(13);
      } else if (i + 1 < arguments.size()) {
        state = arguments.at(++i);
      }
      if (state != u"on" && state != u"off") {
        return RefuseUsage(QStringLiteral("--self-check needs on or off"));
      }
      if (selfCheck) {
        return RefuseUsage(QStringLiteral("--self-check may be given only once"));
      }
      selfCheck = state == u"on";
      continue;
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
  if (selfCheck && generate) {
    return RefuseUsage(QStringLiteral("--self-check sets no password; give it without --generate"));
  }

  const QString file =
      QFileInfo(chosenFile.value_or(kinetics::SystemSettingsFile())).absoluteFilePath();
  // Checked before anything is typed, so that a teacher who forgot to be root
  // does not type the password twice for nothing.
  if (auto problem = kinetics::WriteProblem(file)) {
    return Refuse(*problem);
  }

  if (selfCheck) {
    if (auto problem = Store(file, QString::fromLatin1(kinetics::SelfCheckKey),
                             *selfCheck ? QStringLiteral("true") : QStringLiteral("false"))) {
      return Refuse(*problem);
    }
    Say(stdout, QStringLiteral("Self-check switched %1 in %2\n")
                    .arg(*selfCheck ? QStringLiteral("on") : QStringLiteral("off"), file));
    return 0;
  }

  Secret password;
  const bool terminal = !generate && ::isatty(STDIN_FILENO) == 1;
  try {
    if (generate) {
      kinetics::GeneratePassword(password);
    } else if (auto problem = terminal ? ReadFromTerminal(password) : ReadFromPipe(password)) {
      return Refuse(*problem);
    }
  } catch (const std::runtime_error& error) {
    return Refuse(QString::fromUtf8(error.what()));
  }

  std::string hash;
  const auto started = std::chrono::steady_clock::now();
  try {
    hash = kinetics::HashPassword(password);
  } catch (const std::runtime_error& error) {
    return Refuse(
        QStringLiteral("cannot hash the password: %1").arg(QString::fromUtf8(error.what())));
  }
  const std::chrono::duration<double> hashTime = std::chrono::steady_clock::now() - started;
  if (auto problem = Store(file, QString::fromLatin1(kinetics::AnswerPasswordKey),
                           QString::fromStdString(hash))) {
    return Refuse(*problem);
  }
  if (generate) {
    // Written straight from the secret's bytes, and only once it is stored.
    std::fwrite(password.data(), 1, password.size(), stdout);
    std::fputc('\n', stdout);
  }
  Say(stdout, QStringLiteral("Password set in %1\n").arg(file));
  // Typed at a terminal: a script's password is the script's business.
  if (terminal) {
    const double bits = kinetics::StrengthBits(password);
    if (bits < kinetics::WeakBelowBits) {
      Say(stderr,
          kinetics::StrengthWarning(bits, hashTime.count(), std::thread::hardware_concurrency()) +
              u'\n');
    }
  }
  return 0;
}
