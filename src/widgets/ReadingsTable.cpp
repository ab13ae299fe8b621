// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ReadingsTable.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QKeyEvent>
#include <QPainter>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <qdrawutil.h>

#include <algorithm>

#include "widgets/AccessibleFactory.h"
#include "widgets/ClassicColors.h"
#include "widgets/ClassicLook.h"

namespace {

// Draws a grid of text cells, some of its first columns and rows being headers, and presents it to
// screen readers as a table. Texts lie in one list, row after row, with widths and heights in
// lists beside it. A change of counts, sizes or headers ends in structureChanged(), which moves
// the current cell back into range, repaints and reports a reset, on which GridTable drops the
// cells it made. A changed text is reported for its own cell only. Events and GridTable number the
// cells alike: row times column count, plus column.
const QColor GridLineColor = Qt::black;
const QColor HeaderLightEdge = Qt::white;
const QColor HeaderDarkEdge = QColor(128, 128, 128);
constexpr int TextMargin = 2;

// Empty texts go first, so that a blank header leaves no double space: "A", "" and "B" give "A B".
QString joinedTexts(const QStringList& texts) {
  QStringList present = texts;
  present.removeAll(QString());
  return present.join(QLatin1Char(' '));
}

// One cell as a screen reader meets it. It holds only its address and reads text, place and state
// from the grid at each call, so it needs no update when they change.
class GridCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
  GridCell(ReadingsTable* grid, int col, int row) : m_grid(grid), m_col(col), m_row(row) {}

  // A cell can outlive its place in a grid that has shrunk, or the grid itself. The other methods
  // test this before they read through m_grid.
  bool isValid() const override {
    return m_grid && m_col < m_grid->colCount() && m_row < m_grid->rowCount();
  }
  // A cell is no QObject, so events about it are sent for the grid with the cell's child index.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return m_grid ? table()->window() : nullptr; }

  QAccessibleInterface* parent() const override { return table(); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text t) const override {
    // The cell's text is its name; other kinds of text, such as a description or value, come back
    // empty.
    if (t != QAccessible::Name || !isValid()) {
      return QString();
    }
    return m_grid->cell(m_col, m_row);
  }
  void setText(QAccessible::Text, const QString&) override {}

  QRect rect() const override {
    const QRect local = localRect();
    if (local.isNull()) {
      return QRect();
    }
    // Only the corner needs mapping to the screen, as the size stays the same.
    return QRect(m_grid->mapToGlobal(local.topLeft()), local.size());
  }

  QAccessible::Role role() const override {
    if (!isValid()) {
      return QAccessible::NoRole;
    }
    // Rows are tested first, so a corner cell, in both a fixed row and a fixed column, is a column
    // header.
    if (m_row < m_grid->fixedRows()) {
      return QAccessible::ColumnHeader;
    }
    if (m_col < m_grid->fixedCols()) {
      return QAccessible::RowHeader;
    }
    return QAccessible::Cell;
  }

  QAccessible::State state() const override {
    QAccessible::State state;
    state.readOnly = true;
    state.selected = isSelected();
    // Follows the grid's focus policy: while that is NoFocus, as the constructor leaves it, no
    // cell is focusable.
    state.focusable = isValid() && m_grid->focusPolicy() != Qt::NoFocus && !isHeader();
    state.focused = isSelected() && m_grid->hasFocus();
    // Without scroll bars, a cell beyond the client area can never be seen.
    state.invisible = !isValid() || !m_grid->contentsRect().intersects(localRect());
    return state;
  }

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TableCellInterface) {
      // The cast moves the pointer to the second base class; a plain `this` turned into void*
      // would point at the wrong one.
      return static_cast<QAccessibleTableCellInterface*>(this);
    }
    return nullptr;
  }

  bool isSelected() const override {
    return isValid() && m_grid->currentCol() == m_col && m_grid->currentRow() == m_row;
  }

  // A bridge that asks for a column's header asks the column's first cell,
  // which here is that header itself: a header cell of a fixed row answers
  // with its column's headers too, as a row header of a fixed column does.
  QList<QAccessibleInterface*> columnHeaderCells() const override {
    QList<QAccessibleInterface*> headers;
    // Cells in the fixed columns get no column headers. With one fixed row and one fixed column,
    // the cell at column 2, row 3 gets the cell at column 2, row 0 here, and the one at column 0,
    // row 3 from rowHeaderCells().
    if (!isValid() || m_col < m_grid->fixedCols()) {
      return headers;
    }
    for (int row = 0; row < m_grid->fixedRows(); ++row) {
      // cellAt() takes the row first, while the grid's own methods take the column first.
      headers.append(table()->tableInterface()->cellAt(row, m_col));
    }
    return headers;
  }

  QList<QAccessibleInterface*> rowHeaderCells() const override {
    QList<QAccessibleInterface*> headers;
    if (!isValid() || m_row < m_grid->fixedRows()) {
      return headers;
    }
    for (int col = 0; col < m_grid->fixedCols(); ++col) {
      headers.append(table()->tableInterface()->cellAt(m_row, col));
    }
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

  bool isHeader() const {
    // Validity comes first, as the other two tests read through m_grid.
    return !isValid() || m_col < m_grid->fixedCols() || m_row < m_grid->fixedRows();
  }

  // Becomes null when the grid is destroyed, which isValid() then reports.
  QPointer<ReadingsTable> m_grid;
  int m_col;
  int m_row;
};

