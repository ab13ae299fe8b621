/*
 * Presents the grid to assistive technology as a table whose children are its cells, with the
 * fixed rows and columns as headers. The factory at the end hands Qt a GridTable; its cellAt makes
 * a GridCell on the first request for an address, registers it with Qt and remembers the id, so
 * later requests get the same object. Cells copy nothing and ask the grid again at each call. A
 * reported model change or the end of the table deletes them. Note the order of addresses: the
 * grid takes (column, row), Qt's table interface (row, column).
 */
#include "forms/widgets/TStringGridAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPoint>
#include <QPointer>
#include <QStringList>

#include "forms/widgets/TStringGrid.h"

namespace {

// A null and an empty QString compare equal, so removeAll() drops both and no double spaces arise:
// "Time", "", "s" become "Time s".
QString joinedTexts(const QStringList& texts) {
  QStringList present = texts;
  present.removeAll(QString());
  return present.join(QLatin1Char(' '));
}

// One address of the grid, not its content. When the grid shrinks the object stays, but isValid()
// turns false and the other answers become empty.
class GridCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
  GridCell(TStringGrid* grid, int col, int row) : m_grid(grid), m_col(col), m_row(row) {}

  // Only the upper bounds are tested, because cellAt() makes no cell with a negative address.
  bool isValid() const override {
    return m_grid && m_col < m_grid->colCount() && m_row < m_grid->rowCount();
  }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return m_grid ? table()->window() : nullptr; }

  QAccessibleInterface* parent() const override { return table(); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  // The text serves as the name alone; a description or value is answered empty, so it is not
  // offered twice.
  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name || !isValid())
      return QString();
    return m_grid->cell(m_col, m_row);
  }
  void setText(QAccessible::Text, const QString&) override {}

  // cellRect() is in widget coordinates, while accessibility clients expect screen coordinates.
  QRect rect() const override {
    const QRect local = localRect();
    if (local.isNull())
      return QRect();
    return QRect(m_grid->mapToGlobal(local.topLeft()), local.size());
  }

  // Rows are tested first, so where fixed rows and columns cross, as at (0, 0) with one of each,
  // the cell is a column header.
  QAccessible::Role role() const override {
    if (!isValid())
      return QAccessible::NoRole;
    if (m_row < m_grid->fixedRows())
      return QAccessible::ColumnHeader;
    if (m_col < m_grid->fixedCols())
      return QAccessible::RowHeader;
    return QAccessible::Cell;
  }

  QAccessible::State state() const override {
    QAccessible::State state;
    state.readOnly = true;
    state.selected = isSelected();
    // Without scroll bars, a cell beyond the client area can never be seen.
    state.invisible = !isValid() || !m_grid->contentsRect().intersects(localRect());
    return state;
  }

  // The cast picks the right base: the class has two, and a void* made from plain `this` would
  // point at the wrong one.
  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TableCellInterface)
      return static_cast<QAccessibleTableCellInterface*>(this);
    return nullptr;
  }

  bool isSelected() const override {
    return isValid() && m_grid->currentCol() == m_col && m_grid->currentRow() == m_row;
  }

  // With two fixed rows, a cell in column 3 gets the cells (3, 0) and (3, 1), top first. A header
  // has no headers of its own.
  QList<QAccessibleInterface*> columnHeaderCells() const override {
    QList<QAccessibleInterface*> headers;
    if (isHeader())
      return headers;
    for (int row = 0; row < m_grid->fixedRows(); ++row)
      headers.append(table()->tableInterface()->cellAt(row, m_col));
    return headers;
  }

  QList<QAccessibleInterface*> rowHeaderCells() const override {
    QList<QAccessibleInterface*> headers;
    if (isHeader())
      return headers;
    for (int col = 0; col < m_grid->fixedCols(); ++col)
      headers.append(table()->tableInterface()->cellAt(m_row, col));
    return headers;
  }

  int columnIndex() const override { return m_col; }
  int rowIndex() const override { return m_row; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }

  QAccessibleInterface* table() const override {
    return QAccessible::queryAccessibleInterface(m_grid.data());
  }

