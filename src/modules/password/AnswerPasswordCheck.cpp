// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/password/AnswerPasswordCheck.h"

#include "password/PasswordHash.h"

// Wraps the typed text in a Secret and leaves the check to VerifyPassword.
bool AnswerPasswordCheck::verify(const QString& hash, const QString& typed) const {
  return kinetics::VerifyPassword(hash, kinetics::Secret(typed));
}
