// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/WorkLocks.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace kinetics::journal {

namespace {

// Open file description locks: unlike the classic per-process ones they are
// not dropped when some other descriptor of the file is closed, and two
// openings in one process exclude each other, as two copies of the program do.
int SetLock(int fd, short type, std::int64_t work) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = static_cast<off_t>(work);
  lock.l_len = 1;
  return fcntl(fd, F_OFD_SETLK, &lock);
}

} // namespace

WorkLocks::WorkLocks(const std::string& path)
    : m_fd(open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600)) {}

WorkLocks::~WorkLocks() {
  if (m_fd >= 0) {
    close(m_fd);
  }
}

LockOutcome WorkLocks::TryLock(std::int64_t work) {
  if (SetLock(m_fd, F_WRLCK, work) == 0) {
    return LockOutcome::Acquired;
  }
  return errno == EAGAIN || errno == EACCES ? LockOutcome::HeldElsewhere : LockOutcome::Unsupported;
}

void WorkLocks::Unlock(std::int64_t work) { SetLock(m_fd, F_UNLCK, work); }

bool WorkLocks::AnyHeldElsewhere() const {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET; // from byte 0 to the end: every work
  return fcntl(m_fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

} // namespace kinetics::journal
