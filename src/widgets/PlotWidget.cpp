// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/PlotWidget.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <array>

#include "experiment/ToneSweep.h"
#include "modules/ProgramSound.h"
#include "modules/SoundOutput.h"
#include "widgets/AccessibleFactory.h"
#include "widgets/Announcer.h"
#include "widgets/ClassicLook.h"
#include "widgets/CoreText.h"
#include "widgets/PlotTexts.h"

namespace {

// Dark colours that stay apart on screen; the shapes, half of them hollow,
// keep the runs apart in grey print too.
const std::array<QColor, 6> MarkerColors = {QColor(0, 0, 170),   QColor(190, 0, 0),
                                            QColor(0, 120, 0),   QColor(0, 0, 0),
                                            QColor(150, 0, 150), QColor(140, 80, 0)};

// What DrawMarker() can draw: a new shape needs a case there and an entry in MarkerStyles before a
// run can get it.
enum class Shape { Circle, Square, Triangle, Diamond, Cross };

// A hollow marker is painted white inside, not left open. For a cross, which has no inside, filled
// makes no difference.
struct MarkerStyle {
  Shape shape;
  bool filled;
};

// Colour and style are each picked by the run's index modulo their own array's size, 6 and 8, so a
// pair comes back only after 24 runs. Index 6 has the colour of index 0 again, but as a hollow
// circle instead of a filled one. Changing either length changes that period: with 8 colours it
// would be only 8 runs.
const std::array<MarkerStyle, 8> MarkerStyles = {{{Shape::Circle, true},
                                                  {Shape::Square, false},
                                                  {Shape::Triangle, true},
                                                  {Shape::Diamond, false},
                                                  {Shape::Cross, false},
                                                  {Shape::Square, true},
                                                  {Shape::Circle, false},
                                                  {Shape::Diamond, true}}};

// Every size follows the font's height on the painter's device.
struct Metrics {
  // Takes the font the painter has at this moment, so the font must be set before a Metrics is
  // made. Measuring for the painter's device keeps the proportions on devices of different
  // resolution.
  explicit Metrics(QPainter& painter) : font(painter.font(), painter.device()) {}
  QFontMetricsF font;
  double line() const { return font.height(); }
  double gap() const { return line() / 3; }
  double tick() const { return line() / 3; }
  double marker() const { return line() * 0.6; }
  // Never thinner than 1: a line height of 14 or less gives 1, one of 28 gives 2.
  double pen() const { return std::max(1.0, line() / 14); }
};

// The series index alone decides colour and shape, so the legend and the points must pass the same
// index for the same run. The painter's pen and brush are left changed; the caller has to set its
// own again before drawing anything else.
void DrawMarker(QPainter& painter, const QPointF& centre, double size, std::size_t series,
                double penWidth) {
  const QColor color = MarkerColors[series % MarkerColors.size()];
  const MarkerStyle style = MarkerStyles[series % MarkerStyles.size()];
  const double r = size / 2;
  painter.setPen(QPen(color, penWidth * 1.5));
  // The white inside hides grid lines and earlier markers behind a hollow marker, which keeps its
  // outline readable.
  painter.setBrush(style.filled ? QBrush(color) : QBrush(Qt::white));
  switch (style.shape) {
  case Shape::Circle:
    painter.drawEllipse(centre, r, r);
    break;
  case Shape::Square:
    painter.drawRect(QRectF(centre.x() - r, centre.y() - r, size, size));
    break;
  case Shape::Triangle:
    // The tip is 1.15 r above the centre and the base 0.85 r below, so the height is still 2 r,
    // the same as the width.
    painter.drawPolygon(QPolygonF({centre + QPointF(0, -r * 1.15), centre + QPointF(r, r * 0.85),
                                   centre + QPointF(-r, r * 0.85)}));
    break;
  case Shape::Diamond:
    // With 1.2 r each way the diamond covers 2.88 r², against 4 r² for the square; with plain r it
    // would cover only 2 r² and look smaller than the rest.
    painter.drawPolygon(QPolygonF({centre + QPointF(0, -r * 1.2), centre + QPointF(r * 1.2, 0),
                                   centre + QPointF(0, r * 1.2), centre + QPointF(-r * 1.2, 0)}));
    break;
  case Shape::Cross:
    painter.drawLine(centre + QPointF(-r, -r), centre + QPointF(r, r));
    painter.drawLine(centre + QPointF(-r, r), centre + QPointF(r, -r));
    break;
  }
}

// The centre of a run's marker and the box of its caption, at the same index as the run in the
// series.
struct LegendEntry {
  QPointF marker;
  QRectF text;
};

// The legend flows in rows across the top; answers its entries and height.
std::vector<LegendEntry> LayOutLegend(const Metrics& m, const QRectF& area,
                                      const std::vector<kinetics::PlotSeries>& series,
                                      double& height) {
  std::vector<LegendEntry> entries;
  double x = area.left() + m.gap();
  double y = area.top() + m.gap();
  height = 0;
  for (const kinetics::PlotSeries& run : series) {
    const QString text = PlotTexts::LegendText(run);
    const double width = m.marker() + m.gap() + m.font.horizontalAdvance(text);
    // Wraps only when the row already holds an entry, so a caption wider than the area stays on
    // its own row instead of leaving an empty one above it. With an area from 0 to 300, a gap of
    // 5, a line of 15 and entries 120 wide, the first starts at 5, the second at 155 and ends at
    // 275; the third would start at 305 and goes to the next row.
    if (x > area.left() + m.gap() && x + width > area.right() - m.gap()) {
      x = area.left() + m.gap();
      y += m.line();
    }
    entries.push_back({QPointF(x + m.marker() / 2, y + m.line() / 2),
                       QRectF(x + m.marker() + m.gap(), y, width, m.line())});
    x += width + 2 * m.line();
    // Counted from the top of the first row: one row gives one line height, two rows give two, and
    // no runs leave it at 0.
    height = y + m.line() - (area.top() + m.gap());
  }
  return entries;
}

// The frame is what remains of the area once the legend, numbers, titles and notes have their
// room. The margins here must agree with the places that TimeTick(), ValueTick() and DrawTitles()
// use; change them together, or texts overlap or leave the area.
QRectF FrameIn(const Metrics& m, const QRectF& area, const kinetics::Plot& plot,
               double legendHeight) {
  double labelWidth = 0;
  for (const std::string& label : plot.valueAxis.labels) {
    labelWidth = std::max(labelWidth, m.font.horizontalAdvance(FromCore(label)));
  }
  // A time number is centred on its tick, so half of the last one may stick out to the right of
  // the frame. The empty check is needed because back() has no meaning on an empty list.
  const double lastTimeLabel =
      plot.timeAxis.labels.empty()
          ? 0
          : m.font.horizontalAdvance(FromCore(plot.timeAxis.labels.back()));
  const double notes = static_cast<double>(plot.notes.size());

  const double left = area.left() + m.gap() + labelWidth + m.tick() + m.gap();
  const double right = area.right() - m.gap() - std::max(lastTimeLabel / 2, m.gap());
  // Legend, then the value axis' title above the frame.
  const double top = area.top() + m.gap() + legendHeight + m.gap() + m.line() + m.gap();
  // Tick numbers, the time axis' title and the notes below it.
  const double bottom = area.bottom() - m.gap() - notes * m.line() - 2 * m.line() - m.tick();
  // In an area too small for its texts the right or bottom edge could fall before the left or top
  // one. The frame then keeps a size of 1: a left of 60 and a right of 40 give a right of 61, so
  // its width and height stay positive.
  return QRectF(QPointF(left, top), QPointF(std::max(left + 1, right), std::max(top + 1, bottom)));
}

kinetics::PixelRect ToPixelRect(const QRectF& rect) {
  return {rect.left(), rect.top(), rect.width(), rect.height()};
}

QPointF ToPoint(kinetics::PlotCoordinate c) { return {c.x, c.y}; }

} // namespace

