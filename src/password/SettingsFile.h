// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one system-wide settings file of Kinetics, read by the program and
// written by root's tool kinetics-set-password. Its format is the INI text Qt
// writes: `[Group]` lines, `key=value` lines, `;` or `#` comments; keys before
// any group, or under [General], are the top-level ones. Only what the two
// settings need is understood: a value is one string, unquoted without commas,
// quotes or backslashes, or wholly in double quotes; anything else reads as no
// value. A line that is none of these makes the whole file malformed.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <optional>

namespace kinetics {

// Larger files are never read: a settings file of two keys has no business
// being bigger, and reading one would cost the program its memory.
inline constexpr qint64 MaxSettingsFileBytes = 64 * 1024;

class SettingsText {
public:
  SettingsText() = default;
  // nullopt when a line is malformed.
  static std::optional<SettingsText> Parse(QByteArrayView content);

  // The top-level value of `key`, or nullopt when it is absent, given twice,
  // or not a single string.
  std::optional<QString> Value(const QString& key) const;
  // Replaces the key's line, or adds one to the top-level group; every other
  // line, comments included, stays as it was. `value` holds no quote,
  // backslash or control character.
  void SetValue(const QString& key, const QString& value);
  QByteArray Bytes() const;

private:
  struct Line {
    QByteArray text;
    bool topLevel = false;
    QByteArray key; // empty for headers, comments and blank lines
    QByteArray value;
  };
  QList<Line> m_lines;
};

// The file at `path`, read through one descriptor that is checked to be a
// regular file of at most MaxSettingsFileBytes; nullopt when it is missing,
// anything else, unreadable or malformed. A FIFO or device is never opened, so
// reading never waits, and nothing is ever written.
std::optional<SettingsText> ReadSettingsFile(const QString& path);

// The calls through which the file is written; tests replace one to fail as a
// full disk or a read-only file system would.
struct WriteCalls {
  int (*createAt)(int folder, const char* name, mode_t mode);
  ssize_t (*write)(int fd, const void* data, std::size_t size);
  int (*fsync)(int fd);
};
WriteCalls SystemWriteCalls();

// Why root must not write `path`, or nullopt. Refused: a folder on the way
// that someone other than root and the running user can write (its owner is
// another user, a group other than root's can write it, or everyone can and
// it is not a sticky folder above the file's own), a target that is a symlink
// or not a regular file, and a folder the running user cannot write.
std::optional<QString> WriteProblem(const QString& path);

// Reads the file (absent: empty), lets `edit` change it, and puts the result
// in place as root's tools do: WriteProblem checked again, missing folders made
// 0755, a new file made with O_EXCL beside the target, written, synced and
// made 0644 on its descriptor, renamed over the target, and the folder synced.
// A failure or a signal removes the new file; an earlier run's leftovers are
// removed first. Returns why nothing was changed, naming the cause.
std::optional<QString>
WriteSettingsFile(const QString& path,
                  const std::function<std::optional<QString>(SettingsText&)>& edit,
                  const WriteCalls& calls = SystemWriteCalls());

} // namespace kinetics
