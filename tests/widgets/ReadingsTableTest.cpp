// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ReadingsTable.h"

#include <QAccessible>
#include <QLineEdit>
#include <QtTest>

#include <memory>

#include "PixelProbe.h"
#include "widgets/ClassicColors.h"

namespace {

// A full block covers its cell area with solid text colour, whatever the font.
const QString Block = QStringLiteral("\u2588");

// Colours no style picks, with Disabled ones apart from the Active ones.
const QColor ActiveText(0, 0, 160);
// Each role has its own colour, so a cell painted with the wrong role cannot pass by chance.
const QColor ActiveButtonText(0, 120, 0);
const QColor ActiveHighlight(160, 0, 0);
const QColor ActiveHighlightedText(250, 250, 0);
// Shared by all four disabled roles, so a single search for this grey tells whether any of them
// was used.
const QColor DisabledColor(190, 190, 190);
const QColor GridColor = clActiveBorder();

// 164 × 130: columns of 20, 30 and 107 and six rows of 20, each followed by a
// 1 px line, fill the client area inside the 2 px frame exactly.
std::unique_ptr<ReadingsTable> exampleGrid() {
  auto grid = std::make_unique<ReadingsTable>();
  grid->setColCount(3);
  grid->setRowCount(6);
  grid->setDefaultRowHeight(20);
  grid->setColWidth(0, 20);
  grid->setColWidth(1, 30);
  grid->setColWidth(2, 107);
  grid->setColor(GridColor);
  grid->resize(164, 130);

  // palette() gives a const reference, so the test edits a copy and sets it back. Only the Active
  // and Disabled groups are changed.
  QPalette palette = grid->palette();
  palette.setColor(QPalette::Active, QPalette::Text, ActiveText);
  palette.setColor(QPalette::Active, QPalette::ButtonText, ActiveButtonText);
  palette.setColor(QPalette::Active, QPalette::Highlight, ActiveHighlight);
  palette.setColor(QPalette::Active, QPalette::HighlightedText, ActiveHighlightedText);
  for (QPalette::ColorRole role :
       {QPalette::Text, QPalette::ButtonText, QPalette::Highlight, QPalette::HighlightedText}) {
    palette.setColor(QPalette::Disabled, role, DisabledColor);
  }
  grid->setPalette(palette);
  return grid;
}

// The inside of a cell, clear of its text and its raised edges.
QPoint backgroundProbe(const QRect& cell) { return cell.bottomRight() - QPoint(2, 2); }

} // namespace

// Tests that check pixels or positions use exampleGrid, whose sizes are fixed, and read colours
// from a rendered image at places taken from cellRect. Tests of cell contents and of cells that go
// away mostly use a plain ReadingsTable, which starts with 5 columns and 5 rows. Grid calls take
// the column first, but the accessibility calls take the row first.
class ReadingsTableTest : public QObject {
  Q_OBJECT

private slots:
  void cellGeometry_data();
  void cellGeometry();
  void cellsOutsideTheGridAreIgnored();
  void resizingKeepsTheText();
  void cellColours_data();
  void cellColours();
  void disabledGridLooksEnabled();
  void headerCellsAreRaised();
  void textStartsTwoPixelsInAndIsClippedToItsCell();
  void neverTakesFocusUnlessAsked();
  void arrowKeysMoveTheCurrentCell_data();
  void arrowKeysMoveTheCurrentCell();
  void accessibleTable();
  void accessibleCellsOfAShrunkGridAreInvalid();
  void currentRowFollowsTheRowsThatGo();
  void accessibleCellsGoWithTheGrid();
};

void ReadingsTableTest::cellGeometry_data() {
  QTest::addColumn<int>("col");
  QTest::addColumn<int>("row");
  QTest::addColumn<QRect>("rect");

  QTest::addRow("first cell at the client area's corner") << 0 << 0 << QRect(2, 2, 20, 20);
  QTest::addRow("next column after one grid line") << 1 << 0 << QRect(23, 2, 30, 20);
  // Each column starts after the previous one and its line: 2 + 20 + 1 = 23, then 23 + 30 + 1 =
  // 54. This one covers x = 54 to 160, and its own line is at 161, the last pixel inside the
  // frame.
  QTest::addRow("last column leaves one line to the edge") << 2 << 0 << QRect(54, 2, 107, 20);
  QTest::addRow("next row after one grid line") << 0 << 1 << QRect(2, 23, 20, 20);
  // Five rows of 20 px, each with a 1 px line, come before it: 2 + 5 × 21 = 107.
  QTest::addRow("last row leaves one line to the edge") << 2 << 5 << QRect(54, 107, 107, 20);
  QTest::addRow("past the last column is empty") << 3 << 0 << QRect();
  QTest::addRow("above the first row is empty") << 0 << -1 << QRect();
}

