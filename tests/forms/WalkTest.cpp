// SPDX-License-Identifier: GPL-3.0-or-later
// A walk through every window of the lab work in each language, gathering
// every text a student sees, a tooltip shows or a screen reader reads.
#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QRegularExpression>
#include <QSet>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <memory>

#include "LabDriver.h"
#include "Translation.h"
#include "app/Language.h"
#include "check/CheckWindow.h"
#include "experiment/RunLog.h"
#include "experiment/RunSeries.h"
#include "log/LogWindow.h"
#include "main/AnswersWindow.h"
#include "main/PasswordDialog.h"
#include "plot/PlotWindow.h"
#include "shared/PlainMessage.h"

namespace {

// Every text of a window and its children: captions, titles, items, cells,
// tooltips, accessible names and descriptions, and its actions' texts.
QStringList TextsOf(QWidget& window) {
  QStringList texts{window.windowTitle(), window.toolTip(), window.accessibleName(),
                    window.accessibleDescription()};
  // findChildren searches the whole tree below the window but leaves out the window itself, which
  // is why its own four texts are put in first.
  QList<QWidget*> widgets = window.findChildren<QWidget*>();
  for (QWidget* widget : widgets) {
    texts << widget->toolTip() << widget->accessibleName() << widget->accessibleDescription();
    // A widget takes the first branch its class fits, subclasses included. One that fits none
    // gives just its tooltip and accessible texts; so what the test types into a QLineEdit, such
    // as 1e-3, is not gathered and its Latin letter cannot count as a stray in Russian.
    if (const auto* label = qobject_cast<QLabel*>(widget)) {
      texts << label->text();
    } else if (const auto* button = qobject_cast<QAbstractButton*>(widget)) {
      texts << button->text();
    } else if (const auto* group = qobject_cast<QGroupBox*>(widget)) {
      texts << group->title();
    } else if (const auto* box = qobject_cast<QComboBox*>(widget)) {
      for (int i = 0; i < box->count(); ++i) {
        texts << box->itemText(i);
      }
    } else if (const auto* table = qobject_cast<QTableWidget*>(widget)) {
      for (int column = 0; column < table->columnCount(); ++column) {
        if (const QTableWidgetItem* header = table->horizontalHeaderItem(column)) {
          texts << header->text();
        }
        for (int row = 0; row < table->rowCount(); ++row) {
          if (const QTableWidgetItem* item = table->item(row, column)) {
            texts << item->text();
          }
        }
      }
    } else if (const auto* grid = qobject_cast<ReadingsTable*>(widget)) {
      for (int row = 0; row < grid->rowCount(); ++row) {
        for (int column = 0; column < 3; ++column) {
          texts << grid->cell(column, row);
        }
      }
    }
  }
  for (const QAction* action : window.findChildren<QAction*>()) {
    texts << action->text() << action->toolTip();
  }
  // A null QString equals an empty one, so this drops the blanks left by widgets without a
  // tooltip, name or caption.
  texts.removeAll(QString());
  return texts;
}

// The Latin words the Russian program has always shown: its few English
// captions, its symbols and units, "PDF" of the save dialog's file type, and
// the keys the plot names as their caps read.
const QSet<QString> RussianLatin = {"OK", "Kinetics", "Enter", "password", "ln", "PDF",   "pdf",
                                    "c",  "T",        "k",     "E",        "K",  "C",     "t",
                                    "A",  "R",        "Home",  "End",      "P",  "Escape"};

// Returns the texts that do not belong to the chosen language. In English one Cyrillic letter
// condemns a text. In Russian a text is split into runs of Latin letters, and a run outside
// RussianLatin condemns it: "ln C" gives ln and C and passes, while "Cancel" is returned.
QStringList Strays(const QStringList& texts, bool english) {
  static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
  static const QRegularExpression latinWord(QStringLiteral("[A-Za-z]+"));
  QStringList strays;
  for (const QString& text : texts) {
    // A folder the file dialog shows, and the title the program takes from
    // its file's name ("Kinetics"), are no words of its own.
    if (text.startsWith(u'/') || text == ApplicationTitle()) {
      continue;
    }
    if (english) {
      if (text.contains(cyrillic)) {
        strays << text;
      }
      continue;
    }
    // The ampersand marks a keyboard mnemonic and would cut a word in two: "H&ome" would give H
    // and ome instead of Home. It is taken out of a copy, as remove() changes the string it is
    // called on.
    for (auto word = latinWord.globalMatch(QString(text).remove(u'&')); word.hasNext();) {
      if (!RussianLatin.contains(word.next().captured())) {
        strays << text;
        break;
      }
    }
  }
  return strays;
}

} // namespace

class WalkTest : public QObject {
  Q_OBJECT

  QTemporaryDir documents;

private slots:
  void initTestCase() {
    QVERIFY(documents.isValid());
    UsePrivateSystemSettings();
  }

