// SPDX-License-Identifier: GPL-3.0-or-later
// The stamps of bench/run, preloaded (LD_PRELOAD) into the shipped program and
// into the floors alike, so that the very binary a user runs is what is
// measured. Nothing here is linked into the program.
//
// KINETICS_BENCH_MODE=start: the time from exec (KINETICS_BENCH_EXEC_NS, set
// by exec-stamp) to the first window painted and flushed to the X server, and
// the resident size a second later. KINETICS_BENCH_MODE=run: an accelerated
// run as a student starts it, from the press on "Начать" (StartButton) to the
// last tick of tickTimer, with the time of each tick and the CPU used. Figures
// are appended as "name value" lines to KINETICS_BENCH_RESULTS.
//
// Under callgrind the stamps instead have it dump its instruction counts: at
// the first paint (counted from exec, and the program then ends), and in a
// run from the press on "Начать" to the last tick.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QWidget>

#include <valgrind/callgrind.h>
#include <xcb/xcb.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

constexpr int Ticks = 300;
constexpr double TickMs = 100;

double NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double CpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& time) {
    return double(time.tv_sec) * 1e3 + double(time.tv_usec) / 1e3;
  };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

long ResidentKib() {
  long pages = 0;
  long resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
      resident = 0;
    }
    std::fclose(statm);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "bench stamps: %s\n", what);
  std::_Exit(4);
}

// Answered once the X server has handled every request sent before it, the
// paint's among them. QGuiApplication::sync() would also deliver the events
// queued meanwhile, and with them what a program puts off until after its
// first paint.
void RoundTrip() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr) {
    Fail("not on an X server");
  }
  xcb_connection_t* connection = x11->connection();
  std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

// Posted at high priority from a window's first paint, so that it is
// delivered as soon as that paint's pass is over, before the events that the
// program posted during it.
class PaintedEvent : public QEvent {
public:
  explicit PaintedEvent(QWidget* window) : QEvent(Kind()), window(window) {}
  static QEvent::Type Kind() {
    static const auto kind = QEvent::Type(QEvent::registerEventType());
    return kind;
  }
  QWidget* const window;
};

class Stamps : public QObject {
  Q_OBJECT

public:
  explicit Stamps(bool run) : QObject(QCoreApplication::instance()), run(run) {
    const char* path = std::getenv("KINETICS_BENCH_RESULTS");
    results = path != nullptr ? std::fopen(path, "a") : nullptr;
    if (results == nullptr) {
      Fail("KINETICS_BENCH_RESULTS is not a file to append to");
    }
    if (const char* exec = std::getenv("KINETICS_BENCH_EXEC_NS")) {
      execMs = std::strtod(exec, nullptr) / 1e6;
    }
    QCoreApplication::instance()->installEventFilter(this);
    // A run that hangs must not hold up bench/run; callgrind is far slower.
    const int limitMs = (run ? 120000 : 30000) * (RUNNING_ON_VALGRIND ? 10 : 1);
    QTimer::singleShot(limitMs, this, [] { Fail("no result in time"); });
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched->isWidgetType()) {
      auto* window = static_cast<QWidget*>(watched);
      if (window->isWindow() && !window->inherits("QMenu") &&
          std::find(seen.begin(), seen.end(), window) == seen.end()) {
        seen.push_back(window);
        QCoreApplication::postEvent(this, new PaintedEvent(window), Qt::HighEventPriority);
      }
    }
    return QObject::eventFilter(watched, event);
  }

  bool event(QEvent* event) override {
    if (event->type() == PaintedEvent::Kind()) {
      painted(static_cast<PaintedEvent*>(event)->window);
      return true;
    }
    return QObject::event(event);
  }

private:
  void painted(QWidget* window) {
    if (firstWindow == nullptr) {
      firstWindow = window;
      RoundTrip();
      if (RUNNING_ON_VALGRIND && !run) {
        CALLGRIND_DUMP_STATS_AT("painted");
        std::_Exit(0);
      }
      print("painted_ms", NowMs() - execMs);
      if (!run) {
        QCoreApplication::instance()->removeEventFilter(this);
        QTimer::singleShot(1000, this, [this] {
          print("idle_rss_kib", double(ResidentKib()));
          QCoreApplication::quit();
        });
        return;
      }
      // The program opens the lab work first; a floor starts at once.
      if (auto* open = window->findChild<QAbstractButton*>(QStringLiteral("labWorkButton"))) {
        QTimer::singleShot(0, open, [open] { open->click(); });
        return;
      }
    }
    if (window->findChild<QAbstractButton*>(QStringLiteral("startButton")) != nullptr &&
        timer == nullptr) {
      QCoreApplication::instance()->removeEventFilter(this);
      QTimer::singleShot(0, window, [this, window] { startRun(*window); });
    }
  }

private slots:
  // Connected after the window's own handler, so this runs once it is done.
  void tick() {
    tickMs.push_back(NowMs());
    if (!timer->property("active").toBool()) {
      finishRun();
    }
  }

private:
  // tickTimer is a QTimer in the program; in bench/ticking-label it may be any
  // object with a timeout() signal and the properties active and interval.
  void startRun(QWidget& window) {
    timer = window.findChild<QObject*>(QStringLiteral("tickTimer"));
    auto* start = window.findChild<QAbstractButton*>(QStringLiteral("startButton"));
    if (timer == nullptr || start == nullptr) {
      Fail("no tickTimer or startButton");
    }
    if (auto* temperature = window.findChild<QLineEdit*>(QStringLiteral("temperatureEdit"))) {
      temperature->setText(QStringLiteral("300"));
    }
    for (const auto& [group, item] : {std::pair{"catalystGroup", 1}, std::pair{"orderGroup", 0}}) {
      if (auto* box = window.findChild<QWidget*>(QString::fromLatin1(group))) {
        box->findChildren<QRadioButton*>().at(item)->click();
      }
    }
    if (auto* accelerate = window.findChild<QCheckBox*>(QStringLiteral("speedUpBox"))) {
      accelerate->click();
    }
    tickMs.reserve(Ticks);
    connect(timer, SIGNAL(timeout()), this, SLOT(tick()));
    startCpuMs = CpuMs();
    startMs = NowMs();
    CALLGRIND_ZERO_STATS;
    start->click();
    if (!timer->property("active").toBool() || timer->property("interval").toInt() != int(TickMs)) {
      Fail("the accelerated run did not start");
    }
  }

  void finishRun() {
    const double cpuMs = CpuMs() - startCpuMs;
    CALLGRIND_DUMP_STATS_AT("run");
    if (tickMs.size() != size_t(Ticks)) {
      Fail("the run stopped before its last tick");
    }
    double previous = startMs;
    for (const double tick : tickMs) {
      print("tick_ms", tick - previous);
      previous = tick;
    }
    print("run_wall_ms", tickMs.back() - startMs);
    print("run_cpu_ms", cpuMs);
    QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
  }

  void print(const char* name, double value) {
    std::fprintf(results, "%s %.3f\n", name, value);
    std::fflush(results);
  }

  const bool run;
  FILE* results = nullptr;
  double execMs = 0;
  std::vector<QWidget*> seen;
  QWidget* firstWindow = nullptr;
  QObject* timer = nullptr;
  double startMs = 0;
  double startCpuMs = 0;
  std::vector<double> tickMs;
};

void InstallStamps() {
  const char* mode = std::getenv("KINETICS_BENCH_MODE");
  if (mode == nullptr) {
    return;
  }
  new Stamps(std::strcmp(mode, "run") == 0);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallStamps)

#include "Stamps.moc"
