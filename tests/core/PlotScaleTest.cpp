// SPDX-License-Identifier: GPL-3.0-or-later
#include "experiment/PlotScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "CaseName.h"

#include "experiment/NumberText.h"

namespace kinetics {
namespace {

// Checks how concentrations become a drawn plot, from single numbers up to pixels: whether a view
// can show a value, how a tick step is rounded, how a data range becomes an axis, how runs become
// points and notes, and where a point lands in a rectangle. Tables of named cases feed one
// parameterized test per stage, and single tests cover ranges that need no table. The stages build
// on each other, so a changed margin shows up both in the axis table and in the whole-plot tests.
// Label text depends on a process-wide decimal separator, which is switched for the axis cases and
// put back afterwards.
constexpr double Largest = std::numeric_limits<double>::max();
// The smallest positive double, a subnormal: its logarithm is still finite, its reciprocal
// overflows, and a tenth of it rounds to 0. Together with Largest it drives the range limits
// below.
constexpr double Smallest = std::numeric_limits<double>::denorm_min();

// The plot's texts follow the separator; each test runs under the comma.
class CommaSeparator {
public:
  // The separator is global state, so the change is tied to a scope: the destructor puts the point
  // back even when a failed ASSERT leaves the test early.
  CommaSeparator() { SetLocaleDecimalSeparator(','); }
  ~CommaSeparator() { SetLocaleDecimalSeparator('.'); }
  // A copy would bring a second destructor, which could restore the point while the first object
  // still needs the comma.
  CommaSeparator(const CommaSeparator&) = delete;
  CommaSeparator& operator=(const CommaSeparator&) = delete;
};

// Compares tick by tick with the tolerance of EXPECT_DOUBLE_EQ, because multiples of a step are
// rarely exact: 3 * 0.2 gives 0.6000000000000001, not 0.6.
void ExpectTicks(const std::vector<double>& actual, const std::vector<double>& expected) {
  // Guards the indexing below. A fatal failure here returns from this helper only, so AxisTest
  // still goes on to compare the labels.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_DOUBLE_EQ(actual[i], expected[i]) << "tick " << i;
  }
}

struct ViewValueCase {
  const char* name;
  PlotView view;
  double concentration;
  // Empty when the view has no finite value to draw for this concentration.
  std::optional<double> expected;
};

class ViewValueTest : public ::testing::TestWithParam<ViewValueCase> {};

TEST_P(ViewValueTest, DrawsTheViewsFunctionOrNothing) {
  const ViewValueCase& c = GetParam();
  const std::optional<double> value = ViewValue(c.view, c.concentration);
  // Both sides must agree on being empty before either is dereferenced; otherwise an unexpected
  // nullopt would be read as a number.
  ASSERT_EQ(value.has_value(), c.expected.has_value());
  if (c.expected) {
    EXPECT_DOUBLE_EQ(*value, *c.expected);
  }
}

// The limits differ by view. Zero is drawable as itself but has neither a logarithm nor a
// reciprocal. The smallest double still has a finite logarithm, about -744.44, while its
// reciprocal passes the largest double and is left out. NaN is left out even in the view that
// draws c unchanged.
INSTANTIATE_TEST_SUITE_P(
    Views, ViewValueTest,
    ::testing::Values(
        ViewValueCase{"c_itself", PlotView::Concentration, 0.25, 0.25},
        ViewValueCase{"c_zero_is_drawn_at_zero", PlotView::Concentration, 0.0, 0.0},
        ViewValueCase{"ln_of_one_is_zero", PlotView::LogConcentration, 1.0, 0.0},
        ViewValueCase{"ln_of_a_quarter", PlotView::LogConcentration, 0.25, std::log(0.25)},
        ViewValueCase{"ln_of_zero_left_out", PlotView::LogConcentration, 0.0, std::nullopt},
        ViewValueCase{"ln_of_smallest_c_is_finite", PlotView::LogConcentration, Smallest,
                      -744.44007192138126},
        ViewValueCase{"reciprocal_of_a_quarter", PlotView::ReciprocalConcentration, 0.25, 4.0},
        ViewValueCase{"reciprocal_of_zero_left_out", PlotView::ReciprocalConcentration, 0.0,
                      std::nullopt},
        ViewValueCase{"reciprocal_beyond_double_left_out", PlotView::ReciprocalConcentration,
                      Smallest, std::nullopt},
        ViewValueCase{"negative_c_has_no_logarithm", PlotView::LogConcentration, -0.5,
                      std::nullopt},
        ViewValueCase{"nan_c_left_out", PlotView::Concentration,
                      std::numeric_limits<double>::quiet_NaN(), std::nullopt}),
    CaseName{});

struct NiceStepCase {
  const char* name;
  double rough, step;
};

class NiceStepTest : public ::testing::TestWithParam<NiceStepCase> {};

// The step is the rough value rounded up to 1, 2, 5 or 10 times a power of ten. For 47 the leading
// part is 4.7, which goes up to 5 and gives 50; for 0.13 it is 1.3, which gives 0.2.
TEST_P(NiceStepTest, RoundsUpToOneTwoOrFive) {
  EXPECT_DOUBLE_EQ(NiceStep(GetParam().rough), GetParam().step);
}

// The case just above one pins a small tolerance: 1.0000000001 counts as 1, so rounding noise does
// not double the step, while 1.1 does go up to 2. The tiny and huge cases check that the power of
// ten holds far from 1, with 7e-301 carried up to 1e-300.
INSTANTIATE_TEST_SUITE_P(Steps, NiceStepTest,
                         ::testing::Values(NiceStepCase{"exactly_one", 1.0, 1.0},
                                           NiceStepCase{"a_rounding_above_one", 1.0000000001, 1.0},
                                           NiceStepCase{"above_one_takes_two", 1.1, 2.0},
                                           NiceStepCase{"exactly_two", 2.0, 2.0},
                                           NiceStepCase{"above_two_takes_five", 2.1, 5.0},
                                           NiceStepCase{"above_five_takes_ten", 5.01, 10.0},
                                           NiceStepCase{"tens", 47.0, 50.0},
                                           NiceStepCase{"tenths", 0.13, 0.2},
                                           NiceStepCase{"tiny", 7e-301, 1e-300},
                                           NiceStepCase{"huge", 3e300, 5e300}),
                         CaseName{});

struct AxisCase {
  const char* name;
  double dataLow, dataHigh;
  // The expected ends include the margin, so they lie outside the data unless the double range
  // cuts them off.
  double low, high, step;
  // Multiples of the step that fall between low and high, in rising order, with one label each at
  // the same index.
  std::vector<double> ticks;
  std::vector<std::string> labels;
};

class AxisTest : public ::testing::TestWithParam<AxisCase> {};

// Each end moves out by 5 % of the data span: 0 to 300 gives 15 on both sides, so -15 to 315. The
// comma must be in force before MakeAxis runs, since the axis carries its labels as finished text.
TEST_P(AxisTest, AddsMarginsAndPlacesNiceTicks) {
  const CommaSeparator comma;
  const AxisCase& c = GetParam();
  const PlotAxis axis = MakeAxis(c.dataLow, c.dataHigh);
  EXPECT_DOUBLE_EQ(axis.low, c.low);
  EXPECT_DOUBLE_EQ(axis.high, c.high);
  EXPECT_DOUBLE_EQ(axis.step, c.step);
  ExpectTicks(axis.ticks, c.ticks);
  EXPECT_EQ(axis.labels, c.labels);
}

// Equal ends are widened before the margin is added: 2 becomes 1.8 to 2.2, and 5 % of 0.4 then
// gives 1.78 to 2.22, while 0 becomes -1 to 1 and then -1.1 to 1.1. Ticks start at the first
// multiple inside the axis, so -3.675 with step 1 begins at -3. All labels of an axis share one
// format, except that zero is a bare "0": a step of 0.0001 stays plain, and 0.00005 switches every
// other label to an exponent.
INSTANTIATE_TEST_SUITE_P(
    Ranges, AxisTest,
    ::testing::Values(AxisCase{"whole_run_of_300_s",
                               0,
                               300,
                               -15,
                               315,
                               50,
                               {0, 50, 100, 150, 200, 250, 300},
                               {"0", "50", "100", "150", "200", "250", "300"}},
                      AxisCase{"concentration_in_tenths",
                               0.03,
                               1,
                               -0.0185,
                               1.0485,
                               0.2,
                               {0, 0.2, 0.4, 0.6, 0.8, 1},
                               {"0", "0,2", "0,4", "0,6", "0,8", "1,0"}},
                      AxisCase{"reversed_ends_read_the_same",
                               1,
                               0.03,
                               -0.0185,
                               1.0485,
                               0.2,
                               {0, 0.2, 0.4, 0.6, 0.8, 1},
                               {"0", "0,2", "0,4", "0,6", "0,8", "1,0"}},
                      AxisCase{"negative_logarithms",
                               -3.5,
                               0,
                               -3.675,
                               0.175,
                               1,
                               {-3, -2, -1, 0},
                               {"-3", "-2", "-1", "0"}},
                      AxisCase{"one_value_widened_by_a_tenth",
                               2,
                               2,
                               1.78,
                               2.22,
                               0.1,
                               {1.8, 1.9, 2, 2.1, 2.2},
                               {"1,8", "1,9", "2,0", "2,1", "2,2"}},
                      AxisCase{"zero_width_at_zero",
                               0,
                               0,
                               -1.1,
                               1.1,
                               0.5,
                               {-1, -0.5, 0, 0.5, 1},
                               {"-1,0", "-0,5", "0", "0,5", "1,0"}},
                      AxisCase{"ten_thousandths_stay_plain",
                               0,
                               0.0005,
                               -0.000025,
                               0.000525,
                               0.0001,
                               {0, 0.0001, 0.0002, 0.0003, 0.0004, 0.0005},
                               {"0", "0,0001", "0,0002", "0,0003", "0,0004", "0,0005"}},
                      AxisCase{"finer_steps_take_the_exponent",
                               0,
                               0.0002,
                               -0.00001,
                               0.00021,
                               0.00005,
                               {0, 0.00005, 0.0001, 0.00015, 0.0002},
                               {"0", "5,0E-05", "1,0E-04", "1,5E-04", "2,0E-04"}},
                      AxisCase{"hundreds_of_thousands_stay_plain",
                               0,
                               900000,
                               -45000,
                               945000,
                               200000,
                               {0, 200000, 400000, 600000, 800000},
                               {"0", "200000", "400000", "600000", "800000"}},
                      AxisCase{"tiny_values",
                               1e-300,
                               5e-300,
                               8e-301,
                               5.2e-300,
                               1e-300,
                               {1e-300, 2e-300, 3e-300, 4e-300, 5e-300},
                               {"1E-300", "2E-300", "3E-300", "4E-300", "5E-300"}},
                      AxisCase{"huge_values",
                               1e300,
                               5e300,
                               8e299,
                               5.2e300,
                               1e300,
                               {1e300, 2e300, 3e300, 4e300, 5e300},
                               {"1E+300", "2E+300", "3E+300", "4E+300", "5E+300"}},
                      AxisCase{"margin_stops_at_the_largest_double",
                               0,
                               1.79e308,
                               -8.95e306,
                               Largest,
                               5e307,
                               {0, 5e307, 1e308, 1.5e308},
                               {"0", "5,0E+307", "1,0E+308", "1,5E+308"}},
                      // 1/C of a run that hardly moved: the digits that differ are kept.
                      AxisCase{"narrow_span_far_from_zero",
                               1.00000001,
                               1.00000009,
                               1.000000006,
                               1.000000094,
                               2e-8,
                               {1.00000002, 1.00000004, 1.00000006, 1.00000008},
                               {"1,00000002E+00", "1,00000004E+00", "1,00000006E+00",
                                "1,00000008E+00"}}),
    CaseName{});

// One NaN end discards the other end too: the axis falls back to 0 to 1, and the 5 % margin makes
// that -0.05 to 1.05.
TEST(Axis, EndsThatAreNotNumbersGiveTheUnitRange) {
  const PlotAxis axis = MakeAxis(std::numeric_limits<double>::quiet_NaN(), 1.0);
  EXPECT_DOUBLE_EQ(axis.low, -0.05);
  EXPECT_DOUBLE_EQ(axis.high, 1.05);
  EXPECT_FALSE(axis.ticks.empty());
}

// Widening by a tenth has no effect at this size because the tenth rounds to 0. Without separate
// care both ends would stay equal and the step could become 0, so only order, a positive step and
// ticks within the axis are required, not exact numbers.
TEST(Axis, StaysOrderedAndFiniteBelowTheSmallestDoubles) {
  const PlotAxis axis = MakeAxis(Smallest, Smallest);
  EXPECT_LT(axis.low, axis.high);
  EXPECT_GT(axis.step, 0.0);
  ASSERT_FALSE(axis.ticks.empty());
  EXPECT_EQ(axis.ticks.size(), axis.labels.size());
  for (const double tick : axis.ticks) {
    EXPECT_TRUE(tick >= axis.low && tick <= axis.high) << tick;
  }
}

// Two runs as a student meets them: the second with a reading that
// underflowed to 0.
PlotSeries FirstRun() {
  // The concentration halves every 60 s, so the expected logarithms are whole multiples of ln 2
  // and the reciprocals are 1, 2 and 4.
  return {1,
          "300,5",
          {{0, 1.0, "1,00000000000E+00"},
           {60, 0.5, "5,00000000000E-01"},
           {120, 0.25, "2,50000000000E-01"}}};
}

PlotSeries RunWithZero() {
  return {2, "9000", {{30, 0.125, "1,25000000000E-01"}, {90, 0.0, "0,00000000000E+00"}}};
}

// One view of some runs, with the points and notes it must give.
struct PlotCase {
  const char* name;
  PlotView view;
  std::vector<PlotSeries> series;
  // One list per series, in the order of the series. A series with nothing to draw keeps an empty
  // list, so the indices still match.
  std::vector<std::vector<PlotCoordinate>> points;
  // The flag is true for zeros left out, which share one note without text. It is false for a
  // value whose result overflows, and that note carries the reading's own text.
  std::vector<PlotNote> notes;
};

class BuildPlotTest : public ::testing::TestWithParam<PlotCase> {};

// Points are compared series by series, then checked against the axes that BuildPlot made for
// them.
TEST_P(BuildPlotTest, DrawsEachRunsValuesAndSaysWhatIsLeftOut) {
  const PlotCase& c = GetParam();
  const Plot plot = BuildPlot(c.view, c.series);
  EXPECT_EQ(plot.view, c.view);
  // The sizes are fatal checks at both levels, because the loops index the actual points by the
  // expected counts.
  ASSERT_EQ(plot.points.size(), c.points.size());
  for (std::size_t s = 0; s < c.points.size(); ++s) {
    ASSERT_EQ(plot.points[s].size(), c.points[s].size()) << "series " << s;
    for (std::size_t p = 0; p < c.points[s].size(); ++p) {
      // Times pass through unchanged and are compared exactly; only the value goes through the
      // view's function and needs a tolerance.
      EXPECT_EQ(plot.points[s][p].x, c.points[s][p].x) << "series " << s << " point " << p;
      EXPECT_DOUBLE_EQ(plot.points[s][p].y, c.points[s][p].y) << "series " << s << " point " << p;
    }
  }
  EXPECT_EQ(plot.notes, c.notes);
  // Every drawn point lies inside both axes, and the time axis shows t = 0.
  for (const auto& drawn : plot.points) {
    for (const PlotCoordinate& point : drawn) {
      // The comparison is strict because the margin keeps even the extreme points off the frame.
      // For a series without points the loop has nothing to check.
      EXPECT_TRUE(point.x > plot.timeAxis.low && point.x < plot.timeAxis.high);
      EXPECT_TRUE(point.y > plot.valueAxis.low && point.y < plot.valueAxis.high);
    }
  }
  EXPECT_LT(plot.timeAxis.low, 0.0);
  // The left margin is narrower than one step, so the first multiple inside the axis is 0 itself.
  EXPECT_EQ(plot.timeAxis.ticks.front(), 0.0);
}

// FirstRun and RunWithZero use powers of one half, so 0.125 has the logarithm -3 * Ln2.
const double Ln2 = std::log(2.0);

// The same two runs go through all three views: the zero is drawn as c, but gives a note instead
// of a point in the other two. Two runs with a zero each still give a single note. In the overflow
// case 0.5 is drawn at 2, and only the unreachable reciprocal is named.
INSTANTIATE_TEST_SUITE_P(
    ViewsAndRuns, BuildPlotTest,
    ::testing::Values(
        PlotCase{"c_of_one_run",
                 PlotView::Concentration,
                 {FirstRun()},
                 {{{0, 1.0}, {60, 0.5}, {120, 0.25}}},
                 {}},
        PlotCase{"ln_of_one_run",
                 PlotView::LogConcentration,
                 {FirstRun()},
                 {{{0, 0.0}, {60, -Ln2}, {120, -2 * Ln2}}},
                 {}},
        PlotCase{"reciprocal_of_one_run",
                 PlotView::ReciprocalConcentration,
                 {FirstRun()},
                 {{{0, 1.0}, {60, 2.0}, {120, 4.0}}},
                 {}},
        PlotCase{"c_draws_the_zero",
                 PlotView::Concentration,
                 {FirstRun(), RunWithZero()},
                 {{{0, 1.0}, {60, 0.5}, {120, 0.25}}, {{30, 0.125}, {90, 0.0}}},
                 {}},
        PlotCase{"ln_leaves_the_zero_out",
                 PlotView::LogConcentration,
                 {FirstRun(), RunWithZero()},
                 {{{0, 0.0}, {60, -Ln2}, {120, -2 * Ln2}}, {{30, -3 * Ln2}}},
                 {{true, {}}}},
        PlotCase{"reciprocal_leaves_the_zero_out",
                 PlotView::ReciprocalConcentration,
                 {FirstRun(), RunWithZero()},
                 {{{0, 1.0}, {60, 2.0}, {120, 4.0}}, {{30, 8.0}}},
                 {{true, {}}}},
        PlotCase{"several_zeroes_in_one_note",
                 PlotView::LogConcentration,
                 {RunWithZero(), RunWithZero()},
                 {{{30, -3 * Ln2}}, {{30, -3 * Ln2}}},
                 {{true, {}}}},
        PlotCase{
            "reciprocal_beyond_double_named_by_its_text",
            PlotView::ReciprocalConcentration,
            {{3, "9000", {{30, 0.5, "5,00000000000E-01"}, {60, Smallest, "4,94065645841E-324"}}}},
            {{{30, 2.0}}},
            {{false, "4,94065645841E-324"}}},
        PlotCase{"nothing_drawable_keeps_a_whole_run_frame",
                 PlotView::LogConcentration,
                 {{4, "9000", {{90, 0.0, "0,00000000000E+00"}}}},
                 {{}},
                 {{true, {}}}}),
    CaseName{});

// Readings from 150 to 300 s still give an axis for 0 to 300, widened to -15 and 315. The value
// axis is not pulled to zero: 0.25 to 0.5 has a margin of 0.0125, which gives 0.2375 and 0.5125.
TEST(BuildPlot, TimeAxisReachesBackToTheStart) {
  const Plot plot =
      BuildPlot(PlotView::Concentration,
                {{1, "300", {{150, 0.5, "5,00000000000E-01"}, {300, 0.25, "2,50000000000E-01"}}}});
  EXPECT_DOUBLE_EQ(plot.timeAxis.low, -15.0);
  EXPECT_DOUBLE_EQ(plot.timeAxis.high, 315.0);
  EXPECT_DOUBLE_EQ(plot.valueAxis.low, 0.2375);
  EXPECT_DOUBLE_EQ(plot.valueAxis.high, 0.5125);
}

// A lone reading at 0 would leave the time axis without width, so the range 0 to 300 is used
// instead of the general widening of equal ends.
TEST(BuildPlot, ReadingsAtTheStartOnlyGetAWholeRunsTimeAxis) {
  const Plot plot =
      BuildPlot(PlotView::Concentration, {{1, "300", {{0, 1.0, "1,00000000000E+00"}}}});
  EXPECT_DOUBLE_EQ(plot.timeAxis.low, -15.0);
  EXPECT_DOUBLE_EQ(plot.timeAxis.high, 315.0);
}

// An empty list is valid input: the frame has usable axes, 0 to 300 in time and 0 to 1 in value
// before the margins.
TEST(BuildPlot, NoRunsGiveTheFrameOfAWholeRun) {
  const Plot plot = BuildPlot(PlotView::Concentration, {});
  EXPECT_TRUE(plot.points.empty());
  EXPECT_TRUE(plot.notes.empty());
  EXPECT_DOUBLE_EQ(plot.timeAxis.high, 315.0);
  EXPECT_DOUBLE_EQ(plot.valueAxis.low, -0.05);
  EXPECT_DOUBLE_EQ(plot.valueAxis.high, 1.05);
}

struct PixelCase {
  const char* name;
  double timeLow, timeHigh, valueLow, valueHigh;
  PlotCoordinate data, pixel;
};

class ToPixelsTest : public ::testing::TestWithParam<PixelCase> {};

// Only the ends of the two axes are filled in, as the mapping is tested apart from BuildPlot.
// Pixel y grows downwards, so the low value belongs to the bottom edge at 20 + 100 = 120.
TEST_P(ToPixelsTest, MapsTheAxesOntoTheRectangle) {
  const PixelCase& c = GetParam();
  Plot plot;
  plot.timeAxis.low = c.timeLow;
  plot.timeAxis.high = c.timeHigh;
  plot.valueAxis.low = c.valueLow;
  plot.valueAxis.high = c.valueHigh;
  // 200 × 100 px from (10, 20).
  const PlotCoordinate pixel = ToPixels(plot, {10, 20, 200, 100}, c.data);
  EXPECT_DOUBLE_EQ(pixel.x, c.pixel.x);
  EXPECT_DOUBLE_EQ(pixel.y, c.pixel.y);
}

// For the negative case, 150 on -15 to 315 is 165 / 330, half of 200 px, so x is 110; -1 on -4 to
// 0 is three quarters up, so y is 120 - 75 = 45. Points outside the axes are not clamped. An axis
// of no width would divide by zero and maps to the middle instead. On the widest axis, high minus
// low overflows a double, yet the result must stay finite.
INSTANTIATE_TEST_SUITE_P(
    Points, ToPixelsTest,
    ::testing::Values(
        PixelCase{"low_ends_at_bottom_left", 0, 100, 0, 10, {0, 0}, {10, 120}},
        PixelCase{"high_ends_at_top_right", 0, 100, 0, 10, {100, 10}, {210, 20}},
        PixelCase{"middle", 0, 100, 0, 10, {50, 5}, {110, 70}},
        PixelCase{"negative_values", -15, 315, -4, 0, {150, -1}, {110, 45}},
        PixelCase{"beyond_an_end_stays_proportional", 0, 100, 0, 10, {150, -5}, {310, 170}},
        PixelCase{"axis_of_no_width_maps_to_its_middle", 5, 5, 1, 1, {5, 1}, {110, 70}},
        PixelCase{"widest_axis_without_overflow",
                  -Largest,
                  Largest,
                  -Largest,
                  Largest,
                  {0, Largest},
                  {110, 20}}),
    CaseName{});

} // namespace
} // namespace kinetics
