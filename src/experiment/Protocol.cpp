// SPDX-License-Identifier: GPL-3.0-or-later
#include "experiment/Protocol.h"

#include <utility>

namespace kinetics {

Protocol MakeProtocol(const RunLog& log, std::string_view student, WallClockTime printed) {
  Protocol protocol;
  protocol.title = "Протокол лабораторной работы №1";
  protocol.studentLine = std::string(StudentPrompt) + " " + std::string(student);
  protocol.dateLine = "Дата: " + FormatDate(printed) + ", " + FormatClockTime(printed);
  std::array<ProtocolEnergyRuns, CatalystCaptions.size()> energy;
  for (std::size_t catalyst = 0; catalyst < energy.size(); ++catalyst) {
    energy[catalyst].catalyst = std::string(CatalystCaptions[catalyst]);
  }
  for (const RunEntry& run : log.Runs()) {
    protocol.summary.push_back({std::to_string(run.number), run.temperatureText,
                                std::string(CatalystCaption(run.catalyst)),
                                std::string(OrderCaption(run.order)), ReadingCountText(run)});
    ProtocolRun entry;
    entry.number = run.number;
    entry.heading = "Опыт " + std::to_string(run.number) + ", начало " + FormatClockTime(run.start);
    if (!run.ended) {
      entry.heading += ", идёт";
    }
    entry.conditions = RunConditions(run);
    entry.table = ReadingTable(run);
    entry.plot = PlotSeriesOf(run);
    entry.ended = run.ended;
    protocol.runs.push_back(std::move(entry));
    if (run.ended) {
      energy[run.catalyst == Catalyst::With ? 1 : 0].runs.push_back(run.number);
    }
  }
  protocol.checks = log.Checks();
  for (ProtocolEnergyRuns& runs : energy) {
    if (runs.runs.size() >= 2) {
      protocol.energyRuns.push_back(std::move(runs));
    }
  }
  return protocol;
}

} // namespace kinetics
