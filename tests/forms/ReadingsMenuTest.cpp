// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>

#include "LabDriver.h"
#include "check/CheckWindow.h"
#include "experiment/NumberText.h"
#include "log/LogWindow.h"
#include "widgets/Announcer.h"

namespace {

// Drives the lab window through its readings menu and checks the items' order, shortcuts and
// greying, where the menu opens, and what the actions copy or show. Each test makes its own
// kinetics::LabSession and a LabSession driver over it, brings the window to a state with start,
// takeReadings and click, then sends a key, an event or a trigger. An action that opens a modal
// dialog does not return until the dialog closes, so the WhenShown handler has to be set up
// beforehand, and it both reads the dialog and closes it. Results come back through captured
// locals that are compared after the call.
const char* const Items[] = {"CopyReadingsItem",  "RunLogItem",       "PlotItem",  "CheckItem",
                             "PrintProtocolItem", "SaveProtocolItem", "HandInItem"};

// Searches the form's children by object name and gives null if there is no such menu. The menu
// belongs to the form, so the pointer must not be kept after the driver is destroyed.
QMenu* ReadingsPopUp(LabWindow& form) {
  return form.findChild<QMenu*>(QStringLiteral("ReadingsPopUp"));
}

// Puts a known marker on the clipboard rather than emptying it, so a test can tell that nothing
// was copied: the text is then still "before".
void ClearClipboard() { QGuiApplication::clipboard()->setText(QStringLiteral("before")); }

QString ClipboardText() { return QGuiApplication::clipboard()->text(); }

} // namespace

class ReadingsMenuTest : public QObject {
  Q_OBJECT

  // One session for the whole run of the tests, as the program has one.
  kinetics::LabSession session{1};
  const kinetics::ExperimentState& state = session.State();

private slots:
  // Runs after each test and each data row, failed ones too. A handler still waiting for a dialog
  // holds references to locals of a test that has ended, so it must be dropped before the next
  // test opens a dialog. The decimal separator is shared by the whole process and is set back to
  // the point for the same reason.
  void cleanup() {
    ForgetDialogWaits();
    kinetics::SetLocaleDecimalSeparator('.');
    // Keeps handling events until the last modal window is gone, so that one test's dialog cannot
    // block the input of the next.
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
  }

  void itemsComeInOrderWithShortcutsAndNames() {
    kinetics::LabSession fresh{1};
    LabSession lab(fresh);
    QMenu* menu = ReadingsPopUp(lab.form);
    QVERIFY(menu != nullptr);
    const QStringList texts{QStringLiteral("Копировать показания"),
                            QStringLiteral("Журнал опытов..."),
                            QStringLiteral("График..."),
                            QStringLiteral("Проверить расчёт..."),
                            QStringLiteral("Печать протокола..."),
                            QStringLiteral("Сохранить протокол в PDF..."),
                            QStringLiteral("Сдать работу...")};
    const QStringList shortcuts{"Ctrl+C", "Ctrl+J", "Ctrl+G", "", "Ctrl+P", "Ctrl+S", "Ctrl+H"};
    // Separators are actions too, so a count of seven also means that the menu has none.
    QCOMPARE(menu->actions().size(), 7);
    QAccessibleInterface* accessibleMenu = QAccessible::queryAccessibleInterface(menu);
    QCOMPARE(accessibleMenu->childCount(), 7);
    for (int i = 0; i < 7; ++i) {
      QAction* action = menu->actions().at(i);
      // Compares pointers: the action found by name is the very one in the menu, so the tests that
      // use item() act on the menu's own entry.
      QCOMPARE(action, lab.item(Items[i]));
      QCOMPARE(action->text(), texts.at(i));
      QCOMPARE(action->shortcut().toString(), shortcuts.at(i));
      QVERIFY(lab.form.actions().contains(action)); // the shortcut works without the menu
      // A window shortcut fires while the window holding the action's widget is active. This is
      // why the action has to be added to the form as well as to the menu.
      QCOMPARE(action->shortcutContext(), Qt::WindowShortcut);
      QCOMPARE(accessibleMenu->child(i)->text(QAccessible::Name), texts.at(i));
    }
    QCOMPARE(lab.control<QGroupBox>("resultsGroup")->toolTip(),
             QStringLiteral("Правая кнопка мыши: копировать показания, журнал опытов, протокол"));
  }

