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
  // The indexes come out in ascending order, which the binary searches in NearestDrawn and
  // LeftOutPassed rely on.
  std::vector<std::size_t> drawn;
  for (std::size_t i = 0; i < run.points.size(); ++i) {
    if (ViewValue(view, run.points[i].concentration)) {
      drawn.push_back(i);
    }
  }
  return drawn;
}

// `point` must be drawn in `view`, or the search ends past the list and the ordinal exceeds the
// count. The ordinal counts drawn readings from 1: with 0, 2 and 3 drawn, point 2 is number 2 of
// 3.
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
  // With 0, 2 and 5 drawn, point 4 gives 2; with only 2 and 5 drawn, point 0 has nothing before it
  // and gives 2.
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

// The runs that draw a point in `view`.
std::vector<std::size_t> RunsDrawn(const std::vector<PlotSeries>& series, PlotView view) {
  std::vector<std::size_t> runs;
  for (std::size_t r = 0; r < series.size(); ++r) {
    if (!Drawn(series[r], view).empty()) {
      runs.push_back(r);
    }
  }
  return runs;
}

// Where `step` goes from `from` within `runs` (those RunsDrawn gives): a run
// and a point of it.
std::pair<std::size_t, std::size_t> StepTarget(const std::vector<PlotSeries>& series, PlotView view,
                                               const std::vector<std::size_t>& runs,
                                               const std::optional<PlotFocus>& from,
                                               PlotStep step) {
  // `runs` must not be empty. With no place yet, the walk enters the first drawn run, at its end
  // for Previous and Last and at its start for any other step.
  if (!from) {
    const std::vector<std::size_t> drawn = Drawn(series[runs.front()], view);
    return {runs.front(),
            step == PlotStep::Previous || step == PlotStep::Last ? drawn.back() : drawn.front()};
  }
  const std::vector<std::size_t> drawn = Drawn(series[from->run], view);
  // `from` must have been made for this same view, so that its ordinal fits the list just built.
  const auto place = static_cast<std::size_t>(from->ordinal - 1);
  switch (step) {
  case PlotStep::Next:
    // Stops at the last drawn reading instead of wrapping round.
    return {from->run, drawn[std::min(place + 1, drawn.size() - 1)]};
  case PlotStep::Previous:
    // The place is unsigned, so 0 is caught before the subtraction could wrap.
    return {from->run, drawn[place == 0 ? 0 : place - 1]};
  case PlotStep::First:
    return {from->run, drawn.front()};
  case PlotStep::Last:
    return {from->run, drawn.back()};
  case PlotStep::NextRun:
  case PlotStep::PreviousRun: {
    const auto ownRun = std::find(runs.begin(), runs.end(), from->run) - runs.begin();
    // Signed arithmetic lets the step before the first run be -1 and then be raised to 0. With
    // runs 0, 2 and 3 drawn, NextRun from 0 reaches 2, and from 3 it stays.
    const auto next = step == PlotStep::NextRun
                          ? std::min<std::ptrdiff_t>(ownRun + 1, std::ssize(runs) - 1)
                          : std::max<std::ptrdiff_t>(ownRun - 1, 0);
    const std::size_t run = runs[static_cast<std::size_t>(next)];
    // The same place in the other run, as far as it goes.
    const std::vector<std::size_t> other = Drawn(series[run], view);
    // From the fifth place into a run with three drawn readings, this lands on the third.
    return {run, other[std::min(place, other.size() - 1)]};
  }
  }
  return {from->run, from->point};
}

