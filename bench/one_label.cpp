// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit's floor for memory: the empty window of the main window's size
// with one label, since any window that draws text loads the fonts and the
// text engine that the empty one does without. bench/run stamps it as it
// stamps the program.

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(274, 275);
  auto* label = new QLabel(QStringLiteral("Текущее время 0 c."), &window);
  label->setGeometry(80, 155, 160, 13);
  window.show();
  return QApplication::exec();
}
