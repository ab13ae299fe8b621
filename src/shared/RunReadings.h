// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class ReadingsTable;

namespace kinetics {
struct RunEntry;
}

// The readings table as the lab window and the log window both show it: the
// column widths, the core's header row and the row numbers 1 to 5. The
// readings' own cells are left as they are.
void PrepareReadingsTable(ReadingsTable& grid);

// The run's readings in the time and concentration columns, row by row; the
// rows it has not reached, or all of them for no run, are empty. Both windows
// show a run through it, so the two tables cannot differ.
void ShowReadings(ReadingsTable& grid, const kinetics::RunEntry* run);