// The grid as a table for screen readers. It makes cells only when asked, keeps their ids and
// deletes them itself, on a reset or at its own end.
class GridTable : public QAccessibleWidget, public QAccessibleTableInterface {
public:
  explicit GridTable(ReadingsTable* grid) : QAccessibleWidget(grid, QAccessible::Table) {}
  ~GridTable() override { dropCells(); }

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TableInterface) {
      return static_cast<QAccessibleTableInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(t);
  }

  int childCount() const override { return grid()->colCount() * grid()->rowCount(); }

  QAccessibleInterface* child(int index) const override {
    // An empty grid has no valid index, so the division below never meets a column count of zero.
    if (index < 0 || index >= childCount()) {
      return nullptr;
    }
    // With 5 columns, index 7 is row 1, column 2.
    return cellAt(index / grid()->colCount(), index % grid()->colCount());
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    // Searches only the cells made so far; any other interface, or a cell no longer in the grid,
    // gives −1.
    for (auto it = m_cellIds.cbegin(); it != m_cellIds.cend(); ++it) {
      const QPoint address = it.key();
      if (QAccessible::accessibleInterface(it.value()) == child && child->isValid()) {
        return address.y() * grid()->colCount() + address.x();
      }
    }
    return -1;
  }

  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }

  QAccessibleInterface* cellAt(int row, int column) const override {
    // An address outside the grid gives null, which selectedCells() relies on when there is no
    // current cell.
    if (row < 0 || row >= grid()->rowCount() || column < 0 || column >= grid()->colCount()) {
      return nullptr;
    }
    const QPoint key(column, row);
    // A missing key yields 0, which is never a cell's id. A known cell comes back as the same
    // object.
    if (const QAccessible::Id id = m_cellIds.value(key)) {
      return QAccessible::accessibleInterface(id);
    }
    // The cache gives each cell an id; the table deletes its cells by that id.
    auto* cell = new GridCell(grid(), column, row);
    m_cellIds.insert(key, QAccessible::registerAccessibleInterface(cell));
    return cell;
  }

  // The current cell is the selection; the user cannot change it.
  int selectedCellCount() const override { return int(selectedCells().size()); }
  QList<QAccessibleInterface*> selectedCells() const override {
    QList<QAccessibleInterface*> cells;
    if (QAccessibleInterface* current = cellAt(grid()->currentRow(), grid()->currentCol())) {
      cells.append(current);
    }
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
    for (int row = 0; row < grid()->fixedRows(); ++row) {
      // cell() gives an empty text for a column outside the grid, so such a column has an empty
      // description.
      texts.append(grid()->cell(column, row));
    }
    return joinedTexts(texts);
  }

  QString rowDescription(int row) const override {
    QStringList texts;
    for (int col = 0; col < grid()->fixedCols(); ++col) {
      texts.append(grid()->cell(col, row));
    }
    return joinedTexts(texts);
  }

  int columnCount() const override { return grid()->colCount(); }
  int rowCount() const override { return grid()->rowCount(); }

  // The grid only ever reports a reset: the cells made so far may no longer exist.
  void modelChange(QAccessibleTableModelChangeEvent*) override { dropCells(); }

