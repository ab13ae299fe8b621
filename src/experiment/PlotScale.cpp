// SPDX-License-Identifier: GPL-3.0-or-later
#include "experiment/PlotScale.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "experiment/Experiment.h"
#include "experiment/NumberText.h"

namespace kinetics {

namespace {

constexpr long double LargestDouble = std::numeric_limits<double>::max();
constexpr int MaximumTickSteps = 7;
constexpr long double MarginShare = 0.05L;

// The power of ten of a step of 1, 2 or 5 × 10^n.
int StepExponent(long double step) {
  // The logarithm of 0.001 may come out a hair below −3 and floor to −4; the small addend keeps it
  // at −3.
  return static_cast<int>(std::floor(std::log10(step) + 1e-9L));
}

int DecimalExponent(long double value) {
  // Zero has no logarithm, so it counts as exponent 0.
  return value == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(value)) + 1e-12L));
}

std::vector<std::string> TickLabels(const std::vector<double>& ticks, double step) {
  const int stepExponent = StepExponent(step);
  long double largest = 0;
  for (const double tick : ticks) {
    largest = std::max(largest, std::fabs(static_cast<long double>(tick)));
  }
  const int largestExponent = DecimalExponent(largest);
  const bool plain = stepExponent >= -4 && largestExponent < 6;
  // Neighbouring ticks must differ in their labels: ticks near 1 with a step of 2E-8 need 0 − (−8)
  // = 8 digits. The cap of 16 gives 17 significant digits, enough to tell any two doubles apart.
  const int digits = std::clamp(largestExponent - stepExponent, 0, 16);

  std::vector<std::string> labels;
  for (const double tick : ticks) {
    if (tick == 0) {
      labels.emplace_back("0");
    } else if (plain) {
      // A step of 0.2 has exponent −1 and gets one decimal; a step of 50 gets none.
      labels.push_back(FormatNumber(tick, std::chars_format::fixed, std::max(0, -stepExponent)));
    } else {
      labels.push_back(FormatNumber(tick, std::chars_format::scientific, digits));
    }
  }
  return labels;
}

double ToDouble(long double value) {
  return static_cast<double>(std::clamp(value, -LargestDouble, LargestDouble));
}

} // namespace

std::optional<double> ViewValue(PlotView view, double concentration) {
  long double value = concentration;
  switch (view) {
  case PlotView::Concentration:
    break;
  case PlotView::LogConcentration:
    // Written as a negation so that NaN is turned away together with zero and negative values.
    if (!(concentration > 0)) {
      return std::nullopt;
    }
    value = std::log(static_cast<long double>(concentration));
    break;
  case PlotView::ReciprocalConcentration:
    if (!(concentration > 0)) {
      return std::nullopt;
    }
    value = 1.0L / concentration;
    break;
  }
  // Beyond the double range (1/C of the smallest C) is no more drawable than infinity.
  if (!std::isfinite(value) || std::fabs(value) > LargestDouble) {
    return std::nullopt;
  }
  return static_cast<double>(value);
}

double NiceStep(double rough) {
  const long double r = rough;
  const long double power = std::pow(10.0L, std::floor(std::log10(r)));
  const long double share = r / power;
  // A share a rounding above 1, 2 or 5 still takes that step.
  constexpr long double slack = 1 + 1e-9L;
  // Stays 10 when the share exceeds 5. A rough step of 43 has share 4.3 and becomes 50; 70 has
  // share 7 and becomes 100.
  long double factor = 10;
  for (const long double nice : {1.0L, 2.0L, 5.0L}) {
    if (share <= nice * slack) {
      factor = nice;
      break;
    }
  }
  return ToDouble(factor * power);
}

