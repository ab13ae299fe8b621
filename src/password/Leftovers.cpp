// SPDX-License-Identifier: GPL-3.0-or-later
#include "password/Leftovers.h"

#include "password/TempFile.h"

#include <QList>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kinetics {

// Lists the folder, collects the names that IsTempName accepts, and deletes them once the listing
// is closed. Failures are passed over silently, so tidying up never stops the caller.
void RemoveLeftovers(int folder, const QByteArray& name) {
  const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) {
    return;
  }
  DIR* dir = ::fdopendir(listing);
  // fdopendir takes over the descriptor only when it succeeds, so on failure it has to be closed
  // here.
  if (dir == nullptr) {
    ::close(listing);
    return;
  }
  QList<QByteArray> stale;
  while (const dirent* entry = ::readdir(dir)) {
    const QByteArray entryName(entry->d_name);
    if (IsTempName(entryName, name)) {
      stale << entryName;
    }
  }
  ::closedir(dir);
  for (const QByteArray& entryName : stale) {
    struct stat info {};
    // AT_SYMLINK_NOFOLLOW judges a link as itself, so it fails the regular-file test and stays.
    if (::fstatat(folder, entryName.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_nlink == 1) {
      ::unlinkat(folder, entryName.constData(), 0);
    }
  }
}

} // namespace kinetics
