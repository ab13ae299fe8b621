// SPDX-License-Identifier: GPL-3.0-or-later
#include "experiment/RunSeries.h"

namespace kinetics {

// Turns a logged run into a plot series, keeping each reading's time, concentration and shown text
// in order.
PlotSeries PlotSeriesOf(const RunEntry& run) {
  PlotSeries series{run.number, run.temperatureText, {}};
  for (const LoggedReading& reading : run.readings) {
    series.points.push_back({reading.seconds, reading.concentration, reading.concentrationText});
  }
  return series;
}

} // namespace kinetics