  void cleanup() {
    ForgetDialogWaits();
    // Qt Test calls cleanup after each data row, a failed one too, so translators owned by the
    // application do not reach the next row. The one in EnglishTexts has no parent, is not found
    // here and is removed by its own destructor.
    for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
      QCoreApplication::removeTranslator(translator);
      delete translator;
    }
  }

  void everyWindow_data() {
    QTest::addColumn<bool>("english");
    QTest::addRow("English") << true;
    QTest::addRow("Russian") << false;
  }

  void everyWindow() {
    QFETCH(bool, english);
    // Declared before the windows, so it is destroyed after them and English stays installed for
    // the whole walk.
    std::unique_ptr<EnglishTexts> translation;
    if (english) {
      translation = std::make_unique<EnglishTexts>();
    } else {
      // As the program does: its own Russian (plural forms, Qt's missing
      // words), then Qt's.
      kinetics::app::InstallTranslations(*qApp, kinetics::app::Language::Russian, false);
    }
    QStringList texts;
    kinetics::LabSession session{3};

    {
      MainWindow main(session, [](const QString&) {});
      texts << TextsOf(main);
      PasswordDialog password;
      texts << TextsOf(password);
      AnswersWindow answers;
      texts << TextsOf(answers);
    }

    // The unqualified LabSession is the driver, with the form and its messages; it works on the
    // kinetics::LabSession above, so the runs it makes are in the log the later windows read.
    LabSession lab(session);
    lab.type(QStringLiteral("300"));
    lab.click("startButton"); // no catalyst: refused, with a message
    lab.start(QStringLiteral("warm"), WithCatalyst, RandomOrder); // the fallback's message
    lab.takeReadings(5);
    lab.tick(2);
    lab.click("resetButton");
    lab.start(QStringLiteral("340"), WithCatalyst, FirstOrder);
    lab.takeReadings(2);
    texts << TextsOf(lab.form) << lab.messages;
    // One message from the refused start and one from the "warm" fallback; the message box at the
    // end shows the first of them.
    QCOMPARE(lab.messages.size(), 2);

    {
      LogWindow log(session.Log());
      texts << TextsOf(log);
      std::vector<kinetics::PlotSeries> series;
      for (const kinetics::RunEntry& run : session.Log().Runs()) {
        series.push_back(kinetics::PlotSeriesOf(run));
      }
      PlotWindow plot(series);
      for (const char* view : {"concentrationView", "logarithmView", "reciprocalView"}) {
        ClickRadio(Control<QRadioButton>(plot, view));
        texts << TextsOf(plot);
      }
      CheckWindow check(session);
      ClickRadio(Control<RadioGroup>(check, "orderGroup")->findChildren<QRadioButton*>().at(0));
      QTest::keyClicks(Control<QLineEdit>(check, "kEdit"), QStringLiteral("1e-3"));
      Click(check, "kCheckButton");
      QTest::keyClicks(Control<QLineEdit>(check, "eEdit"), QStringLiteral("?"));
      Click(check, "eCheckButton");
      texts << TextsOf(check);
    }

    // Qt's own dialogs, in the interface's language.
    QStringList qtTexts;
    // Each wait is set before the action that opens its dialog, because a modal dialog keeps
    // trigger() from returning. The file dialog comes after the name is accepted, so its wait is
    // set inside the first one, ahead of accept().
    WhenShown<QInputDialog>([&](QInputDialog* ask) {
      qtTexts << TextsOf(*ask);
      ask->setTextValue(QStringLiteral("Ivanova"));
      WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        qtTexts << TextsOf(*dialog);
        // The file list's type column, read for a folder in it.
        const QString folder = dialog->directory().filePath(QStringLiteral("walk"));
        QDir().mkpath(folder);
        if (const auto* files = dialog->findChild<QFileSystemModel*>()) {
          // Column 2 of QFileSystemModel is the file type, a word Qt translates; it is the source
          // of Folder or Папка checked below.
          qtTexts << files->index(folder, 2).data().toString();
        }
        dialog->reject();
      });
      ask->accept();
    });
    lab.item("SaveProtocolItem")->trigger();
    WhenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog* preview) {
      qtTexts << TextsOf(*preview);
      preview->reject();
    });
    lab.item("PrintProtocolItem")->trigger();
    WhenShown<QMessageBox>([&](QMessageBox* box) {
      qtTexts << TextsOf(*box);
      box->accept();
    });
    ShowPlainMessage(lab.messages.value(0));
    QVERIFY(!qtTexts.isEmpty());
    texts << qtTexts;

    const QStringList strays = Strays(texts, english);
    QVERIFY2(strays.isEmpty(), qPrintable(strays.join(QStringLiteral(" | "))));
    // Looks just in the texts of the dialogs opened above, so an OK on one of the lab's windows
    // cannot stand in for theirs. A caption matches with its mnemonic mark or without: "&Save"
    // counts as Save.
    const auto has = [&](const char* text) {
      return qtTexts.contains(QString::fromUtf8(text)) ||
             std::any_of(qtTexts.begin(), qtTexts.end(), [&](const QString& shown) {
               return QString(shown).remove(u'&') == QString::fromUtf8(text);
             });
    };
    QVERIFY(has("OK"));
    // Strays shows that no foreign word appeared; these checks show that the expected words did.
    if (english) {
      QVERIFY(has("Cancel"));
      QVERIFY(has("Save"));
      QVERIFY(has("Folder"));
    } else {
      QVERIFY(has("Отмена"));
      QVERIFY(has("Сохранить"));
      QVERIFY(has("Папка"));
    }
  }
};

KINETICS_TEST_MAIN(WalkTest)
#include "WalkTest.moc"