private:
  ReadingsTable* grid() const { return static_cast<ReadingsTable*>(widget()); }

  void dropCells() {
    for (const QAccessible::Id id : std::as_const(m_cellIds)) {
      QAccessible::deleteAccessibleInterface(id);
    }
    // The ids must go with the cells, or cellAt() would look up deleted ones instead of making new
    // cells.
    m_cellIds.clear();
  }

  // Mutable because cellAt(), a const method, fills it.
  mutable QHash<QPoint, QAccessible::Id> m_cellIds; // key: (column, row)
};

QAccessibleInterface* MakeAccessible(ReadingsTable* grid) { return new GridTable(grid); }

} // namespace

ReadingsTable::ReadingsTable(QWidget* parent) : QFrame(parent) {
  InstallAccessibleFactory<ReadingsTable, MakeAccessible>();

  setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
  setFocusPolicy(Qt::NoFocus);
  // Gives the lists their first contents, so the counts, texts and sizes agree from the start.
  reshape(5, 5);
}

void ReadingsTable::setColCount(int count) { reshape(std::max(count, 0), m_rowCount); }

void ReadingsTable::setRowCount(int count) { reshape(m_colCount, std::max(count, 0)); }

void ReadingsTable::setFixedCols(int count) {
  // Limited by the present count, so the columns must be set first: asking for 7 fixed columns of
  // 5 gives 5, and adding columns later does not raise it.
  m_fixedCols = std::clamp(count, 0, m_colCount);
  structureChanged();
}

void ReadingsTable::setFixedRows(int count) {
  m_fixedRows = std::clamp(count, 0, m_rowCount);
  structureChanged();
}

void ReadingsTable::setDefaultColWidth(int width) {
  m_defaultColWidth = std::max(width, 0);
  // Replaces widths set one by one as well, so setColWidth() must come after this.
  m_colWidths.fill(m_defaultColWidth);
  structureChanged();
}

void ReadingsTable::setDefaultRowHeight(int height) {
  m_defaultRowHeight = std::max(height, 0);
  m_rowHeights.fill(m_defaultRowHeight);
  structureChanged();
}

void ReadingsTable::setGridLineWidth(int width) {
  m_gridLineWidth = std::max(width, 0);
  structureChanged();
}

void ReadingsTable::setColor(const QColor& color) {
  m_color = color;
  // The colour moves no cell, so a repaint is enough and cells made for a screen reader stay.
  update();
}

QString ReadingsTable::cell(int col, int row) const {
  // With 5 columns, column 2 of row 1 is at index 7. An address outside the grid reads as an empty
  // text.
  return contains(col, row) ? m_cells.at(row * m_colCount + col) : QString();
}

void ReadingsTable::setCell(int col, int row, const QString& text) {
  if (!contains(col, row)) {
    return;
  }
  QString& stored = m_cells[row * m_colCount + col];
  // An unchanged text causes neither a repaint nor an event for the screen reader.
  if (stored == text) {
    return;
  }
  stored = text;
  update(cellRect(col, row));
  if (QAccessible::isActive()) {
    QAccessibleEvent event(this, QAccessible::NameChanged);
    // The same numbering as in GridTable::child(), which turns the index back into the cell.
    event.setChild(row * m_colCount + col);
    QAccessible::updateAccessibility(&event);
  }
}

int ReadingsTable::colWidth(int col) const {
  return col >= 0 && col < m_colCount ? m_colWidths.at(col) : 0;
}

void ReadingsTable::setColWidth(int col, int width) {
  if (col < 0 || col >= m_colCount) {
    return;
  }
  m_colWidths[col] = std::max(width, 0);
  structureChanged();
}

int ReadingsTable::rowHeight(int row) const {
  return row >= 0 && row < m_rowCount ? m_rowHeights.at(row) : 0;
}

void ReadingsTable::setRowHeight(int row, int height) {
  if (row < 0 || row >= m_rowCount) {
    return;
  }
  m_rowHeights[row] = std::max(height, 0);
  structureChanged();
}

void ReadingsTable::setCurrentCell(int col, int row) {
  // Headers and addresses outside the grid are refused, and the current cell stays;
  // keyPressEvent() relies on this at the edges.
  if (!contains(col, row) || isFixed(col, row)) {
    return;
  }
  // The old cell is marked for repainting before the fields change, the new one after, so the
  // highlight leaves one and appears on the other.
  update(cellRect(m_currentCol, m_currentRow));
  m_currentCol = col;
  m_currentRow = row;
  update(cellRect(m_currentCol, m_currentRow));
  // Without focus nothing is announced; focusInEvent() does so when the focus arrives.
  if (hasFocus()) {
    announceCurrentCell();
  }
}

