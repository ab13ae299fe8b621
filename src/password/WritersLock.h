// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The writers' lock: a file in a folder only root (or, for a user, their own
// runtime folder) can write, so that no one else can take it and make a
// writer wait.

#include "password/Descriptor.h"

#include <QString>

#include <optional>

namespace kinetics {

// Takes the lock in `chosen` (empty: /run for root, else $XDG_RUNTIME_DIR)
// into `lock`, waiting at most LockWaitSeconds; why not, or nullopt.
std::optional<QString> TakeWritersLock(const QString& chosen, Descriptor& lock);

} // namespace kinetics
