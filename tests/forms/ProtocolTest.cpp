// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QInputDialog>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

#include "LabDriver.h"
#include "Translation.h"
#include "experiment/NumberText.h"
#include "experiment/SelfCheck.h"
#include "protocol/ProtocolDocument.h"
#include "protocol/ProtocolWords.h"
#include "shared/RunTexts.h"
#include "widgets/Announcer.h"

#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <optional>
#include <string>
#include <vector>

namespace {

const QString Student = QStringLiteral("Сидорова Анна, гр. 12");

// What a poppler tool prints for the PDF, or an empty text when it fails.
QString Poppler(const QString& tool, const QStringList& arguments) {
  QProcess process;
  process.start(tool, arguments);
  if (!process.waitForFinished(30000) || process.exitCode() != 0) {
    return QString();
  }
  return QString::fromUtf8(process.readAllStandardOutput());
}

QString PdfText(const QString& path) {
  return Poppler(QStringLiteral("pdftotext"),
                 {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

// The document's Title in the PDF's information.
QString PdfTitle(const QString& path) {
  const QString info = Poppler(QStringLiteral("pdfinfo"), {path});
  static const QRegularExpression title(QStringLiteral("^Title:\\s+(.*)$"),
                                        QRegularExpression::MultilineOption);
  return title.match(info).captured(1);
}

int PdfPages(const QString& path) {
  static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)$"),
                                        QRegularExpression::MultilineOption);
  return pages.match(Poppler(QStringLiteral("pdfinfo"), {path})).captured(1).toInt();
}

QString PageText(const QString& path, int page) {
  const QString number = QString::number(page);
  return Poppler(QStringLiteral("pdftotext"),
                 {QStringLiteral("-layout"), QStringLiteral("-f"), number, QStringLiteral("-l"),
                  number, path, QStringLiteral("-")});
}

// A word on a page and its box, in points from the page's top left.
struct PdfWord {
  int page = 0;
  QString text;
  QRectF box;
};

std::vector<PdfWord> PdfWords(const QString& path) {
  const QString html =
      Poppler(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
  static const QRegularExpression item(
      QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                     "yMax=\"([\\d.]+)\">([^<]*)</word>"));
  std::vector<PdfWord> words;
  int page = 0;
  for (const QRegularExpressionMatch& match : item.globalMatch(html)) {
    if (match.captured(0).startsWith(QStringLiteral("<page"))) {
      ++page;
      continue;
    }
    words.push_back({page, match.captured(5),
                     QRectF(QPointF(match.captured(1).toDouble(), match.captured(2).toDouble()),
                            QPointF(match.captured(3).toDouble(), match.captured(4).toDouble()))});
  }
  return words;
}

// The pages on which `text` stands as a word.
QSet<int> PagesOf(const std::vector<PdfWord>& words, const QString& text) {
  QSet<int> pages;
  for (const PdfWord& word : words) {
    if (word.text == text) {
      pages.insert(word.page);
    }
  }
  return pages;
}

// The box of the run's plot legend "опыт N, T = ...", the one text only a plot shows.
QRectF LegendOf(const std::vector<PdfWord>& words, int run) {
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    if (words[i].text == QStringLiteral("опыт") &&
        words[i + 1].text == QString::number(run) + QLatin1Char(',')) {
      return words[i].box;
    }
  }
  return {};
}

constexpr double PointsPerMm = 72 / 25.4;

// "595.276 x 841.89 pts (A4)" and the like.
QString PdfPageSize(const QString& path) {
  static const QRegularExpression size(QStringLiteral("^Page size:\\s+(.*)$"),
                                       QRegularExpression::MultilineOption);
  return size.match(Poppler(QStringLiteral("pdfinfo"), {path})).captured(1);
}

// The box of everything drawn on the first page, in points from its top left:
// the first page drawn at 72 dots per inch, and the box of its pixels that are
// not white.
QRect InkBox(const QString& path) {
  QTemporaryDir folder;
  const QString stem = folder.filePath(QStringLiteral("page"));
  QProcess process;
  process.start(QStringLiteral("pdftoppm"),
                {QStringLiteral("-gray"), QStringLiteral("-r"), QStringLiteral("72"),
                 QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"),
                 QStringLiteral("-l"), QStringLiteral("1"), path, stem});
  if (!process.waitForFinished(30000) || process.exitCode() != 0) {
    return {};
  }
  const QImage page(stem + QStringLiteral(".pgm"));
  QRect ink;
  for (int y = 0; y < page.height(); ++y) {
    for (int x = 0; x < page.width(); ++x) {
      if (qGray(page.pixel(x, y)) < 250) {
        ink |= QRect(x, y, 1, 1);
      }
    }
  }
  return ink;
}

// An action of the preview's tool bar by Qt's own text for it.
QAction* PreviewAction(QPrintPreviewDialog& preview, const char* text) {
  const QString wanted = QCoreApplication::translate("QPrintPreviewDialog", text);
  for (QAction* action : preview.findChildren<QAction*>()) {
    if (action->text() == wanted) {
      return action;
    }
  }
  qFatal("no preview action %s", text);
}

// The lab's runs through the core: five readings a minute apart, each at a
// temperature of its own so that no two runs share a reading after t = 0.
void TakeRuns(CoreSession& core, int count) {
  for (int i = 0; i < count; ++i) {
    core.Run(i % 2 == 0 ? WithoutCatalyst : WithCatalyst, FirstOrder, std::to_string(300 + 7 * i));
  }
}

QString WritePdf(const kinetics::Protocol& protocol, const QString& path,
                 QPageSize::PageSizeId size) {
  if (size == QPageSize::A4) {
    return SaveProtocolPdf(ProtocolWords::Of(protocol), path);
  }
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    return file.errorString();
  }
  QPdfWriter writer(&file);
  writer.setPageLayout(ProtocolPageLayout(QPageSize(size)));
  return PaintProtocol(ProtocolWords::Of(protocol), writer) ? QString()
                                                            : QStringLiteral("not painted");
}

QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The objects of the images the PDF draws, one per drawing: an image drawn
// twice appears twice under one object.
QStringList PdfImageObjects(const QString& path) {
  QProcess process;
  process.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
  if (!process.waitForFinished(30000) || process.exitCode() != 0) {
    return {};
  }
  QStringList objects;
  // "page num type width height color comp bpc enc interp object ID ...",
  // a rule, then a line per image and per image's alpha mask.
  for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n')) {
    const QStringList fields = line.simplified().split(u' ');
    if (fields.size() > 11 && fields[2] == QLatin1String("image")) {
      objects << fields[10] + u' ' + fields[11];
    }
  }
  return objects;
}

// The PDF's text line that holds `text` as a word of its own, split into words.
QStringList WordsOfLineWith(const QString& pdfText, const QString& text) {
  for (const QString& line : pdfText.split(u'\n')) {
    const QStringList words = line.simplified().split(u' ');
    if (words.contains(text)) {
      return words;
    }
  }
  return {};
}

// Lowers the limit on the size of a file this process writes, so that a write
// fails part-way as on a full disk; the limit is raised again when it goes.
class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &m_old);
    rlimit lowered = m_old;
    lowered.rlim_cur = bytes;
    // A write past the limit raises SIGXFSZ, which would end the test.
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, SIG_DFL);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
  rlimit m_old{};
};

} // namespace

// The protocol as PDF, written where the test says: the documents folder is a
// temporary one, named in the test's own user-dirs file.
class ProtocolTest : public QObject {
  Q_OBJECT

  // One session for the whole run of the tests, as the program has one.
  kinetics::LabSession session{1};
  const kinetics::ExperimentState& state = session.State();
  QTemporaryDir documents;

  // Saves through the menu, answering the name prompt and the save dialog;
  // `choose` picks the file in the dialog (empty: keep the proposal, null:
  // cancel). Answers the proposed path.
  QString save(LabSession& lab, const QString& choose, const QString& student = Student) {
    QString proposed;
    WhenShown<QInputDialog>([&](QInputDialog* ask) {
      ask->setTextValue(student);
      WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        proposed = dialog->selectedFiles().value(0);
        if (choose.isNull()) {
          dialog->reject();
          return;
        }
        if (!choose.isEmpty()) {
          // Typed, as a user does: selectFile() follows the folder listing
          // that the dialog reads in the background.
          dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(choose);
        }
        static_cast<QDialog*>(dialog)->accept(); // as the Save button does
      });
      ask->accept();
    });
    lab.item("SaveProtocolItem")->trigger();
    return proposed;
  }

  // Names `folder` as the documents folder in the test's own user-dirs file.
  static void nameDocuments(const QString& folder) {
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    QVERIFY2(!config.isEmpty(), "run through ctest, which gives each run folders of its own");
    QFile dirs(QDir(QString::fromLocal8Bit(config)).filePath(QStringLiteral("user-dirs.dirs")));
    QVERIFY(dirs.open(QIODevice::WriteOnly | QIODevice::Truncate));
    dirs.write("XDG_DOCUMENTS_DIR=\"" + folder.toUtf8() + "\"\n");
    dirs.close();
    QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), folder);
  }

