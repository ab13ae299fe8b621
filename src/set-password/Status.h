// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace kinetics {

// --status: what the program makes of `file` (the system-wide settings file,
// or the one given), on standard output: whether it is read at all (if not,
// why, and every line it cannot read); when it is, whether a password is set
// that the program accepts, the self-check and the language. Changes nothing
// and asks no password; 0 when the program reads the file or there is none
// yet, 1 when it refuses it.
int ShowStatus(const QString& file);

} // namespace kinetics
