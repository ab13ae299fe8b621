// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// libsodium started once, for whichever of the password's files needs it first.

#include <sodium.h>

namespace kinetics {

inline bool SodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

} // namespace kinetics
