// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "modules/JournalOpener.h"

// The program's journal, its module loaded the first time it is asked for;
// nullptr where the module cannot be loaded.
JournalOpener* ProgramJournal();
