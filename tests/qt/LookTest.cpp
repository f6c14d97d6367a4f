// What the window looks like and how it draws: the designed layout and fonts, the menu, the
// tab order, the score list, the title and what a screen reader hears.
#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QtTest>

#include "WindowSupport.h"

using namespace bempo;
using namespace bempo::test;

namespace {

// The logical resolution the tests run at: 96, or QT_FONT_DPI.
int ScreenDpi() {
  // Without the variable the tests count on 96, the resolution at which the design's pixels map
  // one to one.
  return qEnvironmentVariableIsSet("QT_FONT_DPI") ? qEnvironmentVariableIntValue("QT_FONT_DPI")
                                                  : 96;
}

}  // namespace

// Counts the paint events of the widgets it watches, by name.
class PaintCounter : public QObject {
 public:
  // Returning false lets the event go on to the widget, so watching does not change what is drawn.
  // A widget that is never painted gets no entry at all, which lets a comparison of the whole map
  // show that nothing else was drawn.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++counts[watched->objectName()];
    return false;
  }
  QMap<QString, int> counts;
};

class LookTest : public QObject {
  Q_OBJECT

 private slots:
  // Fails the test that has just run if it left a top-level window open; the tests hide their
  // window as their last step.
  void cleanup() {
    const QString open = OpenTopLevelWindows();
    QVERIFY2(open.isEmpty(), qPrintable(open + " left open"));
  }

  // Run also at another logical resolution (QT_FONT_DPI): every control grows with it.
  void LayoutMatchesTheDesign_data() {
    QTest::addColumn<QRect>("designed");
    QTest::addColumn<bool>("sizedToText");  // only its place is designed
    // Places are relative to the parent widget, as QWidget::geometry() gives them: GayaItem0 at
    // 6,16 is measured from the corner of its group, not of the window. The control's object name
    // doubles as the row's name, by which the test finds the widget.
    const struct {
      const char* control;
      QRect designed;
      bool sizedToText;
    } rows[] = {
        {"Atas", {0, 0, 342, 30}, false},          {"Tengah", {0, 30, 342, 159}, false},
        {"Gaya", {10, 9, 100, 70}, false},         {"GayaItem0", {6, 16, 92, 17}, false},
        {"GayaItem1", {6, 33, 92, 17}, false},     {"GayaItem2", {6, 50, 92, 17}, false},
        {"Hasil", {10, 79, 100, 70}, false},       {"Label1", {8, 15, 62, 13}, true},
        {"Label2", {8, 30, 58, 13}, true},         {"Label3", {8, 45, 58, 13}, true},
        {"AngkaBenar", {75, 15, 15, 13}, false},   {"PosisiBenar", {75, 30, 15, 13}, false},
        {"TebakanKe", {75, 45, 15, 13}, false},    {"T1", {130, 14, 80, 20}, false},
        {"Aksi", {130, 38, 80, 20}, false},        {"D1", {130, 62, 20, 20}, false},
        {"D2", {150, 62, 20, 20}, false},          {"D3", {170, 62, 20, 20}, false},
        {"D4", {190, 62, 20, 20}, false},          {"AsBak", {130, 85, 80, 13}, false},
        {"Tebakan", {148, 101, 45, 24}, false},    {"T2", {130, 128, 80, 20}, false},
        {"SkorList", {231, 14, 100, 134}, false},  {"Bawah", {0, 189, 342, 15}, false},
        {"RUtamaClient", {0, 0, 342, 204}, false},
    };
    for (const auto& row : rows) {
      QTest::newRow(row.control) << row.designed << row.sizedToText;
    }
  }

