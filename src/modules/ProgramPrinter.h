// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "modules/ProtocolPrinter.h"

// The program's print preview, its module loaded the first time it is asked
// for; nullptr where the module cannot be loaded.
ProtocolPrinter* ProgramPrinter();