private:
  QRect localRect() const { return isValid() ? m_grid->cellRect(m_col, m_row) : QRect(); }

  // An invalid cell counts as a header, so both header lists return before they touch a grid that
  // may be gone.
  bool isHeader() const {
    return !isValid() || m_col < m_grid->fixedCols() || m_row < m_grid->fixedRows();
  }

  // Turns null when the grid is destroyed, which isValid() relies on.
  QPointer<TStringGrid> m_grid;
  int m_col;
  int m_row;
};

// Owns the cells it has made, through their ids in Qt's accessibility cache.
class GridTable : public QAccessibleWidget, public QAccessibleTableInterface {
public:
  explicit GridTable(TStringGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}
  ~GridTable() override { dropCells(); }

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TableInterface)
      return static_cast<QAccessibleTableInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }

  int childCount() const override { return grid()->colCount() * grid()->rowCount(); }

  // Children are numbered row after row: with 4 columns, index 6 is row 1, column 2. Without
  // columns childCount() is 0, so the division is never reached.
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount())
      return nullptr;
    return cellAt(index / grid()->colCount(), index % grid()->colCount());
  }

  // Only cells already made can be found, as any child a caller holds came from cellAt(). One that
  // the grid has shrunk away from answers -1.
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (auto it = m_cellIds.cbegin(); it != m_cellIds.cend(); ++it) {
      const QPoint address = it.key();
      if (QAccessible::accessibleInterface(it.value()) == child && child->isValid())
        return address.y() * grid()->colCount() + address.x();
    }
    return -1;
  }

  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }

  // Row comes first here but second in the key. An id of 0 means that the address has no cell yet,
  // as registered ids are never 0.
  QAccessibleInterface* cellAt(int row, int column) const override {
    if (row < 0 || row >= grid()->rowCount() || column < 0 || column >= grid()->colCount())
      return nullptr;
    const QPoint key(column, row);
    if (const QAccessible::Id id = m_cellIds.value(key))
      return QAccessible::accessibleInterface(id);
    // The cache gives each cell an id; the table deletes its cells by that id.
    auto* cell = new GridCell(grid(), column, row);
    m_cellIds.insert(key, QAccessible::registerAccessibleInterface(cell));
    return cell;
  }

  // The current cell is the selection; the user cannot change it.
  int selectedCellCount() const override { return int(selectedCells().size()); }
  // In a grid too small to hold the current cell, cellAt() answers null and the selection is
  // empty.
  QList<QAccessibleInterface*> selectedCells() const override {
    QList<QAccessibleInterface*> cells;
    if (QAccessibleInterface* current = cellAt(grid()->currentRow(), grid()->currentCol()))
      cells.append(current);
    return cells;
  }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return 0; }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override { return {}; }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int) const override { return false; }
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }

  // Headers: the cells of the fixed rows of a column, of the fixed columns of a row.
  QString columnDescription(int column) const override {
    QStringList texts;
    for (int row = 0; row < grid()->fixedRows(); ++row)
      texts.append(grid()->cell(column, row));
    return joinedTexts(texts);
  }

  QString rowDescription(int row) const override {
    QStringList texts;
    for (int col = 0; col < grid()->fixedCols(); ++col)
      texts.append(grid()->cell(col, row));
    return joinedTexts(texts);
  }

  int columnCount() const override { return grid()->colCount(); }
  int rowCount() const override { return grid()->rowCount(); }

  // The grid only ever reports a reset: the cells made so far may no longer exist.
  void modelChange(QAccessibleTableModelChangeEvent*) override { dropCells(); }

private:
  TStringGrid* grid() const { return static_cast<TStringGrid*>(widget()); }

  // Pointers handed out earlier dangle after this; the next cellAt() makes new cells.
  void dropCells() {
    for (const QAccessible::Id id : std::as_const(m_cellIds))
      QAccessible::deleteAccessibleInterface(id);
    m_cellIds.clear();
  }

  // Mutable because the const lookups fill it on demand.
  mutable QHash<QPoint, QAccessible::Id> m_cellIds; // key: (column, row)
};

} // namespace

// Qt asks with an object's class names from the most derived upwards. Answering to the grid's own
// name only lets a subclass be served by a factory of its own first.
QAccessibleInterface* stringGridAccessibleFactory(const QString& className, QObject* object) {
  auto* grid = qobject_cast<TStringGrid*>(object);
  if (grid && className == QLatin1String(TStringGrid::staticMetaObject.className()))
    return new GridTable(grid);
  return nullptr;
}
