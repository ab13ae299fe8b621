// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocol/ProtocolDocument.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFont>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QStringList>
#include <QTextOption>

#include <algorithm>
#include <numeric>
#include <vector>

#include "protocol/ProtocolWords.h"
#include "shared/PlainMessage.h"
#include "widgets/PlotWidget.h"

namespace {

using Table = ProtocolTable;

// The protocol's pages, laid out top to bottom as they are painted. A block
// that does not fit the rest of a page starts the next one, so nothing but a
// long table's rows is ever split, and a table split goes on under its header.
// It only measures and draws words made beforehand.
class ProtocolLayout {
public:
  ProtocolLayout(QPainter& painter, QPagedPaintDevice& device);

  void Paint(const ProtocolWords& words);

private:
  // A table's column widths and row heights in device units, measured once so that the page breaks
  // and the drawing use the same numbers.
  struct TableSize {
    std::vector<double> columns, rows;
    double width() const { return std::accumulate(columns.begin(), columns.end(), 0.0); }
    double height() const { return std::accumulate(rows.begin(), rows.end(), 0.0); }
  };

  // Device units for a length on paper: at 1200 dpi, 1.5 mm gives 1.5 * 1200 / 25.4, about 70.9.
  // The vertical resolution serves for widths too.
  double Mm(double millimetres) const { return millimetres * m_dpi / 25.4; }
  // The space between a table cell's edge and its text.
  double CellPadding() const { return Mm(1.5); }
  double TextHeight(const QString& text, const QFont& font, double width) const;
  // A heading in bold with the space under it; drawn at the current line,
  // which moves under it.
  double HeadingHeight(const QString& heading) const;
  void DrawHeading(const QString& heading, double height);
  void DrawText(const QRectF& box, const QString& text, const QFont& font,
                Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) const;

  TableSize Measure(const Table& table, double maxWidth) const;
  void DrawRow(const Table& table, const TableSize& size, std::size_t row, QPointF at) const;
  void DrawTable(const Table& table, const TableSize& size, QPointF at) const;

  // Starts a new page unless `height` fits under what the page already holds.
  void Reserve(double height);
  void NewPage();
  // The page's number at its foot.
  void NumberPage();
  void Paragraph(const QString& text, const QFont& font, Qt::Alignment alignment, double below);
  // A heading, then the table, its rows split over pages where they must be.
  void FlowingTable(const QString& heading, const Table& table);
  void RunBlock(const ProtocolRunWords& run);
  void EnergyBlanks(const QString& heading, const QStringList& lines);

