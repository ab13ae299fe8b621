// SPDX-License-Identifier: GPL-3.0-or-later
#include "set-password/GivenHash.h"

#include "password/PasswordHash.h"
#include "password/Secret.h"
#include "password/SystemSettings.h"
#include "password/ToolText.h"
#include "set-password/PrintHash.h"
#include "set-password/Refusal.h"
#include "set-password/StandardStreams.h"
#include "set-password/Storing.h"
#include "set-password/Terminal.h"

#include <unistd.h>

#include <optional>

namespace kinetics {
namespace {

// Takes a hash made beforehand, from the command line or from one line of standard input, and
// stores it as the password setting. ReadGivenHash unwraps and checks the value, and
// StoreGivenHash writes it only when that returned no problem. On a refusal `hash` may already
// hold the rejected text, so it counts only after nullopt.
std::optional<QString> ReadGivenHash(const QString& value, QString& hash) {
  hash = value;
  if (value == u"-") {
    Secret line;
    if (ReadSecretLine(STDIN_FILENO, line) != LineRead::Complete) {
      return ToolText::tr("cannot read a hash from standard input; nothing was changed");
    }
    hash = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
  }
  const QString prefix = SettingsLinePrefix();
  // The size test keeps out a value that is just the prefix: it too ends in a quote, and the
  // length below would come out as -1. With a 5-character prefix KEY=", the 9-character KEY="abc"
  // gives sliced(5, 3), which is abc.
  if (hash.startsWith(prefix) && hash.endsWith(u'"') && hash.size() > prefix.size()) {
    hash = hash.sliced(prefix.size(), hash.size() - prefix.size() - 1);
  }
  // Never repeated back: it may be a password given by mistake.
  if (!IsAcceptedHash(hash)) {
    return ToolText::tr("this is not a hash printed by kinetics-set-password --print-hash; "
                        "nothing was changed. In detail: not an Argon2id hash with this tool's "
                        "parameters (%1, a 16-byte salt and a 32-byte hash, each in canonical "
                        "Base64)")
        .arg(AcceptedHashPrefix());
  }
  return std::nullopt;
}

} // namespace

int StoreGivenHash(const QString& file, const QString& value) {
  QString hash;
  if (auto problem = ReadGivenHash(value, hash)) {
    return Refuse(*problem);
  }
  if (auto problem = StoreSettings(file, {Setting(QString::fromLatin1(AnswerPasswordKey), hash)})) {
    return Refuse(*problem);
  }
  Say(stdout, ToolText::tr("Password set in %1\n").arg(file));
  return 0;
}

} // namespace kinetics