  void LayoutMatchesTheDesign() {
    QFETCH(QRect, designed);
    QFETCH(bool, sizedToText);
    ScriptedBoxes dialogs;
    auto window = GreetedWindow(dialogs);
    QWidget* control = Find<QWidget>(*window, QTest::currentDataTag());
    // The central widget's own geometry includes the offset below the menu bar, which is not part
    // of the design, so its origin is taken as 0,0 and just its size is compared.
    const QRect geometry = control == window->centralWidget() ? QRect(QPoint(0, 0), control->size())
                                                              : control->geometry();
    // On the screen: Qt's own scaling, the window's, or both, make the design's pixels grow
    // with the resolution.
    const double dpr = window->devicePixelRatioF();
    // With QT_FONT_DPI at 144 the scale is 1.5, so T1, designed at x 130 and 80 wide, must be at
    // 195 and 120 wide on the screen. It makes no difference whether the window lays it out at 195
    // with a ratio of 1, or at 130 with a ratio of 1.5.
    const double scale = ScreenDpi() / 96.0;
    // One pixel either way is allowed for rounding, as a scaled coordinate need not be whole: 13
    // times 1.5 is 19.5.
    const auto near = [](double actual, double expected) { return qAbs(actual - expected) <= 1; };
    const QString shown = QStringLiteral("%1,%2 %3x%4 on the screen, designed %5,%6 %7x%8")
                              .arg(geometry.x() * dpr)
                              .arg(geometry.y() * dpr)
                              .arg(geometry.width() * dpr)
                              .arg(geometry.height() * dpr)
                              .arg(designed.x())
                              .arg(designed.y())
                              .arg(designed.width())
                              .arg(designed.height());
    QVERIFY2(near(geometry.x() * dpr, designed.x() * scale), qPrintable(shown));
    QVERIFY2(near(geometry.y() * dpr, designed.y() * scale), qPrintable(shown));
    // Labels sized to their text depend on the font that is installed, so their width and height
    // are left out.
    if (!sizedToText) {
      QVERIFY2(near(geometry.width() * dpr, designed.width() * scale), qPrintable(shown));
      QVERIFY2(near(geometry.height() * dpr, designed.height() * scale), qPrintable(shown));
    }
    window->hide();
  }

  void FontsMatchTheDesign_data() {
    QTest::addColumn<int>("pixelSize");  // at 96 dpi
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("fixedPitch");
    // A default QColor() is invalid and means that the row makes no demand on the colour.
    QTest::addColumn<QColor>("colour");  // of the text; invalid: the palette's own
    QTest::newRow("Atas") << 27 << true << false << QColor(Qt::red);
    QTest::newRow("D1") << 16 << true << false << QColor(Qt::magenta);
    QTest::newRow("D4") << 16 << true << false << QColor(Qt::magenta);
    QTest::newRow("Tebakan") << 16 << false << true << QColor();
    QTest::newRow("Bawah") << 11 << false << false << QColor();
    QTest::newRow("AsBak") << 11 << false << false << QColor();
    QTest::newRow("T1") << 11 << false << false << QColor();
  }

  void FontsMatchTheDesign() {
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    QFETCH(bool, fixedPitch);
    QFETCH(QColor, colour);
    ScriptedBoxes dialogs;
    auto window = GreetedWindow(dialogs);
    QWidget* control = Find<QWidget>(*window, QTest::currentDataTag());
    // QFontInfo describes the font that was really found, while QFont holds only what was asked
    // for. The checks therefore need installed fonts that can be bold or of fixed pitch.
    const QFontInfo info(control->font());
    const double onScreen = info.pixelSize() * window->devicePixelRatioF();
    // The same scaling as for the layout: 27 pixels become 40.5 at 144 dpi, so a font of 40 or 41
    // passes.
    QVERIFY2(qAbs(onScreen - pixelSize * ScreenDpi() / 96.0) <= 1,
             qPrintable(QStringLiteral("%1 pixels on the screen").arg(onScreen)));
    QCOMPARE(info.bold(), bold);
    QCOMPARE(info.fixedPitch(), fixedPitch);
    if (colour.isValid()) QCOMPARE(control->palette().color(QPalette::WindowText), colour);
    window->hide();
  }

  // The desktop's font size counts as its resolution does: the window and every control grow
  // with it, none smaller than designed, and every text still fits its control.
  void LargerDesktopFontGrowsTheWindow_data() {
    QTest::addColumn<double>("points");
    QTest::addColumn<double>("grown");  // the design's size times this, beside the resolution's
    QTest::newRow("the usual 9 points") << 9.0 << 1.0;
    QTest::newRow("a smaller 7 points") << 7.0 << 1.0;
    QTest::newRow("13.5 points") << 13.5 << 1.5;
    QTest::newRow("18 points") << 18.0 << 2.0;
  }

