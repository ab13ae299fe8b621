// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The arithmetic of the plot of a student's own readings: the value each view
// draws, the axes with their margins and ticks, the map from data to pixels,
// and which points a view leaves out. Nothing here draws or words: a widget
// paints exactly what these functions answer, in its own language.
//
// Each view plots a function of the concentration C (mol/l) against the time
// t (s) since the run's start:
//   Concentration            C
//   LogConcentration         ln C   (no value for C = 0)
//   ReciprocalConcentration  1/C    (no value for C = 0: 1/C grows without
//                                   bound, so no finite scale holds the point
//                                   and any place on the plot would show a
//                                   value it does not have)
// A point without a finite value in a view is left out of that view, and the
// plot says so in a note.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kinetics {

enum class PlotView { Concentration, LogConcentration, ReciprocalConcentration };

struct PlotPoint {
  int seconds = 0;
  double concentration = 0.0;
  std::string concentrationText; // the reading as the table shows it
};

// One run's readings, as the plot needs them.
struct PlotSeries {
  int runNumber = 0;
  std::string temperatureText; // as the run used it
  std::vector<PlotPoint> points;
};

// The value the view draws for C; nullopt where it has none as a finite double.
std::optional<double> ViewValue(PlotView view, double concentration);

// The smallest step of 1, 2 or 5 × 10^n that is at least `rough` (> 0).
double NiceStep(double rough);

struct PlotAxis {
  double low = 0.0, high = 1.0;    // the ends drawn, margins included; low < high
  double step = 1.0;               // 1, 2 or 5 × 10^n
  std::vector<double> ticks;       // the multiples of step from low to high
  std::vector<std::string> labels; // one per tick, in the locale's separator
};

// An axis over data from `dataLow` to `dataHigh`: 5 % of the span added on
// either side so no marker sits on the frame, and at most seven tick steps
// between the ends. Data of no width (one point, or equal values) is widened
// by a tenth of its value on either side, or by 1 around 0. A label is plain
// ("0,2", "-600") while the step is at least 10⁻⁴ and the ticks stay below
// 10⁶, otherwise in the reading's exponent form with the digits the step
// needs ("2E-08", "1,00000002E+00").
PlotAxis MakeAxis(double dataLow, double dataHigh);

struct PlotCoordinate {
  double x = 0.0, y = 0.0;
};

// A point that a view leaves out. All points with C = 0 share one note, the
// first; any other is named by its reading.
struct PlotNote {
  bool zero = false;
  std::string concentrationText; // the reading, for a point other than C = 0

  bool operator==(const PlotNote&) const = default;
};

// Everything a view of the plot shows.
struct Plot {
  PlotView view = PlotView::Concentration;
  PlotAxis timeAxis, valueAxis;                    // time from t = 0 to the last point's t
  std::vector<std::vector<PlotCoordinate>> points; // drawn (t, value), one list per series
  std::vector<PlotNote> notes; // about the points left out; empty when all are drawn
};

Plot BuildPlot(PlotView view, const std::vector<PlotSeries>& series);

// A rectangle on the screen or the page, y growing downwards.
struct PixelRect {
  double left = 0.0, top = 0.0, width = 0.0, height = 0.0;
};

// Maps data (t, value) into `area`: the axes' low ends at the bottom left,
// their high ends at the top right.
PlotCoordinate ToPixels(const Plot& plot, const PixelRect& area, PlotCoordinate data);

} // namespace kinetics
