// SPDX-License-Identifier: GPL-3.0-or-later
#include "experiment/Protocol.h"

#include <array>
#include <utility>

namespace kinetics {

// Copies the log into a self-contained record for printing. One pass over the runs stores each
// with its plot series and groups the ended ones by catalyst; the checks follow unchanged.
Protocol MakeProtocol(const RunLog& log, std::string_view student, WallClockTime printed) {
  Protocol protocol;
  protocol.student = std::string(student);
  protocol.printed = printed;
  std::array<ProtocolEnergyRuns, 2> energy = {ProtocolEnergyRuns{Catalyst::Without, {}},
                                              ProtocolEnergyRuns{Catalyst::With, {}}};
  for (const RunEntry& run : log.Runs()) {
    protocol.runs.push_back({run.number, run.start, run.ended, run.temperatureText, run.catalyst,
                             run.order, run.readings, PlotSeriesOf(run)});
    if (run.ended) {
      // The index must match the order of the array above: 0 without catalyst, 1 with.
      energy[run.catalyst == Catalyst::With ? 1 : 0].runs.push_back(run.number);
    }
  }
  protocol.checks = log.Checks();
  for (ProtocolEnergyRuns& runs : energy) {
    // An activation energy is worked out from a pair of runs, so a lone run is not listed.
    if (runs.runs.size() >= 2) {
      protocol.energyRuns.push_back(std::move(runs));
    }
  }
  return protocol;
}

} // namespace kinetics
