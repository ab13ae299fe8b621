// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit's floor for start-up and memory: an empty window of the main
// window's size, and nothing else. bench/run stamps it as it stamps the
// program.

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(274, 275);
  window.show();
  return QApplication::exec();
}
