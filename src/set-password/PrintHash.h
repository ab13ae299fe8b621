// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// --print-hash: one password for a room of computers, made on one of them.

#include <QString>

namespace kinetics {

// The line that --print-hash prints and the file holds: the hash in quotes,
// since its commas would otherwise read as a list.
QString SettingsLinePrefix();
QString SettingsLine(const QString& hash);

// Prints the settings line for a new password, drawn (and shown on standard
// error first) or read; writes nothing. The tool's exit status.
int PrintHash(bool generate);

} // namespace kinetics
