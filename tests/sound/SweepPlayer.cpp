// SPDX-License-Identifier: GPL-3.0-or-later
// Plays one sweep as the plot window does, through the program's own sound
// module, and prints its plan ("tone START HERTZ" a line) for the recording
// to be held against. Ends with 3 and the spoken reason where no sound plays.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTextStream>
#include <QThread>

#include <cmath>

#include "experiment/ToneSweep.h"
#include "modules/ProgramSound.h"
#include "widgets/Announcer.h"
#include "widgets/PlotWidget.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QTextStream out(stdout);

  // C = exp(−k·t), k = 0.01 1/s: five points on a line in ln C.
  kinetics::PlotSeries run{1, "300", {}};
  for (const int t : {15, 30, 45, 60, 75}) {
    run.points.push_back({t, std::exp(-0.01 * t), {}});
  }
  PlotWidget plot;
  plot.setSeries({run});
  plot.setView(kinetics::PlotView::LogConcentration);
  for (const kinetics::Tone& tone : kinetics::PlanTones(plot.view(), run)) {
    out << "tone " << tone.startSeconds << ' ' << tone.hertz << '\n';
  }
  out.flush();

  QKeyEvent press(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier, QStringLiteral("p"));
  QApplication::sendEvent(&plot, &press);
  if (!plot.announcer().news().isEmpty()) {
    out << plot.announcer().news() << '\n';
    return 3;
  }
  QElapsedTimer waited;
  waited.start();
  while (ProgramSound()->playing() && waited.elapsed() < 20000) {
    QApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(20);
  }
  // The stream's last samples reach the server after the source runs dry.
  QThread::msleep(500);
  QApplication::processEvents();
  return 0;
}