void ReadingsTable::keyPressEvent(QKeyEvent* event) {
  // A grid that takes no focus, or a key with a modifier, leaves the event to the base class.
  if (focusPolicy() == Qt::NoFocus || event->modifiers() != Qt::NoModifier) {
    QFrame::keyPressEvent(event);
    return;
  }
  int col = m_currentCol;
  int row = m_currentRow;
  switch (event->key()) {
  case Qt::Key_Left:
    --col;
    break;
  case Qt::Key_Right:
    ++col;
    break;
  case Qt::Key_Up:
    --row;
    break;
  case Qt::Key_Down:
    ++row;
    break;
  default:
    QFrame::keyPressEvent(event);
    return;
  }
  // At an edge the key goes nowhere, as in a spreadsheet.
  setCurrentCell(col, row);
  // Accepted even when the cell did not move, so an arrow key at an edge does not pass to the
  // parent widget.
  event->accept();
}

void ReadingsTable::focusInEvent(QFocusEvent* event) {
  QFrame::focusInEvent(event);
  update(cellRect(m_currentCol, m_currentRow));
  // After Qt has told of the grid's own focus, or a screen reader would stay
  // on the grid.
  QTimer::singleShot(0, this, [this] {
    // The focus may have moved on before the timer fires. With the grid as the timer's context,
    // the call is dropped if the grid is destroyed first.
    if (hasFocus()) {
      announceCurrentCell();
    }
  });
}

void ReadingsTable::focusOutEvent(QFocusEvent* event) {
  QFrame::focusOutEvent(event);
  // Repaints the cell without its focus frame; its highlight stays.
  update(cellRect(m_currentCol, m_currentRow));
}

void ReadingsTable::announceCurrentCell() {
  // A screen reader follows the focus into the cell, which it reads with
  // its column and row headers.
  if (QAccessible::isActive() && contains(m_currentCol, m_currentRow)) {
    QAccessibleEvent event(this, QAccessible::Focus);
    event.setChild(m_currentRow * m_colCount + m_currentCol);
    QAccessible::updateAccessibility(&event);
  }
}

// The cell's area without its grid line, which lies to the right and below. With columns 50 wide
// and a line of 1, column 2 starts 102 pixels from the left of the contents. The result may reach
// beyond the client area.
QRect ReadingsTable::cellRect(int col, int row) const {
  if (!contains(col, row)) {
    return QRect();
  }
  QPoint topLeft = contentsRect().topLeft();
  for (int c = 0; c < col; ++c) {
    topLeft.rx() += m_colWidths.at(c) + m_gridLineWidth;
  }
  for (int r = 0; r < row; ++r) {
    topLeft.ry() += m_rowHeights.at(r) + m_gridLineWidth;
  }
  return QRect(topLeft, QSize(m_colWidths.at(col), m_rowHeights.at(row)));
}

QSize ReadingsTable::sizeHint() const {
  int width = 2 * frameWidth();
  for (int w : m_colWidths) {
    // Each column brings its line, the last one too: five columns of 50 with a line of 1 take 255,
    // plus the frame on both sides.
    width += w + m_gridLineWidth;
  }
  int height = 2 * frameWidth();
  for (int h : m_rowHeights) {
    height += h + m_gridLineWidth;
  }
  return QSize(width, height);
}

bool ReadingsTable::contains(int col, int row) const {
  return col >= 0 && col < m_colCount && row >= 0 && row < m_rowCount;
}

bool ReadingsTable::isFixed(int col, int row) const {
  // Tests no lower or upper bounds, so callers pass only addresses inside the grid.
  return col < m_fixedCols || row < m_fixedRows;
}