  // In the readings column -1 means that no run is started and 0 that one is started without a
  // reading. Copying depends on the table on the screen, the protocol on the session's log. So
  // three readings and a reset give false for copy, as the table is empty, but true for protocol,
  // as the run is still logged.
  void itemsAreGreyedWithNothingToActOn_data() {
    QTest::addColumn<int>("readings");
    QTest::addColumn<QString>("then");
    QTest::addColumn<bool>("copy");
    QTest::addColumn<bool>("protocol");
    QTest::addRow("fresh window, empty log") << -1 << "" << false << false;
    QTest::addRow("started, no reading yet") << 0 << "" << false << false;
    QTest::addRow("started, no reading, reset") << 0 << "reset" << false << false;
    QTest::addRow("one reading") << 1 << "" << true << true;
    QTest::addRow("stopped at 300 s") << 2 << "time limit" << true << true;
    QTest::addRow("fifth reading") << 5 << "" << true << true;
    QTest::addRow("reset after readings") << 3 << "reset" << false << true;
    QTest::addRow("window reopened") << 3 << "reopen" << false << true;
  }
  void itemsAreGreyedWithNothingToActOn() {
    QFETCH(int, readings);
    QFETCH(QString, then);
    QFETCH(bool, copy);
    QFETCH(bool, protocol);
    kinetics::LabSession fresh{1};
    // Held by pointer so that the window can be destroyed and built again over the same session,
    // which is declared first and so outlives it.
    auto lab = std::make_unique<LabSession>(fresh);
    if (readings >= 0) {
      lab->start(QStringLiteral("300"), WithCatalyst, FirstOrder);
      lab->takeReadings(readings);
    }
    if (then == "reset") {
      lab->click("resetButton");
    } else if (then == "time limit") {
      lab->tick(300);
    } else if (then == "reopen") {
      // Destroys the old window before the new one is built. A plain assignment would construct
      // the new window first, and two would share the session for a moment.
      lab.reset();
      lab = std::make_unique<LabSession>(fresh);
    }
    QCOMPARE(lab->item("CopyReadingsItem")->isEnabled(), copy);
    QVERIFY(lab->item("RunLogItem")->isEnabled());
    // The plot and the check need a run as the protocol does.
    for (const char* item : {"PlotItem", "CheckItem", "PrintProtocolItem", "SaveProtocolItem"}) {
      QVERIFY2(lab->item(item)->isEnabled() == protocol, item);
    }
  }

  // The same setting is written to the system file in one row and to the user's file in the other;
  // just the first may turn the check off.
  void teacherSwitchesTheCheckOffInTheSystemFileOnly_data() {
    QTest::addColumn<QByteArray>("system");
    QTest::addColumn<QByteArray>("user");
    QTest::addColumn<bool>("enabled");
    QTest::addRow("no setting") << QByteArray() << QByteArray() << true;
    QTest::addRow("switched off") << QByteArray("[General]\nSelfCheck=false\n") << QByteArray()
                                  << false;
    QTest::addRow("off in the student's own file")
        << QByteArray() << QByteArray("[General]\nSelfCheck=false\n") << true;
  }
  void teacherSwitchesTheCheckOffInTheSystemFileOnly() {
    QFETCH(QByteArray, system);
    QFETCH(QByteArray, user);
    QFETCH(bool, enabled);
    QTemporaryDir systemFolder;
    QVERIFY(systemFolder.isValid());
    kinetics::UseSystemSettingsFolder(systemFolder.path());
    // Puts the private settings folder back even when a failed check leaves the test early. It is
    // declared after systemFolder, so it runs before that folder is deleted.
    const auto restore = qScopeGuard([] { UsePrivateSystemSettings(); });
    // The file closes when the lambda ends, so its content is on the disk before the settings are
    // read. A failed check in here leaves the lambda alone: the test is marked as failed but goes
    // on.
    const auto write = [](const QString& path, const QByteArray& content) {
      QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      QCOMPARE(file.write(content), content.size());
    };
    // Empty content means no file at all, rather than a file without the setting.
    if (!system.isEmpty()) {
      write(systemFolder.filePath(QStringLiteral("kinetics/kinetics.conf")), system);
    }
    // Asks QSettings for the path instead of building it, so the file lands where a user-scope
    // lookup would read it.
    const QString userFile = QSettings(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("kinetics"), QStringLiteral("kinetics"))
                                 .fileName();
    // The user's file lies outside the temporary folder and would carry over to later rows and
    // tests if it were left.
    const auto removeUserFile = qScopeGuard([&] { QFile::remove(userFile); });
    if (!user.isEmpty()) {
      write(userFile, user);
    }

    // The files are in place before the session and the window exist, so the setting is seen
    // whichever of them reads it.
    kinetics::LabSession fresh{1};

    LabSession lab(fresh);
    lab.start(QStringLiteral("300"), WithCatalyst, FirstOrder);
    // One reading makes a run that can be checked. Without it the item would be grey in every row
    // and the setting would make no difference.
    lab.takeReadings(1);
    QAction* check = lab.item("CheckItem");
    QCOMPARE(check->isEnabled(), enabled);
    // The tool tip gives the reason just when the teacher has switched the check off, so the
    // comparison must come out opposite to enabled.
    QCOMPARE(check->toolTip() == QStringLiteral("Проверка отключена преподавателем"), !enabled);
    QVERIFY(lab.item("PlotItem")->isEnabled());

    // The item opens the check window while the check is on; switched off
    // after the menu was drawn, it opens nothing.
    bool opened = false;
    WhenShown<CheckWindow>([&](CheckWindow* form) {
      opened = true;
      form->reject();
    });
    // Calls the slot by name, because triggering a disabled action does nothing and would not
    // reach the slot's own test of the setting. The call returns false if no such slot exists. In
    // the switched-off row the handler above is left waiting, and cleanup() drops it.
    QVERIFY(QMetaObject::invokeMethod(
        lab.form.findChild<QObject*>(QStringLiteral("ReadingsCommands")), "checkWork"));
    QCOMPARE(opened, enabled);
  }