void ReadingsTableTest::cellGeometry() {
  const auto grid = exampleGrid();
  // The frame takes 2 px on each side. The rest is used up exactly: 20 + 30 + 107 plus three lines
  // is 160, and 6 × 21 is 126.
  QCOMPARE(grid->contentsRect(), QRect(2, 2, 160, 126));
  QCOMPARE(grid->sizeHint(), QSize(164, 130));
  QFETCH(int, col);
  QFETCH(int, row);

  QTEST(grid->cellRect(col, row), "rect");
}

void ReadingsTableTest::cellsOutsideTheGridAreIgnored() {
  ReadingsTable grid; // 5 × 5
  // Column 5 is the first one past the end. Writing outside the grid must neither fail nor enlarge
  // it, and reading there gives an empty string.
  grid.setCell(5, 0, QStringLiteral("x"));
  grid.setCell(0, -1, QStringLiteral("x"));
  grid.setColWidth(7, 10);

  QCOMPARE(grid.cell(5, 0), QString());
  QCOMPARE(grid.cell(0, -1), QString());
  QCOMPARE(grid.colWidth(7), 0);
  // A new grid starts with cell (1, 1) current, the first one outside the fixed row and column.
  QCOMPARE(grid.currentCol(), 1);
  // The call is refused as a whole: row 3 would be allowed, but the row stays 1 as well.
  grid.setCurrentCell(0, 3); // a fixed cell cannot be current
  QCOMPARE(grid.currentCol(), 1);
  QCOMPARE(grid.currentRow(), 1);
}

void ReadingsTableTest::resizingKeepsTheText() {
  ReadingsTable grid;
  grid.setCell(1, 1, QStringLiteral("kept"));
  grid.setCell(4, 4, QStringLiteral("cut off"));
  grid.setCurrentCell(4, 4);

  // Drops columns 3 and 4 with their text. Growing again below adds empty columns rather than
  // bringing the old ones back.
  grid.setColCount(3);
  grid.setColCount(6);

  QCOMPARE(grid.cell(1, 1), QStringLiteral("kept"));
  QCOMPARE(grid.cell(4, 4), QString());
  // Column 5 did not exist before, so it takes the default width.
  QCOMPARE(grid.colWidth(5), grid.defaultColWidth());
  // The current column went from 4 to 2, the last one left after shrinking, and growing does not
  // restore it.
  QCOMPARE(grid.currentCol(), 2);
}

void ReadingsTableTest::cellColours_data() {
  QTest::addColumn<int>("col");
  QTest::addColumn<int>("row");
  QTest::addColumn<QColor>("background");
  QTest::addColumn<QColor>("text");

  QTest::addRow("plain cell: Text on the grid colour") << 2 << 2 << GridColor << ActiveText;
  // This row relies on (1, 1) being current from the start; the test itself never sets a current
  // cell.
  QTest::addRow("current cell: HighlightedText on Highlight")
      << 1 << 1 << ActiveHighlight << ActiveHighlightedText;
  QTest::addRow("fixed row: ButtonText on button face")
      << 1 << 0 << clBtnFace() << ActiveButtonText;
  QTest::addRow("fixed column: ButtonText on button face")
      << 0 << 2 << clBtnFace() << ActiveButtonText;
}

void ReadingsTableTest::cellColours() {
  const auto grid = exampleGrid();
  grid->setEnabled(false); // as the program keeps it
  QFETCH(int, col);
  QFETCH(int, row);
  // A block gives a solid area of the exact text colour. Thin, smoothed glyphs might have no pixel
  // that matches it.
  grid->setCell(col, row, Block);

  const QImage image = shot(*grid);
  const QRect cell = grid->cellRect(col, row);
  QTEST(image.pixelColor(backgroundProbe(cell)), "background");
  QFETCH(QColor, text);
  QVERIFY(hasColor(image, cell, text));
  // The grid is disabled here, so this grey would show up if the disabled palette were used for
  // the text.
  QVERIFY(!hasColor(image, cell, DisabledColor));
}

