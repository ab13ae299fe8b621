// SPDX-License-Identifier: GPL-3.0-or-later
#include "experiment/ToneSweep.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace kinetics {

namespace {

// Turns the points of one run into sound in two steps. PlanTones picks the points the view can
// draw, orders them by time and gives each a start, a pitch and a length; RenderTones mixes those
// tones into one buffer of samples. The plan is in seconds and hertz, so the sample rate matters
// only to the second step.
constexpr double FadeSeconds = 0.005;
// Loud enough to hear at the speaker's usual setting, far from clipping.
constexpr double Amplitude = 0.5;

struct Drawn {
  double seconds;
  double value;
};

} // namespace

// Starts and pitches come in a first pass and lengths in a second, since a tone's length depends
// on when the next one starts. A series with no drawable point gives no tones.
std::vector<Tone> PlanTones(PlotView view, const PlotSeries& series) {
  std::vector<Drawn> drawn;
  for (const PlotPoint& point : series.points) {
    if (const std::optional<double> value = ViewValue(view, point.concentration)) {
      drawn.push_back({static_cast<double>(point.seconds), *value});
    }
  }
  if (drawn.empty()) {
    return {};
  }
  // Points with equal times keep the order they have in the series.
  std::stable_sort(drawn.begin(), drawn.end(),
                   [](const Drawn& a, const Drawn& b) { return a.seconds < b.seconds; });

  const double lastSeconds = drawn.back().seconds;
  const auto [lowest, highest] = std::minmax_element(
      drawn.begin(), drawn.end(), [](const Drawn& a, const Drawn& b) { return a.value < b.value; });
  // In long double, since 1/C and ln C may span more than a double's range.
  const long double low = lowest->value;
  const long double span = static_cast<long double>(highest->value) - low;

  std::vector<Tone> tones;
  for (const Drawn& point : drawn) {
    Tone tone;
    // A run whose last point is at 0 would divide by zero, so its tones start from 0.
    tone.startSeconds = lastSeconds > 0 ? SweepSeconds * point.seconds / lastSeconds : 0.0;
    // The start is pushed past the previous tone as already moved, so delays add up. With a last
    // point at 60 s, points at 0, 1 and 2 s would start at 0, 0.05 and 0.1, but start at 0, 0.11
    // and 0.22.
    if (!tones.empty()) {
      tone.startSeconds = std::max(
          tone.startSeconds, tones.back().startSeconds + ShortestToneSeconds + LeastSilenceSeconds);
    }
    // The fraction runs from 0 to 1: a value halfway up gives 220 · 2^1 = 440 Hz.
    tone.hertz = span > 0
                     ? static_cast<double>(LowestHertz *
                                           std::exp2(SweepOctaves * ((point.value - low) / span)))
                     : MiddleHertz;
    tones.push_back(tone);
  }
  for (std::size_t i = 0; i < tones.size(); ++i) {
    const double room = i + 1 < tones.size() ? tones[i + 1].startSeconds - tones[i].startSeconds -
                                                   LeastSilenceSeconds
                                             : LongestToneSeconds;
    tones[i].durationSeconds = std::min(LongestToneSeconds, room);
  }
  return tones;
}

std::vector<float> RenderTones(const std::vector<Tone>& tones, int sampleRate) {
  if (sampleRate <= 0) {
    return {};
  }
  // Both passes below round through this, so the buffer's length covers every index written.
  const auto sampleAt = [sampleRate](double seconds) {
    return static_cast<std::size_t>(std::lround(std::max(0.0, seconds) * sampleRate));
  };
  std::size_t length = 0;
  for (const Tone& tone : tones) {
    length = std::max(length, sampleAt(tone.startSeconds + tone.durationSeconds));
  }
  std::vector<float> samples(length, 0.0f);
  const double fadeSamples = FadeSeconds * sampleRate;
  for (const Tone& tone : tones) {
    const std::size_t first = sampleAt(tone.startSeconds);
    const std::size_t end = sampleAt(tone.startSeconds + tone.durationSeconds);
    const double count = static_cast<double>(end - first);
    // The phase advance per sample, in radians.
    const double step = 2 * std::numbers::pi * tone.hertz / sampleRate;
    for (std::size_t n = first; n < end; ++n) {
      const double i = static_cast<double>(n - first);
      // A raised cosine at either end, so that the tone starts and stops at zero.
      const double edge = std::min({1.0, (i + 0.5) / fadeSamples, (count - i - 0.5) / fadeSamples});
      const double envelope = 0.5 - 0.5 * std::cos(std::numbers::pi * std::max(0.0, edge));
      samples[n] += static_cast<float>(Amplitude * envelope * std::sin(step * i));
    }
  }
  return samples;
}

} // namespace kinetics
