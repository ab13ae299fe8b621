// SPDX-License-Identifier: GPL-3.0-or-later
#include <QtTest>

#include "ui_CustomWidgetsForm.h"
#include "widgets/Gauge.h"
#include "widgets/GlyphButton.h"
#include "widgets/RadioGroup.h"
#include "widgets/ReadingsTable.h"

// The widgets as a form's .ui file uses them: uic sets each property through
// its setter, and the translated ones (texts, items) only after all others.
class CustomWidgetsFormTest : public QObject {
  Q_OBJECT

private slots:
  void formSetsTheProperties();
};

void CustomWidgetsFormTest::formSetsTheProperties() {
  QWidget form;
  Ui::TCustomWidgetsForm ui;
  ui.setupUi(&form);

  QCOMPARE(ui.gauge->maxValue(), 300);
  QCOMPARE(ui.gauge->percentDone(), 50);

  QCOMPARE(ui.grid->colCount(), 3);
  QCOMPARE(ui.grid->rowCount(), 6);
  QCOMPARE(ui.grid->colWidth(2), 30);
  QCOMPARE(ui.grid->rowHeight(5), 20);
  QCOMPARE(ui.grid->color(), QColor(212, 208, 200));
  QVERIFY(!ui.grid->isEnabled());

  QCOMPARE(ui.startButton->text(), QStringLiteral("Пуск"));
  QCOMPARE(ui.startButton->numGlyphs(), 2);
  QVERIFY(ui.startButton->captionRightToLeft());

  QCOMPARE(ui.orderGroup->items().size(), 3);
  QCOMPARE(ui.orderGroup->itemIndex(), 2);
  QCOMPARE(ui.orderGroup->title(), QStringLiteral("Порядок реакции"));
}

QTEST_MAIN(CustomWidgetsFormTest)
#include "CustomWidgetsFormTest.moc"
