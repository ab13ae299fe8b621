// SPDX-License-Identifier: GPL-3.0-or-later
#include "experiment/PlotWalk.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "experiment/NumberText.h"

namespace kinetics {

namespace {

// The indexes of the readings that `view` draws.
std::vector<std::size_t> Drawn(const PlotSeries& run, PlotView view) {
  std::vector<std::size_t> drawn;
  for (std::size_t i = 0; i < run.points.size(); ++i) {
    if (ViewValue(view, run.points[i].concentration)) {
      drawn.push_back(i);
    }
  }
  return drawn;
}

PlotFocus FocusAt(const std::vector<PlotSeries>& series, PlotView view, std::size_t run,
                  std::size_t point) {
  const std::vector<std::size_t> drawn = Drawn(series[run], view);
  const auto place = std::find(drawn.begin(), drawn.end(), point);
  const PlotPoint& reading = series[run].points[point];
  return {run,
          point,
          static_cast<int>(place - drawn.begin()) + 1,
          static_cast<int>(drawn.size()),
          static_cast<double>(reading.seconds),
          ViewValue(view, reading.concentration).value_or(0.0)};
}

// The drawn reading at or before `point`, else the run's first drawn one.
std::optional<std::size_t> NearestDrawn(const PlotSeries& run, PlotView view, std::size_t point) {
  const std::vector<std::size_t> drawn = Drawn(run, view);
  if (drawn.empty()) {
    return std::nullopt;
  }
  const auto after = std::upper_bound(drawn.begin(), drawn.end(), point);
  return after == drawn.begin() ? drawn.front() : *(after - 1);
}

// The left-out readings of `run` from `first` up to but not including `end`,
// as the plot's notes name them: all those with C = 0 in one.
std::vector<PlotNote> LeftOutBetween(const PlotSeries& run, PlotView view, std::size_t first,
                                     std::size_t end) {
  std::vector<PlotNote> notes;
  bool zero = false;
  for (std::size_t i = first; i < end && i < run.points.size(); ++i) {
    const PlotPoint& reading = run.points[i];
    if (ViewValue(view, reading.concentration)) {
      continue;
    }
    if (reading.concentration == 0) {
      if (!zero) {
        notes.push_back({true, {}});
      }
      zero = true;
    } else {
      notes.push_back({false, reading.concentrationText});
    }
  }
  return notes;
}

} // namespace

PlotStepOutcome PlotWalk::step(const std::vector<PlotSeries>& series, PlotView view,
                               PlotStep step) {
  std::vector<std::size_t> runs; // those that draw a point in this view
  for (std::size_t r = 0; r < series.size(); ++r) {
    if (!Drawn(series[r], view).empty()) {
      runs.push_back(r);
    }
  }
  if (runs.empty()) {
    return {};
  }

  const std::optional<PlotFocus> from = focus(series, view);
  std::size_t run = runs.front();
  std::size_t point = 0;
  if (!from) {
    const std::vector<std::size_t> drawn = Drawn(series[run], view);
    point = step == PlotStep::Previous || step == PlotStep::Last ? drawn.back() : drawn.front();
  } else {
    run = from->run;
    const std::vector<std::size_t> drawn = Drawn(series[run], view);
    const auto place = static_cast<std::size_t>(from->ordinal - 1);
    point = from->point;
    const auto ownRun = std::find(runs.begin(), runs.end(), run) - runs.begin();
    switch (step) {
    case PlotStep::Next:
      point = drawn[std::min(place + 1, drawn.size() - 1)];
      break;
    case PlotStep::Previous:
      point = drawn[place == 0 ? 0 : place - 1];
      break;
    case PlotStep::First:
      point = drawn.front();
      break;
    case PlotStep::Last:
      point = drawn.back();
      break;
    case PlotStep::NextRun:
    case PlotStep::PreviousRun: {
      const auto next = step == PlotStep::NextRun
                            ? std::min<std::ptrdiff_t>(ownRun + 1, std::ssize(runs) - 1)
                            : std::max<std::ptrdiff_t>(ownRun - 1, 0);
      run = runs[static_cast<std::size_t>(next)];
      // The same place in the other run, as far as it goes.
      const std::vector<std::size_t> other = Drawn(series[run], view);
      point = other[std::min(place, other.size() - 1)];
      break;
    }
    }
  }
  m_at = std::pair{run, point};

  PlotStepOutcome outcome;
  outcome.focus = FocusAt(series, view, run, point);
  const bool forward = step == PlotStep::Next || step == PlotStep::Last;
  const bool backward = step == PlotStep::Previous || step == PlotStep::First;
  const std::size_t fromPoint = from && from->run == run ? from->point : point;
  std::vector<PlotNote> passed;
  if (forward) {
    // Up to the next drawn reading after the one reached, or the run's end.
    const std::vector<std::size_t> drawn = Drawn(series[run], view);
    const auto after = std::upper_bound(drawn.begin(), drawn.end(), point);
    const std::size_t end = after == drawn.end() ? series[run].points.size() : *after;
    passed = LeftOutBetween(series[run], view, std::min(fromPoint, point) + 1, end);
  } else if (backward) {
    const std::vector<std::size_t> drawn = Drawn(series[run], view);
    const auto before = std::lower_bound(drawn.begin(), drawn.end(), point);
    const std::size_t first = before == drawn.begin() ? 0 : *(before - 1) + 1;
    passed = LeftOutBetween(series[run], view, first, std::max(fromPoint, point));
  }
  if (!passed.empty() && m_told.insert({run, view}).second) {
    outcome.leftOut = std::move(passed);
  }
  return outcome;
}

std::optional<PlotFocus> PlotWalk::focus(const std::vector<PlotSeries>& series,
                                         PlotView view) const {
  if (!m_at || m_at->first >= series.size() || m_at->second >= series[m_at->first].points.size()) {
    return std::nullopt;
  }
  const std::optional<std::size_t> point = NearestDrawn(series[m_at->first], view, m_at->second);
  if (!point) {
    return std::nullopt;
  }
  return FocusAt(series, view, m_at->first, *point);
}

void PlotWalk::reset() {
  m_at.reset();
  m_told.clear();
}

std::string PointValueText(double value) {
  if (value == 0 || !std::isfinite(value)) {
    return "0";
  }
  const double magnitude = std::fabs(value);
  const int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
  std::string text;
  if (exponent >= -4 && exponent < 6) {
    text = FormatNumber(magnitude, std::chars_format::fixed, std::max(0, 2 - exponent));
    const char separator = LocaleDecimalSeparator();
    if (const std::size_t dot = text.find(separator); dot != std::string::npos) {
      text.erase(text.find_last_not_of('0') + 1);
      if (text.back() == separator) {
        text.pop_back();
      }
    }
  } else {
    text = FormatNumber(magnitude, std::chars_format::scientific, 2);
    const std::size_t e = text.find('E');
    std::string mantissa = text.substr(0, e);
    mantissa.erase(mantissa.find_last_not_of('0') + 1);
    if (!mantissa.empty() && mantissa.back() == LocaleDecimalSeparator()) {
      mantissa.pop_back();
    }
    text = mantissa + text.substr(e);
  }
  return value < 0 ? "\u2212" + text : text;
}

} // namespace kinetics
