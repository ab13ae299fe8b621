// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Makes the journal's byte locks fail with one errno while it lives, as a file
// system that cannot lock would: the test program's own fcntl stands in front
// of the C library's and answers F_OFD_SETLK with that error, passing every
// other call (SQLite's own locks among them) through.
class FailingLocks {
public:
  explicit FailingLocks(int error);
  ~FailingLocks();
  FailingLocks(const FailingLocks&) = delete;
  FailingLocks& operator=(const FailingLocks&) = delete;
};