  void LargerDesktopFontGrowsTheWindow() {
    QFETCH(double, points);
    QFETCH(double, grown);
    ScriptedBoxes dialogs;
    QFont desktopFont = QApplication::font();
    desktopFont.setPointSizeF(points);
    TRUtama window(dialogs, kTestTitle, SteppingClock(), desktopFont);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const double scale = std::max(1.0, ScreenDpi() / 96.0 * grown) / window.devicePixelRatioF();
    const QSize client = window.centralWidget()->size();
    QVERIFY2(qAbs(client.width() - 342 * scale) <= 1 && qAbs(client.height() - 204 * scale) <= 1,
             qPrintable(QStringLiteral("%1x%2").arg(client.width()).arg(client.height())));
    for (QWidget* control : window.centralWidget()->findChildren<QWidget*>()) {
      QString text;
      int room = control->width();
      if (auto* label = qobject_cast<QLabel*>(control)) text = label->text();
      if (auto* button = qobject_cast<QPushButton*>(control)) text = button->text();
      if (auto* radio = qobject_cast<QRadioButton*>(control)) {
        text = radio->text();
        room -= radio->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, radio);
      }
      if (auto* group = qobject_cast<QGroupBox*>(control)) text = group->title();
      if (auto* edit = qobject_cast<QLineEdit*>(control)) text = edit->text();
      if (text.isEmpty() || !control->isVisibleTo(&window)) continue;
      // The text's width as laid out, and the height of its ink.
      const QFontMetrics metrics(control->font());
      const int width = metrics.horizontalAdvance(text);
      const int height = metrics.tightBoundingRect(text).height();
      const QString where = control->objectName() + QStringLiteral(": \"") + text +
                            QStringLiteral("\" %1x%2 in %3x%4")
                                .arg(width)
                                .arg(height)
                                .arg(room)
                                .arg(control->height());
      QVERIFY2(width <= room && height <= control->height(), qPrintable(where));
    }
    window.hide();
  }

  void MenuAndFrameMatchTheDesign() {
    ScriptedBoxes dialogs;
    auto window = GreetedWindow(dialogs);
    // Equal limits make the size fixed, which goes with the missing maximize button checked next.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!window->windowTitle().isEmpty());
    // One bar item, the submenu with two visible items; each item's caption, and after a tab
    // the shortcut it shows (the item's own key, not part of its name, which a screen reader
    // reads).
    const QList<QAction*> bar = window->menuBar()->actions();
    QCOMPARE(bar.size(), 1);
    QCOMPARE(bar[0]->text(), QStringLiteral("&Bempo"));
    // Flattens an action to one string for the list below: "-" for a separator, otherwise the
    // caption with its & mark, then a tab and the shortcut if there is one. NativeText spells the
    // keys as the platform shows them.
    auto shown = [](QAction* action) {
      if (action->isSeparator()) return QStringLiteral("-");
      const QString key = action->shortcut().toString(QKeySequence::NativeText);
      return key.isEmpty() ? action->text() : action->text() + QLatin1Char('\t') + key;
    };
    QStringList texts;
    for (QAction* action : bar[0]->menu()->actions()) {
      texts << shown(action);
      if (action->menu()) {
        // Two spaces mark the submenu's entries, so an item that moved to another level would not
        // compare equal.
        for (QAction* sub : action->menu()->actions()) texts << QStringLiteral("  ") + shown(sub);
      }
    }
    QCOMPARE(texts, (QStringList{"A&cak Angka\tF3", "&Mulai\tF2", "-", "&Aturan main\tCtrl+A",
                                 "&Informasi", "  Tentang &Program\tCtrl+P",
                                 "  Tentang Pemrog&ram\tCtrl+R", "-", "Terima kasih !",
                                 "S&elesai\tCtrl+E"}));
    window->hide();
  }

  void TabOrderSkipsDisabledControls() {
    ScriptedBoxes dialogs;
    auto window = GreetedWindow(dialogs);
    // The walk below starts from T1 without setting the focus itself, so this has to hold first.
    QCOMPARE(QApplication::focusWidget(), Find<QWidget>(*window, "T1"));
    // No game: T1, SkorList, Aksi, the selected level, and round again.
    QStringList order;
    // Notes the focus before each Tab: the first entry is the starting point and the fifth shows
    // that four presses close the circle. Of the three levels just the checked one is a stop, as
    // radio buttons of one group share a place in the tab order.
    for (int i = 0; i < 5; ++i) {
      order << QApplication::focusWidget()->objectName();
      Key(*window, Qt::Key_Tab);
    }
    QCOMPARE(order, (QStringList{"T1", "SkorList", "Aksi", "GayaItem0", "T1"}));
    Key(*window, Qt::Key_F2);  // a game: T1 and the levels are disabled, the guess is open
    QCOMPARE(dialogs.Take(), QStringList{kStartNotice99});
    // Gives the second walk a known start, because T1, where the focus was, has just been
    // disabled.
    Find<QWidget>(*window, "Aksi")->setFocus(Qt::TabFocusReason);
    order.clear();
    for (int i = 0; i < 5; ++i) {
      // Here Tab comes before the note, so the list begins with the control after Aksi, and Aksi
      // itself appears as the fourth.
      Key(*window, Qt::Key_Tab);
      order << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(order, (QStringList{"Tebakan", "T2", "SkorList", "Aksi", "Tebakan"}));
    window->hide();
  }

  void ScoreListShowsTenLinesThenScrolls() {
    ScriptedBoxes dialogs;
    auto window = GreetedWindow(dialogs);
    StartGame(*window, dialogs);
    auto* guess = Find<QLineEdit>(*window, "Tebakan");
    auto* list = Find<QListWidget>(*window, "SkorList");
    // Eleven guesses, one more than the list has room for. The same wrong guess may be repeated,
    // and each one adds a line, as the count below confirms.
    for (int i = 0; i < 11; ++i) {
      guess->setText(QStringLiteral("0123"));
      ClickOn(*window, Find<QPushButton>(*window, "T2"));
    }
    QCOMPARE(list->count(), 11);
    // Retried, since the scroll bar is shown only when the list has laid out its items again.
    QTRY_VERIFY(list->verticalScrollBar()->isVisible());
    QCOMPARE(list->verticalScrollBar()->value(), 0);  // adding a line does not scroll
    // Items count from 0: item 9 is the tenth line and must end within the visible area, item 10
    // is the eleventh and must begin at its lower edge, with 2 pixels of slack.
    QVERIFY(list->visualItemRect(list->item(9)).bottom() <= list->viewport()->height());
    QVERIFY(list->visualItemRect(list->item(10)).top() >= list->viewport()->height() - 2);
    QCOMPARE(list->toolTip(),
             QStringLiteral("Tebakan ke, Angka tebakan, Angka benar, Posisi benar"));
    window->hide();
  }

  void TitleAnimatesEveryHalfSecond() {
    ScriptedBoxes dialogs;
    // Made without going through the greeting, so that the title can still be seen before its
    // first change.
    auto window = MakeWindow(dialogs);
    QCOMPARE(window->windowTitle(), QStringLiteral("Artificial Intelligent"));
    // After the blank title each step puts one more character in front, taken from the end of the
    // text: "t ", then "nt ". A step lasts half a second, so the wait of 1500 ms covers three of
    // them, while each title must be caught before the next replaces it.
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral(" "), 1500);
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("t "), 1500);
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("nt "), 1500);
    // The first colour drawn from the starting seed is black.
    QCOMPARE(Find<QLabel>(*window, "Bawah")->palette().color(QPalette::WindowText),
             QColor(Qt::black));
    window->hide();
  }

  void TitleTickRepaintsOnlyTheCreditLine() {
    ScriptedBoxes dialogs;
    auto window = GreetedWindow(dialogs);
    // The window has to be on the screen and painted once before the counting begins; otherwise
    // the first paint of each widget would be counted as the work of a tick.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCoreApplication::processEvents();  // the first paint of everything
    auto* anim = window->findChild<QTimer*>(QStringLiteral("Anim"));
    QVERIFY(anim);
    PaintCounter painted;
    // Installed on the window's descendants, not on the window itself, so the counts cover the
    // controls and their inner widgets.
    for (QWidget* widget : window->findChildren<QWidget*>()) widget->installEventFilter(&painted);
    // The title has 22 characters, and one blank step comes before them, so 23 ticks go once
    // through the cycle wherever it stands at the start.
    for (int tick = 0; tick < 23; ++tick) {
      // QTimer emits its timeout for a timer event that carries its own id, so sending one
      // directly runs the same handler as a real tick.
      QTimerEvent event(anim->timerId());  // a tick, without waiting half a second
      QCoreApplication::sendEvent(anim, &event);
      // Done after every tick, because Qt merges pending repaints of a widget: with one call after
      // the loop, several colour changes would count as a single paint.
      QCoreApplication::processEvents();
    }
    // Four new colours a cycle for the credit line; nothing else is drawn again.
    QCOMPARE(painted.counts, (QMap<QString, int>{{"Bawah", 4}}));
    window->hide();
  }

  void ScreenReaderHearsValuesButNotHiddenDigits() {
    ScriptedBoxes dialogs;
    auto window = GreetedWindow(dialogs);
    StartGame(*window, dialogs);
    Find<QLineEdit>(*window, "Tebakan")->setText(QStringLiteral("7604"));
    ClickOn(*window, Find<QPushButton>(*window, "T2"));
    QCOMPARE(Find<QLabel>(*window, "AngkaBenar")->accessibleName(),
             QStringLiteral("Angka Benar: 3"));
    QCOMPARE(Find<QLabel>(*window, "PosisiBenar")->accessibleName(),
             QStringLiteral("Posisi Benar: 3"));
    QCOMPARE(Find<QLabel>(*window, "Atas")->accessibleName(), QStringLiteral("Jumlah tebakan: 1"));
    QCOMPARE(Find<QLabel>(*window, "D1")->accessibleName(), QString());
    QCOMPARE(Find<QLineEdit>(*window, "Tebakan")->accessibleName(), QStringLiteral("Tebakan Saya"));
    // A caption beside its value tells nothing: the value's name holds it.
    for (const char* caption : {"Label1", "Label2", "Label3"}) {
      QAccessibleInterface* told =
          QAccessible::queryAccessibleInterface(Find<QLabel>(*window, caption));
      QVERIFY(told);
      QCOMPARE(told->text(QAccessible::Name), QString());
    }
    // The guess box's text is one run, whatever the offset asked for, and reads whole.
    QAccessibleInterface* box =
        QAccessible::queryAccessibleInterface(Find<QLineEdit>(*window, "Tebakan"));
    QVERIFY(box && box->textInterface() && box->editableTextInterface());
    QCOMPARE(box->role(), QAccessible::EditableText);
    QCOMPARE(box->text(QAccessible::Value), QStringLiteral("7604"));
    for (int offset : {0, 3}) {
      int start = -1;
      int end = -1;
      box->textInterface()->attributes(offset, &start, &end);
      QCOMPARE(std::pair(start, end), std::pair(0, 4));
    }
    Find<QLineEdit>(*window, "Tebakan")->selectAll();
    int start = -1;
    int end = -1;
    box->textInterface()->selection(0, &start, &end);
    QCOMPARE(box->textInterface()->text(start, end), QStringLiteral("7604"));
    // The level can be chosen by the accessibility action, which toggles without a click.
    Key(*window, Qt::Key_F2);  // reset: the levels are open again
    auto* hard = Find<QRadioButton>(*window, "GayaItem2");
    QAccessibleInterface* item = QAccessible::queryAccessibleInterface(hard);
    QVERIFY(item && item->actionInterface());
    item->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QTRY_COMPARE(window->State().Tingkat, 2);
    dialogs.answers = {RevealCode()};
    Key(*window, Qt::Key_F1, Qt::ControlModifier);
    QCOMPARE(Find<QLabel>(*window, "D1")->accessibleName(), QStringLiteral("Angka rahasia 1: 7"));
    window->hide();
  }
};

QTEST_MAIN(LookTest)
#include "LookTest.moc"