void ReadingsTableTest::disabledGridLooksEnabled() {
  const auto grid = exampleGrid();
  // The four texts cover each kind of cell: fixed row, fixed column, current and plain.
  grid->setCell(1, 0, QStringLiteral("t, s"));
  grid->setCell(0, 1, QStringLiteral("1"));
  grid->setCell(1, 1, QStringLiteral("120"));
  grid->setCell(2, 1, QStringLiteral("0.5"));
  // Must be taken before the grid is disabled, as it is the reference for the comparison.
  const QImage enabled = shot(*grid);

  grid->setEnabled(false);

  QCOMPARE(shot(*grid), enabled);
}

void ReadingsTableTest::headerCellsAreRaised() {
  const auto grid = exampleGrid();
  const QImage image = shot(*grid);
  const QRect header = grid->cellRect(1, 0);
  const QPoint middle = header.center();

  // The light edges are left and top, the dark ones right and bottom. They are probed halfway
  // along each side, away from the corners where two edges meet.
  QCOMPARE(image.pixelColor(header.left(), middle.y()), QColor(Qt::white));
  QCOMPARE(image.pixelColor(middle.x(), header.top()), QColor(Qt::white));
  QCOMPARE(image.pixelColor(header.right(), middle.y()), QColor(Qt::darkGray));
  QCOMPARE(image.pixelColor(middle.x(), header.bottom()), QColor(Qt::darkGray));
  // The grid lines after it.
  QCOMPARE(image.pixelColor(header.right() + 1, middle.y()), QColor(Qt::black));
  QCOMPARE(image.pixelColor(middle.x(), header.bottom() + 1), QColor(Qt::black));
}

void ReadingsTableTest::textStartsTwoPixelsInAndIsClippedToItsCell() {
  const auto grid = exampleGrid();
  // Twenty blocks are far wider than the 30 px column, so the text has to be cut off.
  grid->setCell(1, 2, Block.repeated(20));

  const QImage image = shot(*grid);
  const QRect cell = grid->cellRect(1, 2);
  const QRect text = inkBounds(image, cell, GridColor);
  // The cell starts at (23, 44), so the ink must start at (25, 46).
  QCOMPARE(text.topLeft(), cell.topLeft() + QPoint(2, 2));
  // Only the left side has a margin: clipped text runs up to the cell's last pixel, x = 52, and
  // the line at 53 stays black.
  QCOMPARE(text.right(), cell.right());
  QCOMPARE(image.pixelColor(cell.right() + 1, cell.center().y()), QColor(Qt::black));
  const QRect nextCell = grid->cellRect(2, 2);
  // An empty rectangle means that no pixel differs from the grid colour, so nothing spilled over
  // the line.
  QCOMPARE(inkBounds(image, nextCell, GridColor), QRect());
}

void ReadingsTableTest::neverTakesFocusUnlessAsked() {
  QWidget window;
  auto* before = new QLineEdit(&window);
  auto* grid = new ReadingsTable(&window); // enabled, to show it is not only the disabling
  auto* after = new QLineEdit(&window);
  before->setGeometry(0, 0, 100, 24);
  grid->setGeometry(0, 30, 164, 130);
  after->setGeometry(0, 170, 100, 24);
  window.show();
  QVERIFY(QTest::qWaitForWindowActive(&window));
  before->setFocus();
  QTRY_COMPARE(QApplication::focusWidget(), before);

  // A click and the Tab key are tried separately, because a focus policy can allow either one
  // without the other.
  QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(2, 2).center());
  QCOMPARE(QApplication::focusWidget(), before);
  QTest::keyClick(before, Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), after);

  // The owner can still opt in. Going back from the last edit now stops at the grid, which was
  // created between the two edits.
  grid->setFocusPolicy(Qt::StrongFocus);
  QTest::keyClick(after, Qt::Key_Backtab);
  QCOMPARE(QApplication::focusWidget(), grid);
}

