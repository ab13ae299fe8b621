// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRectF>
#include <QWidget>

#include <vector>

#include "experiment/PlotScale.h"
#include "experiment/PlotWalk.h"

class QFont;
class QPainter;
class SoundOutput;
class Announcer;

// A plot of runs' readings as markers, one shape and colour per run, with a
// legend, titled axes, tick numbers and the note about points left out. Every
// number and text comes from the core's plot functions; the widget only
// draws them. A screen reader gets the whole picture as the accessible
// description, and steps through the points by keyboard, each step spoken
// (Right, Left, Home, End within a run, Up and Down between runs), and hears
// the focused run's view as a sweep of tones (P, and P or Escape to stop).
class PlotWidget : public QWidget {
  Q_OBJECT

public:
  explicit PlotWidget(QWidget* parent = nullptr);
  ~PlotWidget() override;

  void setSeries(std::vector<kinetics::PlotSeries> series);
  void setView(kinetics::PlotView view);
  kinetics::PlotView view() const { return m_plot.view; }
  const kinetics::Plot& plot() const { return m_plot; }
  const std::vector<kinetics::PlotSeries>& series() const { return m_series; }

  QSize sizeHint() const override;

  // The device the sweeps play on; without one, the program's sound module.
  void setSoundOutput(SoundOutput* sound) { m_sound = sound; }
  // Plays the focused run's sweep, or stops the one playing.
  void toggleSweep();
  bool sweepPlaying() const;
  void stopSweep();
  const Announcer& announcer() const { return *m_announcer; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  void rebuild();
  void step(kinetics::PlotStep step);

  std::vector<kinetics::PlotSeries> m_series;
  kinetics::Plot m_plot;
  kinetics::PlotWalk m_walk;
  Announcer* m_announcer;
  SoundOutput* m_sound = nullptr;
};

// Paints the plot into `area` of any painter, the screen's, a printer's or an
// image's, sized by the painter's font so it reads alike on each.
void PaintPlot(QPainter& painter, const QRectF& area, const kinetics::Plot& plot,
               const std::vector<kinetics::PlotSeries>& series);

// The same plot as an image of `size` on white.
QImage RenderPlot(const QSize& size, const QFont& font, const kinetics::Plot& plot,
                  const std::vector<kinetics::PlotSeries>& series);

// Where PaintPlot puts the axes' frame inside `area` for the painter's font:
// the data's rectangle that ToPixels maps onto.
QRectF PlotFrame(QPainter& painter, const QRectF& area, const kinetics::Plot& plot,
                 const std::vector<kinetics::PlotSeries>& series);
