#include <QAbstractButton>
#include <QAccessible>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include "WindowSupport.h"

using namespace bempo;
using namespace bempo::test;

namespace {

const QString kStartNotice99 = QStringLiteral(
    "box Information Yes: Anda diberi kesempatan menebak\\rsebanyak 99 kali, "
    "sesuai tingkat kesulitan terpilih.");
const QString kAskCode =
    QStringLiteral("ask Kode Rahasia Bempo | Ketikkan NIS anda ketika di STM | xxxxxx");
const QString kFarewell = QStringLiteral(
    "box Information OK: Suatu saat mahluk luar angkasa akan berpikir\\rbahwa ada kehidupan "
    "cerdas di atas muka bumi.");
const QString kNahLo = QStringLiteral("box Error Cancel: Ngapain lo nge-klik sembarangan !");

// A new window whose start-up notice has been shown (and forgotten).
std::unique_ptr<TRUtama> GreetedWindow(ScriptedDialogs& dialogs,
                                       RandomSource::Clock clock = SteppingClock()) {
  auto window = MakeWindow(dialogs, std::move(clock));
  if (!QTest::qWaitFor([&] { return !dialogs.calls.isEmpty(); })) {
    QTest::qFail("no start-up notice", __FILE__, __LINE__);
  } else if (!dialogs.calls[0].startsWith(
                 QStringLiteral("box Information Yes: Bempo versi 1.1 (revisi #1)\\r"))) {
    QTest::qFail(qPrintable(dialogs.calls[0] + " is not the start-up notice"), __FILE__, __LINE__);
  }
  dialogs.Take();
  return window;
}

// The logical resolution the tests run at: 96, or QT_FONT_DPI.
int ScreenDpi() {
  return qEnvironmentVariableIsSet("QT_FONT_DPI") ? qEnvironmentVariableIntValue("QT_FONT_DPI")
                                                  : 96;
}

// Starts a game with F2 and forgets its start notice.
void StartGame(TRUtama& window, ScriptedDialogs& dialogs) {
  Key(window, Qt::Key_F2);
  dialogs.Take();
}

}  // namespace

// Counts the paint events of the widgets it watches, by name.
class PaintCounter : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++counts[watched->objectName()];
    return false;
  }
  QMap<QString, int> counts;
};

class WindowTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() {
    QCoreApplication::processEvents();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName() + " left open"));
    }
  }

  // Run also at another logical resolution (QT_FONT_DPI): every control grows with it.
  void LayoutMatchesTheDesign_data() {
    QTest::addColumn<QRect>("designed");
    QTest::addColumn<bool>("sizedToText");  // only its place is designed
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
    ScriptedDialogs dialogs;
    auto window = GreetedWindow(dialogs);
    QWidget* control = Find<QWidget>(*window, QTest::currentDataTag());
    const QRect geometry = control == window->centralWidget() ? QRect(QPoint(0, 0), control->size())
                                                              : control->geometry();
    // On the screen: Qt's own scaling, the window's, or both, make the design's pixels grow
    // with the resolution.
    const double dpr = window->devicePixelRatioF();
    const double scale = ScreenDpi() / 96.0;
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
    ScriptedDialogs dialogs;
    auto window = GreetedWindow(dialogs);
    QWidget* control = Find<QWidget>(*window, QTest::currentDataTag());
    const QFontInfo info(control->font());
    const double onScreen = info.pixelSize() * window->devicePixelRatioF();
    QVERIFY2(qAbs(onScreen - pixelSize * ScreenDpi() / 96.0) <= 1,
             qPrintable(QStringLiteral("%1 pixels on the screen").arg(onScreen)));
    QCOMPARE(info.bold(), bold);
    QCOMPARE(info.fixedPitch(), fixedPitch);
    if (colour.isValid()) QCOMPARE(control->palette().color(QPalette::WindowText), colour);
    window->hide();
  }

  void MenuAndFrameMatchTheDesign() {
    ScriptedDialogs dialogs;
    auto window = GreetedWindow(dialogs);
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!window->windowTitle().isEmpty());
    // One bar item, the submenu with two visible items, shortcut texts after a tab.
    const QList<QAction*> bar = window->menuBar()->actions();
    QCOMPARE(bar.size(), 1);
    QCOMPARE(bar[0]->text(), QStringLiteral("&Bempo"));
    QStringList texts;
    for (QAction* action : bar[0]->menu()->actions()) {
      texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
      if (action->menu()) {
        for (QAction* sub : action->menu()->actions()) texts << QStringLiteral("  ") + sub->text();
      }
    }
    QCOMPARE(texts, (QStringList{"A&cak Angka\tF3", "&Mulai\tF2", "-", "&Aturan main\tCtrl+A",
                                 "&Informasi", "  Tentang &Program\tCtrl+P",
                                 "  Tentang Pemrog&ram\tCtrl+R", "-", "Terima kasih !",
                                 "S&elesai\tCtrl+E"}));
    window->hide();
  }

  void TabOrderSkipsDisabledControls() {
    ScriptedDialogs dialogs;
    auto window = GreetedWindow(dialogs);
    QCOMPARE(QApplication::focusWidget(), Find<QWidget>(*window, "T1"));
    // No game: T1, SkorList, Aksi, the selected level, and round again.
    QStringList order;
    for (int i = 0; i < 5; ++i) {
      order << QApplication::focusWidget()->objectName();
      Key(*window, Qt::Key_Tab);
    }
    QCOMPARE(order, (QStringList{"T1", "SkorList", "Aksi", "GayaItem0", "T1"}));
    Key(*window, Qt::Key_F2);  // a game: T1 and the levels are disabled, the guess is open
    QCOMPARE(dialogs.Take(), QStringList{kStartNotice99});
    Find<QWidget>(*window, "Aksi")->setFocus(Qt::TabFocusReason);
    order.clear();
    for (int i = 0; i < 5; ++i) {
      Key(*window, Qt::Key_Tab);
      order << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(order, (QStringList{"Tebakan", "T2", "SkorList", "Aksi", "Tebakan"}));
    window->hide();
  }

  void WholeGameWithTheMouse() {
    ScriptedDialogs dialogs;
    auto window = GreetedWindow(dialogs);
    auto* guess = Find<QLineEdit>(*window, "Tebakan");
    auto* list = Find<QListWidget>(*window, "SkorList");

    ClickOn(*window, Find<QRadioButton>(*window, "GayaItem2"));  // Mode Susah
    ClickOn(*window, Find<QPushButton>(*window, "Aksi"));
    QCOMPARE(dialogs.Take(),
             QStringList{"box Information Yes: Anda diberi kesempatan menebak\\rsebanyak 5 "
                         "kali, sesuai tingkat kesulitan terpilih."});
    QCOMPARE(Find<QPushButton>(*window, "Aksi")->text(), QStringLiteral("Reset"));
    QCOMPARE(guess->text(), QStringLiteral("0000"));
    QVERIFY(guess->isEnabled());
    QVERIFY(!Find<QGroupBox>(*window, "Gaya")->isEnabled());

    // A click into the box places the caret; the text has to be deleted before typing.
    ClickOn(*window, guess);
    QTest::keyClick(guess, Qt::Key_A, Qt::ControlModifier);  // Ctrl+A is the rules, not select-all
    QCOMPARE(dialogs.Take().size(), 1);
    guess->clear();
    QTest::keyClicks(guess, "4567");
    ClickOn(*window, Find<QPushButton>(*window, "T2"));
    QCOMPARE(dialogs.Take(), QStringList{"box Confirm OK: SELURUH DIGIT BERHASIL DIKETAHUI"});
    QCOMPARE(Lines(list), QStringList{"01 - 4567 - 4 - 0"});
    QCOMPARE(Find<QLabel>(*window, "AngkaBenar")->text(), QStringLiteral("4"));
    QCOMPARE(Find<QLabel>(*window, "Atas")->text(), QStringLiteral("1"));

    guess->clear();
    QTest::keyClicks(guess, "7654");
    ClickOn(*window, Find<QPushButton>(*window, "T2"));
    QCOMPARE(dialogs.Take(), QStringList{"box Custom Yes: SELAMAT ! ANDA MENANG"});
    QCOMPARE(Lines(list), (QStringList{"01 - 4567 - 4 - 0", "02 - 7654 - 4 - 4"}));
    QVERIFY(!guess->isEnabled());
    QVERIFY(Find<QPushButton>(*window, "T1")->isEnabled());
    QCOMPARE(Find<QPushButton>(*window, "Aksi")->text(), QStringLiteral("Mulai"));
    QVERIFY(!Find<QLabel>(*window, "D1")->isVisible());  // a win does not show the secret
    window->hide();
  }

  void WholeGameWithTheKeyboardAlone() {
    ScriptedDialogs dialogs;
    auto window = GreetedWindow(dialogs);
    // Space on the focused draw button, then F2 starts (and draws again), Tab into the guess.
    Key(*window, Qt::Key_Space);
    QVERIFY(!Find<QWidget>(*window, "T1")->isEnabled());
    Key(*window, Qt::Key_F2);
    QCOMPARE(dialogs.Take(), QStringList{kStartNotice99});
    auto* guess = Find<QLineEdit>(*window, "Tebakan");
    for (int i = 0; i < 6 && QApplication::focusWidget() != guess; ++i) Key(*window, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), guess);
    QCOMPARE(guess->selectedText(), QStringLiteral("0000"));  // entered by Tab: all selected
    for (Qt::Key digit : {Qt::Key_1, Qt::Key_0, Qt::Key_8, Qt::Key_7}) Key(*window, digit);
    Key(*window, Qt::Key_Return);  // Enter in the guess box submits nothing
    QVERIFY(dialogs.calls.isEmpty());
    Key(*window, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("T2"));
    Key(*window, Qt::Key_Return);
    QCOMPARE(dialogs.Take(), QStringList{"box Custom Yes: SELAMAT ! ANDA MENANG"});
    QCOMPARE(Lines(Find<QListWidget>(*window, "SkorList")), QStringList{"01 - 1087 - 4 - 4"});
    // After the win: F3 is still disabled, F2 starts the next game.
    Key(*window, Qt::Key_F3);
    QVERIFY(dialogs.calls.isEmpty());
    Key(*window, Qt::Key_F2);
    QCOMPARE(dialogs.Take(), QStringList{kStartNotice99});
    window->hide();
  }

  void ShortcutsAreOfferedToTheMenuFirst_data() {
    QTest::addColumn<bool>("gameRunning");  // with the caret in the guess box
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QStringList>("calls");  // how each call starts
    QTest::addColumn<QString>("aksiAfter");
    const Qt::KeyboardModifiers none;
    const QString rules = QStringLiteral("box Information OK: Bempo V1.1 terdiri");
    QTest::newRow("Ctrl+F1 from the guess box")
        << true << int(Qt::Key_F1) << Qt::KeyboardModifiers(Qt::ControlModifier)
        << QStringList{kAskCode} << "Reset";
    QTest::newRow("Ctrl+F1 with no game")
        << false << int(Qt::Key_F1) << Qt::KeyboardModifiers(Qt::ControlModifier)
        << QStringList{kAskCode} << "Mulai";
    QTest::newRow("Ctrl+A runs the rules, no select-all")
        << true << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::ControlModifier)
        << QStringList{rules} << "Reset";
    QTest::newRow("Ctrl+P") << true << int(Qt::Key_P) << Qt::KeyboardModifiers(Qt::ControlModifier)
                            << QStringList{"box Information OK: B E M P O     2 0 0 1"} << "Reset";
    QTest::newRow("Ctrl+R") << true << int(Qt::Key_R) << Qt::KeyboardModifiers(Qt::ControlModifier)
                            << QStringList{"box Information OK: Semua tentang Pemrogram BEMPO 2001"}
                            << "Reset";
    QTest::newRow("F3 while aa is disabled")
        << true << int(Qt::Key_F3) << none << QStringList{} << "Reset";
    QTest::newRow("F2 resets") << true << int(Qt::Key_F2) << none << QStringList{} << "Mulai";
    QTest::newRow("Shift+F2") << true << int(Qt::Key_F2) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                              << QStringList{} << "Reset";
    QTest::newRow("Ctrl+Shift+A") << true << int(Qt::Key_A)
                                  << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)
                                  << QStringList{} << "Reset";
    QTest::newRow("Alt+F3") << true << int(Qt::Key_F3) << Qt::KeyboardModifiers(Qt::AltModifier)
                            << QStringList{} << "Reset";
    QTest::newRow("a letter does not fit the full box")
        << true << int(Qt::Key_X) << none << QStringList{} << "Reset";
  }

  void ShortcutsAreOfferedToTheMenuFirst() {
    QFETCH(bool, gameRunning);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QStringList, calls);
    QFETCH(QString, aksiAfter);
    ScriptedDialogs dialogs;
    auto window = GreetedWindow(dialogs);
    auto* guess = Find<QLineEdit>(*window, "Tebakan");
    const QString guessBefore = gameRunning ? QStringLiteral("0000") : QStringLiteral("TIRO");
    if (gameRunning) {
      StartGame(*window, dialogs);
      guess->setFocus(Qt::MouseFocusReason);
      guess->deselect();
      guess->setCursorPosition(0);
    }
    Key(*window, static_cast<Qt::Key>(key), modifiers);
    QStringList seen = dialogs.Take();
    for (qsizetype i = 0; i < seen.size() && i < calls.size(); ++i) {
      seen[i] = seen[i].left(calls[i].size());
    }
    QCOMPARE(seen, calls);
    QCOMPARE(guess->text(), guessBefore);
    QCOMPARE(guess->selectedText(), QString());
    QCOMPARE(Find<QPushButton>(*window, "Aksi")->text(), aksiAfter);
    window->hide();
  }

  void ADisabledMenuItemUsesUpItsShortcut() {
    ScriptedDialogs dialogs;
    auto window = GreetedWindow(dialogs);
    StartGame(*window, dialogs);
    Key(*window, Qt::Key_F2);  // reset: between games, mp and Aksi are disabled
    auto* aksi = Find<QPushButton>(*window, "Aksi");
    QVERIFY(!aksi->isEnabled());
    const TRUtamaState before = window->State();
    Key(*window, Qt::Key_F2);
    QCOMPARE(dialogs.Take(), QStringList{});
    QCOMPARE(window->State(), before);
    window->hide();
  }

  void ClicksOnTheMiddlePanel_data() {
    QTest::addColumn<QString>("before");  // "": no game; "game": a game running;
                                          // "revealed": the digits shown by the code prompt
    QTest::addColumn<QString>("target");
    QTest::addColumn<QPoint>("at");  // in the target; (-1, -1): its centre
    QTest::addColumn<bool>("nahLo");
    const QPoint centre(-1, -1);
    QTest::newRow("disabled guess button") << ""
                                           << "T2" << centre << true;
    QTest::newRow("disabled guess box") << ""
                                        << "Tebakan" << centre << true;
    QTest::newRow("disabled draw button") << "game"
                                          << "T1" << centre << true;
    QTest::newRow("disabled level group") << "game"
                                          << "GayaItem1" << centre << true;
    QTest::newRow("hidden digit") << ""
                                  << "D2" << centre << true;
    QTest::newRow("free area of the panel") << ""
                                            << "Tengah" << QPoint(120, 150) << true;
    QTest::newRow("caption of the guess box") << ""
                                              << "AsBak" << centre << false;
    QTest::newRow("results group") << ""
                                   << "Hasil" << centre << false;
    QTest::newRow("a result label") << ""
                                    << "Label1" << centre << false;
    QTest::newRow("score list") << ""
                                << "SkorList" << centre << false;
    QTest::newRow("enabled level group frame") << ""
                                               << "Gaya" << QPoint(2, 40) << false;
    QTest::newRow("header") << ""
                            << "Atas" << centre << false;
    QTest::newRow("a visible digit is the digit's own") << "revealed"
                                                        << "D2" << centre << false;
  }

  void ClicksOnTheMiddlePanel() {
    QFETCH(QString, before);
    QFETCH(QString, target);
    QFETCH(QPoint, at);
    QFETCH(bool, nahLo);
    ScriptedDialogs dialogs;
    auto window = GreetedWindow(dialogs);
    if (before == QLatin1String("game")) StartGame(*window, dialogs);
    if (before == QLatin1String("revealed")) {
      dialogs.answers = {RevealCode()};
      Key(*window, Qt::Key_F1, Qt::ControlModifier);
      dialogs.Take();
      QVERIFY(Find<QWidget>(*window, "D2")->isVisible());
    }
    QWidget* control = Find<QWidget>(*window, qPrintable(target));
    const TRUtamaState record = window->State();
    ClickOn(*window, control, at == QPoint(-1, -1) ? control->rect().center() : at);
    QCOMPARE(dialogs.Take(), nahLo ? QStringList{kNahLo} : QStringList{});
    QCOMPARE(window->State(), record);
    window->hide();
  }

  void GuessBoxTakesCapitalsAndFourCharacters() {
    ScriptedDialogs dialogs;
    auto window = GreetedWindow(dialogs);
    StartGame(*window, dialogs);
    auto* guess = Find<QLineEdit>(*window, "Tebakan");
    guess->setFocus(Qt::MouseFocusReason);
    guess->clear();
    QTest::keyClicks(guess, "abcde");
    QCOMPARE(guess->text(), QStringLiteral("ABCD"));
    guess->clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("pq1z9"));
    guess->paste();
    QCOMPARE(guess->text(), QStringLiteral("PQ1Z"));
    // The reveal word typed in small letters arrives in capitals and shows the secret.
    guess->clear();
    QTest::keyClicks(guess, RevealWord().toLower());
    ClickOn(*window, Find<QPushButton>(*window, "T2"));
    QVERIFY(dialogs.Take().isEmpty());
    QVERIFY(Find<QLabel>(*window, "D1")->isVisible());
    QCOMPARE(Find<QLabel>(*window, "D1")->text() + Find<QLabel>(*window, "D4")->text(),
             QStringLiteral("74"));
    window->hide();
  }

  void LevelChangesOnlyWhenTheSelectionChanges() {
    ScriptedDialogs dialogs;
    auto window = GreetedWindow(dialogs);
    Find<QTimer>(*window, "Anim")->stop();
    // Whatever the window runs first copies the guess box into the record: a text put there
    // behind the window's back tells whether a click ran anything.
    auto* guess = Find<QLineEdit>(*window, "Tebakan");
    guess->setText(QStringLiteral("12"));
    ClickOn(*window, Find<QRadioButton>(*window, "GayaItem0"));  // already selected
    QCOMPARE(window->State().Tebakan.Text, std::string("TIRO"));
    ClickOn(*window, Find<QRadioButton>(*window, "GayaItem1"));
    QCOMPARE(window->State().Tebakan.Text, std::string("12"));
    QCOMPARE(window->State().Tingkat, 1);
    QCOMPARE(window->State().BatasTebakan, 20);
    // Arrow keys move the selection and choose the level too.
    Find<QWidget>(*window, "GayaItem1")->setFocus(Qt::TabFocusReason);
    Key(*window, Qt::Key_Down);
    QCOMPARE(window->State().Gaya.ItemIndex, 2);
    QCOMPARE(window->State().BatasTebakan, 5);
    window->hide();
  }

  void AClickInTheGuessBoxPlacesTheCaretWithoutSelecting_data() {
    QTest::addColumn<bool>("atTheEnd");
    QTest::newRow("before the first digit") << false;
    QTest::newRow("after the last digit") << true;
  }

  void AClickInTheGuessBoxPlacesTheCaretWithoutSelecting() {
    QFETCH(bool, atTheEnd);
    ScriptedDialogs dialogs;
    auto window = GreetedWindow(dialogs);
    StartGame(*window, dialogs);
    auto* guess = Find<QLineEdit>(*window, "Tebakan");
    QCOMPARE(guess->text(), QStringLiteral("0000"));
    ClickOn(*window, guess, {atTheEnd ? guess->width() - 3 : 2, guess->height() / 2});
    QCOMPARE(QApplication::focusWidget(), guess);
    QCOMPARE(guess->selectedText(), QString());
    QCOMPARE(guess->cursorPosition(), atTheEnd ? 4 : 0);
    // With nothing selected the full box takes no fifth character.
    Key(*window, Qt::Key_5);
    QCOMPARE(guess->text(), QStringLiteral("0000"));
    window->hide();
  }

  void ScoreListShowsTenLinesThenScrolls() {
    ScriptedDialogs dialogs;
    auto window = GreetedWindow(dialogs);
    StartGame(*window, dialogs);
    auto* guess = Find<QLineEdit>(*window, "Tebakan");
    auto* list = Find<QListWidget>(*window, "SkorList");
    for (int i = 0; i < 11; ++i) {
      guess->setText(QStringLiteral("0123"));
      ClickOn(*window, Find<QPushButton>(*window, "T2"));
    }
    QCOMPARE(list->count(), 11);
    QTRY_VERIFY(list->verticalScrollBar()->isVisible());
    QCOMPARE(list->verticalScrollBar()->value(), 0);  // adding a line does not scroll
    QVERIFY(list->visualItemRect(list->item(9)).bottom() <= list->viewport()->height());
    QVERIFY(list->visualItemRect(list->item(10)).top() >= list->viewport()->height() - 2);
    QCOMPARE(list->toolTip(),
             QStringLiteral("Tebakan ke, Angka tebakan, Angka benar, Posisi benar"));
    window->hide();
  }

  void WhatAHandlerWroteIsVisibleBehindItsBox() {
    ScriptedDialogs dialogs;
    auto window = GreetedWindow(dialogs);
    QStringList seen;
    dialogs.whileOpen = [&](const QString&) {
      seen << Find<QPushButton>(*window, "Aksi")->text() + " " +
                  Find<QLabel>(*window, "Atas")->text() + " " +
                  Find<QLineEdit>(*window, "Tebakan")->text();
    };
    Key(*window, Qt::Key_F2);
    // The start notice stands over a started game whose guess box still holds its old text.
    QCOMPARE(seen, QStringList{"Reset 0 TIRO"});
    QCOMPARE(Find<QLineEdit>(*window, "Tebakan")->text(), QStringLiteral("0000"));
    window->hide();
  }

  void TitleAnimatesEveryHalfSecond() {
    ScriptedDialogs dialogs;
    auto window = MakeWindow(dialogs);
    QCOMPARE(window->windowTitle(), QStringLiteral("Artificial Intelligent"));
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral(" "), 1500);
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("t "), 1500);
    QTRY_COMPARE_WITH_TIMEOUT(window->windowTitle(), QStringLiteral("nt "), 1500);
    // The first colour drawn from the starting seed is black.
    QCOMPARE(Find<QLabel>(*window, "Bawah")->palette().color(QPalette::WindowText),
             QColor(Qt::black));
    window->hide();
  }

  void TitleTickRepaintsOnlyTheCreditLine() {
    ScriptedDialogs dialogs;
    auto window = GreetedWindow(dialogs);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCoreApplication::processEvents();  // the first paint of everything
    auto* anim = window->findChild<QTimer*>(QStringLiteral("Anim"));
    QVERIFY(anim);
    PaintCounter painted;
    for (QWidget* widget : window->findChildren<QWidget*>()) widget->installEventFilter(&painted);
    for (int tick = 0; tick < 23; ++tick) {
      QTimerEvent event(anim->timerId());  // a tick, without waiting half a second
      QCoreApplication::sendEvent(anim, &event);
      QCoreApplication::processEvents();
    }
    // Four new colours a cycle for the credit line; nothing else is drawn again.
    QCOMPARE(painted.counts, (QMap<QString, int>{{"Bawah", 4}}));
    window->hide();
  }

  void StartupNoticeOnlyOnTheFirstActivation() {
    ScriptedDialogs dialogs;
    auto window = GreetedWindow(dialogs);
    QCOMPARE(QApplication::focusWidget(), Find<QWidget>(*window, "T1"));
    window->showMinimized();
    window->showNormal();
    window->activateWindow();
    QWidget other;
    other.show();
    other.activateWindow();
    QTRY_VERIFY(other.isActiveWindow());
    other.hide();
    window->activateWindow();
    QTRY_VERIFY(window->isActiveWindow());
    QCoreApplication::processEvents();  // where a greeting would be queued
    QCOMPARE(dialogs.calls, QStringList{});
    window->hide();
  }

  void EveryWayOutSaysFarewell_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("inAGame");
    QTest::addColumn<QStringList>("calls");  // how each call starts
    const QString thanks = QStringLiteral("box Information OK: Diucapkan Terima Kasih");
    QTest::newRow("exit command: thanks, then farewell")
        << "Ctrl+E" << false << QStringList{thanks, kFarewell};
    QTest::newRow("title bar's close in a game") << "close" << true << QStringList{kFarewell};
    QTest::newRow("Alt+F4") << "Alt+F4" << false << QStringList{kFarewell};
  }

  void EveryWayOutSaysFarewell() {
    QFETCH(QString, way);
    QFETCH(bool, inAGame);
    QFETCH(QStringList, calls);
    ScriptedDialogs dialogs;
    auto window = GreetedWindow(dialogs);
    if (inAGame) StartGame(*window, dialogs);
    if (way == QLatin1String("Ctrl+E")) Key(*window, Qt::Key_E, Qt::ControlModifier);
    if (way == QLatin1String("Alt+F4")) Key(*window, Qt::Key_F4, Qt::AltModifier);
    if (way == QLatin1String("close")) QVERIFY(window->close());
    QStringList seen = dialogs.Take();
    for (qsizetype i = 0; i < seen.size() && i < calls.size(); ++i) {
      seen[i] = seen[i].left(calls[i].size());
    }
    QCOMPARE(seen, calls);
    QVERIFY(!window->isVisible());
  }

  void CodePromptRevealsAndSpeaks() {
    ScriptedDialogs dialogs;
    auto window = GreetedWindow(dialogs);
    dialogs.answers = {MessageCode(), QStringLiteral("xxxxxx")};
    Key(*window, Qt::Key_F1, Qt::ControlModifier);
    const QStringList calls = dialogs.Take();
    QCOMPARE(calls.size(), 3);
    QVERIFY(calls[1].startsWith(
        QStringLiteral("box Information OK: DARI SAYA UNTUK SESEORANG YANG SAYA SUKAI\\r")));
    Key(*window, Qt::Key_F1, Qt::ControlModifier);
    QCOMPARE(dialogs.Take(), QStringList{kAskCode});
    QVERIFY(!Find<QLabel>(*window, "D1")->isVisible());
    window->hide();
  }

  void ScreenReaderHearsValuesButNotHiddenDigits() {
    ScriptedDialogs dialogs;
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

  void WhileARealBoxIsOpenOnlyTheTitleMoves() {
    QtDialogs dialogs(QStringLiteral("Bempo"));
    TRUtama window(dialogs, SteppingClock());
    QVERIFY(ShowAndGreet(window));
    TRUtamaState during;
    QString titleWhenOpened;
    bool titleMoved = false;
    OnNextBox([&](QWidget* box) {
      titleWhenOpened = window.windowTitle();
      // What a screen reader's "press" or a stray key would do behind the box.
      Find<QPushButton>(window, "T1")->click();
      Find<QPushButton>(window, "Aksi")->click();
      QTest::keyClick(Find<QWidget>(window, "T1"), Qt::Key_F2);
      QTest::mouseClick(Find<QWidget>(window, "Tengah"), Qt::LeftButton, {}, {120, 150});
      titleMoved = QTest::qWaitFor([&] { return window.windowTitle() != titleWhenOpened; });
      during = window.State();
      QTest::keyClick(box, Qt::Key_Escape);
    });
    Key(window, Qt::Key_A, Qt::ControlModifier);  // the rules, in a real box
    QVERIFY(titleMoved);
    QCOMPARE(during.T1.Enabled, true);
    QCOMPARE(during.Aksi.Caption, std::string("Mulai"));
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    window.hide();
  }

  void ALevelToggledBehindABoxGoesBack() {
    QtDialogs dialogs(QStringLiteral("Bempo"));
    TRUtama window(dialogs, SteppingClock());
    QVERIFY(ShowAndGreet(window));
    auto* hard = Find<QRadioButton>(window, "GayaItem2");
    OnNextBox([&](QWidget* box) {
      // A screen reader's toggle reaches the level behind the box.
      QAccessibleInterface* item = QAccessible::queryAccessibleInterface(hard);
      item->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
      // The title moves on while the box is open.
      auto* anim = Find<QTimer>(window, "Anim");
      QTimerEvent tick(anim->timerId());
      QCoreApplication::sendEvent(anim, &tick);
      QTest::keyClick(box, Qt::Key_Escape);
    });
    Key(window, Qt::Key_A, Qt::ControlModifier);
    QVERIFY(!hard->isChecked());
    QVERIFY(Find<QRadioButton>(window, "GayaItem0")->isChecked());
    // The next handler takes the level from the window: it must be the one in play.
    OnNextBox([](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
    Key(window, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(window.State().Gaya.ItemIndex, 0);
    QCOMPARE(window.State().Tingkat, 0);
    window.hide();
  }

  void ACloseIsRefusedWhileABoxIsOpen() {
    QtDialogs dialogs(QStringLiteral("Bempo"));
    TRUtama window(dialogs, SteppingClock());
    QVERIFY(ShowAndGreet(window));
    bool closed = true;
    OnNextBox([&](QWidget* box) {
      closed = window.close();
      QTest::keyClick(box, Qt::Key_Escape);
    });
    Key(window, Qt::Key_A, Qt::ControlModifier);  // the rules, in a real box
    QVERIFY(!closed);
    QVERIFY(window.isVisible());
    window.hide();
  }

  void ASecondCloseDuringTheFarewellAddsNothing() {
    ScriptedDialogs dialogs;
    auto window = GreetedWindow(dialogs);
    bool openDuringFarewell = false;
    dialogs.whileOpen = [&](const QString&) {
      window->close();
      openDuringFarewell = window->isVisible();
    };
    QVERIFY(window->close());
    QVERIFY(openDuringFarewell);
    QCOMPARE(dialogs.Take(), QStringList{kFarewell});
    QVERIFY(!window->isVisible());
  }

  void LogOffEndsWithoutAWord() {
    ScriptedDialogs dialogs;
    auto window = GreetedWindow(dialogs);
    // The session manager asks the application to quit: every window closes, no farewell.
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &quit);
    QTRY_VERIFY(!window->isVisible());
    QVERIFY(dialogs.calls.isEmpty());
  }

  void AnErrorInAHandlerIsShownAndTheGameGoesOn() {
    ScriptedDialogs dialogs;
    auto broken = std::make_shared<bool>(true);
    auto window = GreetedWindow(dialogs, [broken]() -> TimeOfDay {
      if (*broken) throw std::runtime_error("Clock unavailable");
      return TimeOfDay{12, 0, 0, 0};
    });
    ClickOn(*window, Find<QPushButton>(*window, "T1"));
    QCOMPARE(dialogs.Take(), QStringList{"error Clock unavailable"});
    QVERIFY(Find<QPushButton>(*window, "T1")->isEnabled());
    window->hide();
  }
};

QTEST_MAIN(WindowTest)
#include "WindowTest.moc"