// Repeats the layout that PaintPlot() does, for a caller that draws over the plot. It gives the
// same frame only with the same area, plot, series and painter font.
QRectF PlotFrame(QPainter& painter, const QRectF& area, const kinetics::Plot& plot,
                 const std::vector<kinetics::PlotSeries>& series) {
  const Metrics m(painter);
  double legendHeight = 0;
  LayOutLegend(m, area, series, legendHeight);
  return FrameIn(m, area, plot, legendHeight);
}

namespace {

// Where one tick of an axis goes: its grid line across the frame, its mark
// outside the frame, and the box of its number.
struct Tick {
  QLineF grid, mark;
  QRectF label;
  Qt::Alignment alignment;
};

// The number is centred under its mark, in a box exactly as wide as the text measured by the
// caller.
Tick TimeTick(const Metrics& m, const QRectF& frame, double x, double labelWidth) {
  return {QLineF(x, frame.top(), x, frame.bottom()),
          QLineF(x, frame.bottom(), x, frame.bottom() + m.tick()),
          QRectF(x - labelWidth / 2, frame.bottom() + m.tick(), labelWidth, m.line()),
          Qt::AlignCenter};
}

// The box runs from the area's left edge to half a gap before the mark, and the text is aligned
// right, so that numbers of different length end at the same place beside the axis.
Tick ValueTick(const Metrics& m, const QRectF& area, const QRectF& frame, double y) {
  return {QLineF(frame.left(), y, frame.right(), y),
          QLineF(frame.left() - m.tick(), y, frame.left(), y),
          QRectF(area.left(), y - m.line() / 2, frame.left() - m.tick() - m.gap() / 2 - area.left(),
                 m.line()),
          Qt::AlignRight | Qt::AlignVCenter};
}

// Leaves the ink pen set, not the grid pen.
void DrawTick(QPainter& painter, const Tick& tick, const QString& label, const QPen& gridPen,
              const QPen& inkPen) {
  painter.setPen(gridPen);
  painter.drawLine(tick.grid);
  painter.setPen(inkPen);
  painter.drawLine(tick.mark);
  painter.drawText(tick.label, tick.alignment, label);
}

// The value's title above the frame, the time's under its numbers, the notes
// below them.
void DrawTitles(QPainter& painter, const Metrics& m, const QRectF& area, const QRectF& frame,
                const kinetics::Plot& plot) {
  // Starts at the area's edge and not at the frame's, so that a long title has the whole width.
  painter.drawText(QRectF(area.left() + m.gap(), frame.top() - m.gap() - m.line(),
                          area.width() - 2 * m.gap(), m.line()),
                   Qt::AlignLeft | Qt::AlignVCenter, PlotTexts::ValueAxisTitle(plot.view));
  painter.drawText(
      QRectF(frame.left(), frame.bottom() + m.tick() + m.line(), frame.width(), m.line()),
      Qt::AlignRight | Qt::AlignVCenter, PlotTexts::TimeAxisTitle());
  // The 2 skips the rows of the tick numbers and the axis title. With a line of 15, a gap and tick
  // of 5 and an area ending at 300, one note puts the frame's bottom at 245; the note then spans
  // 280 to 295, a gap above the area's end.
  for (std::size_t i = 0; i < plot.notes.size(); ++i) {
    painter.drawText(QRectF(area.left() + m.gap(),
                            frame.bottom() + m.tick() + (2 + static_cast<double>(i)) * m.line(),
                            area.width() - 2 * m.gap(), m.line()),
                     Qt::AlignLeft | Qt::AlignVCenter, PlotTexts::Note(plot.notes[i]));
  }
}

} // namespace

