// Drives the real program as a student would and prints how long its windows
// take to appear, how closely its timer keeps time and how much memory it
// needs. Without arguments it opens the lab work and closes it at once;
// with --run it first runs an accelerated experiment to its end.

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Probe.h"
#include "app/TApplication.h"
#include "experiment/Experiment.h"
#include "forms/ULabaForm.h"
#include "forms/UMainForm.h"
#include "forms/UPasswd.h"
#include "forms/widgets/TRadioGroup.h"

namespace {

constexpr int Ticks = kinetics::TimeLimitSeconds;
constexpr double TickMs = 100.0;

template <class Widget> Widget* Control(QWidget& form, const char* name) {
  auto* widget = form.findChild<Widget*>(QString::fromLatin1(name));
  if (widget == nullptr) {
    bench::Fail(name);
  }
  return widget;
}

// A wide button's centre can miss its indicator, and so the click.
void ClickIndicator(QAbstractButton* button) {
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

struct Run {
  double startMs = 0;
  double startCpuMs = 0;
  double endCpuMs = 0;
  std::vector<double> tickMs;
};

// Fills in the window as a student would and starts an accelerated run;
// `finished` is called after the tick that stops the timer.
void StartAcceleratedRun(TLabaForm& lab, Run& run, std::function<void()> finished) {
  auto* timer = Control<QTimer>(lab, "Timer1");
  auto* start = Control<QPushButton>(lab, "StartButton");
  run.tickMs.reserve(Ticks);
  // Connected after the window's own handlers, so these run once they are done.
  QObject::connect(start, &QPushButton::clicked, &lab, [&run] {
    run.startMs = bench::NowMs();
    run.startCpuMs = bench::CpuMs();
  });
  QObject::connect(timer, &QTimer::timeout, &lab, [&run, timer, finished = std::move(finished)] {
    run.tickMs.push_back(bench::NowMs());
    if (!timer->isActive()) {
      run.endCpuMs = bench::CpuMs();
      finished();
    }
  });

  QTest::keyClicks(Control<QLineEdit>(lab, "t"), QStringLiteral("300"));
  ClickIndicator(Control<TRadioGroup>(lab, "Catalyst")->findChildren<QRadioButton*>().at(1));
  ClickIndicator(Control<TRadioGroup>(lab, "PoryadokRadio")->findChildren<QRadioButton*>().at(0));
  ClickIndicator(Control<QCheckBox>(lab, "Accel"));
  QTest::mouseClick(start, Qt::LeftButton);
  if (!timer->isActive() || timer->interval() != static_cast<int>(TickMs)) {
    bench::Fail("the accelerated run did not start");
  }
}

void PrintRun(const Run& run) {
  if (run.tickMs.size() != static_cast<size_t>(Ticks)) {
    bench::Fail("the run stopped before its last tick");
  }
  double previous = run.startMs;
  double largestDeviation = 0;
  for (const double tick : run.tickMs) {
    largestDeviation = std::max(largestDeviation, std::abs(tick - previous - TickMs));
    previous = tick;
  }
  bench::Print("run_ticks", static_cast<long>(run.tickMs.size()));
  bench::Print("run_wall_ms", run.tickMs.back() - run.startMs);
  bench::Print("run_tick_max_dev_ms", largestDeviation);
  bench::Print("run_cpu_ms", run.endCpuMs - run.startCpuMs);
}

} // namespace

int main(int argc, char* argv[]) {
  const double processStartMs = bench::ProcessStartMs();
  const bool fullRun = argc > 1 && std::strcmp(argv[1], "--run") == 0;

  // The objects of src/main.cpp, made in the same order.
  TApplication application(argc, argv);
  kinetics::ExperimentState experiment;
  TMainForm mainForm(experiment);
  MainForm = &mainForm;
  TFormForPasswd passwordForm;
  FormForPasswd = &passwordForm;
  bench::Watchdog(&application, fullRun ? 120 : 30);

  double mainShownMs = 0;
  double pressMs = 0;
  double labShownMs = 0;
  Run run;

  const auto closeLab = [] { QTimer::singleShot(0, LabaForm, [] { LabaForm->close(); }); };
  bench::ExposeWatch watch([&](QWindow* window, double atMs) {
    if (window == mainForm.windowHandle() && mainShownMs == 0) {
      mainShownMs = atMs;
      // Queued, so the press comes once the window has painted.
      QTimer::singleShot(0, &mainForm, [&] {
        pressMs = bench::NowMs();
        // Returns once the modal lab work window has closed.
        QTest::mouseClick(Control<QPushButton>(mainForm, "Laba1"), Qt::LeftButton);
        if (labShownMs == 0) {
          bench::Fail("the lab work window never showed");
        }
        mainForm.close();
      });
    } else if (LabaForm != nullptr && window == LabaForm->windowHandle()) {
      labShownMs = atMs;
      watch.uninstall();
      if (fullRun) {
        QTimer::singleShot(0, LabaForm, [&] { StartAcceleratedRun(*LabaForm, run, closeLab); });
      } else {
        closeLab();
      }
    }
  });

  mainForm.show();
  const int status = TApplication::exec();
  FormForPasswd = nullptr;
  MainForm = nullptr;

  std::printf("qt_version %s\n", qVersion());
  bench::Print("startup_main_ms", mainShownMs - processStartMs);
  bench::Print("startup_lab_ms", labShownMs - processStartMs);
  bench::Print("press_to_lab_ms", labShownMs - pressMs);
  if (fullRun) {
    PrintRun(run);
  }
  bench::Print("peak_rss_kib", bench::PeakRssKib());
  bench::Print("process_cpu_ms", bench::CpuMs());
  return status;
}
