// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/RadioGroup.h"

#include <QAccessible>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QtTest>

namespace {

// Drives RadioGroup through its own calls, simulated mouse and key events, its itemIndexChanged
// signal and its accessibility interface. Most tests fill a group with these three items, so the
// valid indexes are 0 to 2, and -1 stands for no choice. Buttons are reached as child objects
// named by index, not through the group's own calls. Tests that click first show the group and
// wait until it is exposed. Keyboard tests place the group between two line edits and wait for an
// active window, because focus depends on it.
const QStringList Orders{QStringLiteral("первый"), QStringLiteral("второй"),
                         QStringLiteral("случайный")};

// The lookup relies on the object names the group gives its buttons: index 1 is "item1". findChild
// returns null for a name that does not exist, so pass only an index the group currently has.
QRadioButton* item(const RadioGroup& group, int index) {
  return group.findChild<QRadioButton*>(QStringLiteral("item%1").arg(index));
}

// On the circle, where a student aims first.
void clickItem(const RadioGroup& group, int index) {
  QRadioButton* button = item(group, index);
  QStyleOptionButton option;
  // The style works out the indicator's place from the button's rectangle and state, so the option
  // must be filled from the button first.
  option.initFrom(button);
  const QRect indicator =
      button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button);
  // The indicator rectangle is in the button's own coordinates, which is also what mouseClick
  // expects.
  QTest::mouseClick(button, Qt::LeftButton, {}, indicator.center());
}

// A line edit before and after the group, for the Tab key to travel between.
struct TabWindow {
  // Declared first so that it exists before its children are built. It owns the three widgets and
  // deletes them, hence the plain pointers. Their creation order is also the Tab order: before,
  // group, after.
  QWidget window;
  QLineEdit* before = new QLineEdit(&window);
  RadioGroup* group = new RadioGroup(&window);
  QLineEdit* after = new QLineEdit(&window);

  TabWindow() {
    before->setObjectName(QStringLiteral("before"));
    after->setObjectName(QStringLiteral("after"));
    group->setTitle(QStringLiteral("Порядок"));
    group->setItems(Orders);
    // Stacked with 8 px gaps: the group ends at 40 + 105 = 145 and the next edit starts at 153.
    // That one ends at 177, which leaves 8 px of the window's 185.
    before->setGeometry(8, 8, 185, 24);
    group->setGeometry(8, 40, 185, 105);
    after->setGeometry(8, 153, 185, 24);
    window.resize(201, 185);
  }
};

} // namespace

// Qt Test calls the private slots in the order declared and runs a test once for each row of its
// _data slot. Each test builds its own group, so no choice carries over from one to another.
class RadioGroupTest : public QObject {
  Q_OBJECT

private slots:
  void startsWithNoChoice();
  void clickChoosesAndNoneCannotComeBack();
  void setItemIndexChoosesAndClears();
  void disabledGroupKeepsItsChoice();
  void newItemsKeepAChoiceThatStillExists();
  void indexSetBeforeTheItemsWaitsForThem();
  void buttonsAreSpreadEvenlyBelowTheCaption();
  void groupIsOneTabStop_data();
  void groupIsOneTabStop();
  void keysChooseInAGroupWithoutAChoice();
  void arrowKeysMoveTheChoice();
  void accessibleNames();
};

void RadioGroupTest::startsWithNoChoice() {
  RadioGroup group;
  group.setItems(Orders);

  QCOMPARE(group.itemIndex(), -1);
  for (int index = 0; index < Orders.size(); ++index) {
    QCOMPARE(item(group, index)->text(), Orders.at(index));
    QVERIFY(!item(group, index)->isChecked());
  }
}

void RadioGroupTest::clickChoosesAndNoneCannotComeBack() {
  RadioGroup group;
  group.setItems(Orders);
  group.resize(185, 105);
  group.show();
  QVERIFY(QTest::qWaitForWindowExposed(&group));
  // Created after the setup, so it counts only what the clicks cause.
  QSignalSpy changed(&group, &RadioGroup::itemIndexChanged);

  clickItem(group, 1);
  QCOMPARE(group.itemIndex(), 1);
  clickItem(group, 1); // a chosen radio button stays chosen
  QCOMPARE(group.itemIndex(), 1);
  QVERIFY(item(group, 1)->isChecked());
  clickItem(group, 2);
  QCOMPARE(group.itemIndex(), 2);

  // Three clicks give two signals, because the second click on item 1 changed nothing.
  QCOMPARE(changed.count(), 2);
  QCOMPARE(changed.at(0).at(0).toInt(), 1);
  QCOMPARE(changed.at(1).at(0).toInt(), 2);
}

