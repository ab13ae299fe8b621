// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit's floor for a run's CPU: a plain window whose one label shows
// the time at each of 300 ticks of 100 ms, as the lab work's time label
// does, started by its StartButton. bench/run stamps it as it stamps the
// program.
//
// KINETICS_BENCH_TIMER picks how the ticks are made, for bench/timers to
// compare: "precise" (a QTimer of Qt::PreciseTimer, as the program has, and
// the default), "coarse" (a coarse single shot re-armed each tick from the
// monotonic clock's schedule) or "timerfd" (a periodic timerfd).

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

constexpr int TickMs = 100;

qint64 NowNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Ticks every 100 ms once started, as a QTimer's timeout() does.
class TickSource : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool active READ isActive)
  Q_PROPERTY(int interval READ interval)

public:
  enum class Kind { Precise, Coarse, TimerFd };

  explicit TickSource(Kind kind, QObject* parent) : QObject(parent), kind(kind) {
    setObjectName(QStringLiteral("tickTimer"));
    precise.setTimerType(Qt::PreciseTimer);
    precise.setInterval(TickMs);
    connect(&precise, &QTimer::timeout, this, &TickSource::timeout);
    coarse.setTimerType(Qt::CoarseTimer);
    coarse.setSingleShot(true);
    connect(&coarse, &QTimer::timeout, this, [this] {
      ++ticks;
      rearm();
      emit timeout();
    });
  }
  ~TickSource() override { stop(); }

  bool isActive() const { return active; }
  int interval() const { return TickMs; }

  void start() {
    active = true;
    switch (kind) {
    case Kind::Precise:
      precise.start();
      break;
    case Kind::Coarse:
      startNs = NowNs();
      ticks = 0;
      rearm();
      break;
    case Kind::TimerFd: {
      fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
      const itimerspec period{{0, TickMs * 1000000L}, {0, TickMs * 1000000L}};
      timerfd_settime(fd, 0, &period, nullptr);
      notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
      connect(notifier, &QSocketNotifier::activated, this, [this] {
        quint64 expirations = 0;
        if (read(fd, &expirations, sizeof expirations) == sizeof expirations) {
          emit timeout();
        }
      });
      break;
    }
    }
  }
  void stop() {
    active = false;
    precise.stop();
    coarse.stop();
    delete notifier;
    notifier = nullptr;
    if (fd >= 0) {
      close(fd);
      fd = -1;
    }
  }

signals:
  void timeout();

private:
  // The next tick at its place in the schedule, so that no lateness adds up.
  void rearm() {
    const qint64 dueNs = startNs + qint64(ticks + 1) * TickMs * 1000000;
    coarse.start(int(std::max<qint64>(0, (dueNs - NowNs() + 500000) / 1000000)));
  }

  const Kind kind;
  bool active = false;
  QTimer precise;
  QTimer coarse;
  qint64 startNs = 0;
  int ticks = 0;
  int fd = -1;
  QSocketNotifier* notifier = nullptr;
};

TickSource::Kind KindFromEnvironment() {
  const char* kind = std::getenv("KINETICS_BENCH_TIMER");
  if (kind != nullptr && std::strcmp(kind, "coarse") == 0) {
    return TickSource::Kind::Coarse;
  }
  if (kind != nullptr && std::strcmp(kind, "timerfd") == 0) {
    return TickSource::Kind::TimerFd;
  }
  return TickSource::Kind::Precise;
}

} // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  // Placed by hand, as the lab work's controls are, with Qt's defaults.
  QWidget window;
  window.resize(330, 382);
  auto* label = new QLabel(QStringLiteral("Текущее время 0 c."), &window);
  label->setGeometry(80, 155, 160, 13);
  auto* start = new QPushButton(QStringLiteral("Start"), &window);
  start->setObjectName(QStringLiteral("startButton"));
  start->setGeometry(80, 325, 78, 22);

  auto* timer = new TickSource(KindFromEnvironment(), &window);
  int seconds = 0;
  QObject::connect(start, &QPushButton::clicked, timer, &TickSource::start);
  QObject::connect(timer, &TickSource::timeout, label, [&] {
    ++seconds;
    label->setText(QStringLiteral("Текущее время %1 c.").arg(seconds));
    if (seconds == 300) {
      timer->stop();
    }
  });

  window.show();
  return QApplication::exec();
}

#include "ticking_label.moc"
