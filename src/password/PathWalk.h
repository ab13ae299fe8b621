// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Who besides root and one user can change a folder or a file, read on its
// descriptor (owner, mode bits and POSIX access ACL), and a path walked from
// `/` one component at a time on descriptors that were checked as they were
// opened, as root's tools must walk a path that others may have a hand in.

#include "password/Descriptor.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <vector>

namespace kinetics {

// Why someone other than root and `trusted` can write what `fd` is (its
// stat `info`), or nullopt. `what` names it in the sentence ("the folder
// /etc/xdg"). A folder's sticky bit keeps others from replacing what they do
// not own, which is enough when `stickyIsEnough`.
std::optional<QString> OthersCanWrite(int fd, const struct stat& info, uid_t trusted,
                                      const QString& what, bool stickyIsEnough);

// "refusing to write `file`: `why`", the tool's one wording of a refusal.
QString RefusingToWrite(const QString& file, const QString& why);

// The folder that holds a file, reached from `/`.
struct WalkedFolder {
  // The folders from `/` down to the deepest one that exists, each checked.
  std::vector<Descriptor> folders;
  QString path;              // of the deepest, as walked (links resolved)
  QList<QByteArray> missing; // folders still to make beneath it, outermost first
  QByteArray name;           // the file's own name
};

// Walks the folders of `file` (absolute, or relative to the working folder),
// never following a symbolic link except one that root or the running user
// made in a folder that no one else can write. Refused: a folder that another
// user owns or that others can write (see OthersCanWrite; the sticky bit is
// enough here; see OwnFolderProblem for the file's own folder), a component that is not a folder, a
// name that is no file's (ending in `/`, `.` or `..`). The message names
// `file` as given and the component refused.
std::optional<QString> WalkToFolder(const QString& file, WalkedFolder& walked);

// Why the file's own folder (walked.folders.back(), when nothing is missing)
// lets others plant the file's name: there the sticky bit is not enough.
std::optional<QString> OwnFolderProblem(const QString& file, const WalkedFolder& walked);

// Makes walked.missing, each 0755 and checked to be the running user's as it
// is opened; after it, walked.folders.back() holds the file.
std::optional<QString> MakeMissingFolders(const QString& file, WalkedFolder& walked);

} // namespace kinetics