private slots:
  void initTestCase() {
    QVERIFY(documents.isValid());
    nameDocuments(documents.path());
  }
  void cleanup() {
    ForgetDialogWaits();
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    kinetics::SetLocaleDecimalSeparator('.');
    for (const QString& name : Entries(documents.path())) {
      QFile::remove(QDir(documents.path()).filePath(name));
    }
  }

  void pdfHoldsTheStudentTheRunsAndTheChecksButNotTheDrawnOrder_data() {
    QTest::addColumn<bool>("checked");
    QTest::addRow("no self-check") << false;
    QTest::addRow("a self-check") << true;
  }
  void pdfHoldsTheStudentTheRunsAndTheChecksButNotTheDrawnOrder() {
    QFETCH(bool, checked);
    kinetics::SetLocaleDecimalSeparator(',');
    kinetics::LabSession fresh{1};
    LabSession lab(fresh);
    // Two runs, read every 17 s, so that no time is a row's number.
    lab.start(QStringLiteral("300.5"), WithCatalyst, RandomOrder);
    lab.takeReadings(3, 17);
    const QStringList firstRun = ShownReadings(lab.form, "readingsTable");
    lab.click("resetButton");
    lab.start(QStringLiteral("340"), WithoutCatalyst, RandomOrder);
    lab.takeReadings(2, 17);
    const QStringList secondRun = ShownReadings(lab.form, "readingsTable");
    // Run 1 has ended; its k is about 1,5E-02, so this claim is wrong whatever
    // order was drawn.
    const QString checkRow =
        QStringLiteral("Самопроверка.*порядок и k\\s+1\\s+первый\\s+1,80E-03\\s+неверно\\s+1 из 3");
    if (checked) {
      QCOMPARE(fresh.CheckRateConstant(1, FirstOrder, "1,80E-03").outcome,
               kinetics::CheckOutcome::Wrong);
    }

    const QDate before = QDate::currentDate();
    const QString expectedName =
        QStringLiteral("Протокол ЛР1 Сидорова %1.pdf").arg(before.toString(Qt::ISODate));
    const QString proposed = save(lab, QString(""));
    const QDate after = QDate::currentDate();
    if (after != before) {
      QSKIP("the date changed while the protocol was saved");
    }
    QCOMPARE(proposed, QDir(documents.path()).filePath(expectedName));
    QCOMPARE(lab.messages, QStringList());
    QCOMPARE(Entries(documents.path()), QStringList{expectedName}); // no temporary file left
    QCOMPARE(lab.control<Announcer>("ReadingsAnnouncer")->news(),
             QStringLiteral("Протокол сохранён: ") + expectedName);

    QFile pdf(proposed);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QCOMPARE(pdf.read(5), QByteArray("%PDF-"));

    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty()) {
      QSKIP("pdftotext and pdfimages (poppler-utils) are not installed");
    }
    const QString text = PdfText(proposed);
    QVERIFY(text.contains(QStringLiteral("Протокол лабораторной работы №1")));
    QVERIFY(text.contains(QStringLiteral("Фамилия, имя, группа: ") + Student));
    QVERIFY2(
        text.contains(QStringLiteral("Дата: ") + before.toString(QStringLiteral("dd.MM.yyyy"))),
        qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("300,5")));
    QVERIFY(text.contains(QStringLiteral("Введен катализатор")));
    QVERIFY(text.contains(QStringLiteral("случайный")));
    // Each reading's time stands beside its concentration, in any layout.
    for (const QString& reading : firstRun + secondRun) {
      const QString time = reading.section(u' ', 0, 0);
      const QString concentration = reading.section(u' ', 1);
      if (concentration.isEmpty()) {
        continue; // a row the run did not reach
      }
      QVERIFY2(WordsOfLineWith(text, concentration).contains(time), qPrintable(reading));
    }
    // Run 1 has ended and gets its blanks, run 2 goes on; one catalyst each,
    // so no E yet.
    QCOMPARE(text.count(QRegularExpression(QStringLiteral("Порядок реакции: _+\\s+k = _+"))), 1);
    QVERIFY(!text.contains(QStringLiteral("E = _")));
    QVERIFY(!text.contains(QStringLiteral("второй")));
    if (checked) {
      QVERIFY2(text.contains(
                   QRegularExpression(checkRow, QRegularExpression::DotMatchesEverythingOption)),
               qPrintable(text));
    } else {
      QVERIFY(!text.contains(QStringLiteral("Самопроверка")));
      QVERIFY(!text.contains(QStringLiteral("первый")));
    }

    // A plot of its own for each run, drawn rather than pasted as a picture.
    QVERIFY(text.contains(QStringLiteral("опыт 1, T = 300,5")));
    QVERIFY(text.contains(QStringLiteral("опыт 2, T = 340")));
    QCOMPARE(PdfImageObjects(proposed), QStringList());
  }

  void proposedNameHoldsTheStudentsFirstWord_data() {
    QTest::addColumn<QString>("student");
    QTest::addColumn<QString>("word");
    QTest::addRow("name and group") << "Иванов Иван, группа Х-101"
                                    << "Иванов ";
    QTest::addRow("slash") << "Иванов/Петров"
                           << "Иванов_Петров ";
    QTest::addRow("no word before the comma") << ", гр. 12"
                                              << "";
  }
  void proposedNameHoldsTheStudentsFirstWord() {
    QFETCH(QString, student);
    QFETCH(QString, word);
    kinetics::LabSession fresh{1};
    LabSession lab(fresh);
    lab.start(QStringLiteral("300"), WithCatalyst, FirstOrder);
    lab.takeReadings(1);
    const QString expected = QStringLiteral("Протокол ЛР1 %1%2.pdf")
                                 .arg(word, QDate::currentDate().toString(Qt::ISODate));
    QCOMPARE(save(lab, QString(""), student), QDir(documents.path()).filePath(expected));
    QCOMPARE(Entries(documents.path()), QStringList{expected});
  }

  void typedNameWithoutSuffixGetsPdf() {
    kinetics::LabSession fresh{1};
    LabSession lab(fresh);
    lab.start(QStringLiteral("300"), WithCatalyst, FirstOrder);
    lab.takeReadings(1);
    save(lab, QStringLiteral("Протокол Петров"));
    QCOMPARE(Entries(documents.path()), QStringList{QStringLiteral("Протокол Петров.pdf")});
    QCOMPARE(lab.messages, QStringList());
  }

  // Printed from the preview through its print dialog, the page is the saved
  // PDF's: the same paper and the same ink box, margins and all, or on the
  // paper chosen in the dialog, the margins still ours. A real queue's dialog
  // hands back that queue's printable margins (about 4 mm) in place of the
  // page's, here with its own paper. The queue takes the job's name from the
  // printer, as a printer to PDF files takes the document's title.
  void printedPageIsTheSavedOneAndNamedForTheStudent_data() {
    QTest::addColumn<std::optional<QPageSize::PageSizeId>>("queuePaper");
    QTest::addRow("as the dialog found it") << std::optional<QPageSize::PageSizeId>();
    QTest::addRow("a queue's margins") << std::optional(QPageSize::A4);
    QTest::addRow("a queue's margins on Letter") << std::optional(QPageSize::Letter);
  }
  void printedPageIsTheSavedOneAndNamedForTheStudent() {
    QFETCH(std::optional<QPageSize::PageSizeId>, queuePaper);
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) {
      QSKIP("pdfinfo and pdftoppm (poppler-utils) are not installed");
    }
    kinetics::LabSession fresh{1};
    LabSession lab(fresh);
    lab.start(QStringLiteral("300"), WithCatalyst, FirstOrder);
    lab.takeReadings(5);
    const QString saved = QDir(documents.path()).filePath(QStringLiteral("saved.pdf"));
    save(lab, saved);
    const QString printed = QDir(documents.path()).filePath(QStringLiteral("printed.pdf"));
    QString jobName;
    bool tabStops = true;
    bool dialogShown = false;
    WhenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog* preview) {
      // Every tool, Print among them, a Tab stop for a keyboard.
      for (QToolButton* button : preview->findChildren<QToolButton*>()) {
        tabStops = tabStops && (button->focusPolicy() & Qt::TabFocus) != 0;
      }
      QPrinter* printer = preview->printer();
      jobName = printer->docName();
      // A file instead of the machine's queue, whatever queues it has.
      printer->setOutputFormat(QPrinter::PdfFormat);
      printer->setOutputFileName(printed);
      WhenShown<QPrintDialog>([&](QPrintDialog* dialog) {
        dialogShown = true;
        if (queuePaper) {
          dialog->printer()->setPageLayout(QPageLayout(QPageSize(*queuePaper),
                                                       QPageLayout::Portrait, QMarginsF(4, 4, 4, 4),
                                                       QPageLayout::Millimeter));
        }
        dialog->accept(); // as its Print button does
      });
      PreviewAction(*preview, "Print")->trigger();
    });
    lab.item("PrintProtocolItem")->trigger();
    QVERIFY(dialogShown);
    const QString expected = QStringLiteral("Протокол ЛР1 — ") + Student;
    QCOMPARE(jobName, expected);
    QCOMPARE(PdfTitle(printed), expected);
    QVERIFY(tabStops);

    const QRect ink = InkBox(saved);
    if (queuePaper == QPageSize::Letter) {
      QVERIFY2(PdfPageSize(printed).startsWith(QStringLiteral("612 x 792 pts")),
               qPrintable(PdfPageSize(printed)));
      QCOMPARE(InkBox(printed).topLeft(), ink.topLeft());
    } else {
      QCOMPARE(PdfPageSize(printed), PdfPageSize(saved));
      QCOMPARE(InkBox(printed), ink);
    }
    // Not merely alike: at the margins' width from the paper's edges.
    QVERIFY2(std::abs(ink.left() - 20 * PointsPerMm) < 3, qPrintable(QString::number(ink.left())));
    QVERIFY2(std::abs(ink.top() - 15 * PointsPerMm) < 3, qPrintable(QString::number(ink.top())));
  }

  // No run's rows on two pages, its plot on its table's page: beside the
  // tables on A4, under them on the narrower A5.
  void everyRunStaysWholeWithItsPlot_data() {
    QTest::addColumn<int>("runs");
    QTest::addColumn<QPageSize::PageSizeId>("size");
    QTest::addColumn<bool>("beside");
    QTest::addColumn<int>("mostPages"); // no block or row starts a page it does not need
    QTest::addRow("1 run") << 1 << QPageSize::A4 << true << 1;
    QTest::addRow("5 runs") << 5 << QPageSize::A4 << true << 2;
    QTest::addRow("12 runs") << 12 << QPageSize::A4 << true << 5;
    QTest::addRow("5 runs on A5") << 5 << QPageSize::A5 << false << 6;
  }
  void everyRunStaysWholeWithItsPlot() {
    QFETCH(int, runs);
    QFETCH(QPageSize::PageSizeId, size);
    QFETCH(bool, beside);
    QFETCH(int, mostPages);
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
      QSKIP("pdftotext (poppler-utils) is not installed");
    }
    CoreSession core(5);
    TakeRuns(core, runs);
    const QString pdf = QDir(documents.path()).filePath(QStringLiteral("runs.pdf"));
    QCOMPARE(WritePdf(kinetics::MakeProtocol(core.log, "Сидорова", {}), pdf, size), QString());
    const std::vector<PdfWord> words = PdfWords(pdf);
    const int pages = PdfPages(pdf);
    qInfo("%d runs: %d pages", runs, pages);
    QVERIFY2(pages <= mostPages, qPrintable(QString::number(pages)));
    for (int page = 1; page <= pages; ++page) {
      QVERIFY2(PageText(pdf, page).trimmed().endsWith(QString::number(page)),
               "numbered at its foot");
      QRectF ink;
      for (const PdfWord& word : words) {
        if (word.page == page) {
          ink |= word.box;
        }
      }
      // The text reaches the margins (20 mm left, 15 mm elsewhere), within a
      // millimetre, and never crosses them: the title and the first column at
      // the top left, the page's number at the bottom right.
      const QSizeF paper = QPageSize(size).size(QPageSize::Millimeter);
      const QRectF margins(QPointF(20, 15), QPointF(paper.width() - 15, paper.height() - 15));
      const QRectF text(ink.topLeft() / PointsPerMm, ink.size() / PointsPerMm);
      const QString box = QStringLiteral("page %1: %2 to %3 mm across, %4 to %5 mm down")
                              .arg(page)
                              .arg(text.left())
                              .arg(text.right())
                              .arg(text.top())
                              .arg(text.bottom());
      QVERIFY2(text.left() >= margins.left() && text.left() < margins.left() + 1, qPrintable(box));
      QVERIFY2(text.top() >= margins.top() && text.top() < margins.top() + 1, qPrintable(box));
      QVERIFY2(text.right() <= margins.right() && text.right() > margins.right() - 1,
               qPrintable(box));
      QVERIFY2(text.bottom() <= margins.bottom() && text.bottom() > margins.bottom() - 1,
               qPrintable(box));
    }

    for (const kinetics::RunEntry& run : core.log.Runs()) {
      const QString heading = QStringLiteral("Опыт %1, начало").arg(run.number);
      QList<int> headingPages;
      for (int page = 1; page <= pages; ++page) {
        if (PageText(pdf, page).contains(heading)) {
          headingPages << page;
        }
      }
      QCOMPARE(headingPages.size(), 1);
      const int page = headingPages[0];
      QRectF table;
      for (std::size_t k = 1; k < run.readings.size(); ++k) { // t = 0 reads alike in every run
        const QString reading = QString::fromStdString(run.readings[k].concentrationText);
        QCOMPARE(PagesOf(words, reading), QSet<int>{page});
        for (const PdfWord& word : words) {
          if (word.text == reading) {
            table |= word.box;
          }
        }
      }
      const QRectF legend = LegendOf(words, run.number);
      QVERIFY2(!legend.isNull(), qPrintable(heading));
      QVERIFY2(PageText(pdf, page).contains(QStringLiteral("опыт %1, T = %2")
                                                .arg(run.number)
                                                .arg(QString::fromStdString(run.temperatureText))),
               qPrintable(heading));
      if (beside) {
        QVERIFY2(legend.left() > table.right() && legend.top() < table.bottom(),
                 qPrintable(heading));
      } else {
        QVERIFY2(legend.top() > table.bottom(), qPrintable(heading));
      }
    }

    // The plots are drawn, not pasted as pictures: sharp in a preview at any zoom.
    if (!QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty()) {
      QCOMPARE(PdfImageObjects(pdf), QStringList());
    }
  }

  // A table longer than a page fills the first one before a row goes on to
  // the next: no row starts a page while it still fits.
  void longTableFillsThePageBeforeItBreaks() {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
      QSKIP("pdftotext (poppler-utils) is not installed");
    }
    CoreSession core(5);
    TakeRuns(core, 50);
    const QString pdf = QDir(documents.path()).filePath(QStringLiteral("runs.pdf"));
    QCOMPARE(
        SaveProtocolPdf(ProtocolWords::Of(kinetics::MakeProtocol(core.log, "Сидорова", {})), pdf),
        QString());
    // The page's body ends 10 mm above the bottom margin, where its number stands.
    const double bodyEnd = 297 - 15 - 10;
    double lowest = 0;
    for (const PdfWord& word : PdfWords(pdf)) {
      const double bottom = word.box.bottom() / PointsPerMm;
      if (word.page == 1 && bottom < bodyEnd) {
        lowest = std::max(lowest, bottom);
      }
    }
    QVERIFY2(lowest > bodyEnd - 12, qPrintable(QString::number(lowest)));
  }

  // Each ended run gets its order and k to write in, each catalyst with two
  // ended runs its E; a run still going gets none yet.
  // The protocol and the clipboard in English: the same numbers in the same
  // order as in Russian, no Russian word but what the student typed, and the
  // hidden order still "random".
  void englishProtocolAndClipboardKeepTheNumbers() {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
      QSKIP("pdftotext (poppler-utils) is not installed");
    }
    kinetics::SetLocaleDecimalSeparator(',');
    const auto restore = qScopeGuard([] { kinetics::SetLocaleDecimalSeparator('.'); });
    CoreSession core(5);
    core.Run(WithoutCatalyst, FirstOrder, "300,5");
    core.Run(WithoutCatalyst, RandomOrder, "340");
    core.Run(WithCatalyst, SecondOrder, "320", 2);
    QCOMPARE(core.session.CheckRateConstant(1, FirstOrder, "2e-3").outcome,
             kinetics::CheckOutcome::Wrong);
    const kinetics::Protocol protocol =
        kinetics::MakeProtocol(core.log, "Сидорова", {2026, 3, 9, 9, 30, 5});
    const auto pdfText = [&](const char* name) {
      const QString pdf = QDir(documents.path()).filePath(QString::fromLatin1(name));
      return SaveProtocolPdf(ProtocolWords::Of(protocol), pdf).isEmpty() ? PdfText(pdf) : QString();
    };
    static const QRegularExpression number(QStringLiteral("\\d[\\d,E+-]*"));
    const auto numbers = [](const QString& text) {
      QStringList found;
      for (auto match = number.globalMatch(text); match.hasNext();) {
        found << match.next().captured();
      }
      return found;
    };
    const QString russian = pdfText("russian.pdf");
    const QString russianClipboard = RunTexts::LogText(core.log);
    const EnglishTexts english;
    const QString text = pdfText("english.pdf");
    const QString clipboard = RunTexts::LogText(core.log);
    QVERIFY(!russian.isEmpty() && !text.isEmpty());

    // The date as each language's readers write it; the rest keeps its numbers.
    static const QRegularExpression dateLine(QStringLiteral("^ *(Дата|Date): (.*)$"),
                                             QRegularExpression::MultilineOption);
    QCOMPARE(dateLine.match(russian).captured(2), QStringLiteral("09.03.2026, 09:30:05"));
    QCOMPARE(dateLine.match(text).captured(2), QStringLiteral("9 March 2026, 09:30:05"));
    QCOMPARE(numbers(QString(text).remove(dateLine)), numbers(QString(russian).remove(dateLine)));
    QCOMPARE(numbers(clipboard), numbers(russianClipboard));
    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]+"));
    for (const QString& shown : {text, clipboard}) {
      QStringList words;
      for (auto match = cyrillic.globalMatch(shown); match.hasNext();) {
        words << match.next().captured();
      }
      words.removeDuplicates();
      QCOMPARE(words, shown == text ? QStringList{QStringLiteral("Сидорова")} : QStringList());
    }
    QVERIFY(text.contains(QStringLiteral("Protocol of lab work No. 1")));
    QVERIFY(text.contains(QStringLiteral("Run 2, started")));
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("2\\s+340\\s+No catalyst\\s+random"))),
             qPrintable(text));
    QVERIFY(clipboard.contains(QStringLiteral("Reaction order\trandom\n")));
  }

  void blanksPerEndedRunAndPerCatalyst() {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
      QSKIP("pdftotext (poppler-utils) is not installed");
    }
    CoreSession core(5);
    core.Run(WithoutCatalyst, FirstOrder, "300");
    core.Run(WithoutCatalyst, SecondOrder, "330");
    core.Run(WithCatalyst, FirstOrder, "310", 2);
    core.Reset();
    core.Run(WithCatalyst, FirstOrder, "340", 3);
    QCOMPARE(core.session.CheckRateConstant(1, FirstOrder, "0,00488").outcome,
             kinetics::CheckOutcome::Wrong);
    QCOMPARE(core.session.CheckActivationEnergy(1, 2, "20010").outcome,
             kinetics::CheckOutcome::Right);
    const QString pdf = QDir(documents.path()).filePath(QStringLiteral("blanks.pdf"));
    QCOMPARE(
        SaveProtocolPdf(ProtocolWords::Of(kinetics::MakeProtocol(core.log, "Сидорова", {})), pdf),
        QString());
    const QString text = PdfText(pdf);

    static const QRegularExpression runBlank(
        QStringLiteral("Порядок реакции: (_+)\\s+k = (_+)\\s*$"),
        QRegularExpression::MultilineOption);
    const QStringList blocks = text.split(QRegularExpression(QStringLiteral("Опыт \\d+, начало")));
    QCOMPARE(blocks.size(), 5); // what comes before the first run, then each run
    const QList<int> expected{1, 1, 1, 0};
    for (qsizetype run = 1; run < blocks.size(); ++run) {
      QVERIFY2(blocks[run].count(runBlank) == expected[run - 1], qPrintable(blocks[run]));
    }
    QVERIFY(!blocks[0].contains(runBlank));

    static const QRegularExpression energyBlank(
        QStringLiteral("^[ ]*Без катализатора, опыты 1, 2: E = _+ Дж/моль$"),
        QRegularExpression::MultilineOption);
    QCOMPARE(blocks[4].count(energyBlank), 1); // after the last run
    QVERIFY(!text.contains(QStringLiteral("Введен катализатор, опыты")));

    // Long enough to write a number, and k its unit, by hand.
    for (const PdfWord& word : PdfWords(pdf)) {
      if (word.text.startsWith(QStringLiteral("___"))) {
        QVERIFY2(word.box.width() >= 25 * PointsPerMm, qPrintable(word.text));
      }
    }

    // The summary at the start, then the attempts as a table's rows, each
    // number as it was typed.
    QVERIFY(blocks[0].contains(
        QRegularExpression(QStringLiteral("Опыт\\s+T, \\[°K\\]\\s+Катализатор\\s+Порядок "
                                          "реакции\\s+Показаний"))));
    QVERIFY(blocks[0].contains(
        QRegularExpression(QStringLiteral("4\\s+340\\s+Введен катализатор\\s+первый\\s+3, идёт"))));
    QVERIFY2(
        blocks[0].contains(QRegularExpression(
            QStringLiteral("Самопроверка.*порядок и k\\s+1\\s+первый\\s+0,00488\\s+"
                           "неверно\\s+1 из 3\\s+E\\s+1\\s*и\\s*2\\s+20010\\s+верно\\s+1 из 3"),
            QRegularExpression::DotMatchesEverythingOption)),
        qPrintable(blocks[0]));
  }

  // A run that goes on says so in its heading and has no blanks yet: the
  // PDF cannot tell a missing heading's tail from a missing blank.
  void runBlocksSayWhichRunGoesOn() {
    CoreSession core(5);
    core.Run(WithoutCatalyst, FirstOrder, "300");
    core.Reset();
    core.Run(WithCatalyst, SecondOrder, "340", 2);
    const ProtocolWords texts = ProtocolWords::Of(kinetics::MakeProtocol(core.log, "Сидорова", {}));
    QCOMPARE(texts.runBlocks.size(), 2u);
    const ProtocolRunWords& ended = texts.runBlocks[0];
    const ProtocolRunWords& going = texts.runBlocks[1];
    QVERIFY2(ended.heading.startsWith(QStringLiteral("Опыт 1, начало ")) &&
                 !ended.heading.endsWith(QStringLiteral(", идёт")),
             qPrintable(ended.heading));
    QVERIFY2(going.heading.startsWith(QStringLiteral("Опыт 2, начало ")) &&
                 going.heading.endsWith(QStringLiteral(", идёт")),
             qPrintable(going.heading));
    QVERIFY(ended.blanks.startsWith(QStringLiteral("Порядок реакции: ___")));
    QVERIFY(going.blanks.isEmpty());
    QCOMPARE(going.conditions.rows[2],
             (QStringList{RunTexts::OrderLabel(), QStringLiteral("второй")}));
    QCOMPARE(going.readings.rows.size(), 3u); // the header and two readings
  }

  // Without a documents folder the dialog opens in the home folder, not in
  // whatever folder the program was started from.
  void saveDialogOpensAtHomeWithoutDocuments() {
    nameDocuments(QDir(documents.path()).filePath(QStringLiteral("gone")));
    kinetics::LabSession fresh{1};
    LabSession lab(fresh);
    lab.start(QStringLiteral("300"), WithCatalyst, FirstOrder);
    lab.takeReadings(1);
    const QString proposed = save(lab, QString());
    nameDocuments(documents.path());
    QVERIFY2(QDir::homePath() != QDir::currentPath(), "the test must tell the two apart");
    QCOMPARE(QFileInfo(proposed).absolutePath(), QDir::homePath());
  }

  void cancelledSaveLeavesNothing() {
    kinetics::LabSession fresh{1};
    LabSession lab(fresh);
    lab.start(QStringLiteral("300"), WithCatalyst, FirstOrder);
    lab.takeReadings(1);
    QVERIFY(!save(lab, QString()).isEmpty());
    QCOMPARE(Entries(documents.path()), QStringList());
    QCOMPARE(lab.messages, QStringList());
  }

  void unwritableFolderGivesTheReasonAndNoFile() {
    kinetics::LabSession fresh{1};
    LabSession lab(fresh);
    lab.start(QStringLiteral("300"), WithCatalyst, FirstOrder);
    lab.takeReadings(1);
    // A folder that cannot take a file, even for root: its place holds a file.
    QFile blocker(QDir(documents.path()).filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString target = blocker.fileName() + QStringLiteral("/protocol.pdf");

    save(lab, target);
    QCOMPARE(lab.messages.size(), 1);
    QVERIFY2(lab.messages[0].startsWith(QStringLiteral("Не удалось сохранить протокол в файл\n") +
                                        QDir::toNativeSeparators(target) + "\n\n"),
             qPrintable(lab.messages[0]));
    QVERIFY(lab.messages[0].size() > target.size() + 40); // the reason follows
    QCOMPARE(Entries(documents.path()), QStringList{QStringLiteral("blocker")});
    QCOMPARE(lab.control<Announcer>("ReadingsAnnouncer")->news(), QString());
  }

  void saveFailsWholly_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("reason");
    // Even root cannot open a file in a folder that is not there.
    QTest::addRow("missing folder") << "missing"
                                    << "No such file or directory";
    QTest::addRow("read-only folder") << "read-only"
                                      << "Permission denied";
    // The temporary file opens, its writing fails, so the commit fails.
    QTest::addRow("write fails part-way") << "full"
                                          << "File too large";
  }
  void saveFailsWholly() {
    QFETCH(QString, folder);
    QFETCH(QString, reason);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString path = QDir(root.path()).filePath(folder + QStringLiteral("/protocol.pdf"));
    if (folder != QLatin1String("missing")) {
      QVERIFY(QDir(root.path()).mkdir(folder));
    }
    if (folder == QLatin1String("read-only")) {
      QFile::setPermissions(QDir(root.path()).filePath(folder), QFile::ReadOwner | QFile::ExeOwner);
      QFile probe(QDir(root.path()).filePath(folder + QStringLiteral("/probe")));
      if (probe.open(QIODevice::WriteOnly)) {
        probe.remove();
        QSKIP("this user writes into read-only folders (root)");
      }
    }
    kinetics::RunLog log;
    QString failure;
    {
      std::optional<FileSizeLimit> full;
      if (folder == QLatin1String("full")) {
        full.emplace(1000);
      }
      failure =
          SaveProtocolPdf(ProtocolWords::Of(kinetics::MakeProtocol(log, "Сидорова", {})), path);
    }
    QVERIFY2(failure.contains(reason), qPrintable(failure));
    QVERIFY(!QFile::exists(path));
    if (folder != QLatin1String("missing")) {
      QCOMPARE(Entries(QDir(root.path()).filePath(folder)), QStringList());
    }
    if (folder == QLatin1String("read-only")) {
      QFile::setPermissions(QDir(root.path()).filePath(folder),
                            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
  }
};

KINETICS_TEST_MAIN(ProtocolTest)
#include "ProtocolTest.moc"
