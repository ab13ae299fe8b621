// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Stepping through the plotted points by keyboard, for a student who hears
// the plot rather than sees it: which point of which run is focused, where a
// step goes, and which left-out points it passed, each run's told once.

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "experiment/PlotScale.h"

namespace kinetics {

enum class PlotStep { Next, Previous, First, Last, NextRun, PreviousRun };

// The focused point, with its place among the points its run's view draws.
struct PlotFocus {
  std::size_t run = 0;   // index into the plotted series
  std::size_t point = 0; // index into the run's points (its readings)
  int ordinal = 0;       // 1 for the run's first drawn point
  int count = 0;         // the run's drawn points
  double seconds = 0.0;
  double value = 0.0; // the view's value
};

struct PlotStepOutcome {
  std::optional<PlotFocus> focus; // nullopt where no run draws a point
  // Points left out of the view that this step passed over or stopped
  // before; a run's left-out points are told only the first time in a view.
  std::vector<PlotNote> leftOut;
};

class PlotWalk {
public:
  // A step from the focused point; the first step of all focuses the first
  // run's first point, or its last for Previous and Last. At either end a
  // step stays where it is.
  PlotStepOutcome step(const std::vector<PlotSeries>& series, PlotView view, PlotStep step);

  // The focused point in `view`: the same reading, or where that reading is
  // left out of it, the nearest one before it that the view draws.
  std::optional<PlotFocus> focus(const std::vector<PlotSeries>& series, PlotView view) const;

  // Any runs now plotted are other ones: nothing is focused, nothing told.
  void reset();

private:
  std::optional<std::pair<std::size_t, std::size_t>> m_at; // run, point
  std::set<std::pair<std::size_t, PlotView>> m_told;
};

// The view's value as the steps say it: three significant digits, trailing
// zeros dropped, the locale's separator, a true minus sign ("−0,00889"), and
// the exponent form outside 10⁻⁴ to 10⁶ ("2,5E-05").
std::string PointValueText(double value);

} // namespace kinetics
