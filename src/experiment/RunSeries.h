// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "experiment/PlotScale.h"
#include "experiment/RunLog.h"

namespace kinetics {

// The run's readings as the plot draws them.
PlotSeries PlotSeriesOf(const RunEntry& run);

} // namespace kinetics
