// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/StateFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kinetics::journal {

namespace {

// Chooses the state folder's path from two given values, then builds and vets it. Preparation
// creates missing folders from the top down, checks the parent, then the folder itself, and only
// then touches the mode, so a folder that fails a check keeps its mode.
constexpr mode_t PrivateFolder = S_IRWXU;

bool IsAbsolute(const char* path) { return path != nullptr && path[0] == '/'; }

std::string ParentOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  // "/a/b" gives "/a", while "/a" has its slash at 0 and gives "/".
  return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

// mkdir -p, each new folder 0700.
bool MakeFolders(const std::string& path) {
  struct stat status {};
  // Whatever is here counts as present, even a plain file or a dangling link; PrepareStateFolder
  // judges the last component itself.
  if (lstat(path.c_str(), &status) == 0) {
    return true;
  }
  if (errno != ENOENT || path == "/") {
    return false;
  }
  if (!MakeFolders(ParentOf(path))) {
    return false;
  }
  // Another process may have made it since the lstat.
  return mkdir(path.c_str(), PrivateFolder) == 0 || errno == EEXIST;
}

} // namespace

std::optional<std::string> StateFolderPath(const char* xdgStateHome, const char* home) {
  if (IsAbsolute(xdgStateHome)) {
    return std::string(xdgStateHome) + "/kinetics";
  }
  if (IsAbsolute(home)) {
    return std::string(home) + "/.local/state/kinetics";
  }
  return std::nullopt;
}

FolderOutcome PrepareStateFolder(const std::string& path) {
  if (!MakeFolders(path)) {
    return FolderOutcome::Failed;
  }
  struct stat parent {};
  if (lstat(ParentOf(path).c_str(), &parent) != 0) {
    return FolderOutcome::Failed;
  }
  // Others could rename the folder away and put their own in its place.
  if ((parent.st_mode & S_IWOTH) != 0 && (parent.st_mode & S_ISVTX) == 0) {
    return FolderOutcome::NotPrivate;
  }
  struct stat folder {};
  // lstat does not follow a link, so a link fails the S_ISDIR test below.
  if (lstat(path.c_str(), &folder) != 0) {
    return FolderOutcome::Failed;
  }
  if (!S_ISDIR(folder.st_mode) || folder.st_uid != geteuid()) {
    return FolderOutcome::NotPrivate;
  }
  if ((folder.st_mode & 07777) != PrivateFolder && chmod(path.c_str(), PrivateFolder) != 0) {
    return FolderOutcome::Failed;
  }
  return FolderOutcome::Ready;
}

} // namespace kinetics::journal