void ReadingsTableTest::arrowKeysMoveTheCurrentCell_data() {
  QTest::addColumn<QList<int>>("keys");
  QTest::addColumn<QPoint>("current"); // (column, row)
  QTest::addRow("down a row") << QList<int>{Qt::Key_Down} << QPoint(1, 2);
  QTest::addRow("right a column") << QList<int>{Qt::Key_Right} << QPoint(2, 1);
  QTest::addRow("headers stop left and up") << QList<int>{Qt::Key_Left, Qt::Key_Up} << QPoint(1, 1);
  // One key more than needed each way: one Right reaches column 2 and four Downs reach row 5, so
  // the second Right and the fifth Down must do nothing.
  QTest::addRow("last row and column stop")
      << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down,
                    Qt::Key_Down,  Qt::Key_Down,  Qt::Key_Down}
      << QPoint(2, 5);
}

void ReadingsTableTest::arrowKeysMoveTheCurrentCell() {
  QFETCH(QList<int>, keys);
  QFETCH(QPoint, current);
  const auto grid = exampleGrid();
  grid->setFocusPolicy(Qt::StrongFocus);
  grid->setCell(2, 2, QStringLiteral("0.5"));
  grid->show();
  QVERIFY(QTest::qWaitForWindowActive(grid.get()));
  grid->setFocus();
  QTRY_VERIFY(grid->hasFocus());

  for (const int key : keys) {
    QTest::keyClick(grid.get(), Qt::Key(key));
  }

  QCOMPARE(QPoint(grid->currentCol(), grid->currentRow()), current);
  // The focused cell is the current one, for a screen reader to read.
  QAccessibleTableInterface* table =
      QAccessible::queryAccessibleInterface(grid.get())->tableInterface();
  // cellAt takes the row first, while the point holds (column, row), hence y before x.
  QVERIFY(table->cellAt(current.y(), current.x())->state().focused);
  // Checks another cell in the same column: row 2 when row 1 is current, otherwise row 1. Focus
  // must not be reported for both.
  QVERIFY(!table->cellAt(current.y() == 1 ? 2 : 1, current.x())->state().focused);
}

void ReadingsTableTest::accessibleTable() {
  const auto grid = exampleGrid();
  grid->setCell(1, 0, QStringLiteral("t, s"));
  grid->setCell(2, 0, QStringLiteral("C, mol/l"));
  grid->setCell(0, 3, QStringLiteral("3"));

  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid.get());
  QVERIFY(table);
  QCOMPARE(table->role(), QAccessible::Table);
  QAccessibleTableInterface* tableInterface = table->tableInterface();
  QVERIFY(tableInterface);
  QCOMPARE(tableInterface->columnCount(), 3);
  QCOMPARE(tableInterface->rowCount(), 6);
  // Fixed cells count as children too: 6 rows × 3 columns.
  QCOMPARE(table->childCount(), 18);
  QCOMPARE(tableInterface->columnDescription(2), QStringLiteral("C, mol/l"));
  QCOMPARE(tableInterface->rowDescription(3), QStringLiteral("3"));

  QAccessibleInterface* cell = tableInterface->cellAt(3, 2);
  QVERIFY(cell);
  QCOMPARE(cell->role(), QAccessible::Cell);
  // The first column after the fixed one holds data, not headers.
  QAccessibleInterface* firstData = tableInterface->cellAt(3, 1);
  QCOMPARE(firstData->role(), QAccessible::Cell);
  // The same cell object is asked again after the policy changes, so its state must be read from
  // the grid at the time of the call. The policy is put back afterwards.
  grid->setFocusPolicy(Qt::StrongFocus);
  QVERIFY(firstData->state().focusable);
  grid->setFocusPolicy(Qt::NoFocus);
  // Compares pointers, so asking for the same cell twice must return the same interface object.
  QCOMPARE(firstData->tableCellInterface()->rowHeaderCells(), {tableInterface->cellAt(3, 0)});
  QCOMPARE(cell->text(QAccessible::Name), QString());
  // Column 2, row 3 is the cell fetched above as (3, 2). Its name must follow the new text without
  // being fetched again.
  grid->setCell(2, 3, QStringLiteral("0.53125"));
  QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("0.53125"));
  QCOMPARE(cell->parent(), table);
  // Children are numbered row by row: row 3 × 3 columns + column 2 = 11. The next check goes the
  // other way, from number to cell.
  QCOMPARE(table->indexOfChild(cell), 3 * 3 + 2);
  QCOMPARE(table->child(3 * 3 + 2), cell);
  QCOMPARE(cell->rect().size(), QSize(107, 20));

  QAccessibleTableCellInterface* cellInterface = cell->tableCellInterface();
  QVERIFY(cellInterface);
  QCOMPARE(cellInterface->rowIndex(), 3);
  QCOMPARE(cellInterface->columnIndex(), 2);
  const QList<QAccessibleInterface*> columnHeaders = cellInterface->columnHeaderCells();
  QCOMPARE(columnHeaders.size(), 1);
  QCOMPARE(columnHeaders.first()->role(), QAccessible::ColumnHeader);
  QCOMPARE(columnHeaders.first()->text(QAccessible::Name), QStringLiteral("C, mol/l"));
  const QList<QAccessibleInterface*> rowHeaders = cellInterface->rowHeaderCells();
  QCOMPARE(rowHeaders.size(), 1);
  QCOMPARE(rowHeaders.first()->role(), QAccessible::RowHeader);
  QCOMPARE(rowHeaders.first()->text(QAccessible::Name), QStringLiteral("3"));
  // The AT-SPI bridge finds a column's header through the column's first
  // cell and a row's through the row's first: here the headers themselves.
  QCOMPARE(tableInterface->cellAt(0, 2)->tableCellInterface()->columnHeaderCells(), columnHeaders);
  QCOMPARE(tableInterface->cellAt(3, 0)->tableCellInterface()->rowHeaderCells(), rowHeaders);

  QVERIFY(!cellInterface->isSelected());
  // The current cell, (1, 1) by default, is what the table reports as selected.
  QCOMPARE(tableInterface->selectedCells(), {tableInterface->cellAt(1, 1)});

  // A cell lives in its table's window.
  grid->show();
  QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
  QVERIFY(cell->window() != nullptr);
  QCOMPARE(cell->window(), table->window());
}

