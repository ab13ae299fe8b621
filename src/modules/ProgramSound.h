// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "modules/SoundOutput.h"

// The program's sound device, its module loaded the first time it is asked
// for; nullptr where the module cannot be loaded.
SoundOutput* ProgramSound();
