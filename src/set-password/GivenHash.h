// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// --hash: a hash made elsewhere by --print-hash, stored on this computer.

#include <QString>

namespace kinetics {

// Stores the hash `value` names: the hash itself, or "-" for the line standard
// input holds; bare, or as the line --print-hash prints. The tool's exit status.
int StoreGivenHash(const QString& file, const QString& value);

} // namespace kinetics
