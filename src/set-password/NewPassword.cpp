// SPDX-License-Identifier: GPL-3.0-or-later
#include "set-password/NewPassword.h"

#include "password/ErrnoText.h"
#include "password/PasswordHash.h"
#include "password/PasswordRules.h"
#include "password/ToolText.h"
#include "set-password/StandardStreams.h"
#include "set-password/Terminal.h"

#include <QByteArray>

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace kinetics {
namespace {

// Obtains a password, drawn, typed twice or read once from a pipe, and hashes it while timing the
// work. MakeNewPassword picks the source, ObtainPassword runs it, and a problem travels up as
// text, with nullopt for success. WarnIfWeak comes after that, since it needs the time measured
// there.
std::optional<QString> ReadProblem(LineRead result) {
  switch (result) {
  case LineRead::Complete:
    return std::nullopt;
  case LineRead::TooLong:
    return Describe({PasswordProblem::Kind::TooLong, 0, 0}) + ToolText::tr("; nothing was changed");
  case LineRead::Failed:
    break;
  }
  // errno must still be the one the failed read left, so callers pass ReadSecretLine's result
  // straight in.
  return ToolText::tr("cannot read the password: %1").arg(ErrnoText(errno));
}

std::optional<QString> Unenterable(const Secret& password) {
  if (const auto problem = EnterabilityProblem(password)) {
    return Describe(*problem) + ToolText::tr("; nothing was changed");
  }
  return std::nullopt;
}

std::optional<QString> ReadFromTerminal(Secret& password) {
  // Kept for the prompt's life, which a signal handler may repeat.
  static const QByteArray NewPasswordPrompt = ToolText::tr("New password: ").toLocal8Bit();
  static const QByteArray RepeatPrompt = ToolText::tr("Repeat it: ").toLocal8Bit();
  // Lives to the end of the function, so that both entries are typed under it, and every early
  // return ends it too.
  QuietTerminal quiet(STDIN_FILENO);
  Secret second;
  quiet.Prompt(NewPasswordPrompt.constData());
  if (auto problem = ReadProblem(ReadSecretLine(STDIN_FILENO, password))) {
    return problem;
  }
  // Refused at once rather than after the teacher has typed it again.
  if (auto problem = Unenterable(password)) {
    return problem;
  }
  quiet.Prompt(RepeatPrompt.constData());
  if (auto problem = ReadProblem(ReadSecretLine(STDIN_FILENO, second))) {
    return problem;
  }
  if (!(password == second)) {
    return ToolText::tr("the two entries differ; nothing was changed");
  }
  return std::nullopt;
}

// Reads one line and asks for no repeat, but holds it to the same enterability check as a typed
// password.
std::optional<QString> ReadFromPipe(Secret& password) {
  if (auto problem = ReadProblem(ReadSecretLine(STDIN_FILENO, password))) {
    return problem;
  }
  return Unenterable(password);
}

// Turns a std::runtime_error from drawing or reading into an ordinary refusal; an exception of
// another type passes through.
std::optional<QString> ObtainPassword(Secret& password, bool generate, bool terminal) {
  try {
    if (generate) {
      GeneratePassword(password);
      return std::nullopt;
    }
    return terminal ? ReadFromTerminal(password) : ReadFromPipe(password);
  } catch (const std::runtime_error& error) {
    return QString::fromUtf8(error.what());
  }
}

} // namespace

std::optional<QString> MakeNewPassword(NewPassword& made, bool generate) {
  // False for a drawn password even at a terminal, so `typed` decides both whether to prompt and
  // whether WarnIfWeak speaks.
  made.typed = !generate && ::isatty(STDIN_FILENO) == 1;
  if (auto problem = ObtainPassword(made.password, generate, made.typed)) {
    return problem;
  }
  // Started only now, so that the time spent typing is not counted as hashing.
  const auto started = std::chrono::steady_clock::now();
  try {
    made.hash = HashPassword(made.password);
  } catch (const std::runtime_error& error) {
    return ToolText::tr("cannot hash the password: %1").arg(QString::fromUtf8(error.what()));
  }
  made.secondsToHash =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return std::nullopt;
}

void WarnIfWeak(const NewPassword& made) {
  if (!made.typed) {
    return;
  }
  const double bits = StrengthBits(made.password);
  // A password worth exactly WeakBelowBits gets no warning.
  if (bits < WeakBelowBits) {
    Say(stderr,
        StrengthWarning(bits, made.secondsToHash, std::thread::hardware_concurrency()) + u'\n');
  }
}

} // namespace kinetics
