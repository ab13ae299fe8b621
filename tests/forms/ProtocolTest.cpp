// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "LabDriver.h"
#include "experiment/NumberText.h"
#include "forms/ProtocolDocument.h"

#include <sys/resource.h>

#include <csignal>
#include <optional>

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

private slots:
  void initTestCase() {
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    QVERIFY2(!config.isEmpty(), "run through ctest, which gives each run folders of its own");
    QVERIFY(documents.isValid());
    QFile dirs(QDir(QString::fromLocal8Bit(config)).filePath(QStringLiteral("user-dirs.dirs")));
    QVERIFY(dirs.open(QIODevice::WriteOnly | QIODevice::Truncate));
    dirs.write("XDG_DOCUMENTS_DIR=\"" + documents.path().toUtf8() + "\"\n");
    dirs.close();
    QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), documents.path());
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
    const QStringList firstRun = ShownReadings(lab.form, "Results");
    lab.click("ClearButton");
    lab.start(QStringLiteral("340"), WithoutCatalyst, RandomOrder);
    lab.takeReadings(2, 17);
    const QStringList secondRun = ShownReadings(lab.form, "Results");
    // Run 1 has ended; its k is about 1,5E-02, so this claim is wrong whatever
    // order was drawn.
    const QString checkLine =
        QStringLiteral("Проверка k, опыт 1: первый, k = 1,80E-03 — неверно, попытка 1 из 3");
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
    QVERIFY(text.contains(QStringLiteral("E = ________ Дж/моль")));
    QVERIFY(!text.contains(QStringLiteral("второй")));
    if (checked) {
      QVERIFY2(text.indexOf(QStringLiteral("Самопроверка")) >= 0 &&
                   text.indexOf(QStringLiteral("Самопроверка")) < text.indexOf(checkLine),
               qPrintable(text));
    } else {
      QVERIFY(!text.contains(QStringLiteral("Самопроверка")));
      QVERIFY(!text.contains(QStringLiteral("первый")));
    }

    // A plot of its own for each run.
    const QStringList images = PdfImageObjects(proposed);
    QCOMPARE(images.size(), 2);
    QCOMPARE(QSet<QString>(images.begin(), images.end()).size(), 2);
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

  // The queue takes the job's name from the printer, as a printer to PDF
  // files takes the document's title.
  void printJobIsNamedForTheStudent() {
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) {
      QSKIP("pdfinfo (poppler-utils) is not installed");
    }
    kinetics::LabSession fresh{1};
    LabSession lab(fresh);
    lab.start(QStringLiteral("300"), WithCatalyst, FirstOrder);
    lab.takeReadings(1);
    const QString printed = QDir(documents.path()).filePath(QStringLiteral("printed.pdf"));
    QString jobName;
    WhenShown<QInputDialog>([&](QInputDialog* ask) {
      ask->setTextValue(Student);
      WhenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog* preview) {
        QPrinter* printer = preview->printer();
        jobName = printer->docName();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(printed);
        preview->findChild<QPrintPreviewWidget*>()->print();
        preview->reject();
      });
      ask->accept();
    });
    lab.item("PrintProtocolItem")->trigger();
    const QString expected = QStringLiteral("Протокол ЛР1 — ") + Student;
    QCOMPARE(jobName, expected);
    QCOMPARE(PdfTitle(printed), expected);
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
  }

  void saveFailsWholly_data() {
    QTest::addColumn<QString>("folder");
    QTest::addRow("missing folder") << "missing";
    QTest::addRow("read-only folder") << "read-only";
    // The temporary file opens, its writing fails, so the commit fails.
    QTest::addRow("write fails part-way") << "full";
  }
  void saveFailsWholly() {
    QFETCH(QString, folder);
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
      failure = SaveProtocolPdf(kinetics::MakeProtocol(log, "Сидорова", {}), path);
    }
    QVERIFY(!failure.isEmpty());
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