void RadioGroupTest::setItemIndexChoosesAndClears() {
  RadioGroup group;
  group.setItems(Orders);
  QSignalSpy changed(&group, &RadioGroup::itemIndexChanged);

  group.setItemIndex(2);
  QVERIFY(item(group, 2)->isChecked());
  // Orders has indexes 0 to 2, so 3 is the first one out of range; the choice of 2 must survive
  // it.
  group.setItemIndex(3); // past the items
  QCOMPARE(group.itemIndex(), 2);
  group.setItemIndex(-1);

  QCOMPARE(group.itemIndex(), -1);
  for (int index = 0; index < Orders.size(); ++index) {
    QVERIFY(!item(group, index)->isChecked());
  }
  // One signal for 2 and one for -1; the refused 3 is silent.
  QCOMPARE(changed.count(), 2);
  QCOMPARE(changed.at(1).at(0).toInt(), -1);
}

void RadioGroupTest::disabledGroupKeepsItsChoice() {
  RadioGroup group;
  group.setItems(Orders);
  group.resize(185, 105);
  group.show();
  QVERIFY(QTest::qWaitForWindowExposed(&group));
  group.setItemIndex(1);

  group.setEnabled(false);
  // Disabling the group disables its child buttons too, and Qt delivers no mouse clicks to a
  // disabled widget.
  clickItem(group, 2);

  QCOMPARE(group.itemIndex(), 1);
  QVERIFY(item(group, 1)->isChecked());
  group.setEnabled(true);
  QCOMPARE(group.itemIndex(), 1);
}

void RadioGroupTest::newItemsKeepAChoiceThatStillExists() {
  RadioGroup group;
  group.setItems(Orders);
  group.setItemIndex(1);
  QSignalSpy changed(&group, &RadioGroup::itemIndexChanged);

  // The choice is kept by position, not by text: index 1 was "второй" and is now "есть", and no
  // signal is sent.
  group.setItems({QStringLiteral("нет"), QStringLiteral("есть")});
  QCOMPARE(group.itemIndex(), 1);
  QVERIFY(item(group, 1)->isChecked());
  QCOMPARE(changed.count(), 0);

  // Only index 0 is left, so the choice of 1 is dropped, and this time the change is signalled.
  group.setItems({QStringLiteral("один")});
  QCOMPARE(group.itemIndex(), -1);
  QCOMPARE(changed.count(), 1);
}

void RadioGroupTest::indexSetBeforeTheItemsWaitsForThem() {
  RadioGroup group;
  QSignalSpy changed(&group, &RadioGroup::itemIndexChanged);

  group.setItemIndex(2);
  QCOMPARE(group.itemIndex(), -1);
  group.setItems({QStringLiteral("один")}); // still too few: it waits on
  QCOMPARE(group.itemIndex(), -1);
  group.setItems(Orders);

  QCOMPARE(group.itemIndex(), 2);
  QVERIFY(item(group, 2)->isChecked());
  // The two attempts that could not be applied sent nothing; the only signal is for the moment the
  // choice took effect.
  QCOMPARE(changed.count(), 1);

  // Applied, it is forgotten: items that shrink and grow again bring no old choice back.
  group.setItems({QStringLiteral("один")});
  QCOMPARE(group.itemIndex(), -1);
  group.setItems(Orders);
  QCOMPARE(group.itemIndex(), -1);
  // The second signal is for the choice lost when the items shrank. Growing again adds none.
  QCOMPARE(changed.count(), 2);
}

void RadioGroupTest::buttonsAreSpreadEvenlyBelowTheCaption() {
  RadioGroup group;
  group.setItems(Orders);
  group.resize(185, 105);
  group.show();
  QVERIFY(QTest::qWaitForWindowExposed(&group));

  // The caption's height down to 2 px above the bottom, in three equal slots.
  const int top = group.fontMetrics().height();
  // Whole-pixel division. With a font height of 15, a slot is 88 / 3 = 29 px and the slot middles
  // are at 29, 58 and 87.
  const int slot = (105 - 2 - top) / 3;
  for (int index = 0; index < Orders.size(); ++index) {
    const QRect geometry = item(group, index)->geometry();
    QCOMPARE(geometry.left(), 8);
    QCOMPARE(geometry.width(), 185 - 16);
    const int slotMiddle = top + index * slot + slot / 2;
    // One pixel of tolerance covers the rounding in the divisions above and in QRect::center().
    QVERIFY2(qAbs(geometry.center().y() - slotMiddle) <= 1,
             qPrintable(QStringLiteral("%1 vs %2").arg(geometry.center().y()).arg(slotMiddle)));
  }
}