// Lays out the legend, fits the frame below it, then paints from back to front: grid and numbers,
// frame, titles, legend, points. The background is the caller's to fill. The plot must have been
// built from this same series, since legend entries and point lists are matched by index. save()
// and restore() keep pens, clip and render hints from reaching the caller.
void PaintPlot(QPainter& painter, const QRectF& area, const kinetics::Plot& plot,
               const std::vector<kinetics::PlotSeries>& series) {
  painter.save();
  const Metrics m(painter);
  double legendHeight = 0;
  const std::vector<LegendEntry> legend = LayOutLegend(m, area, series, legendHeight);
  const QRectF frame = FrameIn(m, area, plot, legendHeight);
  const kinetics::PixelRect pixels = ToPixelRect(frame);
  // Maps axis values to the painter's coordinates. The ticks below pass 0 for the axis they do not
  // need and read only the other coordinate.
  const auto at = [&](double x, double y) {
    return ToPoint(kinetics::ToPixels(plot, pixels, {x, y}));
  };

  const QPen gridPen(QColor(210, 210, 210), m.pen());
  const QPen inkPen(Qt::black, m.pen());
  // Without this a brush set by the caller would fill the frame's rectangle and cover the grid.
  painter.setBrush(Qt::NoBrush);

  for (std::size_t i = 0; i < plot.timeAxis.ticks.size(); ++i) {
    const QString label = FromCore(plot.timeAxis.labels[i]);
    const double x = at(plot.timeAxis.ticks[i], 0).x();
    DrawTick(painter, TimeTick(m, frame, x, m.font.horizontalAdvance(label)), label, gridPen,
             inkPen);
  }
  for (std::size_t i = 0; i < plot.valueAxis.ticks.size(); ++i) {
    const double y = at(0, plot.valueAxis.ticks[i]).y();
    DrawTick(painter, ValueTick(m, area, frame, y), FromCore(plot.valueAxis.labels[i]), gridPen,
             inkPen);
  }
  // After the ticks, so that the border lies over the ends of the grid lines.
  painter.setPen(inkPen);
  painter.drawRect(frame);
  DrawTitles(painter, m, area, frame, plot);

  // Switched on only now: the straight grid and frame lines are drawn without smoothing, the round
  // and slanted markers with it.
  painter.setRenderHint(QPainter::Antialiasing);
  for (std::size_t s = 0; s < legend.size(); ++s) {
    DrawMarker(painter, legend[s].marker, m.marker(), s, m.pen());
    // DrawMarker() has left the run's colour in the pen, and the caption is to be black.
    painter.setPen(inkPen);
    painter.drawText(legend[s].text, Qt::AlignLeft | Qt::AlignVCenter,
                     PlotTexts::LegendText(series[s]));
  }
  // Set after the legend, which lies outside the frame and would vanish. A marker at the very edge
  // is cut at the frame instead of running into the numbers.
  painter.setClipRect(frame);
  for (std::size_t s = 0; s < plot.points.size(); ++s) {
    for (const kinetics::PlotCoordinate& point : plot.points[s]) {
      DrawMarker(painter, at(point.x, point.y), m.marker(), s, m.pen());
    }
  }
  painter.restore();
}

