// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include "LabDriver.h"
#include "experiment/HandIn.h"
#include "experiment/NumberText.h"
#include "results/ClassResults.h"
#include "results/ClassResultsWindow.h"
#include "submission/ResultsFile.h"

namespace {

using kinetics::Catalyst;
using kinetics::Order;

// Two ended runs with a catalyst, one drawn, and a third without.
kinetics::HandInRecord Work(const std::string& student, const kinetics::HandInAnswers& answers) {
  CoreSession lab(3);
  lab.Run(WithCatalyst, FirstOrder, "300");
  lab.Run(WithCatalyst, RandomOrder, "340");
  // The last argument stops this run after three readings, too few to end it, so run 3 takes part
  // in the table without a verdict.
  lab.Run(WithoutCatalyst, SecondOrder, "320", 3);
  lab.session.SetStudent(student);
  // The same fixed context goes into every record, so the hand-ins differ just in the student, the
  // answers and what the folder edits afterwards.
  return kinetics::MakeHandInRecord(lab.log, {"1.0", "pc07", {2027, 1, 4, 9, 5, 0}, "ru", true},
                                    answers);
}

// The Arrhenius equation, with the temperature in kelvin and the energy in J/mol. TrueK(300,
// 16000) is 8.91 * exp(-6.418), about 0.01454, and TrueK(340, 16000) is about 0.0309.
double TrueK(double temperature, double energy) {
  return 8.91 * std::exp(-energy / (8.31 * temperature));
}

// QVERIFY returns from the function it stands in, so this one has to be void, and a failed open
// marks the test failed while the caller goes on. The file is flushed and closed on return, ready
// to be read.
void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// A folder of five hand-ins and two files that are none.
class ClassFolder {
public:
  ClassFolder() {
    // 2 % above the true k, about 0.0148, which must still count as right; the 20 % added on the
    // next line, about 0.0371 instead of 0.0309, must not.
    const std::string k1 = std::to_string(TrueK(300, 16000) * 1.02);
    const std::string k2wrong = std::to_string(TrueK(340, 16000) * 1.2);
    // 16500 is 500 above the true 16000, an error of about 3.1 %.
    Put("a", Work("Антонов, 10А", {{{1, Order::First, k1}, {2, Order::Second, k2wrong}},
                                   {{Catalyst::With, "16500"}}}));
    Put("b", Work("Борисов, 10А", {{{1, Order::Second, "abc"}}, {{Catalyst::With, "30000"}}}));
    Put("c", Work("Волков, 10А", {}));

    kinetics::HandInRecord edited = Work("Григорьев, 10А", {});
    // Flipping the lowest bit turns a digit into its neighbour, 4 into 5 or 9 into 8, so the text
    // stays a number. The reading's numeric concentration is left as it was.
    edited.runs[0].readings[2].concentrationText.back() ^= 1;
    Put("d", edited);
    kinetics::HandInRecord invented = Work("Дмитриев, 10А", {});
    // A straight line in place of the model's curve: 0.9 at 100 s. Number and text are changed
    // together, so they agree with each other and just the model can tell them apart.
    for (kinetics::LoggedReading& reading : invented.runs[0].readings) {
      reading.concentration = 1.0 - reading.seconds / 1000.0;
      reading.concentrationText = kinetics::FormatConcentration(reading.concentration);
    }
    Put("e", invented);

    // The ending makes this file a candidate, so it must be listed as unreadable; notes.txt lacks
    // the ending and must appear in neither list.
    Write(path("f" + std::string(ResultsFileEnding)), "{ not json");
    Write(path("notes.txt"), "not a hand-in");
  }
  QString folder() const { return m_dir.path(); }

private:
  QString path(const std::string& name) const {
    return m_dir.filePath(QString::fromStdString(name));
  }
  void Put(const std::string& name, const kinetics::HandInRecord& record) {
    Write(path(name + ResultsFileEnding), ResultsFile::Bytes(record));
  }
  // Deletes the folder with its files on destruction, so a test keeps its ClassFolder alive for as
  // long as something may read from it.
  QTemporaryDir m_dir;
};

// Answers -1 for a header the table lacks; a caller that indexes with the result relies on the
// header being there.
int Column(const ClassTable& table, const QString& header) {
  return static_cast<int>(table.headers().indexOf(header));
}

} // namespace

