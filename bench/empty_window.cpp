// The toolkit's floor: an empty window whose one button opens an empty modal
// dialog, driven and timed as kinetics-bench drives the real program.

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "Probe.h"

int main(int argc, char* argv[]) {
  const double processStartMs = bench::ProcessStartMs();

  QApplication application(argc, argv);
  QWidget window;
  window.resize(274, 275);
  auto* button = new QPushButton(QStringLiteral("Open"), &window);
  QDialog* dialog = nullptr;
  QObject::connect(button, &QPushButton::clicked, &window, [&] {
    QDialog box(&window);
    box.resize(330, 382);
    dialog = &box;
    box.exec();
    dialog = nullptr;
  });
  bench::Watchdog(&application, 30);

  double windowShownMs = 0;
  double pressMs = 0;
  double dialogShownMs = 0;
  bench::ExposeWatch watch([&](QWindow* exposed, double atMs) {
    if (exposed == window.windowHandle() && windowShownMs == 0) {
      windowShownMs = atMs;
      QTimer::singleShot(0, &window, [&] {
        pressMs = bench::NowMs();
        QTest::mouseClick(button, Qt::LeftButton);
        if (dialogShownMs == 0) {
          bench::Fail("the dialog never showed");
        }
        window.close();
      });
    } else if (dialog != nullptr && exposed == dialog->windowHandle()) {
      dialogShownMs = atMs;
      watch.uninstall();
      QTimer::singleShot(0, dialog, [&] { dialog->close(); });
    }
  });

  window.show();
  const int status = QApplication::exec();

  std::printf("qt_version %s\n", qVersion());
  bench::Print("startup_main_ms", windowShownMs - processStartMs);
  bench::Print("startup_lab_ms", dialogShownMs - processStartMs);
  bench::Print("press_to_lab_ms", dialogShownMs - pressMs);
  bench::Print("peak_rss_kib", bench::PeakRssKib());
  bench::Print("process_cpu_ms", bench::CpuMs());
  return status;
}
