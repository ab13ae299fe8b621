// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class TStringGrid;

// The readings table as the lab window and the log window both show it: the
// column widths, the core's header row and the row numbers 1 to 5. The
// readings' own cells are left as they are.
void PrepareReadingsGrid(TStringGrid& grid);
