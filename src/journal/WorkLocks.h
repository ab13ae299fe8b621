// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which works belong to a copy of the program that is still running. Each
// copy holds a write lock on one byte of the lock file, at the offset of its
// work's number; the kernel drops it when the copy ends, however it ends, so
// an unlocked work is one that nobody continues.

#include <cstdint>
#include <string>

namespace kinetics::journal {

enum class LockOutcome {
  Acquired,
  HeldElsewhere, // another copy of the program works on it
  Unsupported,   // the file system cannot lock: every work counts as free
};

class WorkLocks {
public:
  // Opens or creates the lock file, mode 0600. Valid() tells whether it could.
  explicit WorkLocks(const std::string& path);
  ~WorkLocks();
  WorkLocks(const WorkLocks&) = delete;
  WorkLocks& operator=(const WorkLocks&) = delete;

  bool Valid() const { return m_fd >= 0; }

  LockOutcome TryLock(std::int64_t work);
  void Unlock(std::int64_t work);
  // Whether another copy holds the lock of any work at all; false where the
  // file system cannot lock.
  bool AnyHeldElsewhere() const;

private:
  int m_fd = -1;
};

} // namespace kinetics::journal
