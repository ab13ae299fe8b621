// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sched.h>
#include <sys/mount.h>
#include <sys/types.h>
#include <unistd.h>

// The uid (and gid) of the user nobody, who stands for another user.
inline constexpr uid_t OtherUser = 65534;

// Gives the calling process mounts of its own that no other process sees: as
// root directly, else through a user namespace when `orAsAnyone`. Only
// async-signal-safe calls, so that a forked child may make it.
inline bool PrivateMounts(bool orAsAnyone) {
  const int flags = orAsAnyone && ::geteuid() != 0 ? CLONE_NEWNS | CLONE_NEWUSER : CLONE_NEWNS;
  return ::unshare(flags) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}
