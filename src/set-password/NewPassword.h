// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The new password of a run that sets one: drawn, or typed at the terminal
// (twice, without echo), or read as one line from a pipe; checked against
// what the program's password box can produce, and hashed.

#include "password/Secret.h"

#include <QString>

#include <optional>
#include <string>

namespace kinetics {

struct NewPassword {
  Secret password;
  bool typed = false; // at a terminal
  std::string hash;
  double secondsToHash = 0;
};

// Draws (`generate`) or reads the password into `made` and hashes it; why it
// could not be, or nullopt.
std::optional<QString> MakeNewPassword(NewPassword& made, bool generate);

// On standard error, for a typed password worth too few bits: a script's
// password is the script's business.
void WarnIfWeak(const NewPassword& made);

} // namespace kinetics
