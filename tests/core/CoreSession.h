// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>
#include <vector>

#include "RadioItems.h"
#include "experiment/LabSession.h"

// The lab session driven as the lab window drives it: the radio items'
// positions, decoded as the window decodes them. The seed is fixed, so a
// test's runs are the same on every machine.
struct CoreSession {
  kinetics::LabSession session;
  const kinetics::ExperimentState& state = session.State();
  const kinetics::RunLog& log = session.Log();
  std::vector<kinetics::RecordResult> cells; // what the window wrote into the table

  explicit CoreSession(std::mt19937::result_type seed) : session(seed) {}

  kinetics::StartResult Start(int catalyst, int order, std::string_view temperature,
                              kinetics::WallClockTime time = {2026, 3, 9, 10, 0, 0}) {
    cells.clear();
    return session.Start(kinetics::CatalystOf(catalyst), kinetics::OrderOf(order), temperature,
                         time);
  }
  kinetics::TickStop lastStop = kinetics::TickStop::None; // what the last tick reported

  // Ticks until `seconds`; answers whether the session stopped the run on the way.
  bool TickTo(int seconds) {
    lastStop = kinetics::TickStop::None;
    while (state.elapsedSeconds < seconds && lastStop == kinetics::TickStop::None) {
      lastStop = session.Tick().stop;
    }
    return lastStop != kinetics::TickStop::None;
  }
  kinetics::RecordResult Record() {
    const kinetics::RecordResult reading = session.Record();
    if (reading.outcome != kinetics::RecordOutcome::Refused) {
      cells.push_back(reading);
    }
    return reading;
  }
  void Reset() { session.Reset(); }
  void Close() { session.Close(); }
  // One reading every `interval` seconds from 0 on.
  void TakeReadings(int count, int interval) {
    for (int i = 0; i < count; ++i) {
      TickTo(interval * i);
      Record();
    }
  }
  // A run of `readings` readings, one a minute; five end it, fewer leave it
  // going.
  const kinetics::RunEntry& Run(int catalyst, int order, std::string_view temperature,
                                int readings = 5) {
    Start(catalyst, order, temperature);
    TakeReadings(readings, 60);
    return log.Runs().back();
  }
};
