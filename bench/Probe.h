#pragma once

// What the benchmark probes share: the clocks they read and the watch that
// notes when a window first reaches the screen. Figures go to standard
// output as "name value" lines for bench/run to gather.

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWindow>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace bench {

inline double ClockMs(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The clock exec-stamp reads just before it starts a probe.
inline double NowMs() { return ClockMs(CLOCK_MONOTONIC); }

// When this process was started, on the NowMs() clock: exec-stamp's reading
// when it is the launcher, else the kernel's record of the start, which is
// kept on the boot-time clock in scheduler ticks (10 ms as a rule).
inline double ProcessStartMs() {
  if (const char* stamp = std::getenv("KINETICS_BENCH_EXEC_NS")) {
    return std::strtod(stamp, nullptr) / 1e6;
  }
  std::ifstream file("/proc/self/stat");
  const std::string stat{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  // The command name may hold spaces; the fields after it are plain numbers.
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  // starttime is the 22nd field of the line, the 20th after the name.
  for (int index = 0; index < 20; ++index) {
    fields >> field;
  }
  const double startSinceBootMs =
      std::strtod(field.c_str(), nullptr) * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
  return NowMs() - (ClockMs(CLOCK_BOOTTIME) - startSinceBootMs);
}

inline double CpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& time) {
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3;
  };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

inline long PeakRssKib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

inline void Print(const char* name, double value) { std::printf("%s %.3f\n", name, value); }
inline void Print(const char* name, long value) { std::printf("%s %ld\n", name, value); }

// A run that hangs must not hold up bench/run: it ends the process.
inline void Watchdog(QObject* context, int seconds) {
  QTimer::singleShot(seconds * 1000, context, [seconds] {
    std::fprintf(stderr, "probe: no result after %d s\n", seconds);
    std::_Exit(3);
  });
}

[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "probe: %s\n", what);
  std::_Exit(4);
}

// Calls back with the moment a window is first exposed. It watches the whole
// application because a modal window is made and shown inside one call, with
// no chance to watch it alone; uninstall() once nothing more is awaited.
class ExposeWatch : public QObject {
public:
  using Callback = std::function<void(QWindow* window, double atMs)>;

  explicit ExposeWatch(Callback callback) : callback(std::move(callback)) {
    QCoreApplication::instance()->installEventFilter(this);
  }
  void uninstall() { QCoreApplication::instance()->removeEventFilter(this); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose) {
      auto* window = qobject_cast<QWindow*>(watched);
      if (window != nullptr && window->isExposed()) {
        bool seen = false;
        for (const QWindow* known : exposed) {
          seen = seen || known == window;
        }
        if (!seen) {
          exposed.push_back(window);
          callback(window, NowMs());
        }
      }
    }
    return QObject::eventFilter(watched, event);
  }

private:
  Callback callback;
  std::vector<const QWindow*> exposed;
};

} // namespace bench
