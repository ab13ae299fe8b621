// SPDX-License-Identifier: GPL-3.0-or-later
#include "handin/HandInFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string_view>
#include <utility>

namespace kinetics {
namespace {

constexpr int MostNumbers = 999;

class Descriptor {
public:
  explicit Descriptor(int fd = -1) : m_fd(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  Descriptor(Descriptor&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
  Descriptor& operator=(Descriptor&& other) noexcept {
    std::swap(m_fd, other.m_fd);
    return *this;
  }
  ~Descriptor() {
    if (m_fd >= 0) {
      ::close(m_fd);
    }
  }
  int get() const { return m_fd; }
  bool valid() const { return m_fd >= 0; }
  int release() { return std::exchange(m_fd, -1); }

private:
  int m_fd;
};

HandInWritten Failure(int error) {
  switch (error) {
  case ENOENT:
    return {HandInProblem::FolderMissing, error, {}};
  case ELOOP:
  case ENOTDIR:
    return {HandInProblem::NotTheFolder, error, {}};
  case EACCES:
  case EPERM:
    return {HandInProblem::NoPermission, error, {}};
  case EROFS:
    return {HandInProblem::ReadOnly, error, {}};
  case ENOSPC:
  case EDQUOT:
    return {HandInProblem::DiskFull, error, {}};
  default:
    return {HandInProblem::Failed, error, {}};
  }
}

// The folder on a descriptor that only names it (it need not be readable: a
// hand-in folder usually is not), each component taken without following a
// link; -errno on failure.
int OpenFolder(const std::string& folder) {
  if (folder.empty() || folder.front() != '/') {
    return -ENOENT;
  }
  Descriptor at(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
  std::string_view rest(folder);
  while (!rest.empty()) {
    const std::size_t start = rest.find_first_not_of('/');
    if (start == std::string_view::npos) {
      break;
    }
    rest.remove_prefix(start);
    const std::string component(rest.substr(0, rest.find('/')));
    rest.remove_prefix(component.size());
    if (component == "." || component == "..") {
      return -ENOTDIR;
    }
    struct stat status {};
    if (::fstatat(at.get(), component.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
      return -errno;
    }
    if (!S_ISDIR(status.st_mode)) {
      return -ENOTDIR;
    }
    Descriptor next(
        ::openat(at.get(), component.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!next.valid()) {
      return -errno;
    }
    at = std::move(next);
  }
  return at.valid() ? at.release() : -EBADF;
}

std::string ThroughProc(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

bool InGroup(gid_t group) {
  if (group == ::getegid()) {
    return true;
  }
  std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
  const int count = ::getgroups(static_cast<int>(groups.size()), groups.data());
  return count > 0 && std::find(groups.begin(), groups.begin() + count, group) != groups.end();
}

bool WrittenWhole(int fd, std::string_view bytes, HandInStepHook hook, int file) {
  const std::size_t half = bytes.size() / 2;
  std::size_t done = 0;
  bool toldHalf = false;
  while (done < bytes.size()) {
    const std::size_t chunk = toldHalf || half == 0 ? bytes.size() - done : half - done;
    const ssize_t written = ::write(fd, bytes.data() + done, chunk);
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    done += static_cast<std::size_t>(written);
    if (!toldHalf && done >= half) {
      toldHalf = true;
      if (hook) {
        hook(HandInStep::HalfWritten, file);
      }
    }
  }
  return true;
}

// A file of the work, written and synced, not yet under its name.
struct Unnamed {
  Descriptor fd;
  std::string hidden; // the temporary name, where the file system gave no nameless file
};

// -errno on failure.
int WriteUnnamed(int folder, const HandInFile& file, unsigned mode, HandInStepHook hook, int index,
                 Unnamed& out) {
  out.fd = Descriptor(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
  if (!out.fd.valid() && (errno == EOPNOTSUPP || errno == EISDIR)) {
    for (int attempt = 0; attempt < 100 && !out.fd.valid(); ++attempt) {
      out.hidden = ".hand-in-" + std::to_string(::getpid()) + "-" + std::to_string(index) + "-" +
                   std::to_string(attempt);
      out.fd = Descriptor(
          ::openat(folder, out.hidden.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, mode));
      if (!out.fd.valid() && errno != EEXIST) {
        break;
      }
    }
  }
  if (!out.fd.valid()) {
    out.hidden.clear();
    return -errno;
  }
  if (hook) {
    hook(HandInStep::Created, index);
  }
  // The umask must not take the teacher's read away.
  const bool ok = ::fchmod(out.fd.get(), mode) == 0 &&
                  WrittenWhole(out.fd.get(), file.bytes, hook, index) && ::fsync(out.fd.get()) == 0;
  if (!ok) {
    const int error = errno;
    if (!out.hidden.empty()) {
      ::unlinkat(folder, out.hidden.c_str(), 0);
    }
    return -error;
  }
  if (hook) {
    hook(HandInStep::Synced, index);
  }
  return 0;
}

// Gives the file its name without replacing one; -errno on failure.
int Name(int folder, const Unnamed& file, const std::string& name) {
  if (file.hidden.empty()) {
    if (::linkat(AT_FDCWD, ThroughProc(file.fd.get()).c_str(), folder, name.c_str(),
                 AT_SYMLINK_FOLLOW) == 0) {
      return 0;
    }
    return -errno;
  }
  // The hidden name stays until every file is named, so that a name taken
  // further on can be tried again with the next number.
  if (::linkat(folder, file.hidden.c_str(), folder, name.c_str(), 0) == 0) {
    return 0;
  }
  const int error = errno;
  if (error != EEXIST &&
      ::renameat2(folder, file.hidden.c_str(), folder, name.c_str(), RENAME_NOREPLACE) == 0) {
    return 0;
  }
  return -(error == EEXIST ? EEXIST : errno);
}

void Forget(int folder, std::vector<Unnamed>& files) {
  for (Unnamed& file : files) {
    if (!file.hidden.empty()) {
      ::unlinkat(folder, file.hidden.c_str(), 0);
    }
  }
}

// True when a file of the work would take a name already there under
// `numbered`, or one that cannot be looked at.
bool NameTaken(int folder, const std::string& numbered, const std::vector<HandInFile>& files) {
  return std::any_of(files.begin(), files.end(), [&](const HandInFile& file) {
    struct stat entry {};
    return ::fstatat(folder, (numbered + file.ending).c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 ||
           errno != ENOENT;
  });
}

// Every file of the work, or none left behind; -errno on failure.
int WriteAllUnnamed(int folder, const std::vector<HandInFile>& files, unsigned mode,
                    HandInStepHook hook, std::vector<Unnamed>& unnamed) {
  unnamed.resize(files.size());
  for (std::size_t index = 0; index < files.size(); ++index) {
    if (const int error =
            WriteUnnamed(folder, files[index], mode, hook, static_cast<int>(index), unnamed[index]);
        error < 0) {
      Forget(folder, unnamed);
      return error;
    }
  }
  return 0;
}

// Names every file `numbered` and its ending, or none of them; -errno on
// failure.
int NameAll(int folder, const std::vector<Unnamed>& unnamed, const std::vector<HandInFile>& files,
            const std::string& numbered, HandInStepHook hook) {
  std::vector<std::string> named;
  int error = 0;
  for (std::size_t index = 0; index < files.size() && error == 0; ++index) {
    const std::string full = numbered + files[index].ending;
    error = Name(folder, unnamed[index], full);
    if (error == 0) {
      named.push_back(full);
      if (hook) {
        hook(index + 1 == files.size() ? HandInStep::AllNamed : HandInStep::FirstNamed,
             static_cast<int>(index));
      }
    }
  }
  if (error != 0) {
    for (const std::string& done : named) {
      ::unlinkat(folder, done.c_str(), 0);
    }
  }
  return error;
}

} // namespace

unsigned HandInFileMode(unsigned folderMode, unsigned folderGroup, bool defaultAcl) {
  const bool groupTakesIt = (folderMode & S_ISGID) != 0 && !InGroup(folderGroup);
  return groupTakesIt || defaultAcl ? 0640U : 0600U;
}

HandInFolderState InspectHandInFolder(const std::string& folder) {
  const int opened = OpenFolder(folder);
  if (opened < 0) {
    const HandInWritten failure = Failure(-opened);
    return {failure.problem, failure.error};
  }
  const Descriptor dir(opened);
  struct stat status {};
  if (::fstat(dir.get(), &status) != 0) {
    return {HandInProblem::Failed, errno};
  }
  const bool defaultAcl =
      ::getxattr(ThroughProc(dir.get()).c_str(), "system.posix_acl_default", nullptr, 0) > 0;
  return {HandInProblem::None, 0, status.st_mode, status.st_uid, status.st_gid, defaultAcl};
}

HandInWritten WriteHandIn(const std::string& folder, const std::string& name,
                          const std::vector<HandInFile>& files, HandInStepHook hook) {
  const int opened = OpenFolder(folder);
  if (opened < 0) {
    return Failure(-opened);
  }
  const Descriptor dir(opened);
  struct stat status {};
  if (::fstat(dir.get(), &status) != 0) {
    return Failure(errno);
  }
  const bool defaultAcl =
      ::getxattr(ThroughProc(dir.get()).c_str(), "system.posix_acl_default", nullptr, 0) > 0;
  const unsigned mode = HandInFileMode(status.st_mode, status.st_gid, defaultAcl);

  // A file once named and unnamed again cannot be named anew, so a name
  // taken meanwhile by another hand-in costs a fresh write.
  std::vector<Unnamed> unnamed;
  for (int number = 1; number <= MostNumbers; ++number) {
    const std::string numbered = number == 1 ? name : name + "-" + std::to_string(number);
    if (NameTaken(dir.get(), numbered, files)) {
      continue;
    }
    if (unnamed.empty()) {
      if (const int error = WriteAllUnnamed(dir.get(), files, mode, hook, unnamed); error < 0) {
        return Failure(-error);
      }
    }
    const int error = NameAll(dir.get(), unnamed, files, numbered, hook);
    if (error == 0) {
      // Readable or not, the folder's entries are made to last where it can be opened.
      const Descriptor readable(::openat(dir.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      Forget(dir.get(), unnamed);
      if (readable.valid()) {
        ::fsync(readable.get());
      }
      return {HandInProblem::None, 0, numbered};
    }
    Forget(dir.get(), unnamed);
    unnamed.clear();
    if (error != -EEXIST) {
      return Failure(-error);
    }
  }
  return Failure(EEXIST);
}

} // namespace kinetics
