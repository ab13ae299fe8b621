// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A settings file opened without following a link or waiting, checked on its
// descriptor and read whole: what the program's reader and root's writer
// share.

#include <QByteArray>
#include <QString>

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>

namespace kinetics {

enum class Loaded { Ok, NotRegular, TooLarge, Failed };

// Reads a whole regular file of at most MaxSettingsFileBytes through `fd`,
// whose fstat is `info`.
Loaded LoadWhole(int fd, const struct stat& info, QByteArray& content);

// What became of opening and reading a settings file, for the caller to word.
struct OpenedFile {
  enum class Outcome { Read, CannotOpen, Replaced, OthersCanWrite, NotRegular, TooLarge, Failed };
  Outcome outcome = Outcome::Failed;
  int error = 0;          // errno, for CannotOpen and Failed
  QString othersCanWrite; // why, for OthersCanWrite
  QByteArray content;     // for Read
};

// Opens `name` in `folder` without following a link or waiting, checks that
// it is still the file `entry` describes and that no one but root and
// `trusted` (nullopt: its own owner) can write it, then reads it whole.
// `file` names it in a refusal.
OpenedFile OpenCheckedAndLoad(int folder, const QByteArray& name, const struct stat& entry,
                              std::optional<uid_t> trusted, const QString& file);

} // namespace kinetics
