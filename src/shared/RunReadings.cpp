// SPDX-License-Identifier: GPL-3.0-or-later
#include "shared/RunReadings.h"

#include "experiment/Experiment.h"
#include "experiment/RunLog.h"
#include "shared/RunTexts.h"
#include "widgets/CoreText.h"
#include "widgets/ReadingsTable.h"

// Fills a readings grid in two steps. PrepareReadingsTable sets the widths, the header and the row
// numbers; ShowReadings then writes columns 1 and 2 alone, so it can be called again for another
// run.
void PrepareReadingsTable(ReadingsTable& grid) {
  // With the grid lines they fill the grid's client area exactly.
  const int widths[] = {20, 30, 107};
  for (int column = 0; column < 3; ++column) {
    grid.setColWidth(column, widths[column]);
    grid.setCell(column, 0, RunTexts::ReadingHeader(column));
  }
  for (int row = 1; row <= kinetics::ReadingRows; ++row) {
    grid.setCell(0, row, QString::number(row));
  }
}

void ShowReadings(ReadingsTable& grid, const kinetics::RunEntry* run) {
  for (int row = 1; row <= kinetics::ReadingRows; ++row) {
    const auto index = static_cast<std::size_t>(row - 1);
    // Row 0 is the header, so row 1 shows readings[0]. With two readings, rows 3 and up get empty
    // strings, which clears a longer run shown before.
    const bool shown = run != nullptr && index < run->readings.size();
    grid.setCell(1, row, shown ? FromCore(run->readings[index].timeText) : QString());
    grid.setCell(2, row, shown ? FromCore(run->readings[index].concentrationText) : QString());
  }
}
