// SPDX-License-Identifier: GPL-3.0-or-later
#include "set-password/Storing.h"

#include "password/ErrnoText.h"
#include "password/SettingsFile.h"
#include "password/SystemSettings.h"
#include "password/ToolText.h"
#include "set-password/NewPassword.h"
#include "set-password/Refusal.h"
#include "set-password/StandardStreams.h"

#include <cerrno>
#include <csignal>
#include <cstdio>

namespace kinetics {
namespace {

// The drawn password on standard output, written straight from the secret's
// bytes and flushed; why it could not be, or nullopt.
std::optional<QString> ShowDrawn(const Secret& password) {
  const QString lost = ToolText::tr("; nothing was stored, so no one is locked out");
  if (StandardOutputWasClosed()) {
    return ToolText::tr("standard output is closed, so the drawn password cannot be shown") + lost;
  }
  // A pipe whose reader has gone says so as an error here, not as a signal.
  std::signal(SIGPIPE, SIG_IGN);
  // Cleared first, so that a value left by an earlier call is not reported as the cause; a failure
  // that leaves errno at 0 is shown as EIO.
  errno = 0;
  if (!DrawnPasswordWritten(stdout, password.data(), password.size())) {
    // Read before clearerr and the translation, either of which could change errno.
    const int number = errno != 0 ? errno : EIO;
    std::clearerr(stdout);
    return ToolText::tr("cannot show the drawn password on standard output: %1")
               .arg(ErrnoText(number)) +
           lost;
  }
  return std::nullopt;
}

} // namespace

// Passes WriteSettingsFile a callback that edits the file's text in list order, so if a key came
// twice the later value would be set last.
std::optional<QString> StoreSettings(const QString& file, const QList<Setting>& settings) {
  return WriteSettingsFile(file, [&](SettingsText& text) {
    for (const auto& [key, value] : settings) {
      text.SetValue(key, value);
    }
    // The callback never objects, so a problem returned from here comes from WriteSettingsFile
    // itself.
    return std::optional<QString>();
  });
}

// Gathers the switches given into one list, so they reach the file in a single StoreSettings call,
// and confirms them only once that call has succeeded.
int StoreSwitches(const QString& file, const Options& options) {
  QList<Setting> settings;
  // Asks whether the switch was given, not which way: a given false still enters the block and
  // stores "false".
  if (options.selfCheck) {
    settings << Setting(QString::fromLatin1(SelfCheckKey),
                        *options.selfCheck ? QStringLiteral("true") : QStringLiteral("false"));
  }
  if (options.language) {
    settings << Setting(QString::fromLatin1(LanguageKey), *options.language);
  }
  if (options.handIn) {
    settings << Setting(QString::fromLatin1(HandInFolderKey), *options.handIn);
  }
  if (auto problem = StoreSettings(file, settings)) {
    return Refuse(*problem);
  }
  if (options.selfCheck) {
    Say(stdout, ToolText::tr("Self-check switched %1 in %2\n")
                    .arg(*options.selfCheck ? QStringLiteral("on") : QStringLiteral("off"), file));
  }
  if (options.language) {
    Say(stdout, ToolText::tr("Language set to %1 in %2\n").arg(*options.language, file));
  }
  if (options.handIn) {
    // An empty folder is a valid value: it is stored like any other and reported as cleared.
    Say(stdout, options.handIn->isEmpty()
                    ? ToolText::tr("Hand-in folder cleared in %1\n").arg(file)
                    : ToolText::tr("Hand-in folder set to %1 in %2\n").arg(*options.handIn, file));
  }
  return 0;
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
  // Only the hash is handed on. If this fails after a drawn password was shown, that password has
  // not been set, and the refusal says why.
  if (auto problem = StoreSettings(file, {Setting(QString::fromLatin1(AnswerPasswordKey),
                                                  QString::fromStdString(made.hash))})) {
    return Refuse(*problem);
  }
  Say(stdout, ToolText::tr("Password set in %1\n").arg(file));
  WarnIfWeak(made);
  return 0;
}

} // namespace kinetics
