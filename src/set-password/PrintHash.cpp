// SPDX-License-Identifier: GPL-3.0-or-later
#include "set-password/PrintHash.h"

#include "password/ErrnoText.h"
#include "password/SystemSettings.h"
#include "password/ToolText.h"
#include "set-password/NewPassword.h"
#include "set-password/Refusal.h"
#include "set-password/StandardStreams.h"

#include <QByteArray>

#include <cerrno>
#include <cstdio>

namespace kinetics {

// Makes a password and prints its hash as a settings line, storing nothing. SettingsLinePrefix
// also serves ReadGivenHash, which strips what SettingsLine adds, so the printed line can be fed
// back through --hash. PrintHash stops at the first failed write.
QString SettingsLinePrefix() {
  return QString::fromLatin1(AnswerPasswordKey) + QStringLiteral("=\"");
}

QString SettingsLine(const QString& hash) { return SettingsLinePrefix() + hash + u'"'; }

int PrintHash(bool generate) {
  NewPassword made;
  if (auto problem = MakeNewPassword(made, generate)) {
    return Refuse(*problem);
  }
  // The drawn password first: no hash goes out for a password nobody saw.
  if (generate && !DrawnPasswordWritten(stderr, made.password.data(), made.password.size())) {
    return Refuse(ToolText::tr("cannot show the drawn password: %1; no hash was printed")
                      .arg(ErrnoText(errno)));
  }
  const QByteArray line = SettingsLine(QString::fromStdString(made.hash)).toLatin1();
  if (!WrittenWhole(stdout, line.constData(), static_cast<std::size_t>(line.size()))) {
    return Refuse(ToolText::tr("cannot print the hash: %1").arg(ErrnoText(errno)));
  }
  // Comes last, once the line is out: a weak password is warned about but still gets its hash and
  // status 0.
  WarnIfWeak(made);
  return 0;
}

} // namespace kinetics
