// SPDX-License-Identifier: GPL-3.0-or-later
#include "experiment/Protocol.h"

#include <array>
#include <utility>

#include "experiment/RunSeries.h"
#include "experiment/SelfCheck.h"

namespace kinetics {

// Builds a printable value from the log, copying its runs and checks in log order and giving each
// run a concentration plot of its own. Along the way the numbers of ended runs are gathered into
// one group per catalyst choice, and a group reaches the result only with two or more runs.
Protocol MakeProtocol(const RunLog& log, std::string_view student, WallClockTime printed) {
  Protocol protocol;
  protocol.student = std::string(student);
  protocol.printed = printed;
  protocol.printedClock = FormatClockTime(printed);
  std::array<ProtocolEnergyRuns, 2> energy = {ProtocolEnergyRuns{Catalyst::Without, {}},
                                              ProtocolEnergyRuns{Catalyst::With, {}}};
  for (const RunEntry& run : log.Runs()) {
    PlotSeries series = PlotSeriesOf(run);
    Plot chart = BuildPlot(PlotView::Concentration, {series});
    // The chart has to be built before this, since series is moved into the entry here.
    protocol.runs.push_back({run.number, run.start, FormatClockTime(run.start), run.ended,
                             run.temperatureText, run.catalyst, run.order, run.readings,
                             std::move(series), std::move(chart)});
    if (run.ended) {
      // Any choice but With lands in group 0.
      energy[run.catalyst == Catalyst::With ? 1 : 0].runs.push_back(run.number);
    }
  }
  for (const CheckAttempt& check : log.Checks()) {
    protocol.checks.push_back({check, ShownValue(check)});
  }
  for (ProtocolEnergyRuns& runs : energy) {
    if (runs.runs.size() >= 2) {
      protocol.energyRuns.push_back(std::move(runs));
    }
  }
  return protocol;
}

} // namespace kinetics
