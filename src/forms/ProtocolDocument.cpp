// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/ProtocolDocument.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

#include "forms/CoreText.h"
#include "forms/PlainMessage.h"
#include "forms/widgets/TPlot.h"

namespace {

// Lays the protocol out as a rich text document and saves it as a PDF. MakeProtocolDocument writes
// from top to bottom through one cursor, which the table and plot helpers share and must leave at
// the document's end. SaveProtocolPdf prints that document into memory first and only then writes
// the bytes to disk, so a failed write is told apart from the layout work.
QTextCharFormat Bold(const QFont& base, qreal scale = 1.0) {
  QTextCharFormat format;
  format.setFontWeight(QFont::Bold);
  format.setFontPointSize(base.pointSizeF() * scale);
  return format;
}

// Each row holds three texts, of which the first `columns` are shown. A header row is repeated at
// the top of each page that the table runs on to.
void InsertTable(QTextCursor& cursor, const std::vector<std::array<QString, 3>>& rows, int columns,
                 bool header) {
  QTextTableFormat format;
  format.setCellPadding(3);
  format.setCellSpacing(0);
  format.setBorder(0.5);
  format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
  format.setHeaderRowCount(header ? 1 : 0);
  QTextTable* table = cursor.insertTable(static_cast<int>(rows.size()), columns, format);
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    for (int column = 0; column < columns; ++column) {
      QTextCursor cell = table->cellAt(row, column).firstCursorPosition();
      cell.insertText(rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]);
    }
  }
  // insertTable leaves the cursor in the first cell; without this move the text that follows would
  // land inside the table.
  cursor.movePosition(QTextCursor::End);
}

// The run's C(t) plot below its tables. Drawn as an image three times the
// size it takes on the page, so that it stays sharp on paper.
void InsertPlot(QTextCursor& cursor, QTextDocument& document, const kinetics::PlotSeries& run) {
  constexpr int Scale = 3;
  const QSizeF onPage(400, 220);
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(9 * Scale);
  const std::vector<kinetics::PlotSeries> series{run};
  // Drawn at 1200 by 660 pixels with a 27 pixel font, then shown at 400 by 220, where the letters
  // come out 9 high.
  const QImage image =
      RenderPlot((onPage * Scale).toSize(), font,
                 kinetics::BuildPlot(kinetics::PlotView::Concentration, series), series);
  // The image format finds the picture by this name, "plot:3" for run 3. Run numbers must differ
  // within a protocol, as a second resource of the same name replaces the first.
  const QUrl name(QStringLiteral("plot:%1").arg(run.runNumber));
  document.addResource(QTextDocument::ImageResource, name, image);

  QTextBlockFormat block;
  block.setTopMargin(6);
  cursor.insertBlock(block, QTextCharFormat());
  QTextImageFormat format;
  format.setName(name.toString());
  format.setWidth(onPage.width());
  format.setHeight(onPage.height());
  cursor.insertImage(format);
}

} // namespace

// The caller owns the document. The empty character formats passed to insertBlock end the bold of
// the text before, which would otherwise carry on into the new block.
std::unique_ptr<QTextDocument> MakeProtocolDocument(const kinetics::Protocol& protocol) {
  auto document = std::make_unique<QTextDocument>();
  // A font that has Cyrillic, embedded in the PDF so the text can be searched.
  const QFont font(QStringLiteral("Liberation Serif"), 11);
  document->setDefaultFont(font);
  document->setDocumentMargin(0);

  QTextCursor cursor(document.get());
  QTextBlockFormat centred;
  centred.setAlignment(Qt::AlignHCenter);
  centred.setBottomMargin(12);
  // A new document already has one empty block; the title takes it, as inserting another would
  // leave a blank line on top.
  cursor.setBlockFormat(centred);
  cursor.insertText(FromCore(protocol.title), Bold(font, 1.4));

  QTextBlockFormat plain;
  plain.setBottomMargin(4);
  cursor.insertBlock(plain, QTextCharFormat());
  cursor.insertText(FromCore(protocol.studentLine));
  cursor.insertBlock(plain);
  cursor.insertText(FromCore(protocol.dateLine));

  QTextBlockFormat heading;
  heading.setTopMargin(14);
  heading.setBottomMargin(6);
  for (const kinetics::ProtocolRun& run : protocol.runs) {
    cursor.insertBlock(heading);
    cursor.insertText(FromCore(run.heading), Bold(font));
    cursor.insertBlock(plain, QTextCharFormat());

    std::vector<std::array<QString, 3>> conditions;
    for (const kinetics::LabelledText& condition : run.conditions) {
      // The third text only fills the row type shared with the readings; two columns are inserted.
      conditions.push_back({FromCore(condition.label), FromCore(condition.value), QString()});
    }
    InsertTable(cursor, conditions, 2, false);
    // A paragraph between the two tables keeps them apart.
    cursor.insertBlock(plain);

    std::vector<std::array<QString, 3>> readings;
    for (const auto& row : run.table) {
      readings.push_back({FromCore(row[0]), FromCore(row[1]), FromCore(row[2])});
    }
    InsertTable(cursor, readings, 3, true);

    InsertPlot(cursor, *document, run.plot);
  }

  // With no check lines the heading is left out too.
  if (!protocol.checkLines.empty()) {
    cursor.insertBlock(heading);
    cursor.insertText(FromCore(protocol.checksHeading), Bold(font));
    for (const std::string& line : protocol.checkLines) {
      cursor.insertBlock(plain, QTextCharFormat());
      cursor.insertText(FromCore(line));
    }
  }

  QTextBlockFormat blank;
  blank.setTopMargin(18);
  for (const std::string& line : protocol.blanks) {
    cursor.insertBlock(blank, QTextCharFormat());
    cursor.insertText(FromCore(line));
  }
  return document;
}

QString SaveProtocolPdf(const kinetics::Protocol& protocol, const QString& path) {
  QByteArray pdf;
  {
    // In a scope of its own, so that the writer and then its buffer are gone before `pdf` is read.
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(20, 15, 15, 15), QPageLayout::Millimeter);
    writer.setTitle(FromCore(protocol.title));
    writer.setCreator(ApplicationTitle());
    MakeProtocolDocument(protocol)->print(&writer);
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
    const qint64 count = file.write(pdf.constData() + written, pdf.size() - written);
    // A count of 0 ends the loop as a failure too, since trying again without progress might never
    // end.
    if (count <= 0) {
      failure = file.errorString();
      // After this the commit below answers false and a file already at `path` stays as it was.
      file.cancelWriting();
      break;
    }
    written += count;
  }
  if (!file.commit()) {
    // The reason kept from the write comes first; the file's own text serves when the commit
    // itself failed.
    return failure.isEmpty() ? file.errorString() : failure;
  }
  return {};
}
