// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include "FormsTest.h"
#include "experiment/NumberText.h"
#include "modules/SoundOutput.h"
#include "plot/PlotWindow.h"
#include "widgets/PlotWidget.h"

namespace {

// Two runs as the log would hand them over: the second at a temperature so
// high that its last reading underflowed to 0.
std::vector<kinetics::PlotSeries> TwoRuns() {
  // Each series is a run's number, its temperature as text and its points; a point is the time in
  // seconds, the value and the same value as text, such as 60, 0.807 and "8,07000000000E-01". The
  // last point's exact 0 has neither a logarithm nor a reciprocal, which is what the view tests
  // rely on.
  return {{1,
           "300,5",
           {{15, 0.948082877218, "9,48082877218E-01"},
            {60, 0.807, "8,07000000000E-01"},
            {150, 0.585, "5,85000000000E-01"}}},
          {2, "9000", {{30, 0.125, "1,25000000000E-01"}, {90, 0.0, "0,00000000000E+00"}}}};
}

// The plot window as a student meets it.
struct OpenPlotWindow {
  PlotWindow form{TwoRuns()};

  // Shown at once, because the tests of focus, Escape and closing need a visible window.
  OpenPlotWindow() { form.show(); }

  template <class Widget> Widget* control(const char* name) { return Control<Widget>(form, name); }
  QRadioButton* radio(const char* name) { return control<QRadioButton>(name); }
  PlotWidget* plot() { return control<PlotWidget>("plotWidget"); }
  // Read from the widget at each call, so after a switch of views it gives the new text.
  QString description() { return plot()->accessibleDescription(); }
};

// Every text a user, sighted or not, can meet on a widget.
QStringList TextsOf(QWidget* widget) {
  // Starts with the texts that every QWidget has. The casts below give null for a widget of
  // another kind, so each adds its text only where it applies.
  QStringList texts{widget->windowTitle(),    widget->toolTip(),
                    widget->statusTip(),      widget->whatsThis(),
                    widget->accessibleName(), widget->accessibleDescription()};
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    texts << button->text();
  }
  if (auto* label = qobject_cast<QLabel*>(widget)) {
    texts << label->text();
  }
  if (auto* group = qobject_cast<QGroupBox*>(widget)) {
    texts << group->title();
  }
  // Asks the accessibility interface as well, since it may report text that the widget's own
  // properties do not hold. The same text can then be listed twice, which does not matter to a
  // caller that searches them one by one.
  if (QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget)) {
    for (const QAccessible::Text kind :
         {QAccessible::Name, QAccessible::Description, QAccessible::Value, QAccessible::Help}) {
      texts << accessible->text(kind);
    }
  }
  return texts;
}

} // namespace

class PlotWindowTest : public QObject {
  Q_OBJECT

private slots:
  // Runs before each test, so the comma is set before a window is built and matches the commas in
  // TwoRuns(). The setting outlives a window, so cleanup() puts the point back, after a failed
  // test too.
  void init() { kinetics::SetLocaleDecimalSeparator(','); }
  void cleanup() { kinetics::SetLocaleDecimalSeparator('.'); }

  void opensOnConcentrationWithLegendAndAxes() {
    OpenPlotWindow window;
    QCOMPARE(window.form.windowTitle(), QStringLiteral("График: опыты 1, 2"));
    QVERIFY(window.radio("concentrationView")->isChecked());
    QCOMPARE(window.radio("concentrationView")->text(), QStringLiteral("C от t"));
    QCOMPARE(window.radio("logarithmView")->text(), QStringLiteral("ln C от t"));
    QCOMPARE(window.radio("reciprocalView")->text(), QStringLiteral("1/C от t"));
    QCOMPARE(window.control<QPushButton>("copyButton")->text(),
             QStringLiteral("Копировать рисунок"));
    QCOMPARE(window.plot()->view(), kinetics::PlotView::Concentration);
    // The axis titles come first, then each run with its points, then the help for the keys. The
    // values of C are the texts from TwoRuns(), and the zero at 90 s is listed because this view
    // can draw it.
    QCOMPARE(window.description(),
             QStringLiteral("C от t; t, c; C, моль/л; "
                            "опыт 1, T = 300,5: t = 15 c, C = 9,48082877218E-01; "
                            "t = 60 c, C = 8,07000000000E-01; t = 150 c, C = 5,85000000000E-01; "
                            "опыт 2, T = 9000: t = 30 c, C = 1,25000000000E-01; "
                            "t = 90 c, C = 0,00000000000E+00. "
                            "Стрелки вправо и влево, Home и End переходят по точкам, стрелки "
                            "вверх и вниз переходят между опытами, P проигрывает точки звуком, "
                            "Escape останавливает звук."));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(window.form.minimumSize(), window.form.maximumSize());
  }