  void plotShowsTheCurrentRunOrNamesTheLogsLast_data() {
    QTest::addColumn<bool>("reopen");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("legend");
    QTest::addRow("run on the table") << false << "График: опыт 2"
                                      << "опыт 2, T = 330: ";
    // A fresh window's table is empty: the plot must say which run it shows.
    QTest::addRow("fresh window") << true << "График: опыт 2"
                                  << "опыт 2, T = 330: ";
  }
  void plotShowsTheCurrentRunOrNamesTheLogsLast() {
    QFETCH(bool, reopen);
    QFETCH(QString, title);
    QFETCH(QString, legend);
    kinetics::LabSession fresh{1};
    auto lab = std::make_unique<LabSession>(fresh);
    // A first run at another temperature, so a plot of the wrong run shows up in both the number
    // and the temperature of the legend.
    lab->start(QStringLiteral("300"), WithCatalyst, FirstOrder);
    lab->takeReadings(1);
    lab->click("resetButton");
    lab->start(QStringLiteral("330"), WithCatalyst, FirstOrder);
    lab->takeReadings(2);
    if (reopen) {
      lab.reset();
      lab = std::make_unique<LabSession>(fresh);
    }
    QString description;
    QString shownTitle;
    WhenShown<QDialog>([&](QDialog* dialog) {
      shownTitle = dialog->windowTitle();
      description =
          dialog->findChild<QWidget*>(QStringLiteral("plotWidget"))->accessibleDescription();
      dialog->reject();
    });
    // Returns after the handler has closed the plot, so both strings are filled by the next line.
    QTest::keySequence(&lab->form, QKeySequence(Qt::CTRL | Qt::Key_G));
    QCOMPARE(shownTitle, title);
    QVERIFY2(description.startsWith(QStringLiteral("C от t; t, c; C, моль/л; ") + legend),
             qPrintable(description));
    // The second reading falls at 15 s, so finding it shows that the description goes past the
    // run's first point.
    QVERIFY(description.contains(QStringLiteral("t = 15 c")));
  }

