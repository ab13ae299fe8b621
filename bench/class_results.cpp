// SPDX-License-Identifier: GPL-3.0-or-later
// How long the teacher's "Результаты группы" takes to open on a folder of
// hand-ins: the files read and judged, the table worded, and the window's
// table filled, for 35 and 1 000 hand-ins of five ended runs each. Prints the
// median and the slowest of several openings; it asserts nothing.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "experiment/HandIn.h"
#include "experiment/LabSession.h"
#include "results/ClassResultsWindow.h"
#include "submission/ResultsFile.h"

namespace {

// A student's work: five runs of five readings, their answers given.
kinetics::HandInRecord Work(int student) {
  kinetics::LabSession session(static_cast<std::mt19937::result_type>(student));
  const char* temperatures[] = {"290", "310", "330", "350", "300"};
  for (int run = 0; run < 5; ++run) {
    session.Start(run % 2 == 0 ? kinetics::Catalyst::With : kinetics::Catalyst::Without,
                  kinetics::Order::Random, temperatures[run], {2027, 1, 4, 9, run, 0});
    for (int reading = 0; reading < 5; ++reading) {
      while (session.State().elapsedSeconds < reading * 50) {
        session.Tick();
      }
      session.Record();
    }
    session.Tick();
  }
  session.SetStudent("Студент " + std::to_string(student) + ", 10А");
  kinetics::HandInAnswers answers;
  for (int run = 1; run <= 5; ++run) {
    answers.runs.push_back({run, kinetics::Order::First, "1,5e-2"});
  }
  answers.energies = {{kinetics::Catalyst::Without, "20000"}, {kinetics::Catalyst::With, "16000"}};
  return kinetics::MakeHandInRecord(
      session.Log(), {"1.2.0", "pc" + std::to_string(student), {2027, 1, 4, 9, 30, 0}, "ru", true},
      answers);
}

void Measure(int count, int openings) {
  QTemporaryDir folder;
  for (int student = 0; student < count; ++student) {
    QFile file(
        QDir(folder.path()).filePath(QStringLiteral("w%1").arg(student) + ResultsFileEnding));
    if (!file.open(QIODevice::WriteOnly)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
      return;
    }
    file.write(ResultsFile::Bytes(Work(student)));
  }
  std::vector<double> times;
  for (int opening = 0; opening < openings; ++opening) {
    QElapsedTimer timer;
    timer.start();
    ClassResultsWindow window(folder.path(), [](const QString&) {});
    times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
  }
  std::sort(times.begin(), times.end());
  std::printf("%5d hand-ins: median %8.1f ms, slowest %8.1f ms (%d openings)\n", count,
              times[times.size() / 2], times.back(), openings);
}

} // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  Measure(35, 21);
  Measure(1000, 5);
  return 0;
}
