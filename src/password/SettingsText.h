// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The text of Kinetics' system-wide settings file, in the INI form that Qt
// writes and teachers edit by hand: `[Group]` lines, `key=value` lines, `;` or
// `#` comments, on their own lines or after a value. Keys before any group, or
// under [General] in any case, are the top-level ones. A byte-order mark at
// the start and LF, CR LF or CR line ends are read, and kept on writing.
//
// A value is one string: unquoted without commas, quotes or backslashes, or
// wholly in double quotes; anything else reads as no value. A line that is
// none of these forms cannot be read, and is reported with its number.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

namespace kinetics {

struct UnreadableLine {
  int number = 0; // counted from 1
  QString what;   // why, in a few words
};

class SettingsText {
public:
  SettingsText() = default;
  // Every line of `content`, the unreadable ones listed.
  static SettingsText Read(QByteArrayView content);
  // nullopt when a line cannot be read.
  static std::optional<SettingsText> Parse(QByteArrayView content);

  const QList<UnreadableLine>& Unreadable() const { return m_unreadable; }
  // True when every line can be read, as the program needs to read the file at all.
  bool Readable() const { return m_unreadable.isEmpty(); }

  // The top-level value of `key` (its last line, when given twice), or
  // nullopt when it is absent or not a single string.
  std::optional<QString> Value(const QString& key) const;
  // The value as written after `=`, comment and quotes included; nullopt when absent.
  std::optional<QByteArray> Written(const QString& key) const;
  // Replaces the key's line, keeping a comment after its value, or adds one
  // to the top-level group; every other line, comments included, stays as
  // it was. `value` holds no quote, backslash or control character.
  void SetValue(const QString& key, const QString& value);
  QByteArray Bytes() const;

  // True when both hold the same settings in the same groups, whatever the
  // comments and spacing.
  bool SameSettings(const SettingsText& other) const;

private:
  struct Line {
    QByteArray text; // without its end
    QByteArray end;  // "\n", "\r\n", "\r", or empty for a last line without one
    bool topLevel = false;
    QByteArray group; // as written between the brackets, for every line under it
    QByteArray key;   // empty for headers, comments and blank lines
    QByteArray value;
  };
  const Line* Last(const QByteArray& key) const;

  QByteArray m_byteOrderMark;
  QByteArray m_lineEnd = "\n"; // the file's own, for lines added to it
  QList<Line> m_lines;
  QList<UnreadableLine> m_unreadable;
};

} // namespace kinetics