  // The target is an object name, with the index of a radio button after a slash where one is
  // meant: "orderGroup/1" is the second button of orderGroup. "LabWindow" stands for the form
  // itself. Starting a run disables the edit box and the order buttons, which is what the running
  // column is for.
  void menuOpensOverTheWindowButNotInTheEditBox_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("byKeyboard");
    QTest::addColumn<bool>("opens");
    QTest::addRow("right click on a button") << "resetButton" << false << false << true;
    QTest::addRow("right click on the disabled grid") << "readingsTable" << false << false << true;
    QTest::addRow("right click on a disabled button") << "recordButton" << false << false << true;
    QTest::addRow("right click on a radio group") << "catalystGroup" << false << false << true;
    QTest::addRow("right click on a disabled radio item")
        << "orderGroup/1" << true << false << true;
    QTest::addRow("right click on the disabled edit box")
        << "temperatureEdit" << true << false << true;
    QTest::addRow("right click on the window") << "LabWindow" << false << false << true;
    QTest::addRow("right click in the edit box") << "temperatureEdit" << false << false << false;
    QTest::addRow("menu key on a button") << "startButton" << false << true << true;
    QTest::addRow("menu key on a radio item") << "catalystGroup/0" << false << true << true;
    QTest::addRow("menu key in the edit box") << "temperatureEdit" << false << true << false;
  }
  void menuOpensOverTheWindowButNotInTheEditBox() {
    QFETCH(QString, target);
    QFETCH(bool, running);
    QFETCH(bool, byKeyboard);
    QFETCH(bool, opens);
    kinetics::LabSession fresh{1};
    LabSession lab(fresh);
    if (running) {
      lab.start(QStringLiteral("300"), WithCatalyst, FirstOrder);
    }
    const QStringList path = target.split('/');
    QWidget* widget = target == QLatin1String("LabWindow")
                          ? &lab.form
                          : lab.form.findChild<QWidget*>(path.first());
    QVERIFY(widget != nullptr);
    if (path.size() > 1) {
      widget = widget->findChildren<QRadioButton*>().at(path.at(1).toInt());
    }
    if (byKeyboard) {
      widget->setFocus();
    }
    const QPoint at = widget->rect().center();
    // The reason, mouse or keyboard, is part of the event and decides whether an item is
    // highlighted. Qt passes a context menu event that a widget ignores on to its parent, which is
    // how a click on a disabled control can reach the window.
    QContextMenuEvent request(byKeyboard ? QContextMenuEvent::Keyboard : QContextMenuEvent::Mouse,
                              at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &request);
    QMenu* menu = ReadingsPopUp(lab.form);
    // sendEvent has returned by now, so the menu must open without blocking; a menu run with
    // exec() would hold the test here.
    QCOMPARE(menu->isVisible(), opens);
    if (opens) {
      // By keyboard on the first enabled item (the log: nothing to copy yet),
      // so a screen reader speaks one; a click highlights nothing.
      QAction* first =
          byKeyboard ? lab.form.findChild<QAction*>(running ? "CopyReadingsItem" : "RunLogItem")
                     : nullptr;
      QCOMPARE(menu->activeAction(), first);
    } else {
      // The edit box's own menu instead.
      auto* own = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      // An open popup grabs the input, so the box's own menu is closed below before the next row.
      QVERIFY(own != nullptr);
      QVERIFY(own != menu);
      own->close();
    }
    menu->close();
  }

  void shiftF10OpensTheMenuLikeTheMenuKey() {
    kinetics::LabSession fresh{1};
    LabSession lab(fresh);
    QWidget* start = lab.control<QWidget>("startButton");
    start->setFocus();
    // keyClick also sends the press and release of Shift itself, so this is the whole sequence,
    // while the next test sends the one F10 event.
    QTest::keyClick(start, Qt::Key_F10, Qt::ShiftModifier);
    QVERIFY(ReadingsPopUp(lab.form)->isVisible());
    ReadingsPopUp(lab.form)->close();

    QWidget* box = lab.control<QWidget>("temperatureEdit");
    box->setFocus();
    QTest::keyClick(box, Qt::Key_F10, Qt::ShiftModifier);
    QVERIFY(!ReadingsPopUp(lab.form)->isVisible());
    auto* own = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(own != nullptr);
    own->close();
  }

  // One key event each, as a keyboard sends Shift+F10 once Shift is down.
  // Another key with Shift, or F10 alone, neither opens the menu nor is kept
  // from the window.
  void onlyShiftF10OfTheShiftKeysOpensTheMenu_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("opens");
    QTest::addRow("Shift+F10") << Qt::Key_F10 << Qt::KeyboardModifiers(Qt::ShiftModifier) << true;
    QTest::addRow("Shift+A") << Qt::Key_A << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
    QTest::addRow("F10 alone") << Qt::Key_F10 << Qt::KeyboardModifiers() << false;
  }
  void onlyShiftF10OfTheShiftKeysOpensTheMenu() {
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, opens);
    kinetics::LabSession fresh{1};
    LabSession lab(fresh);
    QWidget* start = lab.control<QWidget>("startButton");
    start->setFocus();
    // The event is built by hand because keyClick gives no access to it afterwards. A key event
    // starts out accepted, so finding it not accepted means that it was ignored and left for
    // others.
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(start, &press);
    QCOMPARE(ReadingsPopUp(lab.form)->isVisible(), opens);
    QCOMPARE(press.isAccepted(), opens);
    ReadingsPopUp(lab.form)->close();
  }

  void ctrlCCopiesTheCurrentRunAsPlainText() {
    // With a comma as the separator, 300.5 typed with a point must be copied as 300,5. cleanup()
    // sets the point back.
    kinetics::SetLocaleDecimalSeparator(',');
    kinetics::LabSession fresh{1};
    LabSession lab(fresh);
    lab.start(QStringLiteral("300.5"), WithCatalyst, RandomOrder);
    lab.takeReadings(2);
    ClearClipboard();
    // The focus must be outside the edit box, which would take Ctrl+C for its own selection.
    lab.control<QWidget>("resetButton")->setFocus();
    QTest::keyClick(&lab.form, Qt::Key_C, Qt::ControlModifier);

    // The conditions come first, a label and a value to a line with a tab between, then an empty
    // line, the column heads and the readings. cell() takes the column and then the row. The
    // concentrations are read from the table, so the copy must match what is on the screen.
    const QString expected = QStringLiteral("T, [°K]\t300,5\n"
                                            "Катализатор\tВведен катализатор\n"
                                            "Порядок реакции\tслучайный\n"
                                            "\n"
                                            "№\tt,[c]\tC,[моль/л]\n") +
                             "1\t" + lab.cell(1, 1) + "\t" + lab.cell(2, 1) + "\n" + "2\t" +
                             lab.cell(1, 2) + "\t" + lab.cell(2, 2) + "\n";
    // The expected text is built from these same cells, so empty cells would match an empty copy.
    // These two checks make sure that the table holds real values.
    QCOMPARE(lab.cell(1, 2), QStringLiteral("15"));
    QVERIFY(lab.cell(2, 2).contains(','));
    QCOMPARE(ClipboardText(), expected);
    // Plain text must be the one format offered, so a program that prefers rich text has nothing
    // else to paste.
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->formats(),
             QStringList{QStringLiteral("text/plain")});
    QCOMPARE(lab.control<Announcer>("ReadingsAnnouncer")->news(),
             QStringLiteral("Показания скопированы в буфер обмена"));
  }

  void ctrlCInTheEditBoxCopiesTheSelection() {
    kinetics::LabSession fresh{1};
    LabSession lab(fresh);
    auto* box = lab.control<QLineEdit>("temperatureEdit");
    QTest::keyClicks(box, QStringLiteral("312,5"));
    // Three characters from position 0: of 312,5 the copy is 312, neither the whole text nor the
    // run.
    box->setSelection(0, 3);
    ClearClipboard();
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(ClipboardText(), QStringLiteral("312"));
  }

  void greyedShortcutDoesNothing() {
    kinetics::LabSession fresh{1};
    LabSession lab(fresh);
    ClearClipboard();
    lab.control<QWidget>("startButton")->setFocus();
    QTest::keyClick(&lab.form, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(&lab.form, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(ClipboardText(), QStringLiteral("before"));
    // Gives a dialog opened with a delay time to appear before the check that there is none.
    QTest::qWait(50);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
  }

  void ctrlJOpensTheLog() {
    kinetics::LabSession fresh{1};
    LabSession lab(fresh);
    QString title;
    bool modal = false;
    // The title and the modality are read while the window is open. Escape then closes it and lets
    // the key click below return.
    WhenShown<LogWindow>([&](LogWindow* form) {
      title = form->windowTitle();
      modal = form->isModal();
      QTest::keyClick(form, Qt::Key_Escape);
    });
    QTest::keyClick(&lab.form, Qt::Key_J, Qt::ControlModifier);
    QCOMPARE(title, QStringLiteral("Журнал опытов"));
    QVERIFY(modal);
  }

  void printAsksForTheStudentOnceThenPreviews() {
    kinetics::LabSession fresh{1};
    const kinetics::RunLog& log = fresh.Log();
    LabSession lab(fresh);
    lab.start(QStringLiteral("300"), WithoutCatalyst, SecondOrder);
    lab.takeReadings(1);

    QString label;
    // The starting values differ from the expected ones, so a preview that never opened fails the
    // checks instead of passing by chance.
    QPrintPreviewWidget::ZoomMode zoom = QPrintPreviewWidget::CustomZoom;
    qreal zoomFactor = 0;
    QStringList checked;
    QSize previewSize;
    WhenShown<QInputDialog>([&](QInputDialog* ask) {
      label = ask->labelText();
      ask->setTextValue(QStringLiteral("Иванов Иван, гр. 101"));
      // Set up before accept() lets the prompt go, because the preview follows within the same
      // trigger() call. Its title is added to the prompt's label, so one comparison shows that
      // both appeared, in that order.
      WhenShown<QPrintPreviewDialog>([&](QPrintPreviewDialog* preview) {
        label += " | " + preview->windowTitle();
        previewSize = preview->size();
        const auto* pages = preview->findChild<QPrintPreviewWidget*>();
        zoom = pages->zoomMode();
        zoomFactor = pages->zoomFactor();
        for (const QAction* action : preview->findChildren<QAction*>()) {
          if (action->isChecked()) {
            checked << action->text();
          }
        }
        preview->reject();
      });
      ask->accept();
    });
    lab.item("PrintProtocolItem")->trigger();
    QCOMPARE(label, QStringLiteral("Фамилия, имя, группа: | Предварительный просмотр"));
    // The page's width fills the window, the tool bar saying so, so the
    // plots' labels can be read.
    QCOMPARE(zoom, QPrintPreviewWidget::FitToWidth);
    QVERIFY2(checked.contains(QStringLiteral("Fit width")), qPrintable(checked.join(", ")));
    // On the test's 800 × 800 screen: the plots' 8-point labels 8 pixels high.
    QVERIFY2(zoomFactor >= 0.75, qPrintable(QString::number(zoomFactor)));
    // Nine tenths of the screen each way (under the cap of 900 pixels wide).
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(800, 800));
    // 800 × 0.9 = 720 each way. The cap on the width would matter on a screen more than 1000
    // pixels wide.
    QCOMPARE(previewSize, QSize(720, 720));
    QCOMPARE(log.Student(), "Иванов Иван, гр. 101");

    // Asked once a session: the second time goes straight to the preview.
    lab.form.activateWindow();
    // The shortcut works in the active window, and the closed dialogs had taken the activation, so
    // it must be back before the key is sent.
    QVERIFY(QTest::qWaitForWindowActive(&lab.form));
    bool previewed = false;
    // Waits for a dialog of any kind: if the name were asked for again, the prompt would be caught
    // and closed here and previewed would stay false.
    WhenShown<QDialog>([&](QDialog* dialog) {
      previewed = qobject_cast<QPrintPreviewDialog*>(dialog) != nullptr;
      dialog->reject();
    });
    QTest::keyClick(&lab.form, Qt::Key_P, Qt::ControlModifier);
    QVERIFY(previewed);
  }

  // The cancelled row has a usable name typed in, so it shows that cancelling counts for more than
  // the text. The other two accept a name with nothing in it but spaces at most.
  void emptyOrCancelledNameEndsTheAction_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("accept");
    QTest::addRow("cancelled") << "Петров" << false;
    QTest::addRow("empty") << "" << true;
    QTest::addRow("only spaces") << "   " << true;
  }
  void emptyOrCancelledNameEndsTheAction() {
    QFETCH(QString, answer);
    QFETCH(bool, accept);
    kinetics::LabSession fresh{1};
    const kinetics::RunLog& log = fresh.Log();
    LabSession lab(fresh);
    lab.start(QStringLiteral("300"), WithoutCatalyst, SecondOrder);
    lab.takeReadings(1);
    // Both items run in one window. As no name is stored, the second item must ask again, which
    // asked confirms.
    for (const char* item : {"PrintProtocolItem", "SaveProtocolItem"}) {
      bool asked = false;
      bool followed = false;
      WhenShown<QInputDialog>([&](QInputDialog* ask) {
        asked = true;
        ask->setTextValue(answer);
        // Here to catch a dialog that should not come: any dialog after the prompt would set
        // followed.
        WhenShown<QDialog>([&](QDialog* next) {
          followed = true;
          next->reject();
        });
        accept ? ask->accept() : ask->reject();
      });
      lab.item(item)->trigger();
      // The inner wait is normally still pending. Left in place, it would take the next item's
      // name prompt, which is a QDialog too, and write to a variable of the finished pass.
      ForgetDialogWaits();
      QVERIFY(asked);
      QVERIFY2(!followed, item);
      QCOMPARE(log.Student(), "");
    }
    QCOMPARE(lab.messages, QStringList());
  }
};

KINETICS_TEST_MAIN(ReadingsMenuTest)
#include "ReadingsMenuTest.moc"