void RadioGroupTest::groupIsOneTabStop_data() {
  QTest::addColumn<QList<int>>("itemIndexes"); // set one after the other
  QTest::addColumn<QString>("focusAfterTab");

  QTest::addRow("no choice: Tab stops at the first item")
      << QList<int>{} << QStringLiteral("item0");
  QTest::addRow("a choice: Tab stops at the chosen item")
      << QList<int>{1} << QStringLiteral("item1");
  // Clearing the choice must also move the Tab stop back, or Tab would still land on item 1.
  QTest::addRow("choice cleared: Tab stops at the first item again")
      << QList<int>{1, -1} << QStringLiteral("item0");
}

void RadioGroupTest::groupIsOneTabStop() {
  TabWindow tab;
  QFETCH(QList<int>, itemIndexes);
  for (int index : itemIndexes) {
    tab.group->setItemIndex(index);
  }
  tab.window.show();
  QVERIFY(QTest::qWaitForWindowActive(&tab.window));
  tab.before->setFocus();
  QTRY_COMPARE(QApplication::focusWidget(), tab.before);

  QTest::keyClick(tab.before, Qt::Key_Tab);

  QVERIFY(QApplication::focusWidget());
  QTEST(QApplication::focusWidget()->objectName(), "focusAfterTab");
  // Arriving by Tab must not choose anything: the index is still the last one set, or -1 if none
  // was.
  QCOMPARE(tab.group->itemIndex(), itemIndexes.isEmpty() ? -1 : itemIndexes.last());
  // One stop for the whole group.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), tab.after);
}

void RadioGroupTest::keysChooseInAGroupWithoutAChoice() {
  TabWindow tab;
  tab.window.show();
  QVERIFY(QTest::qWaitForWindowActive(&tab.window));
  tab.before->setFocus();
  QTRY_COMPARE(QApplication::focusWidget(), tab.before);

  QTest::keyClick(tab.before, Qt::Key_Tab);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
  QCOMPARE(QApplication::focusWidget(), item(*tab.group, 1));
  QCOMPARE(tab.group->itemIndex(), -1); // moving chooses nothing yet

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  QCOMPARE(tab.group->itemIndex(), 1);
  // Leaves the group and comes back, to show that the Tab stop has moved from the first item to
  // the chosen one.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), item(*tab.group, 1));
}

void RadioGroupTest::arrowKeysMoveTheChoice() {
  TabWindow tab;
  tab.group->setItemIndex(0);
  tab.window.show();
  QVERIFY(QTest::qWaitForWindowActive(&tab.window));
  item(*tab.group, 0)->setFocus();
  QTRY_COMPARE(QApplication::focusWidget(), item(*tab.group, 0));

  // Once there is a choice, an arrow key moves focus and choice together, unlike in a group
  // without one, where it moves focus alone.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);

  QCOMPARE(tab.group->itemIndex(), 1);
  QCOMPARE(QApplication::focusWidget(), item(*tab.group, 1));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), tab.after);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  QCOMPARE(QApplication::focusWidget(), item(*tab.group, 1));
}

void RadioGroupTest::accessibleNames() {
  RadioGroup group;
  group.setTitle(QStringLiteral("Катализатор"));
  group.setItems({QStringLiteral("нет"), QStringLiteral("есть")});

  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&group);
  QVERIFY(accessible);
  QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Катализатор"));
  QAccessibleInterface* second = QAccessible::queryAccessibleInterface(item(group, 1));
  QCOMPARE(second->role(), QAccessible::RadioButton);
  QCOMPARE(second->text(QAccessible::Name), QStringLiteral("есть"));
  QCOMPARE(second->parent(), accessible);
  // The group's name is spoken with the group, not again as each item's label.
  QVERIFY(second->relations(QAccessible::Label).isEmpty());
  QVERIFY(second->state().checkable);
}

// Creates the QApplication that widgets need and runs the slots. The moc include below is needed
// because a Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(RadioGroupTest)
#include "RadioGroupTest.moc"
