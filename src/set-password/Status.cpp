// SPDX-License-Identifier: GPL-3.0-or-later
#include "set-password/Status.h"

#include "password/PasswordHash.h"
#include "password/SettingsFile.h"
#include "password/SystemSettings.h"
#include "password/ToolText.h"

#include "handin/HandInFolder.h"
#include "password/ErrnoText.h"

#include <QFile>
#include <QStringList>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>

#include <cstdio>

namespace kinetics {
namespace {

// The length of the UTF-8 sequence of a printable character at the start of
// `bytes`, or 0 for anything else: a control or format character, a byte of
// no valid sequence.
qsizetype PrintableLength(QByteArrayView bytes) {
  // `bytes` must not be empty; Quoted's loop sees to that.
  const auto lead = static_cast<unsigned char>(bytes.front());
  qsizetype length = 4;
  // The lead byte gives only a supposed length. A stray continuation byte such as 0x80 lands in
  // the two-byte case and is turned away by the round trip below.
  if (lead < 0x80) {
    length = 1;
  } else if (lead < 0xE0) {
    length = 2;
  } else if (lead < 0xF0) {
    length = 3;
  }
  // A sequence cut off by the end of the value counts as unprintable, and first() below needs this
  // many bytes.
  if (length > bytes.size()) {
    return 0;
  }
  // A valid sequence of one character comes back from the round trip unchanged.
  const QString decoded = QString::fromUtf8(bytes.first(length));
  // Counted in code points, because a four-byte sequence decodes to two UTF-16 units and yet is
  // one character.
  const QList<uint> codes = decoded.toUcs4();
  // An invalid byte decodes to U+FFFD, which encodes as EF BF BD and so differs from the input.
  const bool valid = codes.size() == 1 && decoded.toUtf8() == bytes.first(length);
  return valid && QChar::isPrint(static_cast<char32_t>(codes.front())) ? length : 0;
}

// What the file holds, for a terminal: printable characters as they are, every
// other byte as \xHH, so that nothing in the file can drive root's terminal,
// and a NUL shows as one byte among the others.
QString Quoted(QByteArrayView bytes) {
  QString shown;
  // Each pass takes at least one byte, so the loop ends.
  while (!bytes.isEmpty()) {
    const qsizetype length = PrintableLength(bytes);
    if (length > 0) {
      shown += QString::fromUtf8(bytes.first(length));
      bytes = bytes.sliced(length);
    } else {
      // An escape byte shows as \x1b. Only one byte is dropped, so reading picks up again at the
      // next: C3 41 becomes \xc3A.
      shown += QStringLiteral("\\x%1").arg(static_cast<unsigned char>(bytes.front()), 2, 16,
                                           QChar(u'0'));
      bytes = bytes.sliced(1);
    }
  }
  return shown;
}

// Tells three states apart: no password, one that passes IsAcceptedHash, the check --hash applies
// too, and one that is written but unusable.
QString PasswordLine(const SettingsText& text) {
  const std::optional<QString> hash = text.Value(QString::fromLatin1(AnswerPasswordKey));
  // A key that is written but yields no Value is not "none set"; it falls through to the last
  // message.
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
    return ToolText::tr("Self-check: on (by default).");
  }
  const std::optional<QString> value = text.Value(key);
  // A key written without a usable Value is treated as an unknown word, and unknown means on: only
  // a value read as Off switches the self-check off.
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
      .arg(Quoted(*written));
}

// Russian is the answer in every case but one, a readable value of en. The other messages differ
// so that the reader learns whether the key is missing, wrong or set to ru.
QString LanguageLine(const SettingsText& text) {
  const QString key = QString::fromLatin1(LanguageKey);
  const std::optional<QByteArray> written = text.Written(key);
  const std::optional<QString> value = text.Value(key);
  if (!written) {
    return ToolText::tr("Language: Russian (not set).");
  }
  if (!value || !IsKnownLanguage(*value)) {
    return ToolText::tr("Language: Russian, since the value %1 is neither en nor ru.")
        .arg(Quoted(*written));
  }
  return *value == u"en" ? ToolText::tr("Language: English.") : ToolText::tr("Language: Russian.");
}

// Falls back to the bare number when the id has no account, as with a folder whose owner was
// deleted.
QString UserName(unsigned uid) {
  // The record belongs to the C library and a later lookup may overwrite it, so the name is copied
  // out at once.
  const passwd* user = ::getpwuid(uid);
  return user ? QString::fromLocal8Bit(user->pw_name) : QString::number(uid);
}

QString GroupName(unsigned gid) {
  const group* found = ::getgrgid(gid);
  return found ? QString::fromLocal8Bit(found->gr_name) : QString::number(gid);
}

// What a student, who is neither its owner nor in its group, may do there,
// by the folder's mode.
QString StudentLine(const HandInFolderState& folder) {
  // Creating a file takes both write and search permission on the folder: mode 0733 allows it,
  // 0722 does not.
  const bool creates = (folder.mode & S_IWOTH) != 0 && (folder.mode & S_IXOTH) != 0;
  QString line = creates ? ToolText::tr("a student can create a file there")
                         : ToolText::tr("a student cannot create a file there, unless an ACL or "
                                        "the folder's group lets them");
  // Asked only when students can create files, since deleting and renaming need the same two
  // permissions. Mode 0777 gets this warning, 1777 does not.
  if (creates && (folder.mode & S_ISVTX) == 0) {
    line += ToolText::tr(", and, without the sticky bit, delete or rename another's");
  }
  // Reading the folder is what lists names, apart from creating in it: with 1733 students can hand
  // in without seeing who else did.
  if ((folder.mode & S_IROTH) != 0) {
    line += ToolText::tr("; every user can list the names handed in");
  }
  return line + u'.';
}

// Goes from the setting to the disk: no value, then a relative path, and only then a look at the
// folder itself.
QString HandInLine(const SettingsText& text) {
  const std::optional<QString> value = text.Value(QString::fromLatin1(HandInFolderKey));
  if (!value || value->isEmpty()) {
    return ToolText::tr("Hand-in folder: none set; students cannot hand their work in.");
  }
  // The messages get the quoted form, while the inspection below uses the value itself.
  const QString shown = Quoted(value->toUtf8());
  if (!value->startsWith(u'/')) {
    return ToolText::tr("Hand-in folder: none, since %1 is not an absolute path.").arg(shown);
  }
  const HandInFolderState folder = InspectHandInFolder(QFile::encodeName(*value).toStdString());
  switch (folder.problem) {
  case HandInProblem::None:
    break;
  case HandInProblem::FolderMissing:
    return ToolText::tr("Hand-in folder: %1, which does not exist.").arg(shown);
  case HandInProblem::NotTheFolder:
    return ToolText::tr("Hand-in folder: %1, which the program refuses: it or a folder above it "
                        "is a symbolic link or not a folder.")
        .arg(shown);
  // Each of these leaves nothing to say about owner or mode, so the error's own text is given
  // instead.
  case HandInProblem::NoPermission:
  case HandInProblem::ReadOnly:
  case HandInProblem::DiskFull:
  case HandInProblem::Failed:
    return ToolText::tr("Hand-in folder: %1, which cannot be inspected: %2.")
        .arg(shown, ErrnoText(folder.error));
  }
  // The mask drops the file type bits and keeps the permissions with the sticky bit: 041733 shows
  // as 1733. All the texts go into one arg call, which substitutes in a single pass, so a folder
  // name containing %2 stays as it is.
  return ToolText::tr("Hand-in folder: %1 (owner %2, group %3, mode %4%5); %6")
      .arg(shown, UserName(folder.owner), GroupName(folder.group),
           QStringLiteral("%1").arg(folder.mode & 07777, 4, 8, QLatin1Char('0')),
           folder.defaultAcl ? ToolText::tr(", a default ACL") : QString(), StudentLine(folder));
}

} // namespace

