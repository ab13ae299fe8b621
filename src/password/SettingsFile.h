// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one system-wide settings file of Kinetics (see SettingsText for its
// form), read by the program and written by root's tool kinetics-set-password.

#include "password/SettingsText.h"

#include <QString>

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <optional>

namespace kinetics {

// Larger files are never read: a settings file of a few keys has no business
// being bigger, and reading one would cost the program its memory.
inline constexpr qint64 MaxSettingsFileBytes = 64 * 1024;

// What the program makes of the file, for the tool's --status.
struct SettingsFileRead {
  std::optional<SettingsText> text; // nullopt when not read at all
  QString problem;                  // why not, naming the file or folder
  bool absent = false;              // no file there, nor its folder: nothing set yet
};

// The file at `path`, read through one descriptor that is checked to be a
// regular file of at most MaxSettingsFileBytes that no one but root and its
// owner can write (mode bits or ACL), in a folder of root or that owner that
// no one else can write either, under folders that no one but root can
// write (a sticky one is enough there, as for root's writer). A FIFO or
// device is never opened, so reading never waits, and nothing is ever written.
SettingsFileRead InspectSettingsFile(const QString& path);
// The same, as the program takes it: nullopt when the file is not read or
// holds a line that cannot be read.
std::optional<SettingsText> ReadSettingsFile(const QString& path);

// The calls through which the file is written; tests replace one to fail as a
// full disk or a read-only file system would, and give a lock folder of their own.
struct WriteCalls {
  int (*createAt)(int folder, const char* name, mode_t mode);
  ssize_t (*write)(int fd, const void* data, std::size_t size);
  int (*fsync)(int fd);
  // Where the writers' lock is taken; empty: /run for root, else $XDG_RUNTIME_DIR.
  QString lockFolder;
};
WriteCalls SystemWriteCalls();

// How long a writer waits for another one to finish.
inline constexpr int LockWaitSeconds = 10;

// Why the running user must not or cannot write `path`, or nullopt: the path
// is walked as WalkToFolder walks it, and the target must be a regular file
// with one link that no one else can write, in a folder the user can write.
std::optional<QString> WriteProblem(const QString& path);

// Reads the file (absent: empty), lets `edit` change it, and puts the result
// in place as root's tools do: the path walked again on checked descriptors,
// the writers' lock taken (for at most LockWaitSeconds), missing folders made
// 0755, a new file made with O_EXCL beside the target, written, synced, made
// 0644 and read back on its descriptor, renamed over the target, and the
// folder synced. Refused: an existing file with a line that cannot be read,
// and a result over MaxSettingsFileBytes. A failure or a signal removes the
// new file; an earlier run's leftovers (its own name pattern, the user's,
// regular files) are removed first. Returns why nothing was changed, or that
// the folder could not be synced once the file was replaced.
std::optional<QString>
WriteSettingsFile(const QString& path,
                  const std::function<std::optional<QString>(SettingsText&)>& edit,
                  const WriteCalls& calls = SystemWriteCalls());

} // namespace kinetics