// Fills a folder with hand-ins of known faults and checks the verdicts, the copied text, the
// window and its PDF against them.
class ClassResultsTest : public QObject {
  Q_OBJECT

private slots:
  void cleanup() {
    ForgetDialogWaits();
    // The separator is shared by the whole process, and copiedTableReadsAsNumbers sets a comma;
    // without this reset the tests that run after it would inherit that comma.
    kinetics::SetLocaleDecimalSeparator('.');
  }

  void judgesEachHandIn() {
    const ClassFolder folder;
    const ClassResults results = ClassTable::Read(folder.folder());
    QCOMPARE(results.handedIn.size(), std::size_t(5));
    QCOMPARE(results.unreadable.size(), std::size_t(1));
    QCOMPARE(results.unreadable[0].file, QStringLiteral("f.kinetics.json"));
    QVERIFY2(results.unreadable[0].reason.startsWith(QStringLiteral("не JSON")),
             qPrintable(results.unreadable[0].reason));

    const ClassTable table(results);
    // A missing column gives a text naming the header, so the failed comparison shows which one is
    // gone instead of indexing with -1.
    const auto cell = [&](int row, const QString& header) {
      const int column = Column(table, header);
      return column < 0 ? QStringLiteral("no column ") + header : table.rows()[row][column].text;
    };
    // Антонов: k of run 1 within 3 %, order of run 2 wrong, E within 10 %.
    QCOMPARE(cell(0, "Студент"), QStringLiteral("Антонов, 10А"));
    QCOMPARE(cell(0, "Опыт 1: порядок"), QStringLiteral("1"));
    QCOMPARE(cell(0, "Опыт 1: порядок верен"), QStringLiteral("верно"));
    QCOMPARE(cell(0, "Опыт 1: k верно"), QStringLiteral("верно"));
    QCOMPARE(cell(0, "Опыт 2: k верно"), QStringLiteral("неверно"));
    QCOMPARE(cell(0, "Опыт 3: порядок верен"), QString()); // not ended, no answer
    QCOMPARE(cell(0, "Введен катализатор: E верно"), QStringLiteral("верно"));
    // The true energy from the model, not the student's 16500, which has a column of its own.
    QCOMPARE(cell(0, "Введен катализатор: E, Дж/моль"), QStringLiteral("16000"));
    QCOMPARE(cell(0, "Показания"), QStringLiteral("совпадают с моделью"));
    // Борисов: wrong order, k no number, E wrong.
    QCOMPARE(cell(1, "Опыт 1: порядок верен"), QStringLiteral("неверно"));
    QCOMPARE(cell(1, "Опыт 1: k верно"), QStringLiteral("не число"));
    QCOMPARE(cell(1, "Введен катализатор: E верно"), QStringLiteral("неверно"));
    // Волков answered nothing.
    QCOMPARE(cell(2, "Введен катализатор: E верно"), QStringLiteral("—"));
    QCOMPARE(cell(2, "Показания"), QStringLiteral("совпадают с моделью"));
    // The edited and the invented file.
    QCOMPARE(cell(3, "Показания"), QStringLiteral("данные не совпадают с моделью"));
    QCOMPARE(cell(4, "Показания"), QStringLiteral("данные не совпадают с моделью"));
  }