// Gathers the whole report in `lines` and prints it at the end. It distinguishes a file that is
// absent, one that could not be read, one with unreadable lines and one that is read.
int ShowStatus(const QString& file) {
  const SettingsFileRead read = InspectSettingsFile(file);
  QStringList lines{ToolText::tr("Settings file: %1").arg(file)};
  const bool readable = read.text && read.text->Readable();
  // Absence is asked first, because it is a normal state with defaults, not a problem to report.
  if (read.absent) {
    lines << ToolText::tr("No settings yet: the answer key stays locked until a password is set; "
                          "the self-check is on.");
  } else if (!read.text) {
    lines << ToolText::tr("The program does not read it: %1. The answer key stays locked and the "
                          "self-check on.")
                 .arg(read.problem);
  } else if (!readable) {
    lines << ToolText::tr("The program does not read it: it holds lines that cannot be read "
                          "(below). The answer key stays locked and the self-check on.");
  } else {
    lines << ToolText::tr("The program reads it.");
  }
  // The values only count when the program reads the file at all; with no
  // file they are the defaults, named as for a file that sets none of them.
  if (readable || read.absent) {
    // With no file, an empty SettingsText stands in, and the reference keeps that temporary alive
    // to the end of the block.
    const SettingsText& text = readable ? *read.text : SettingsText();
    lines << PasswordLine(text) << SelfCheckLine(text) << LanguageLine(text) << HandInLine(text);
  }
  // Tests for the text, not for `readable`: a file rejected for its lines is the one that has
  // lines to list.
  if (read.text) {
    for (const UnreadableLine& line : read.text->Unreadable()) {
      lines << ToolText::tr("Line %1 cannot be read: it is %2.").arg(line.number).arg(line.what);
    }
  }
  const QByteArray shown = (lines.join(u'\n') + u'\n').toLocal8Bit();
  std::fwrite(shown.constData(), 1, static_cast<std::size_t>(shown.size()), stdout);
  std::fflush(stdout);
  // An absent file counts as success, as a readable one does. A bad value inside a readable file
  // does not change the status either; it shows in the report only.
  return readable || read.absent ? 0 : 1;
}

} // namespace kinetics