PlotAxis MakeAxis(double dataLow, double dataHigh) {
  if (!std::isfinite(dataLow) || !std::isfinite(dataHigh)) {
    return MakeAxis(0, 1);
  }
  PlotAxis axis;
  long double low = std::min(dataLow, dataHigh);
  long double high = std::max(dataLow, dataHigh);
  if (low == high) {
    // A lone value of 50 is widened to 45 and 55, and the margin then makes the axis 44.5 to 55.5.
    const long double widening = low == 0 ? 1.0L : std::fabs(low) / 10;
    low -= widening;
    high += widening;
  }
  const long double margin = (high - low) * MarginShare;
  axis.low = ToDouble(low - margin);
  axis.high = ToDouble(high + margin);
  if (!(axis.low < axis.high)) {
    // Below the smallest doubles a tenth rounds away: take in zero instead.
    axis.low = std::min(0.0, dataLow);
    axis.high = std::max(0.0, dataHigh);
  }

  const long double span = static_cast<long double>(axis.high) - axis.low;
  // For data from 0 to 300 the axis runs from −15 to 315, so the rough step is 330 / 7, about
  // 47.1. NiceStep makes it 50, and the ticks are 0, 50 and so on up to 300.
  const long double rough = span / MaximumTickSteps;
  // A seventh of a tiny span can drop below the smallest double; cast to double it could be 0,
  // which NiceStep cannot take.
  axis.step = rough > std::numeric_limits<double>::denorm_min()
                  ? NiceStep(static_cast<double>(rough))
                  : std::numeric_limits<double>::denorm_min();
  const long double step = axis.step;
  // A tick is i · factor · 10^n, divided by 10^−n for a fractional step, so
  // 3 × 0.2 lands on the double nearest 0.6 rather than beside it.
  const int exponent = StepExponent(step);
  // Recovers the 1, 2 or 5 as a whole number: 0.2 has exponent −1 and gives 2, so tick 3 is 3 × 2
  // / 10.
  const long double factor = std::round(step / std::pow(10.0L, exponent));
  const long double power = std::pow(10.0L, std::abs(exponent));
  const long double first = std::ceil(axis.low / step);
  const long double last = std::floor(axis.high / step);
  // The second condition caps the list at ten ticks, whatever rounding does to the ends.
  for (long double i = first; i <= last && i - first <= MaximumTickSteps + 2; ++i) {
    const long double multiple = i * factor;
    // i == 0 gives 0 itself, never −0.
    const double tick =
        i == 0 ? 0.0 : ToDouble(exponent >= 0 ? multiple * power : multiple / power);
    // Where the step is finer than the spacing of doubles, neighbouring multiples round to the
    // same value, which is kept once.
    if (axis.ticks.empty() || tick != axis.ticks.back()) {
      axis.ticks.push_back(tick);
    }
  }
  axis.labels = TickLabels(axis.ticks, axis.step);
  return axis;
}

Plot BuildPlot(PlotView view, const std::vector<PlotSeries>& series) {
  Plot plot;
  plot.view = view;
  bool any = false;
  long double timeHigh = 0, valueLow = 0, valueHigh = 0;
  int leftOutZeroes = 0;
  std::vector<PlotNote> otherNotes;
  for (const PlotSeries& run : series) {
    // A run with no drawable point still gets its empty list, so the index in points matches the
    // index in series.
    std::vector<PlotCoordinate>& drawn = plot.points.emplace_back();
    for (const PlotPoint& point : run.points) {
      const std::optional<double> value = ViewValue(view, point.concentration);
      if (!value) {
        if (point.concentration == 0) {
          ++leftOutZeroes;
        } else {
          otherNotes.push_back({false, point.concentrationText});
        }
        continue;
      }
      const double t = point.seconds;
      drawn.push_back({t, *value});
      // The first drawn point seeds all three extremes, so any may be set only after them.
      // Starting from 0 instead would stretch a ln C range of −2 to −0.5 up to 0.
      timeHigh = any ? std::max<long double>(timeHigh, t) : t;
      valueLow = any ? std::min<long double>(valueLow, *value) : *value;
      valueHigh = any ? std::max<long double>(valueHigh, *value) : *value;
      any = true;
    }
  }
  if (!any) {
    // Nothing to scale to: the frame of a whole run, and C's own range.
    timeHigh = TimeLimitSeconds;
    valueLow = 0;
    valueHigh = 1;
  }
  // The run starts at t = 0; the time axis always shows that start, and a
  // whole run where no time has passed yet.
  if (timeHigh <= 0) {
    timeHigh = TimeLimitSeconds;
  }
  plot.timeAxis = MakeAxis(0.0, static_cast<double>(std::max<long double>(timeHigh, 0)));
  plot.valueAxis = MakeAxis(static_cast<double>(valueLow), static_cast<double>(valueHigh));
  if (leftOutZeroes > 0) {
    plot.notes.push_back({true, {}});
  }
  plot.notes.insert(plot.notes.end(), otherNotes.begin(), otherNotes.end());
  return plot;
}

PlotCoordinate ToPixels(const Plot& plot, const PixelRect& area, PlotCoordinate data) {
  const auto share = [](const PlotAxis& axis, double value) {
    const long double span = static_cast<long double>(axis.high) - axis.low;
    // An axis without width puts its points in the middle instead of dividing by zero.
    return span > 0 ? (static_cast<long double>(value) - axis.low) / span : 0.5L;
  };
  // Pixels grow downwards, so the value share is inverted: the axis's high end lands on area.top.
  return {static_cast<double>(area.left + share(plot.timeAxis, data.x) * area.width),
          static_cast<double>(area.top + (1 - share(plot.valueAxis, data.y)) * area.height)};
}

} // namespace kinetics
