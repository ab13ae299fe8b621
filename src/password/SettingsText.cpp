// SPDX-License-Identifier: GPL-3.0-or-later
#include "password/SettingsText.h"

#include "password/ToolText.h"

#include <algorithm>

namespace kinetics {
namespace {

// Splits the content of a settings file into lines that keep their exact bytes, and notes beside
// each one the group, key and value found in it. Read does this split and Parse adds the refusal
// of unreadable content. Lookups go through Last and see top-level lines only, while Bytes joins
// the stored texts and never looks at keys or values. So a line changed in place must have its
// text, key and value changed together, as SetValue does.
constexpr QByteArrayView TopLevelGroup("General");
constexpr QByteArrayView ByteOrderMark("\xEF\xBB\xBF");

// The bytes excluded here are those SingleString would cut at or refuse in an unquoted value. The
// cast matters for UTF-8: where char is signed, bytes from 0x80 up are negative and would
// otherwise count as control characters.
bool IsPlainValueByte(char c) {
  return c != '"' && c != '\\' && c != ',' && c != ';' && c != '#' &&
         static_cast<unsigned char>(c) >= 0x20 && c != 0x7F;
}

// An empty rest passes too, so a line or value may simply end here. Callers trim first, since
// leading spaces would hide the comment sign.
bool IsComment(QByteArrayView rest) {
  return rest.isEmpty() || rest.startsWith(';') || rest.startsWith('#');
}

// The value without a comment after it, or nullopt when it is not one string.
std::optional<QByteArrayView> SingleString(QByteArrayView value) {
  // The next quote closes the string, and only a comment may follow it: `"a;b" ; note` gives a;b,
  // while `"a" b` gives nullopt.
  if (value.startsWith('"')) {
    const qsizetype close = value.indexOf('"', 1);
    if (close < 0 || !IsComment(value.sliced(close + 1).trimmed())) {
      return std::nullopt;
    }
    const QByteArrayView inside = value.sliced(1, close - 1);
    // No escape sequence is decoded here, so a backslash means no value rather than a wrong one.
    if (inside.contains('\\')) {
      return std::nullopt;
    }
    return inside;
  }
  // The nearer of the two comment signs ends the value: in `on # x; y` they stand at 6 and 3, so
  // the first 3 bytes are kept and trimmed to `on`.
  const qsizetype comment =
      std::min<qsizetype>(value.indexOf(';') < 0 ? value.size() : value.indexOf(';'),
                          value.indexOf('#') < 0 ? value.size() : value.indexOf('#'));
  const QByteArrayView plain = value.first(comment).trimmed();
  if (plain.startsWith('@') || plain.contains(',') || plain.contains('"') || plain.contains('\\')) {
    return std::nullopt; // Qt's lists and typed values
  }
  return plain;
}

// What follows the value itself: " ; a comment", kept when the value changes.
QByteArray CommentAfter(QByteArrayView value) {
  qsizetype from = 0;
  if (value.startsWith('"')) {
    // Starting after the closing quote keeps a sign inside the string from passing for a comment:
    // `"a;b" ; note` gives ` ; note`. Without a closing quote indexOf returns -1, the sum is 0,
    // and there is no comment to keep.
    from = value.indexOf('"', 1) + 1;
    if (from == 0) {
      return {};
    }
  }
  for (qsizetype i = from; i < value.size(); ++i) {
    if (value[i] == ';' || value[i] == '#') {
      return ' ' + value.sliced(i).toByteArray();
    }
  }
  return {};
}

} // namespace

SettingsText SettingsText::Read(QByteArrayView content) {
  SettingsText text;
  if (content.startsWith(ByteOrderMark)) {
    // The mark is set aside so that it does not stick to the first line, where it would hide a `[`
    // or become part of a key.
    text.m_byteOrderMark = ByteOrderMark.toByteArray();
    content = content.sliced(ByteOrderMark.size());
  }
  bool topLevel = true;
  QByteArray group;
  bool endSeen = false;
  int number = 0;
  for (qsizetype at = 0; at < content.size();) {
    ++number;
    qsizetype stop = at;
    while (stop < content.size() && content[stop] != '\n' && content[stop] != '\r') {
      ++stop;
    }
    Line line;
    line.text = content.sliced(at, stop - at).toByteArray();
    if (stop < content.size()) {
      // CR LF is taken as one end of two bytes; as two ends it would add a blank line and put the
      // numbers of later lines out.
      const bool crlf =
          content[stop] == '\r' && stop + 1 < content.size() && content[stop + 1] == '\n';
      line.end = crlf ? QByteArray("\r\n") : QByteArray(1, content[stop]);
      if (!endSeen) {
        // The first end found serves for lines added later; content without one leaves the default
        // "\n".
        text.m_lineEnd = line.end;
        endSeen = true;
      }
    }
    at = stop + line.end.size();

    const QByteArray trimmed = line.text.trimmed();
    if (IsComment(trimmed)) {
      // a blank line or a comment
    } else if (trimmed.startsWith('[')) {
      const qsizetype close = trimmed.indexOf(']');
      if (close < 0 || !IsComment(trimmed.sliced(close + 1).trimmed())) {
        text.m_unreadable << UnreadableLine{number, ToolText::tr("a group without its closing ]")};
      } else {
        // Reached only for a closed header. An unreadable one leaves the previous group in force
        // for the lines below it.
        group = trimmed.sliced(1, close - 1).trimmed();
        topLevel = group.compare(TopLevelGroup, Qt::CaseInsensitive) == 0;
      }
    } else {
      const qsizetype equals = trimmed.indexOf('=');
      if (equals < 0) {
        text.m_unreadable << UnreadableLine{
            number, ToolText::tr("neither a setting (key=value), a [group] nor a comment")};
      } else if (equals == 0 || trimmed.first(equals).trimmed().isEmpty()) {
        text.m_unreadable << UnreadableLine{number, ToolText::tr("a setting without its key")};
      } else {
        // The first `=` splits the line, so `k=a=b` has the key k and the value `a=b`. Quotes and
        // a comment stay in the value until SingleString takes them off.
        line.key = trimmed.first(equals).trimmed();
        line.value = trimmed.sliced(equals + 1).trimmed();
      }
    }
    // Set after the header is handled, so a header line carries its own group; SetValue relies on
    // that to find the top-level one. Unreadable lines are stored as well, so Bytes loses nothing.
    line.topLevel = topLevel;
    line.group = group;
    text.m_lines << line;
  }
  return text;
}

std::optional<SettingsText> SettingsText::Parse(QByteArrayView content) {
  SettingsText text = Read(content);
  if (!text.m_unreadable.isEmpty()) {
    return std::nullopt;
  }
  return text;
}

const SettingsText::Line* SettingsText::Last(const QByteArray& key) const {
  // The search runs backwards, so the last of several lines wins. The pointer leads into m_lines
  // and holds only until that list changes.
  const auto found = std::find_if(m_lines.rbegin(), m_lines.rend(), [&](const Line& line) {
    return line.topLevel && line.key == key;
  });
  return found == m_lines.rend() ? nullptr : &*found;
}

std::optional<QString> SettingsText::Value(const QString& key) const {
  const Line* line = Last(key.toUtf8());
  if (line == nullptr) {
    return std::nullopt;
  }
  const std::optional<QByteArrayView> value = SingleString(line->value);
  if (!value) {
    return std::nullopt;
  }
  return QString::fromUtf8(*value);
}

std::optional<QByteArray> SettingsText::Written(const QString& key) const {
  const Line* line = Last(key.toUtf8());
  return line == nullptr ? std::nullopt : std::optional<QByteArray>(line->value);
}

void SettingsText::SetValue(const QString& key, const QString& value) {
  const QByteArray keyBytes = key.toUtf8();
  const QByteArray valueBytes = value.toUtf8();
  // A leading `@` is a plain byte elsewhere but needs quotes here, because SingleString refuses it
  // unquoted. For example, `a#b` is written as `"a#b"`.
  const bool plain = std::all_of(valueBytes.begin(), valueBytes.end(), IsPlainValueByte) &&
                     !valueBytes.startsWith('@');
  const QByteArray written = plain ? valueBytes : '"' + valueBytes + '"';
  const auto lineOf = [&](const QByteArray& comment, const QByteArray& end,
                          const QByteArray& group) {
    return Line{keyBytes + '=' + written + comment, end, true, group, keyBytes, written + comment};
  };

  qsizetype header = -1;
  bool replaced = false;
  for (qsizetype i = 0; i < m_lines.size(); ++i) {
    Line& existing = m_lines[i];
    if (existing.topLevel && existing.key == keyBytes) {
      if (replaced) {
        // Later lines with this key must go, or Last would still find the old value. Removal moves
        // the next line to index i, so i steps back to keep the loop from skipping it.
        m_lines.removeAt(i--);
      } else {
        existing = lineOf(CommentAfter(existing.value), existing.end, existing.group);
        replaced = true;
      }
    } else if (header < 0 && existing.topLevel && existing.key.isEmpty() &&
               existing.text.trimmed().startsWith('[')) {
      header = i;
    }
  }
  if (replaced) {
    return;
  }
  if (header >= 0) {
    // A header on the last line, without its end, gets one before a line goes after it.
    if (m_lines[header].end.isEmpty()) {
      m_lines[header].end = m_lineEnd;
    }
    m_lines.insert(header + 1, lineOf({}, m_lineEnd, m_lines[header].group));
    return;
  }
  // Lines before any group are top-level already; a header above them keeps them so.
  m_lines.prepend(lineOf({}, m_lineEnd, TopLevelGroup.toByteArray()));
  // Prepended second so that it ends up on top: the header, then the new setting, then the old
  // lines.
  m_lines.prepend(Line{"[" + TopLevelGroup.toByteArray() + "]",
                       m_lineEnd,
                       true,
                       TopLevelGroup.toByteArray(),
                       {},
                       {}});
}

QByteArray SettingsText::Bytes() const {
  QByteArray bytes = m_byteOrderMark;
  for (const Line& line : m_lines) {
    bytes += line.text + line.end;
  }
  return bytes;
}

bool SettingsText::SameSettings(const SettingsText& other) const {
  const auto settings = [](const SettingsText& text) {
    QList<QByteArrayList> entries;
    for (const Line& line : text.m_lines) {
      if (!line.key.isEmpty()) {
        // Top-level entries get an empty group name, so a key above any header equals the same key
        // under [general]. Entries are compared as lists, so their order and repeats count.
        entries.append({line.topLevel ? QByteArray() : line.group, line.key, line.value});
      }
    }
    return entries;
  };
  return m_unreadable.isEmpty() && other.m_unreadable.isEmpty() &&
         settings(*this) == settings(other);
}

} // namespace kinetics