  QPainter& m_painter;
  QPagedPaintDevice& m_device;
  // Members are initialised in the order they are declared: m_dpi must stand before m_pageHeight,
  // whose value goes through Mm(), and m_body and m_table before the fonts copied from them.
  double m_dpi;
  double m_width;
  double m_pageHeight; // above the page's number
  // Where the next block starts, measured from the top of the current page; 0 means that nothing
  // has been laid out on it yet.
  double m_y = 0;
  int m_page = 0;
  QFont m_body, m_bold, m_title, m_table, m_tableHeader, m_plot;
};

ProtocolLayout::ProtocolLayout(QPainter& painter, QPagedPaintDevice& device)
    : m_painter(painter), m_device(device), m_dpi(device.logicalDpiY()), m_width(device.width()),
      m_pageHeight(device.height() - Mm(10)),
      // Fonts that have Cyrillic, embedded in the PDF so the text can be searched.
      m_body(QStringLiteral("Liberation Serif"), 11), m_bold(m_body), m_title(m_body),
      m_table(QStringLiteral("Liberation Serif"), 10), m_tableHeader(m_table),
      m_plot(QStringLiteral("Liberation Sans"), 8) {
  m_bold.setBold(true);
  m_title.setBold(true);
  m_title.setPointSizeF(15);
  m_tableHeader.setBold(true);
}

// Wraps by the same rule as DrawText, so a box of this height holds the text when it is drawn at
// the same width. It leaves `font` set on the painter.
double ProtocolLayout::TextHeight(const QString& text, const QFont& font, double width) const {
  m_painter.setFont(font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  return m_painter.boundingRect(QRectF(0, 0, width, m_pageHeight), text, option).height();
}

void ProtocolLayout::DrawText(const QRectF& box, const QString& text, const QFont& font,
                              Qt::Alignment alignment) const {
  m_painter.setFont(font);
  QTextOption option(alignment);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  m_painter.drawText(box, text, option);
}

// The first row sets the number of columns; a shorter row reads as empty cells at its end. Widths
// are settled before heights, since the height of a cell depends on where its text wraps.
ProtocolLayout::TableSize ProtocolLayout::Measure(const Table& table, double maxWidth) const {
  const double padding = CellPadding();
  const auto fontOf = [&](std::size_t row) {
    return table.header && row == 0 ? m_tableHeader : m_table;
  };
  TableSize size;
  const std::size_t columns = table.rows.empty() ? 0 : table.rows[0].size();
  std::vector<double> natural(columns, 0.0);
  for (std::size_t row = 0; row < table.rows.size(); ++row) {
    const QFontMetricsF metrics(fontOf(row), &m_device);
    for (std::size_t column = 0; column < columns; ++column) {
      natural[column] = std::max(natural[column], metrics.horizontalAdvance(table.rows[row].value(
                                                      static_cast<qsizetype>(column))) +
                                                      2 * padding + 1);
    }
  }
  // As wide as the content, or shared out: the narrow columns keep their
  // width and the wide ones split what is left, wrapping their text.
  size.columns = natural;
  if (std::accumulate(natural.begin(), natural.end(), 0.0) > maxWidth) {
    std::vector<std::size_t> order(columns);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return natural[a] < natural[b]; });
    // Going from the narrowest up, each column takes its own width or an even share of what is
    // left. With 100 to share among 20, 50 and 70, the shares are 33.3, 40 and 40, so the columns
    // get 20, 40 and 40. The rising order matters: what a narrow column leaves over widens the
    // shares of those after it.
    double left = maxWidth;
    for (std::size_t i = 0; i < columns; ++i) {
      const double share = left / static_cast<double>(columns - i);
      size.columns[order[i]] = std::min(natural[order[i]], share);
      left -= size.columns[order[i]];
    }
  }
  for (std::size_t row = 0; row < table.rows.size(); ++row) {
    double height = 0;
    for (std::size_t column = 0; column < columns; ++column) {
      // The width less the padding on both sides is the box DrawRow gives the text; the two must
      // change together, or the text would wrap into more lines than were measured.
      height = std::max(height, TextHeight(table.rows[row].value(static_cast<qsizetype>(column)),
                                           fontOf(row), size.columns[column] - 2 * padding));
    }
    // The tallest cell sets the row's height, with 0.8 mm to spare above and below, as the text is
    // centred vertically.
    size.rows.push_back(height + 2 * Mm(0.8));
  }
  return size;
}