// The left-out readings that a step along one run, from `fromPoint` to the
// drawn `point`, passed over or stopped before.
std::vector<PlotNote> LeftOutPassed(const PlotSeries& run, PlotView view, std::size_t fromPoint,
                                    std::size_t point, PlotStep step) {
  const std::vector<std::size_t> drawn = Drawn(run, view);
  if (step == PlotStep::Next || step == PlotStep::Last) {
    // Up to the next drawn reading after the one reached, or the run's end.
    const auto after = std::upper_bound(drawn.begin(), drawn.end(), point);
    const std::size_t end = after == drawn.end() ? run.points.size() : *after;
    // With 0, 1 and 4 drawn out of six readings, Next from 1 to 4 covers 2 up to 5 and so names 2,
    // 3 and 5.
    return LeftOutBetween(run, view, std::min(fromPoint, point) + 1, end);
  }
  if (step == PlotStep::Previous || step == PlotStep::First) {
    const auto before = std::lower_bound(drawn.begin(), drawn.end(), point);
    // Reaching the first drawn reading takes in everything left out before it, from index 0.
    const std::size_t first = before == drawn.begin() ? 0 : *(before - 1) + 1;
    return LeftOutBetween(run, view, first, std::max(fromPoint, point));
  }
  return {};
}

} // namespace

// Finds the present focus, picks the target, stores it, and only then describes it and what was
// passed. When the view draws nothing, it returns before touching the stored place or the notices
// given.
PlotStepOutcome PlotWalk::step(const std::vector<PlotSeries>& series, PlotView view,
                               PlotStep step) {
  const std::vector<std::size_t> runs = RunsDrawn(series, view);
  if (runs.empty()) {
    return {};
  }
  const std::optional<PlotFocus> from = focus(series, view);
  const auto [run, point] = StepTarget(series, view, runs, from, step);
  m_at = std::pair{run, point};

  PlotStepOutcome outcome;
  outcome.focus = FocusAt(series, view, run, point);
  // On entering a run there is no stretch walked, so only the left-out readings next to the point
  // reached are considered.
  const std::size_t fromPoint = from && from->run == run ? from->point : point;
  std::vector<PlotNote> passed = LeftOutPassed(series[run], view, fromPoint, point, step);
  // The pair is inserted only when something was left out, so a step that passes nothing does not
  // use up the notice. The insertion succeeds once per run and view until reset().
  if (!passed.empty() && m_told.insert({run, view}).second) {
    outcome.leftOut = std::move(passed);
  }
  return outcome;
}

std::optional<PlotFocus> PlotWalk::focus(const std::vector<PlotSeries>& series,
                                         PlotView view) const {
  // The stored place may be older than `series`, so both indexes are checked before use.
  if (!m_at || m_at->first >= series.size() || m_at->second >= series[m_at->first].points.size()) {
    return std::nullopt;
  }
  // The stored place is not altered when this view leaves it out, so going back to the earlier
  // view without a step finds the same reading again.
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
    // Keeps three significant digits, but never rounds away digits before the separator: 0.0456
    // has exponent -2 and gets 4 decimals, 1234.6 has exponent 3, gets none and becomes "1235".
    text = FormatNumber(magnitude, std::chars_format::fixed, std::max(0, 2 - exponent));
    const char separator = LocaleDecimalSeparator();
    // Zeros are trimmed only behind a separator; without this test "600" would shrink to "6".
    if (const std::size_t dot = text.find(separator); dot != std::string::npos) {
      text.erase(text.find_last_not_of('0') + 1);
      if (text.back() == separator) {
        text.pop_back();
      }
    }
  } else {
    text = FormatNumber(magnitude, std::chars_format::scientific, 2);
    const std::size_t e = text.find('E');
    // The mantissa is trimmed apart from the exponent, whose own zeros must stay: "1.80E-05"
    // becomes "1.8E-05", and "2.00E-05" also loses its separator.
    std::string mantissa = text.substr(0, e);
    mantissa.erase(mantissa.find_last_not_of('0') + 1);
    if (!mantissa.empty() && mantissa.back() == LocaleDecimalSeparator()) {
      mantissa.pop_back();
    }
    text = mantissa + text.substr(e);
  }
  // The text was built from the magnitude, so the typographic minus is put in front here and no
  // hyphen can appear beside it.
  return value < 0 ? "\u2212" + text : text;
}

} // namespace kinetics
