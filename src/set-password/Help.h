// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace kinetics {

// What --help prints: the common tasks with their command lines, the settings
// file, the options in a line each, and where the rest is told.
QString HelpText();

} // namespace kinetics