void ProtocolLayout::DrawRow(const Table& table, const TableSize& size, std::size_t row,
                             QPointF at) const {
  const double padding = CellPadding();
  const bool header = table.header && row == 0;
  double x = at.x();
  m_painter.setPen(QPen(Qt::black, Mm(0.2)));
  for (std::size_t column = 0; column < size.columns.size(); ++column) {
    const QRectF cell(x, at.y(), size.columns[column], size.rows[row]);
    m_painter.setBrush(header ? QBrush(QColor(235, 235, 235)) : QBrush(Qt::NoBrush));
    m_painter.drawRect(cell);
    DrawText(cell.adjusted(padding, 0, -padding, 0),
             table.rows[row].value(static_cast<qsizetype>(column)),
             header ? m_tableHeader : m_table,
             (header ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    x += size.columns[column];
  }
  // The brush stays on the painter, so the header's grey is taken off here before anything else is
  // drawn.
  m_painter.setBrush(Qt::NoBrush);
}

void ProtocolLayout::DrawTable(const Table& table, const TableSize& size, QPointF at) const {
  for (std::size_t row = 0; row < table.rows.size(); ++row) {
    DrawRow(table, size, row, at);
    at.ry() += size.rows[row];
  }
}

void ProtocolLayout::Reserve(double height) {
  // A block at the top of a page stays there even if it is taller than the page, as a new page
  // would give it no more room. With 260 to a page and 240 used, a block of 20 still fits, while
  // one of 30 moves on.
  if (m_y > 0 && m_y + height > m_pageHeight) {
    NewPage();
  }
}

// Laying out goes on from the top of the new page, so a caller must not reuse a position it took
// from m_y before the break.
void ProtocolLayout::NewPage() {
  m_device.newPage();
  m_y = 0;
  NumberPage();
}

void ProtocolLayout::NumberPage() {
  ++m_page;
  // The strip below m_pageHeight, 10 mm high, is kept out of the blocks' reckoning, so the number
  // does not meet a block that was fitted to the page.
  DrawText(QRectF(0, m_pageHeight, m_width, m_device.height() - m_pageHeight),
           QString::number(m_page), m_body, Qt::AlignRight | Qt::AlignBottom);
}

void ProtocolLayout::Paragraph(const QString& text, const QFont& font, Qt::Alignment alignment,
                               double below) {
  const double height = TextHeight(text, font, m_width);
  Reserve(height);
  DrawText(QRectF(0, m_y, m_width, height), text, font, alignment);
  // The space below is not reserved: it may carry m_y past the end of the page, and the next
  // Reserve then starts a new one.
  m_y += height + below;
}

double ProtocolLayout::HeadingHeight(const QString& heading) const {
  return TextHeight(heading, m_bold, m_width) + Mm(1.5);
}

void ProtocolLayout::DrawHeading(const QString& heading, double height) {
  // Aligned to the top, so the 1.5 mm that HeadingHeight adds falls between the heading and what
  // follows.
  DrawText(QRectF(0, m_y, m_width, height), heading, m_bold, Qt::AlignLeft | Qt::AlignTop);
  m_y += height;
}

// Needs at least one row, since the first row's height is read unasked; Paint leaves out empty
// tables before it comes here.
void ProtocolLayout::FlowingTable(const QString& heading, const Table& table) {
  const TableSize size = Measure(table, m_width);
  const double headingHeight = HeadingHeight(heading);
  // The heading never stands alone at the foot of a page.
  Reserve(headingHeight + size.rows[0] + (size.rows.size() > 1 ? size.rows[1] : 0.0));
  DrawHeading(heading, headingHeight);
  for (std::size_t row = 0; row < table.rows.size(); ++row) {
    // Row 0 is left out of the test because its room was reserved together with the heading. On a
    // new page it is drawn again, and its height counts before the current row is placed.
    if (row > 0 && m_y + size.rows[row] > m_pageHeight) {
      NewPage();
      DrawRow(table, size, 0, QPointF(0, m_y));
      m_y += size.rows[0];
    }
    DrawRow(table, size, row, QPointF(0, m_y));
    m_y += size.rows[row];
  }
  m_y += Mm(6);
}

// Measures every part first, reserves their whole height at once and only then draws, so that no
// page break can fall inside the block.
void ProtocolLayout::RunBlock(const ProtocolRunWords& run) {
  const Table& conditions = run.conditions;
  const Table& readings = run.readings;
  const TableSize conditionsSize = Measure(conditions, m_width);
  const TableSize readingsSize = Measure(readings, m_width);
  const double gap = Mm(2.5);
  const double tablesWidth = std::max(conditionsSize.width(), readingsSize.width());
  const double tablesHeight = conditionsSize.height() + gap + readingsSize.height();

  // The plot beside the tables while it can keep a readable width, else
  // under them.
  const double besideWidth = m_width - tablesWidth - Mm(6);
  // On A4 the text is 210 - 20 - 15 = 175 mm wide. Tables 80 mm wide leave 175 - 80 - 6 = 89 mm,
  // so the plot stands beside them; tables 100 mm wide leave 69 mm, so it goes below, 140 mm wide.
  const bool beside = besideWidth >= Mm(80);
  // Beside the tables the plot is as tall as they are, but at least 55 mm; below them it is always
  // 55 mm.
  const QSizeF plotSize = beside ? QSizeF(besideWidth, std::max(tablesHeight, Mm(55)))
                                 : QSizeF(std::min(m_width, Mm(140)), Mm(55));

  const QString& heading = run.heading;
  const double headingHeight = HeadingHeight(heading);
  const bool ended = !run.blanks.isEmpty();
  // The 3 mm end up above the blanks, because they are drawn at the bottom of their box. A run
  // without blanks takes no height for them.
  const double blanksHeight = ended ? Mm(3) + TextHeight(run.blanks, m_body, m_width) : 0.0;
  const double bodyHeight =
      beside ? std::max(tablesHeight, plotSize.height()) : tablesHeight + gap + plotSize.height();

  Reserve(headingHeight + bodyHeight + blanksHeight);
  DrawHeading(heading, headingHeight);
  // m_y stays at the top of the body until both tables and the plot are drawn, since all three are
  // placed from it.
  DrawTable(conditions, conditionsSize, QPointF(0, m_y));
  DrawTable(readings, readingsSize, QPointF(0, m_y + conditionsSize.height() + gap));

  const QPointF plotAt =
      beside ? QPointF(m_width - plotSize.width(), m_y) : QPointF(0, m_y + tablesHeight + gap);
  const std::vector<kinetics::PlotSeries> series{run.plot};
  // Measuring and drawing text leave their own font on the painter, and the tables their pen, so
  // both are set anew for the plot.
  m_painter.setFont(m_plot);
  m_painter.setPen(Qt::black);
  PaintPlot(m_painter, QRectF(plotAt, plotSize), run.chart, series);
  m_y += bodyHeight;

  if (ended) {
    DrawText(QRectF(0, m_y, m_width, blanksHeight), run.blanks, m_body,
             Qt::AlignLeft | Qt::AlignBottom);
    m_y += blanksHeight;
  }
  m_y += Mm(5);
}

void ProtocolLayout::EnergyBlanks(const QString& heading, const QStringList& lines) {
  const double headingHeight = HeadingHeight(heading);
  std::vector<double> heights;
  for (const QString& line : lines) {
    // The 4 mm are left above each line, which is drawn at the bottom of its box. The sum of these
    // heights is reserved at once, so the lines stay with their heading.
    heights.push_back(Mm(4) + TextHeight(line, m_body, m_width));
  }
  Reserve(headingHeight + std::accumulate(heights.begin(), heights.end(), 0.0));
  DrawHeading(heading, headingHeight);
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const double height = heights[static_cast<std::size_t>(i)];
    DrawText(QRectF(0, m_y, m_width, height), lines[i], m_body, Qt::AlignLeft | Qt::AlignBottom);
    m_y += height;
  }
}

void ProtocolLayout::Paint(const ProtocolWords& words) {
  // NewPage numbers only the pages it starts, so the first page gets its number here.
  NumberPage();
  Paragraph(words.title, m_title, Qt::AlignHCenter, Mm(4));
  Paragraph(words.student, m_body, Qt::AlignLeft, Mm(1));
  Paragraph(words.date, m_body, Qt::AlignLeft, Mm(6));
  if (!words.runs.rows.empty()) {
    FlowingTable(words.runsHeading, words.runs);
  }
  if (!words.checks.rows.empty()) {
    FlowingTable(words.checksHeading, words.checks);
  }
  for (const ProtocolRunWords& run : words.runBlocks) {
    RunBlock(run);
  }
  if (!words.energyLines.empty()) {
    EnergyBlanks(words.energyHeading, words.energyLines);
  }
}

} // namespace

