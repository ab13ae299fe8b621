// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace kinetics {

// What --help prints: the usage, what the tool does, and its options.
QString HelpText();

} // namespace kinetics
