// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <random>
#include <string_view>
#include <vector>

#include "experiment/Experiment.h"
#include "experiment/RunLog.h"

// The lab window's radio items, by position.
constexpr int WithoutCatalyst = 0;
constexpr int WithCatalyst = 1;
constexpr int FirstOrder = 0;
constexpr int SecondOrder = 1;
constexpr int RandomOrder = 2;

// Drives the core as the lab window does, and tells the log what it saw.
// The seed is fixed, so a test's runs are the same on every machine.
struct CoreSession {
  kinetics::ExperimentState state;
  std::mt19937 random;
  kinetics::RunLog log;
  std::vector<kinetics::RecordResult> cells; // what the window wrote into the table

  explicit CoreSession(std::mt19937::result_type seed) : random(seed) {}

  kinetics::StartResult Start(int catalyst, int order, std::string_view temperature,
                              kinetics::WallClockTime time = {2026, 3, 9, 10, 0, 0}) {
    kinetics::ResetRun(state);
    cells.clear();
    const kinetics::StartResult result =
        kinetics::StartRun(state, catalyst, order, temperature, random);
    log.BeginRun(state, result, catalyst, order, time);
    return result;
  }
  // Ticks until `seconds`; answers whether the core asked to stop on the way.
  bool TickTo(int seconds) {
    bool stop = false;
    while (state.ElapsedSeconds < seconds && !stop) {
      stop = kinetics::TickRun(state);
    }
    return stop;
  }
  kinetics::RecordResult Record() {
    const kinetics::RecordResult reading = kinetics::RecordReading(state);
    log.AddReading(state, reading);
    if (reading.outcome != kinetics::RecordOutcome::Refused) {
      cells.push_back(reading);
    }
    return reading;
  }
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
