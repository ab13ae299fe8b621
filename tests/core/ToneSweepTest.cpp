// SPDX-License-Identifier: GPL-3.0-or-later
#include "experiment/ToneSweep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "CaseName.h"

namespace kinetics {
namespace {

// Checks that PlanTones turns a plotted series into timed, pitched tones and that RenderTones
// turns those tones into samples. SeriesOf builds the input series from plain time and
// concentration pairs. The planning cases compare tones with worked numbers, while the rendering
// tests go the other way: Sounding cuts the samples back into stretches of sound and PitchOf
// measures the frequency of each stretch, so the audio is judged against the very plan it was made
// from.
PlotSeries SeriesOf(const std::vector<std::pair<int, double>>& readings) {
  PlotSeries series;
  series.runNumber = 1;
  for (const auto& [seconds, concentration] : readings) {
    series.points.push_back({seconds, concentration, {}});
  }
  return series;
}

// C = exp(−k·t) with k = 0.01 1/s: a straight line in ln C, a curve in C.
const std::vector<std::pair<int, double>> FirstOrder = {{15, std::exp(-0.15)},
                                                        {30, std::exp(-0.30)},
                                                        {45, std::exp(-0.45)},
                                                        {60, std::exp(-0.60)},
                                                        {75, std::exp(-0.75)}};

// One row of the planning table. The three expected lists run in parallel, one entry per tone in
// playing order, so they are shorter than the readings when a reading is not drawn and empty when
// nothing is.
struct PlanCase {
  // Becomes part of the test's name through CaseName, so it has to be unique in the table and
  // limited to letters, digits and underscores, which GoogleTest demands.
  const char* name;
  PlotView view;
  std::vector<std::pair<int, double>> readings;
  std::vector<double> starts, hertz, durations;
};

class PlanTonesTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanTonesTest, PlacesEachDrawnPointInTimeAndPitch) {
  const PlanCase& c = GetParam();
  const std::vector<Tone> tones = PlanTones(c.view, SeriesOf(c.readings));
  // A fatal assertion, because the loop below indexes the expected lists by tone and would run
  // past their ends if the counts differed.
  ASSERT_EQ(tones.size(), c.starts.size());
  for (std::size_t i = 0; i < tones.size(); ++i) {
    EXPECT_NEAR(tones[i].startSeconds, c.starts[i], 1e-9) << "tone " << i;
    // The pitch tolerance is wider than the time tolerance because the expected frequencies in the
    // table are rounded to four decimals.
    EXPECT_NEAR(tones[i].hertz, c.hertz[i], 1e-3) << "tone " << i;
    EXPECT_NEAR(tones[i].durationSeconds, c.durations[i], 1e-9) << "tone " << i;
  }
}

// The expected numbers follow two rules. Time is scaled so that the latest drawn point starts at 3
// s: 30 s of 75 s gives 3 · 30/75 = 1.2. Pitch spans two octaves from 220 to 880 Hz, evenly in
// semitones over the plotted value: ln C = −0.30 lies a quarter of the way down from −0.15 to
// −0.75, so 880 · 2^(−0.5) = 622.254 Hz. Equal values take the middle, 440 Hz.
INSTANTIATE_TEST_SUITE_P(
    Series, PlanTonesTest,
    ::testing::Values(
        PlanCase{"straight_line_in_ln_c",
                 PlotView::LogConcentration,
                 FirstOrder,
                 {0.6, 1.2, 1.8, 2.4, 3.0},
                 {880.0, 622.2540, 440.0, 311.1270, 220.0},
                 {0.15, 0.15, 0.15, 0.15, 0.15}},
        PlanCase{"curve_in_c",
                 PlotView::Concentration,
                 FirstOrder,
                 {0.6, 1.2, 1.8, 2.4, 3.0},
                 {880.0, 573.6053, 396.8568, 289.0269, 220.0},
                 {0.15, 0.15, 0.15, 0.15, 0.15}},
        PlanCase{"two_points_span_two_octaves",
                 PlotView::ReciprocalConcentration,
                 {{10, 0.5}, {20, 0.25}},
                 {1.5, 3.0},
                 {220.0, 880.0},
                 {0.15, 0.15}},
        PlanCase{"one_point_at_the_sweeps_end_in_the_middle",
                 PlotView::Concentration,
                 {{30, 0.5}},
                 {3.0},
                 {440.0},
                 {0.15}},
        PlanCase{"equal_values_in_the_middle",
                 PlotView::Concentration,
                 {{10, 0.5}, {20, 0.5}, {30, 0.5}},
                 {1.0, 2.0, 3.0},
                 {440.0, 440.0, 440.0},
                 {0.15, 0.15, 0.15}},
        PlanCase{"left_out_zero_neither_sounds_nor_stretches_time",
                 PlotView::LogConcentration,
                 {{10, 0.5}, {20, 0.25}, {30, 0.0}},
                 {1.5, 3.0},
                 {880.0, 220.0},
                 {0.15, 0.15}},
        PlanCase{"nothing_drawn_is_silence", PlotView::LogConcentration, {{10, 0.0}}, {}, {}, {}},
        PlanCase{"readings_out_of_order_play_in_time_order",
                 PlotView::Concentration,
                 {{20, 0.25}, {10, 0.5}},
                 {1.5, 3.0},
                 {880.0, 220.0},
                 {0.15, 0.15}},
        // 3 s · 1/300 and 3 s · 2/300 are 10 ms apart: the second waits.
        PlanCase{"close_points_keep_a_silence_between",
                 PlotView::Concentration,
                 {{1, 0.5}, {2, 0.5}, {300, 0.5}},
                 {0.01, 0.12, 3.0},
                 {440.0, 440.0, 440.0},
                 {0.06, 0.15, 0.15}},
        PlanCase{"all_at_t_zero_one_after_another",
                 PlotView::Concentration,
                 {{0, 1.0}, {0, 0.5}},
                 {0.0, 0.11},
                 {880.0, 220.0},
                 {0.06, 0.15}},
        PlanCase{"values_wider_than_a_double_span",
                 PlotView::Concentration,
                 {{1, -1.5e308}, {2, 1.5e308}},
                 {1.5, 3.0},
                 {220.0, 880.0},
                 {0.15, 0.15}}),
    CaseName{});

TEST(PlanTonesLineTest, StraightLineGlidesAsManySemitonesEachSecond) {
  // 1/C = 1 + k·t with k = 0.02 l/(mol·s), at uneven times: a straight line in 1/C.
  std::vector<std::pair<int, double>> readings;
  // On the 3 s scale these start at 0.07, 0.19, 0.5, 1.2 and 3.0 s. The closest pair is 0.12 s
  // apart, just enough that no tone is pushed back; a delayed tone would spoil the constant slope.
  for (const int t : {7, 19, 50, 120, 300}) {
    readings.emplace_back(t, 1.0 / (1.0 + 0.02 * t));
  }
  const std::vector<Tone> tones = PlanTones(PlotView::ReciprocalConcentration, SeriesOf(readings));
  ASSERT_EQ(tones.size(), 5U);
  // Two octaves are 24 semitones, spread here over 3.0 − 0.07 = 2.93 s, about 8.19 semitones a
  // second.
  const double slope = 24.0 / (tones.back().startSeconds - tones.front().startSeconds);
  for (std::size_t i = 1; i < tones.size(); ++i) {
    const double semitones = 12 * std::log2(tones[i].hertz / tones[i - 1].hertz);
    EXPECT_NEAR(semitones / (tones[i].startSeconds - tones[i - 1].startSeconds), slope, 1e-9)
        << "step " << i;
  }
}

// The stretches of sound between silences, as sample index ranges.
std::vector<std::pair<std::size_t, std::size_t>> Sounding(const std::vector<float>& samples,
                                                          std::size_t leastSilence) {
  std::vector<std::pair<std::size_t, std::size_t>> parts;
  // Starts as if a full silence had already passed, so the first nonzero sample opens a part even
  // at index 0. Without that, parts.back() below would be called on an empty vector.
  std::size_t silent = leastSilence;
  for (std::size_t n = 0; n < samples.size(); ++n) {
    if (samples[n] == 0.0f) {
      ++silent;
      continue;
    }
    // A wave also touches zero inside a tone. Such short runs stay below leastSilence and do not
    // split the part; the next nonzero sample simply extends it over them.
    if (silent >= leastSilence) {
      parts.emplace_back(n, n + 1);
    }
    parts.back().second = n + 1;
    silent = 0;
  }
  return parts;
}

// The pitch from the rising zero crossings, each placed between its two samples.
double PitchOf(const std::vector<float>& samples, std::size_t first, std::size_t end,
               int sampleRate) {
  std::vector<double> crossings;
  // Starting one past first keeps the sample at n - 1 inside the part.
  for (std::size_t n = first + 1; n < end; ++n) {
    if (samples[n - 1] < 0 && samples[n] >= 0) {
      // Linear interpolation: samples of −0.2 and 0.6 put the crossing 0.25 of a sample after n -
      // 1. Whole-sample positions would be coarse at 8000 Hz, where a period of 880 Hz is only
      // about nine samples long.
      crossings.push_back(static_cast<double>(n - 1) +
                          samples[n - 1] / (samples[n - 1] - samples[n]));
    }
  }
  if (crossings.size() < 2) {
    return 0.0;
  }
  // N crossings enclose N − 1 periods. Two crossings 100 samples apart at 44100 Hz give 1 · 44100
  // / 100 = 441 Hz.
  return (static_cast<double>(crossings.size()) - 1) * sampleRate /
         (crossings.back() - crossings.front());
}

class RenderTonesTest : public ::testing::TestWithParam<int> {};

TEST_P(RenderTonesTest, SoundsEachToneAtItsPitchAndTime) {
  const int rate = GetParam();
  const std::vector<Tone> tones = PlanTones(PlotView::LogConcentration, SeriesOf(FirstOrder));
  const std::vector<float> samples = RenderTones(tones, rate);
  // Ten milliseconds of zeros count as silence, 80 samples at 8000 Hz. The planned tones last 0.15
  // s and start 0.6 s apart, so the real gaps are far longer.
  const auto parts = Sounding(samples, static_cast<std::size_t>(rate / 100));
  ASSERT_EQ(parts.size(), tones.size());
  for (std::size_t i = 0; i < tones.size(); ++i) {
    const double pitch = PitchOf(samples, parts[i].first, parts[i].second, rate);
    EXPECT_NEAR(pitch, tones[i].hertz, tones[i].hertz * 0.01) << "tone " << i;
    // Two samples of slack cover rounding the start to a sample and a first sample of exactly
    // zero, which Sounding skips.
    EXPECT_NEAR(static_cast<double>(parts[i].first) / rate, tones[i].startSeconds, 2.0 / rate)
        << "tone " << i;
  }
  // The last tone starts at 3.0 s and lasts 0.15 s, and the samples end with it.
  EXPECT_NEAR(static_cast<double>(samples.size()) / rate, 3.15, 1.0 / rate);
  for (const float sample : samples) {
    ASSERT_LE(std::fabs(sample), 1.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(SampleRates, RenderTonesTest, ::testing::Values(8000, 44100, 48000));

TEST(RenderTonesEdgeTest, StartsAndEndsEachToneAtSilence) {
  // The braces give start, duration and pitch in that order: 0.1 s at 48000 samples a second makes
  // the 4800 samples expected below.
  const std::vector<float> samples = RenderTones({{0.0, 0.1, 440.0}}, 48000);
  ASSERT_EQ(samples.size(), 4800U);
  // A tone that began or broke off at full swing would be heard as a click, so both ends have to
  // be near zero.
  EXPECT_LT(std::fabs(samples.front()), 1e-3f);
  EXPECT_LT(std::fabs(samples.back()), 1e-3f);
}

} // namespace
} // namespace kinetics