// The painter must be active before Paint, as the text is measured through it as well as drawn. It
// is ended here, so the device's output is finished when the answer is given.
bool PaintProtocol(const ProtocolWords& words, QPagedPaintDevice& device) {
  QPainter painter;
  if (!painter.begin(&device)) {
    return false;
  }
  ProtocolLayout(painter, device).Paint(words);
  return painter.end();
}

QPageLayout ProtocolPageLayout(const QPageSize& paper) {
  return QPageLayout(paper, QPageLayout::Portrait, QMarginsF(20, 15, 15, 15),
                     QPageLayout::Millimeter);
}

QByteArray ProtocolPdf(const ProtocolWords& words) {
  QByteArray pdf;
  bool painted = false;
  {
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // Must come before the painting: the layout reads the page's width and height once, as it is
    // constructed. A4 less the margins leaves 175 by 267 mm, of which 257 mm are for the blocks.
    writer.setPageLayout(ProtocolPageLayout(QPageSize(QPageSize::A4)));
    writer.setTitle(ProtocolTitle());
    writer.setCreator(ApplicationTitle());
    painted = PaintProtocol(words, writer);
  }
  // The writer and the buffer are gone by now, so nothing still writes into `pdf`. An empty array
  // stands for failure, and SaveProtocolPdf tests for that.
  return painted ? pdf : QByteArray();
}

// The PDF is made whole in memory before any file is opened, so a failed painting leaves `path` as
// it was.
QString SaveProtocolPdf(const ProtocolWords& words, const QString& path) {
  const QByteArray pdf = ProtocolPdf(words);
  if (pdf.isEmpty()) {
    return ProtocolWords::tr("Не удалось нарисовать протокол");
  }
  // Unbuffered: a buffered QSaveFile flushes only as it commits, and commits a
  // file cut short there (a full disk, a size limit) as if it were whole.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    return file.errorString();
  }
  // A short write is tried again, so that its cause is known; the reason is
  // kept, as the commit clears it while it refuses the file.
  QString failure;
  for (qint64 written = 0; written < pdf.size();) {
    // Goes on from the first byte not yet taken: after 60 of 100 bytes, the next call offers the
    // 40 from offset 60. A count of 0 ends the loop as an error does, since it would otherwise go
    // round without moving on.
    const qint64 count = file.write(pdf.constData() + written, pdf.size() - written);
    if (count <= 0) {
      failure = file.errorString();
      file.cancelWriting();
      break;
    }
    written += count;
  }
  // Reached after a failed write too: cancelWriting() makes the commit refuse, so the old file
  // stays and the reason kept above is returned.
  if (!file.commit()) {
    return failure.isEmpty() ? file.errorString() : failure;
  }
  return {};
}
