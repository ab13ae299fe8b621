// SPDX-License-Identifier: GPL-3.0-or-later
#include "set-password/Refusal.h"

#include "set-password/Options.h"
#include "set-password/StandardStreams.h"

namespace kinetics {

// Writes the reason to standard error and hands back the exit status, so a caller can refuse in a
// single return statement.
int Refuse(const QString& reason) {
  Say(stderr, QStringLiteral("kinetics-set-password: %1\n").arg(reason));
  return RefusedStatus;
}

int RefuseUsage(const QString& reason) {
  Say(stderr, QStringLiteral("kinetics-set-password: %1\n").arg(reason) + UsageText());
  return WrongUsageStatus;
}

} // namespace kinetics
