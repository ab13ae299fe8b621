// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFrame>
#include <QList>
#include <QString>

// A small table of text cells addressed as (column, row), both from 0. The
// first fixedCols columns and fixedRows rows are raised header cells. Each cell
// is followed on its right and below by a grid line; cells beyond the client
// area are cut off, as there are no scroll bars. The grid only shows, and a
// disabled grid looks exactly like an enabled one. It takes no focus unless
// given a focus policy; then the arrow keys move its current cell, which a
// screen reader reads with its headers.
class ReadingsTable : public QFrame {
  Q_OBJECT
  Q_PROPERTY(int colCount READ colCount WRITE setColCount)
  Q_PROPERTY(int rowCount READ rowCount WRITE setRowCount)
  Q_PROPERTY(int fixedCols READ fixedCols WRITE setFixedCols)
  Q_PROPERTY(int fixedRows READ fixedRows WRITE setFixedRows)
  Q_PROPERTY(int defaultColWidth READ defaultColWidth WRITE setDefaultColWidth)
  Q_PROPERTY(int defaultRowHeight READ defaultRowHeight WRITE setDefaultRowHeight)
  Q_PROPERTY(int gridLineWidth READ gridLineWidth WRITE setGridLineWidth)
  Q_PROPERTY(QColor color READ color WRITE setColor)

public:
  explicit ReadingsTable(QWidget* parent = nullptr);

  int colCount() const { return m_colCount; }
  int rowCount() const { return m_rowCount; }
  // Existing cells keep their text; fixed counts and the current cell are cut down to fit.
  void setColCount(int count);
  void setRowCount(int count);

  int fixedCols() const { return m_fixedCols; }
  int fixedRows() const { return m_fixedRows; }
  void setFixedCols(int count);
  void setFixedRows(int count);

  // Setting a default resizes every column (row) to it.
  int defaultColWidth() const { return m_defaultColWidth; }
  int defaultRowHeight() const { return m_defaultRowHeight; }
  void setDefaultColWidth(int width);
  void setDefaultRowHeight(int height);

  int gridLineWidth() const { return m_gridLineWidth; }
  void setGridLineWidth(int width);

  // The background of the cells that are not fixed.
  QColor color() const { return m_color; }
  void setColor(const QColor& color);

  // Addresses outside the grid read as empty and are ignored on write.
  QString cell(int col, int row) const;
  void setCell(int col, int row, const QString& text);

  int colWidth(int col) const;
  void setColWidth(int col, int width);
  int rowHeight(int row) const;
  void setRowHeight(int row, int height);

  // The current cell is one that is not fixed; other addresses are ignored.
  int currentCol() const { return m_currentCol; }
  int currentRow() const { return m_currentRow; }
  void setCurrentCell(int col, int row);

  // The cell without its grid lines, in widget coordinates; empty outside the grid.
  QRect cellRect(int col, int row) const;

  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

private:
  void announceCurrentCell();
  bool contains(int col, int row) const;
  bool isFixed(int col, int row) const;
  void reshape(int colCount, int rowCount);
  void structureChanged();
  void paintCell(QPainter& painter, const QPalette& palette, int col, int row) const;

  int m_colCount = 0;
  int m_rowCount = 0;
  int m_fixedCols = 1;
  int m_fixedRows = 1;
  int m_defaultColWidth = 64;
  int m_defaultRowHeight = 24;
  int m_gridLineWidth = 1;
  QColor m_color = Qt::white;
  int m_currentCol = 1;
  int m_currentRow = 1;
  QList<QString> m_cells; // row after row
  QList<int> m_colWidths;
  QList<int> m_rowHeights;
};
