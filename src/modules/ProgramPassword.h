// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "modules/PasswordCheck.h"

// The program's password check, its module loaded the first time it is asked
// for; nullptr where the module cannot be loaded.
PasswordCheck* ProgramPasswordCheck();
