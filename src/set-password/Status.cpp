// SPDX-License-Identifier: GPL-3.0-or-later
#include "set-password/Status.h"

#include "password/PasswordHash.h"
#include "password/SettingsFile.h"
#include "password/SystemSettings.h"
#include "password/ToolText.h"

#include <QStringList>

#include <cstdio>

namespace kinetics {
namespace {

// Prints a report on one settings file and returns whether the program can use that file.
// ShowStatus reads it once, and only when every line is readable does it add the password,
// self-check and language lines; otherwise it gives the reason or lists the bad lines. The three
// line functions compare Written, which tells whether a key is there at all, with Value, which is
// nullopt for anything but a single string, so a setting that is present but unusable is not
// reported as missing.
QString PasswordLine(const SettingsText& text) {
  const std::optional<QString> hash = text.Value(QString::fromLatin1(AnswerPasswordKey));
  // `AnswerPassword=` and `AnswerPassword=""` count as none set, like an absent key. A value that
  // is not one string leaves hash as nullopt and falls through to the last message.
  if (!text.Written(QString::fromLatin1(AnswerPasswordKey)) || (hash && hash->isEmpty())) {
    return ToolText::tr("Password: none set; the answer key stays locked.");
  }
  if (hash && IsAcceptedHash(*hash)) {
    return ToolText::tr("Password: set, one the program accepts.");
  }
  return ToolText::tr("Password: set, but not one the program accepts (it takes only an Argon2id "
                      "hash in double quotes that begins %1); the answer key stays locked.")
      .arg(AcceptedHashPrefix());
}

QString SelfCheckLine(const SettingsText& text) {
  const QString key = QString::fromLatin1(SelfCheckKey);
  const std::optional<QByteArray> written = text.Written(key);
  if (!written) {
    return ToolText::tr("Self-check: on (not set).");
  }
  const std::optional<QString> value = text.Value(key);
  // A value such as `on,off` is no single string and so counts as Unknown, which matches
  // SelfCheckEnabled keeping the self-check on.
  switch (value ? ReadSelfCheckValue(*value) : SelfCheckValue::Unknown) {
  case SelfCheckValue::Off:
    return ToolText::tr("Self-check: off.");
  case SelfCheckValue::On:
    return ToolText::tr("Self-check: on.");
  case SelfCheckValue::Unknown:
    break;
  }
  return ToolText::tr("Self-check: on, since the value %1 means neither on nor off (false, no, "
                      "off or 0 switch it off; true, yes, on or 1 keep it on).")
      .arg(QString::fromUtf8(*written));
}

QString LanguageLine(const SettingsText& text) {
  const QString key = QString::fromLatin1(LanguageKey);
  const std::optional<QByteArray> written = text.Written(key);
  const std::optional<QString> value = text.Value(key);
  if (!written) {
    return ToolText::tr("Language: Russian (not set).");
  }
  // The comparison is exact, so `EN` is reported as neither language. The message shows the value
  // as written, with its quotes and comment.
  if (!value || !IsKnownLanguage(*value)) {
    return ToolText::tr("Language: Russian, since the value %1 is neither en nor ru.")
        .arg(QString::fromUtf8(*written));
  }
  return *value == u"en" ? ToolText::tr("Language: English.") : ToolText::tr("Language: Russian.");
}

} // namespace

int ShowStatus(const QString& file) {
  const SettingsFileRead read = InspectSettingsFile(file);
  QStringList lines{ToolText::tr("Settings file: %1").arg(file)};
  // There are three cases: no text at all, text with unreadable lines, and text the program takes.
  // Only the last is readable, yet the second still has lines to list below.
  const bool readable = read.text && read.text->Readable();
  if (!read.text) {
    lines << ToolText::tr("The program does not read it: %1. The answer key stays locked and the "
                          "self-check on.")
                 .arg(read.problem);
  } else if (!readable) {
    lines << ToolText::tr("The program does not read it: it holds lines that cannot be read "
                          "(below). The answer key stays locked and the self-check on.");
  } else {
    lines << ToolText::tr("The program reads it.");
  }
  // The values only count when the program reads the file at all.
  if (readable) {
    lines << PasswordLine(*read.text) << SelfCheckLine(*read.text) << LanguageLine(*read.text);
  }
  if (read.text) {
    for (const UnreadableLine& line : read.text->Unreadable()) {
      lines << ToolText::tr("Line %1 cannot be read: it is %2.").arg(line.number).arg(line.what);
    }
  }
  // The converted bytes are a temporary that lives until the end of this statement, so the pointer
  // must not be kept beyond it.
  std::fputs((lines.join(u'\n') + u'\n').toLocal8Bit().constData(), stdout);
  std::fflush(stdout);
  // Depends on the file being readable only; a password the program does not accept still gives 0.
  return readable ? 0 : 1;
}

} // namespace kinetics