  void eachOpeningStartsOnConcentration() {
    {
      // The inner scope destroys this window before the next one opens, so a view remembered from
      // it would show up in the second.
      OpenPlotWindow window;
      ClickRadio(window.radio("logarithmView"));
      QCOMPARE(window.plot()->view(), kinetics::PlotView::LogConcentration);
    }
    OpenPlotWindow again;
    QVERIFY(again.radio("concentrationView")->isChecked());
    QCOMPARE(again.plot()->view(), kinetics::PlotView::Concentration);
  }

  // Each row names the radio button to click, the start of the description it must give, and
  // whether the point with C = 0 drops out.
  void switchingViewsRetitlesTheAxis_data() {
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("opening");
    QTest::addColumn<bool>("zeroLeftOut");
    QTest::addRow("ln C from t leaves the zero out")
        << "logarithmView" << QStringLiteral("ln C от t; t, c; ln C; ") << true;
    QTest::addRow("1/C from t leaves the zero out")
        << "reciprocalView" << QStringLiteral("1/C от t; t, c; 1/C, л/моль; ") << true;
    QTest::addRow("back to C from t draws the zero")
        << "concentrationView" << QStringLiteral("C от t; t, c; C, моль/л; ") << false;
  }
  void switchingViewsRetitlesTheAxis() {
    QFETCH(QString, radio);
    QFETCH(QString, opening);
    QFETCH(bool, zeroLeftOut);
    OpenPlotWindow window;
    // From another view, so that every row is a real switch.
    ClickRadio(window.radio(radio == "logarithmView" ? "reciprocalView" : "logarithmView"));
    ClickRadio(window.radio(qPrintable(radio)));
    QVERIFY(window.radio(qPrintable(radio))->isChecked());
    QVERIFY2(window.description().startsWith(opening), qPrintable(window.description()));
    const QString note = QStringLiteral("точка с C = 0 не показана");
    // The note stands after the last point, between "; " and the ". " that ends the list. For ln C
    // and 1/C it must be there once and "t = 90 c" must be gone; for C the point is listed and
    // there is no note.
    QCOMPARE(window.description().contains(QStringLiteral("; ") + note + QStringLiteral(". ")),
             zeroLeftOut);
    // Both branches are std::size_t because QCOMPARE wants the same type on both sides.
    QCOMPARE(window.plot()->plot().notes.size(), zeroLeftOut ? std::size_t(1) : std::size_t(0));
    QCOMPARE(window.description().contains(QStringLiteral("t = 90 c")), !zeroLeftOut);
  }