  void copiedTableReadsAsNumbers_data() {
    QTest::addColumn<char>("separator");
    QTest::addColumn<QLocale>("locale");
    // Each separator is paired with a locale that reads it as the decimal point, as a spreadsheet
    // set to that language would.
    QTest::addRow("Russian, comma") << ',' << QLocale(QLocale::Russian, QLocale::Russia);
    QTest::addRow("English, full stop") << '.' << QLocale(QLocale::English, QLocale::UnitedStates);
  }
  void copiedTableReadsAsNumbers() {
    QFETCH(char, separator);
    QFETCH(QLocale, locale);
    // Set before the table is built, so that the numbers in its cells are written with this
    // separator.
    kinetics::SetLocaleDecimalSeparator(separator);
    const ClassFolder folder;
    const ClassTable table(ClassTable::Read(folder.folder()));
    const QStringList lines = table.tabSeparated().split(u'\n', Qt::SkipEmptyParts);
    // One line of headers and five of students; SkipEmptyParts drops the empty piece that a
    // closing line break would leave.
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines[0].split(u'\t'), table.headers());
    const QStringList first = lines[1].split(u'\t');
    QCOMPARE(first.size(), table.headers().size());
    bool ok = false;
    const double k = locale.toDouble(first[Column(table, "Опыт 1: k")], &ok);
    QVERIFY2(ok, qPrintable(first[Column(table, "Опыт 1: k")]));
    // The 0.1 % margin, about 0.000015 here, leaves room for the rounding of the printed k.
    QVERIFY(std::abs(k - TrueK(300, 16000)) < 0.001 * k);
    QCOMPARE(locale.toDouble(first[Column(table, "Опыт 1: T, K")], &ok), 300.0);
    QVERIFY(ok);
    QCOMPARE(locale.toDouble(first[Column(table, "Введен катализатор: E студента")], &ok), 16500.0);
    QVERIFY(ok);
  }

  void windowSortsListsAndCopies() {
    const ClassFolder folder;
    QList<QString> messages;
    ClassResultsWindow window(folder.folder(), [&](const QString& text) { messages << text; });
    window.show();
    auto* table = window.findChild<QTableWidget*>(QStringLiteral("resultsTable"));
    QCOMPARE(table->rowCount(), 5);
    auto* unreadable = window.findChild<QListWidget*>(QStringLiteral("unreadableList"));
    QCOMPARE(unreadable->count(), 1);
    QVERIFY(unreadable->item(0)->text().startsWith(QStringLiteral("f.kinetics.json: не JSON")));

    // The student's E sorts by its value, numbers before the blanks.
    const ClassTable model(ClassTable::Read(folder.folder()));
    const int energy = Column(model, "Введен катализатор: E студента");
    // 16500 comes before 30000, and the three students without an answer must follow, though an
    // empty text would sort first.
    table->sortByColumn(energy, Qt::AscendingOrder);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("Антонов, 10А"));
    QCOMPARE(table->item(1, 0)->text(), QStringLiteral("Борисов, 10А"));
    table->sortByColumn(0, Qt::AscendingOrder);
    QCOMPARE(table->item(4, 0)->text(), QStringLiteral("Дмитриев, 10А"));

    // Emptied first, so that text left from before can't pass for the copy.
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("copyButton")), Qt::LeftButton);
    // The sort by name has put the window's rows in the model's own order, so both texts list the
    // students alike.
    QCOMPARE(QGuiApplication::clipboard()->text(), model.tabSeparated());
    QVERIFY(window.tablePdf().startsWith("%PDF-"));
    QVERIFY(messages.isEmpty());
  }

  // Three runs are forty columns: each run gets a page beside the student's
  // columns, and the rest the last one.
  void pdfGivesEachRunAPage() {
    const ClassFolder folder;
    const ClassResultsWindow window(folder.folder(), [](const QString&) {});
    const QByteArray pdf = window.tablePdf();
    // Three pages for the runs and one for the rest. The line break in the pattern keeps the page
    // tree's "/Type /Pages" from being counted.
    QCOMPARE(pdf.count("/Type /Page\n"), 4);
  }

  void opensOnlyBehindThePassword() {
    kinetics::LabSession session{1};
    MainWindow main(session);
    auto* item = main.findChild<QAction*>(QStringLiteral("classResultsAction"));
    QVERIFY(item != nullptr);
    QCOMPARE(item->text(), QStringLiteral("Результаты группы..."));
    // The item is there to be seen, but stays disabled in a new window where no password has been
    // given.
    QVERIFY(!item->isEnabled());
  }
};

// Stands outside the unnamed namespace because it defines main. The moc file is included after it
// because the Q_OBJECT class is declared in a .cpp file.
KINETICS_TEST_MAIN(ClassResultsTest)
#include "ClassResultsTest.moc"