QImage RenderPlot(const QSize& size, const QFont& font, const kinetics::Plot& plot,
                  const std::vector<kinetics::PlotSeries>& series) {
  QImage image(size, QImage::Format_RGB32);
  // A new QImage holds undefined pixels, and PaintPlot() fills no background.
  image.fill(Qt::white);
  QPainter painter(&image);
  // Before PaintPlot(), which takes all its sizes from the painter's font.
  painter.setFont(font);
  PaintPlot(painter, QRectF(image.rect()), plot, series);
  return image;
}

namespace {

// The stock interface is enough: it takes the name and description from the widget's own
// properties, which the constructor and rebuild() set.
QAccessibleInterface* MakeAccessible(PlotWidget* plot) {
  return new QAccessibleWidget(plot, QAccessible::Chart);
}

// Given both to the rendering and to the playing; if the two differed, pitch and length would be
// wrong.
constexpr int SweepSampleRate = 48000;

} // namespace

PlotWidget::PlotWidget(QWidget* parent) : QWidget(parent), m_announcer(new Announcer(this)) {
  InstallAccessibleFactory<PlotWidget, MakeAccessible>();

  setAttribute(Qt::WA_OpaquePaintEvent);
  setAccessibleName(tr("График"));
  // A Tab stop, so that a screen reader reaches the picture told as text.
  setFocusPolicy(Qt::StrongFocus);
  // Builds the plot of no runs, so that painting and the description have something valid before
  // setSeries() is called.
  rebuild();
}

// A sweep ends with its plot's window.
PlotWidget::~PlotWidget() { stopSweep(); }

// The walk's position belongs to the old runs, so it is dropped before the new ones are shown.
void PlotWidget::setSeries(std::vector<kinetics::PlotSeries> series) {
  m_series = std::move(series);
  m_walk.reset();
  rebuild();
}

// The walk is kept: its focus is asked for with the current view at each use.
void PlotWidget::setView(kinetics::PlotView view) {
  m_plot.view = view;
  rebuild();
}

QSize PlotWidget::sizeHint() const { return QSize(420, 300); }

// Derives both the drawn plot and the text a screen reader gets, so they cannot drift apart. Each
// change of the runs or the view has to end here.
void PlotWidget::rebuild() {
  m_plot = kinetics::BuildPlot(m_plot.view, m_series);
  setAccessibleDescription(PlotTexts::Description(m_plot, m_series));
  update();
}

void PlotWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Black first, then white one pixel further in, leaves a thin black border. Together they cover
  // the whole widget, which WA_OpaquePaintEvent requires, as Qt then erases nothing beforehand.
  painter.fillRect(rect(), Qt::black);
  const QRect inside = rect().adjusted(1, 1, -1, -1);
  painter.fillRect(inside, Qt::white);
  painter.setFont(font());
  PaintPlot(painter, QRectF(inside), m_plot, m_series);
  if (const std::optional<kinetics::PlotFocus> focus = m_walk.focus(m_series, m_plot.view)) {
    // A ring and guides to both axes, so that a helper beside the student
    // sees which point is being spoken.
    const QRectF frame = PlotFrame(painter, QRectF(inside), m_plot, m_series);
    const kinetics::PlotCoordinate at =
        kinetics::ToPixels(m_plot, {frame.left(), frame.top(), frame.width(), frame.height()},
                           {focus->seconds, focus->value});
    const QPointF centre(at.x, at.y);
    // Larger than the marker, whose half size is 0.3 of a line: at a line height of 15 the ring's
    // radius is 10.5 and a circle marker's is 4.5.
    const double radius = QFontMetricsF(font()).height() * 0.7;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(frame);
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    // Both guides stop at the ring, so the marker inside it stays clear.
    painter.drawLine(QPointF(frame.left(), centre.y()), QPointF(centre.x() - radius, centre.y()));
    painter.drawLine(QPointF(centre.x(), centre.y() + radius), QPointF(centre.x(), frame.bottom()));
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius, radius);
    painter.restore();
  }
  if (hasFocus()) {
    DrawFocusFrame(painter, *this, inside.adjusted(1, 1, -1, -1));
  }
}

// A handled key returns and counts as accepted; one that reaches the base class is ignored there
// and passes on to the parent. The arrows, Home and End work with modifiers held too, as only P
// looks at them.
void PlotWidget::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
  case Qt::Key_Right:
    step(kinetics::PlotStep::Next);
    return;
  case Qt::Key_Left:
    step(kinetics::PlotStep::Previous);
    return;
  case Qt::Key_Home:
    step(kinetics::PlotStep::First);
    return;
  case Qt::Key_End:
    step(kinetics::PlotStep::Last);
    return;
  case Qt::Key_Down:
    step(kinetics::PlotStep::NextRun);
    return;
  case Qt::Key_Up:
    step(kinetics::PlotStep::PreviousRun);
    return;
  case Qt::Key_P:
    // P with a modifier, such as Ctrl+P, is left for the window's shortcuts.
    if (event->modifiers() == Qt::NoModifier) {
      toggleSweep();
      return;
    }
    break;
  case Qt::Key_Escape:
    // Stops a sweep; with none, the key goes on to the window.
    if (sweepPlaying()) {
      stopSweep();
      return;
    }
    break;
  default:
    break;
  }
  QWidget::keyPressEvent(event);
}

void PlotWidget::step(kinetics::PlotStep step) {
  const kinetics::PlotStepOutcome outcome = m_walk.step(m_series, m_plot.view, step);
  // Without a focus there is no point to index or to speak. The repaint below moves the ring to
  // where the walk now stands.
  if (outcome.focus) {
    m_announcer->announce(PlotTexts::StepText(*outcome.focus, m_series[outcome.focus->run],
                                              m_plot.view, outcome.leftOut));
  }
  update();
}

// m_sound is empty until the first sweep is asked for, which counts as not playing.
bool PlotWidget::sweepPlaying() const { return m_sound && m_sound->playing(); }

void PlotWidget::stopSweep() {
  if (sweepPlaying()) {
    m_sound->stop();
  }
}

// Starts a sweep of one run or stops the one that is playing. With no runs or no tones for this
// view it does nothing; if the sound cannot start, the reason is spoken.
void PlotWidget::toggleSweep() {
  if (sweepPlaying()) {
    stopSweep();
    return;
  }
  if (m_series.empty()) {
    return;
  }
  const std::optional<kinetics::PlotFocus> focus = m_walk.focus(m_series, m_plot.view);
  // The run of the focused point, or the first run if there is no focus; index 0 exists because an
  // empty series has already returned.
  const kinetics::PlotSeries& run = m_series[focus ? focus->run : 0];
  const std::vector<kinetics::Tone> tones = kinetics::PlanTones(m_plot.view, run);
  if (tones.empty()) {
    return;
  }
  // Looked up at the first sweep and then kept. If it comes back empty, the next press of P asks
  // again.
  if (!m_sound) {
    m_sound = ProgramSound();
  }
  const SoundOutput::Outcome outcome =
      m_sound ? m_sound->play(kinetics::RenderTones(tones, SweepSampleRate), SweepSampleRate)
              : SoundOutput::Outcome::NoModule;
  // Only a failure is announced: speech at the start of a sweep would cover its tones.
  if (outcome != SoundOutput::Outcome::Playing) {
    m_announcer->announce(PlotTexts::SoundUnavailable(outcome));
  }
}
