// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/ClassResultsWindow.h"

#include <QBuffer>
#include <QFileDialog>
#include <QHeaderView>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <vector>

#include "shared/PlainClipboard.h"
#include "ui_ClassResultsWindow.h"
#include "widgets/Announcer.h"

namespace {

// Sorts by the number a cell holds, else by its text; a number before a text.
class ResultItem : public QTableWidgetItem {
public:
  explicit ResultItem(const ClassCell& cell) : QTableWidgetItem(cell.text), m_number(cell.number) {}
  // Compares numbers by value: as text "1,80E-03" would come before "9,00E-04", though 0.0009 is
  // the smaller. Texts are compared by the rules of the user's locale.
  bool operator<(const QTableWidgetItem& other) const override {
    const auto* item = dynamic_cast<const ResultItem*>(&other);
    if (item == nullptr) {
      return QTableWidgetItem::operator<(other);
    }
    if (m_number && item->m_number) {
      return *m_number < *item->m_number;
    }
    // Here at most one side has a number, and that side is the smaller. The answer depends on
    // which side is asked, which keeps the order consistent for the sort.
    if (m_number.has_value() != item->m_number.has_value()) {
      return m_number.has_value();
    }
    return text().localeAwareCompare(item->text()) < 0;
  }

private:
  std::optional<double> m_number;
};

} // namespace

// Sets up the widgets and connections first and shows the folder last, because showFolder already
// writes to the label, the table, the list and the buttons.
ClassResultsWindow::ClassResultsWindow(const QString& folder, Messenger messenger, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::ClassResultsWindow>()),
      m_messenger(std::move(messenger)) {
  ui->setupUi(this);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  m_announcer = new Announcer(this);
  connect(ui->chooseFolderButton, &QPushButton::clicked, this, &ClassResultsWindow::chooseFolder);
  connect(ui->copyButton, &QPushButton::clicked, this, &ClassResultsWindow::copyTable);
  connect(ui->savePdfButton, &QPushButton::clicked, this, &ClassResultsWindow::saveAsPdf);
  connect(ui->closeButton, &QPushButton::clicked, this, &QDialog::reject);
  ui->resultsTable->verticalHeader()->hide();
  showFolder(folder);
}

// Defined here, where ui_ClassResultsWindow.h makes the type behind the ui pointer complete, as
// unique_ptr needs to delete it.
ClassResultsWindow::~ClassResultsWindow() = default;

// Rebuilds the whole window for a folder: reads it, replaces m_table, then refills the widgets
// from it. Copying and the PDF's column groups use m_table later, so it must change together with
// the table on screen.
void ClassResultsWindow::showFolder(const QString& folder) {
  m_folder = folder;
  // An empty path means that no folder is set and isn't read. The table then has no rows, just the
  // headers of the student and the two closing columns.
  const ClassResults results = folder.isEmpty() ? ClassResults{} : ClassTable::Read(folder);
  m_table = std::make_unique<ClassTable>(results);
  ui->folderLabel->setText(
      folder.isEmpty() ? tr("Папка для сдачи работ не задана")
                       : tr("Папка: %1, работ: %2").arg(folder).arg(results.handedIn.size()));

  QTableWidget& table = *ui->resultsTable;
  // With sorting on, the table would move a row as soon as its sorted cell is set, and the row's
  // remaining cells would land in another one. It is switched on again after the last cell.
  table.setSortingEnabled(false);
  // Removes the items and captions but not the dimensions, which is why both counts are set anew
  // below.
  table.clear();
  table.setColumnCount(static_cast<int>(m_table->headers().size()));
  table.setHorizontalHeaderLabels(m_table->headers());
  table.setRowCount(static_cast<int>(m_table->rows().size()));
  for (std::size_t row = 0; row < m_table->rows().size(); ++row) {
    const std::vector<ClassCell>& cells = m_table->rows()[row];
    for (std::size_t column = 0; column < cells.size(); ++column) {
      // The table takes ownership of the item and deletes it on the next clear. ResultItem rather
      // than the plain item is what makes sorting go by number.
      table.setItem(static_cast<int>(row), static_cast<int>(column), new ResultItem(cells[column]));
    }
  }
  // Sorts at once by the column and direction the header currently shows, so from here on a row's
  // place can differ from its index in m_table.
  table.setSortingEnabled(true);
  table.resizeColumnsToContents();

  ui->unreadableList->clear();
  for (const UnreadableHandIn& file : results.unreadable) {
    ui->unreadableList->addItem(tr("%1: %2").arg(file.file, file.reason));
  }
  // The label and its list are hidden when there is nothing to report, and come back when another
  // folder has unreadable files.
  ui->unreadableLabel->setVisible(!results.unreadable.empty());
  ui->unreadableList->setVisible(!results.unreadable.empty());
  ui->copyButton->setEnabled(!m_table->rows().empty());
  ui->savePdfButton->setEnabled(!m_table->rows().empty());
}