void ReadingsTableTest::accessibleCellsOfAShrunkGridAreInvalid() {
  ReadingsTable grid;
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&grid);
  // The last cell of the default grid, so that removing rows is sure to take it away.
  QAccessibleInterface* cell = table->tableInterface()->cellAt(4, 4);
  QVERIFY(cell->isValid());

  grid.setRowCount(3);

  // A screen reader may still hold this object. After its row is gone it must answer with empty
  // values instead of reading past the grid.
  QVERIFY(!cell->isValid());
  QCOMPARE(cell->text(QAccessible::Name), QString());
  QCOMPARE(cell->role(), QAccessible::NoRole);
  // Three rows of five columns are left.
  QCOMPARE(table->childCount(), 15);
  QCOMPARE(table->tableInterface()->cellAt(4, 4), nullptr);
}

// The current cell stays in the grid when its row goes, and the table says so.
void ReadingsTableTest::currentRowFollowsTheRowsThatGo() {
  const auto grid = exampleGrid();
  grid->setCurrentCell(2, 5);
  QAccessibleTableInterface* table =
      QAccessible::queryAccessibleInterface(grid.get())->tableInterface();

  grid->setRowCount(4);

  // Rows 0 to 3 remain, so the current row moves from 5 to the last of them; the column does not
  // change.
  QCOMPARE(grid->currentRow(), 3);
  QCOMPARE(grid->currentCol(), 2);
  QCOMPARE(table->selectedCells(), {table->cellAt(3, 2)});
  grid->setRowCount(1); // the header row alone: nowhere else to be
  // The row stays 1 although only row 0 exists, so currentRow() may lie outside the grid. The
  // table then reports no selected cell.
  QCOMPARE(grid->currentRow(), 1);
  QCOMPARE(table->selectedCells(), {});
}

void ReadingsTableTest::accessibleCellsGoWithTheGrid() {
  auto grid = std::make_unique<ReadingsTable>();
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(grid.get());
  // The ids are taken while the grid is alive. Afterwards only they can be used, because the
  // interface pointers may no longer be valid.
  const QAccessible::Id tableId = QAccessible::uniqueId(table);
  const QAccessible::Id cellId = QAccessible::uniqueId(table->tableInterface()->cellAt(2, 2));

  grid.reset();

  // Looking up either id must give null: the cell's interface has to leave Qt's register along
  // with the table's, or a later lookup would return a dangling pointer.
  QCOMPARE(QAccessible::accessibleInterface(tableId), nullptr);
  QCOMPARE(QAccessible::accessibleInterface(cellId), nullptr);
}

QTEST_MAIN(ReadingsTableTest)
#include "ReadingsTableTest.moc"