  void keyboardReachesEveryControl() {
    OpenPlotWindow window;
    // QApplication::focusWidget() is null while no window of the program is active, so the keys
    // below would have no target without this wait.
    QVERIFY(QTest::qWaitForWindowActive(&window.form));
    QCOMPARE(QApplication::focusWidget(), window.radio("concentrationView"));
    // An arrow key moves inside the radio group and checks the button it reaches, so the view
    // changes without a click.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    QVERIFY(window.radio("logarithmView")->isChecked());
    QCOMPARE(window.plot()->view(), kinetics::PlotView::LogConcentration);

    // The radio buttons share one Tab stop, the checked one. Five Tabs therefore pass the plot and
    // the three push buttons and wrap round to logarithmView, which the arrow key checked above,
    // not to concentrationView.
    QStringList order;
    for (int i = 0; i < 5; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      order << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(order, QStringList({"plotWidget", "listenButton", "copyButton", "closeButton",
                                 "logarithmView"}));
  }

  void listenPlaysTheSweepAndStopsIt() {
    // A device that plays nothing.
    struct Silent : SoundOutput {
      // Ignores the samples and reports that playing has begun. `on` then stays true until stop()
      // is called, so the sweep cannot end by itself and each return to false below comes from the
      // window.
      Outcome play(const std::vector<float>&, int) override {
        on = true;
        return Outcome::Playing;
      }
      void stop() override { on = false; }
      bool playing() const override { return on; }
      bool on = false;
    } sound;
    // Declared after `sound`, so the window goes first and the plot does not outlive the device it
    // points to.
    OpenPlotWindow window;
    window.plot()->setSoundOutput(&sound);
    auto* listen = window.control<QPushButton>("listenButton");
    QCOMPARE(listen->text(), QStringLiteral("Прослушать"));
    QTest::mouseClick(listen, Qt::LeftButton);
    QVERIFY(sound.on);
    // The same button starts and stops: a click while the sweep is playing must call stop().
    QTest::mouseClick(listen, Qt::LeftButton);
    QVERIFY(!sound.on);

    // Escape on the button stops the sweep and leaves the window open; a
    // second Escape closes it.
    QTest::mouseClick(listen, Qt::LeftButton);
    QTest::keyClick(listen, Qt::Key_Escape);
    QVERIFY(!sound.on);
    QVERIFY(window.form.isVisible());
    QTest::keyClick(listen, Qt::Key_Escape);
    QVERIFY(!window.form.isVisible());
  }

  void copyPutsThePlotOnTheClipboard() {
    // Emptied first, so that an image left by something else cannot pass for the copy.
    QGuiApplication::clipboard()->clear();
    OpenPlotWindow window;
    // Leaves the opening view, so a copy that ignored the chosen view would differ from the
    // expected picture.
    ClickRadio(window.radio("logarithmView"));
    QTest::mouseClick(window.control<QPushButton>("copyButton"), Qt::LeftButton);
    const QImage copied = QGuiApplication::clipboard()->image();
    QVERIFY(!copied.isNull());
    QCOMPARE(copied.size(), window.plot()->size());
    const PlotWidget& plot = *window.plot();
    // Drawn anew from the widget's own size, font, plot and series, so the copy must match the
    // plot as it stands now.
    const QImage expected = RenderPlot(plot.size(), plot.font(), plot.plot(), plot.series());
    // Images in different pixel formats do not compare equal, and the clipboard may change the
    // format, so both are brought to RGB32 first.
    QCOMPARE(copied.convertToFormat(QImage::Format_RGB32),
             expected.convertToFormat(QImage::Format_RGB32));
  }

  void closeButtonAndEscapeClose_data() {
    QTest::addColumn<bool>("escape");
    QTest::addRow("close button") << false;
    QTest::addRow("Escape") << true;
  }
  void closeButtonAndEscapeClose() {
    QFETCH(bool, escape);
    OpenPlotWindow window;
    auto* close = window.control<QPushButton>("closeButton");
    QCOMPARE(close->text(), QStringLiteral("Закрыть"));
    QVERIFY(QTest::qWaitForWindowExposed(&window.form));
    if (escape) {
      // The key goes to the window itself and not to a button, unlike in the listening test.
      QTest::keyClick(&window.form, Qt::Key_Escape);
    } else {
      QTest::mouseClick(close, Qt::LeftButton);
    }
    QVERIFY(!window.form.isVisible());
  }

  void noTextNamesAnOrderOrAFit() {
    // Stems, matched in any case, so "перв" finds "Первый" and "первого". Both "порядк" and
    // "порядок" are needed because the word loses its "о" when it is declined. The doubled
    // backslash makes the caret in "R^2" a plain character.
    const QRegularExpression forbidden(
        QStringLiteral("перв|втор|порядк|порядок|линейн|наклон|R²|R\\^2|аппрокс"),
        QRegularExpression::CaseInsensitiveOption);
    OpenPlotWindow window;
    // The description and the axis titles change with the view, so the search is repeated in each
    // of the three.
    for (const char* view : {"concentrationView", "logarithmView", "reciprocalView"}) {
      ClickRadio(window.radio(view));
      // findChildren() goes down through all levels but leaves out the window itself, whose title
      // must be searched too.
      QList<QWidget*> widgets = window.form.findChildren<QWidget*>();
      widgets.prepend(&window.form);
      for (QWidget* widget : widgets) {
        for (const QString& text : TextsOf(widget)) {
          QVERIFY2(!text.contains(forbidden),
                   qPrintable(QStringLiteral("%1 in %2: %3")
                                  .arg(QLatin1String(view), widget->objectName(), text)));
        }
      }
    }
  }

  void plotIsAChartForScreenReaders() {
    OpenPlotWindow window;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window.plot());
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->role(), QAccessible::Chart);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("График"));
    // A screen reader must get the same description as the one the other tests read from the
    // widget.
    QCOMPARE(accessible->text(QAccessible::Description), window.description());
    for (const char* radio : {"concentrationView", "logarithmView", "reciprocalView"}) {
      QCOMPARE(QAccessible::queryAccessibleInterface(window.radio(radio))->role(),
               QAccessible::RadioButton);
    }
  }
};

// The Q_OBJECT class is defined in this .cpp, so its moc file is included below, after the class
// it needs to see.
KINETICS_TEST_MAIN(PlotWindowTest)
#include "PlotWindowTest.moc"
