// The toolkit's floor for a run's CPU: a plain window whose one label shows
// the time at each of 300 ticks of 100 ms, as the lab work's time label
// does, started by its StartButton. bench/run stamps it as it stamps the
// program.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  // Placed by hand, as the lab work's controls are, with Qt's defaults.
  QWidget window;
  window.resize(330, 382);
  auto* label = new QLabel(QStringLiteral("Текущее время 0 c."), &window);
  label->setGeometry(80, 155, 160, 13);
  auto* start = new QPushButton(QStringLiteral("Start"), &window);
  start->setObjectName(QStringLiteral("StartButton"));
  start->setGeometry(80, 325, 78, 22);

  QTimer timer;
  timer.setObjectName(QStringLiteral("Timer1"));
  timer.setParent(&window);
  timer.setTimerType(Qt::PreciseTimer);
  timer.setInterval(100);
  int seconds = 0;
  QObject::connect(start, &QPushButton::clicked, &timer, [&] { timer.start(); });
  QObject::connect(&timer, &QTimer::timeout, label, [&] {
    ++seconds;
    label->setText(QStringLiteral("Текущее время %1 c.").arg(seconds));
    if (seconds == 300) {
      timer.stop();
    }
  });

  window.show();
  return QApplication::exec();
}