void ClassResultsWindow::chooseFolder() {
  const QString folder = QFileDialog::getExistingDirectory(this, tr("Папка с работами"), m_folder);
  // A cancelled dialog gives an empty path; the folder shown before then stays as it is.
  if (!folder.isEmpty()) {
    showFolder(folder);
  }
}

void ClassResultsWindow::copyTable() {
  // Takes the text from m_table, so the rows go out in the files' name order, whatever column the
  // window is sorted by.
  CopyPlainText(m_table->tabSeparated());
  m_announcer->announce(tr("Таблица скопирована в буфер обмена"));
}

QByteArray ClassResultsWindow::tablePdf() const {
  // Forty columns of three runs are unreadable on one page: each run gets
  // pages of its own, and the rest the last ones, all beside the student's
  // columns; a part's rows go on over as many pages as they need, each under
  // the header.
  QTextDocument document;
  QFont font = document.defaultFont();
  font.setPointSizeF(8);
  document.setDefaultFont(font);
  QTextCursor cursor(&document);
  cursor.insertText(windowTitle() + u'\n' + ui->folderLabel->text());
  // The rows in the order the table shows them, sorted or not.
  const QTableWidget& shown = *ui->resultsTable;
  QTextTableFormat format;
  // Marks the first row as a header, which Qt repeats at the top of each page the table runs on
  // to.
  format.setHeaderRowCount(1);
  format.setCellPadding(2);
  format.setCellSpacing(0);
  format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
  format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
  format.setBorder(0.5);
  bool first = true;
  for (const auto& [from, to] : m_table->columnGroups()) {
    std::vector<int> columns;
    // The student's columns open each part, so that a page shows whose rows it holds. With two
    // runs the first part has columns 0 to 2 and 3 to 10, the second 0 to 2 and 11 to 18.
    for (int column = 0; column < ClassTable::StudentColumns && column < shown.columnCount();
         ++column) {
      columns.push_back(column);
    }
    for (int column = from; column < to; ++column) {
      columns.push_back(column);
    }
    if (!first) {
      // insertTable left the cursor in the first cell of the table before, so it has to go to the
      // document's end first; the new block would otherwise be put inside that cell. The first
      // part skips this and follows the title on its page.
      cursor.movePosition(QTextCursor::End);
      QTextBlockFormat pageBreak;
      pageBreak.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
      cursor.insertBlock(pageBreak);
    }
    first = false;
    // One row more than the window shows, for the captions, which is why the cells below go to row
    // + 1.
    QTextTable* table =
        cursor.insertTable(shown.rowCount() + 1, static_cast<int>(columns.size()), format);
    for (std::size_t at = 0; at < columns.size(); ++at) {
      const int cell = static_cast<int>(at);
      table->cellAt(0, cell).firstCursorPosition().insertText(
          shown.horizontalHeaderItem(columns[at])->text());
      for (int row = 0; row < shown.rowCount(); ++row) {
        // item() gives null for a position where no item was set; such a cell stays empty in the
        // PDF.
        if (const QTableWidgetItem* item = shown.item(row, columns[at])) {
          table->cellAt(row + 1, cell).firstCursorPosition().insertText(item->text());
        }
      }
    }
  }
  QByteArray pdf;
  QBuffer buffer(&pdf);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageOrientation(QPageLayout::Landscape);
  writer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
  writer.setTitle(windowTitle());
  writer.setCreator(ApplicationTitle());
  // The painting begins and ends within this call, so the PDF is complete in the buffer before it
  // is closed and its bytes are returned.
  document.print(&writer);
  buffer.close();
  return pdf;
}

void ClassResultsWindow::saveAsPdf() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  QString path = QFileDialog::getSaveFileName(
      this, tr("Сохранить в PDF"), folder + u'/' + tr("Результаты группы.pdf"), tr("PDF (*.pdf)"));
  if (path.isEmpty()) {
    return;
  }
  // A name typed as "group" becomes "group.pdf", while "group.PDF" is kept, since case is ignored.
  if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
    path += QStringLiteral(".pdf");
  }
  const QByteArray pdf = tablePdf();
  QSaveFile file(path);
  // The steps stop at the first that fails, and a short write counts as a failure. QSaveFile
  // writes to a temporary file and puts it in place only on commit, so a failure leaves an
  // existing file as it was.
  if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit()) {
    // The path and the error go in through one arg call, so a percent sign with a digit in the
    // path isn't taken for a marker.
    m_messenger(tr("Не удалось сохранить таблицу в файл\n%1\n\n%2").arg(path, file.errorString()));
    return;
  }
  m_announcer->announce(tr("Таблица сохранена: %1").arg(path));
}