void ReadingsTable::reshape(int colCount, int rowCount) {
  QList<QString> cells(qsizetype(colCount) * rowCount);
  for (int row = 0; row < std::min(rowCount, m_rowCount); ++row) {
    for (int col = 0; col < std::min(colCount, m_colCount); ++col) {
      // Each text moves to its index under the new column count: going from 5 columns to 3, column
      // 2 of row 1 moves from index 7 to 5. The old counts must stay until this is done; texts
      // outside the new shape are lost.
      cells[row * colCount + col] = m_cells.at(row * m_colCount + col);
    }
  }
  m_cells = std::move(cells);
  // Columns that remain keep their widths; only added ones take the default.
  m_colWidths.resize(colCount, m_defaultColWidth);
  m_rowHeights.resize(rowCount, m_defaultRowHeight);
  m_colCount = colCount;
  m_rowCount = rowCount;
  // Must come before structureChanged(), whose clamping needs fixed counts no larger than the
  // counts.
  m_fixedCols = std::min(m_fixedCols, colCount);
  m_fixedRows = std::min(m_fixedRows, rowCount);
  structureChanged();
}

void ReadingsTable::structureChanged() {
  // Keep the current cell out of the headers, even when no other cell is left.
  m_currentCol = std::clamp(m_currentCol, m_fixedCols, std::max(m_fixedCols, m_colCount - 1));
  // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
  // not allow. With one row, and that one fixed, the current row becomes 1, outside the grid, so
  // contains() fails and no cell is current.
  m_currentRow = std::clamp(m_currentRow, m_fixedRows, std::max(m_fixedRows, m_rowCount - 1));
  updateGeometry();
  update();
  if (QAccessible::isActive()) {
    // Leads to GridTable::modelChange(), which deletes the cells made for the old structure.
    QAccessibleTableModelChangeEvent event(this, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&event);
  }
}

void ReadingsTable::paintEvent(QPaintEvent*) {
  // The Active colours at all times: the program disables the grid only to keep
  // the user out of it, not to grey it.
  QPalette palette = this->palette();
  // Changes only the local copy, from which the panel and the cells take their colours.
  palette.setCurrentColorGroup(QPalette::Active);

  QPainter painter(this);
  qDrawWinPanel(&painter, rect(), palette, true);
  const QRect client = contentsRect();
  painter.fillRect(client, m_color);
  // Set after the panel is drawn, it keeps cells that reach past the client area from painting
  // over the frame.
  painter.setClipRect(client);
  painter.setFont(font());
  for (int row = 0; row < m_rowCount; ++row) {
    for (int col = 0; col < m_colCount; ++col) {
      paintCell(painter, palette, col, row);
    }
  }
}

void ReadingsTable::paintCell(QPainter& painter, const QPalette& palette, int col, int row) const {
  const QRect area = cellRect(col, row);
  // Fills the cell and its line in the line's colour; the fills below cover the cell alone and
  // leave the line at its right and bottom. With a line width of 0 none remains.
  painter.fillRect(area.adjusted(0, 0, m_gridLineWidth, m_gridLineWidth), GridLineColor);

  QColor textColor = palette.color(QPalette::Text);
  if (isFixed(col, row)) {
    painter.fillRect(area, clBtnFace());
    // Light edges at the top and left, dark ones at the bottom and right, make the header look
    // raised. The dark ones come last and so take the two corners they share with the light ones.
    painter.fillRect(QRect(area.left(), area.top(), area.width(), 1), HeaderLightEdge);
    painter.fillRect(QRect(area.left(), area.top(), 1, area.height()), HeaderLightEdge);
    painter.fillRect(QRect(area.left(), area.bottom(), area.width(), 1), HeaderDarkEdge);
    painter.fillRect(QRect(area.right(), area.top(), 1, area.height()), HeaderDarkEdge);
    textColor = palette.color(QPalette::ButtonText);
  } else if (col == m_currentCol && row == m_currentRow) {
    // The highlight does not depend on focus; only the frame drawn at the end does.
    painter.fillRect(area, palette.color(QPalette::Highlight));
    textColor = palette.color(QPalette::HighlightedText);
  } else {
    painter.fillRect(area, m_color);
  }

  // A rectangle given to drawText also clips the text to it.
  painter.setPen(textColor);
  painter.drawText(area.adjusted(TextMargin, TextMargin, 0, 0),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   m_cells.at(row * m_colCount + col));

  // Drawn last, so that neither the fill nor the text covers it, and one pixel inside the cell.
  if (hasFocus() && col == m_currentCol && row == m_currentRow) {
    DrawFocusFrame(painter, *this, area.adjusted(1, 1, -1, -1), palette.color(QPalette::Highlight));
  }
}
