// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A view of one run as sound: each drawn point becomes a short tone, so that a
// student who cannot see the plot hears its shape.
//
// A tone starts at a moment proportional to the point's time t, the run's
// last point at SweepSeconds, as the plot's time axis runs from t = 0. Its
// pitch is linear in the view's value v (C, ln C or 1/C) in semitones, from
// LowestHertz for the run's lowest value to HighestHertz for its highest:
//   f = LowestHertz · 2^(SweepOctaves · (v − v_low) / (v_high − v_low))
// so that points on a straight line in the view glide evenly, as many
// semitones for each second of the sweep, and a curve slows or speeds.

#include <vector>

#include "experiment/PlotScale.h"

namespace kinetics {

inline constexpr double SweepSeconds = 3.0;
inline constexpr double LowestHertz = 220.0;
inline constexpr double SweepOctaves = 2.0;
inline constexpr double HighestHertz = LowestHertz * 4.0; // two octaves up
// Every tone of a run whose values are all equal, or of a single point.
inline constexpr double MiddleHertz = LowestHertz * 2.0;
// The longest and the shortest tone, and the least silence between two,
// which keeps neighbours apart to the ear however close their times are.
inline constexpr double LongestToneSeconds = 0.15;
inline constexpr double ShortestToneSeconds = 0.06;
inline constexpr double LeastSilenceSeconds = 0.05;

struct Tone {
  double startSeconds = 0.0; // from the sweep's start
  double durationSeconds = 0.0;
  double hertz = 0.0;
};

// The run's points that the view draws, in time order, one tone each. A tone
// lasts LongestToneSeconds, or less so that LeastSilenceSeconds is left
// before the next; where even ShortestToneSeconds would not leave it (points
// a second apart in a long run), the later tones start that much later.
std::vector<Tone> PlanTones(PlotView view, const PlotSeries& series);

// Mono samples in [-1, 1] of `tones` at `sampleRate`, from the sweep's start
// to the last tone's end: a sine of each tone's pitch, faded in and out over a
// few milliseconds so that no tone clicks, and silence between.
std::vector<float> RenderTones(const std::vector<Tone>& tones, int sampleRate);

} // namespace kinetics
