/*
 * Plays the game through its real main window with simulated clicks and keys, and checks texts,
 * states, focus, painting and the boxes shown. ScriptedDialogs stands in for real boxes: it
 * records them as lines of text in calls and replies from answers, while two tests near the end
 * use QtDialogs to get real modal boxes. Take() hands over the recorded lines and empties the
 * list, so a line not taken turns up in the next check. The stepping clock makes draws repeatable:
 * the first secret is 7654, and drawing twice gives 1087. Tests build their own window and hide or
 * close it before they end.
 */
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

// The notice for the level selected at start-up, whose limit is 99 guesses. The doubled backslash
// makes the expected text hold a backslash and an r, not a carriage return, because that is how
// the recorded line spells a line break.
const QString kStartNotice99 = QStringLiteral(
    "box Information Yes: Anda diberi kesempatan menebak\\rsebanyak 99 kali, "
    "sesuai tingkat kesulitan terpilih.");
// Compared as a whole line, so kind, button and text must all match, not just the beginning.
const QString kNahLo = QStringLiteral("box Error Cancel: Ngapain lo nge-klik sembarangan !");

// A new window whose start-up notice has been shown (and forgotten).
std::unique_ptr<TRUtama> GreetedWindow(ScriptedDialogs& dialogs,
                                       RandomSource::Clock clock = SteppingClock()) {
  auto window = MakeWindow(dialogs, std::move(clock));
  // The notice arrives through the event loop after the window is made, so it has to be waited
  // for. Checking for an empty list first also keeps calls[0] in the next branch from reading past
  // the end.
  if (!QTest::qWaitFor([&] { return !dialogs.calls.isEmpty(); })) {
    // QVERIFY cannot be used here, since its bare return does not compile in a function that
    // returns a value. qFail only records the failure: the caller still receives the window and
    // runs on.
    QTest::qFail("no start-up notice", __FILE__, __LINE__);
  } else if (!dialogs.calls[0].startsWith(
                 QStringLiteral("box Information Yes: Bempo versi 1.1 (revisi #1)\\r"))) {
    QTest::qFail(qPrintable(dialogs.calls[0] + " is not the start-up notice"), __FILE__, __LINE__);
  }
  // Tests that later expect an empty list or an exact one rely on the greeting being gone.
  dialogs.Take();
  return window;
}

// Starts a game with F2 and forgets its start notice.
void StartGame(TRUtama& window, ScriptedDialogs& dialogs) {
  // F2 acts as reset while a game is running, so this must be called with no game in progress.
  Key(window, Qt::Key_F2);
  dialogs.Take();
}

}  // namespace

// Counts the paint events of the widgets it watches, by name.
class PaintCounter : public QObject {
 public:
  // Returning false lets the watched widget still receive its event; the filter only looks.
  // Widgets without an object name share the empty key.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++counts[watched->objectName()];
    return false;
  }
  // A widget that was never painted has no entry at all, so comparing the whole map also proves
  // that nothing else was drawn.
  QMap<QString, int> counts;
};

// Qt Test runs the private slots as tests, apart from special names such as cleanup. Windows and
// dialogs are locals of the tests, so a check that fails and returns early still destroys them.
class WindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls the slot of this name after each test function. It catches a window or box that
  // outlives its test and would take focus or activation from the next one.
  void cleanup() {
    // Pending events, such as a late close or hide, get their turn before visibility is judged.
    QCoreApplication::processEvents();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName() + " left open"));
    }
  }

  void LayoutMatchesTheDesign() {
    ScriptedDialogs dialogs;
    auto window = GreetedWindow(dialogs);
    // The height is that of the three stacked panels in the table below: 30 + 159 + 15 = 204.
    QCOMPARE(window->centralWidget()->size(), QSize(342, 204));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(window->windowTitle().isEmpty(), false);
    struct Row {
      const char* name;
      QRect geometry;
    };
    // Positions are relative to the parent widget, not to the window. T1 at y 14 therefore lies
    // inside Tengah, which itself starts at y 30. The row of digits is as wide as T1 above it: D1
    // starts at 130 and D4 ends at 190 + 20 = 210, just as T1 ends at 130 + 80.
    const Row rows[] = {
        {"Atas", {0, 0, 342, 30}},         {"Tengah", {0, 30, 342, 159}},
        {"Bawah", {0, 189, 342, 15}},      {"Gaya", {10, 9, 100, 70}},
        {"Hasil", {10, 79, 100, 70}},      {"T1", {130, 14, 80, 20}},
        {"Aksi", {130, 38, 80, 20}},       {"D1", {130, 62, 20, 20}},
        {"D4", {190, 62, 20, 20}},         {"AsBak", {130, 85, 80, 13}},
        {"Tebakan", {148, 101, 45, 24}},   {"T2", {130, 128, 80, 20}},
        {"SkorList", {231, 14, 100, 134}}, {"AngkaBenar", {75, 15, 15, 13}},
        {"TebakanKe", {75, 45, 15, 13}},
    };
    for (const Row& row : rows) {
      QCOMPARE(Find<QWidget>(*window, row.name)->geometry(), row.geometry);
    }
    struct FontRow {
      const char* name;
      int pixelSize;
      bool bold;
    };
    for (const FontRow& row :
         {FontRow{"Atas", 27, true}, FontRow{"D1", 16, true}, FontRow{"Tebakan", 16, false},
          FontRow{"Bawah", 11, false}, FontRow{"AsBak", 11, false}}) {
      // QFontInfo tells the font really in use after matching, where QFont would only repeat what
      // was asked for. A substitute of another size is noticed this way.
      const QFontInfo info(Find<QWidget>(*window, row.name)->font());
      QCOMPARE(info.pixelSize(), row.pixelSize);
      QCOMPARE(info.bold(), row.bold);
    }
    QCOMPARE(QFontInfo(Find<QWidget>(*window, "Tebakan")->font()).fixedPitch(), true);
    QCOMPARE(Find<QLabel>(*window, "Atas")->palette().color(QPalette::WindowText), QColor(Qt::red));

    // The menu: one bar item, the submenu with two visible items; each item's caption, and
    // after a tab the shortcut it shows (the item's own key, so a screen reader hears it as
    // the key binding and not as part of the name).
    const QList<QAction*> bar = window->menuBar()->actions();
    QCOMPARE(bar.size(), 1);
    QCOMPARE(bar[0]->text(), QStringLiteral("&Bempo"));
    // Turns an action into one comparable line: "-" for a separator, the caption alone without a
    // shortcut, otherwise caption, tab and key, as in "&Mulai", tab, "F2".
    auto shown = [](QAction* action) {
      if (action->isSeparator()) return QStringLiteral("-");
      // NativeText follows the platform's spelling; the expected list uses the "Ctrl+A" form,
      // which macOS would show with symbols.
      const QString key = action->shortcut().toString(QKeySequence::NativeText);
      return key.isEmpty() ? action->text() : action->text() + QLatin1Char('\t') + key;
    };
    QStringList texts;
    for (QAction* action : bar[0]->menu()->actions()) {
      texts << shown(action);
      if (action->menu()) {
        // The two leading blanks mark the level of the submenu, so an item moved into or out of it
        // changes the expected list. Only one level is walked.
        for (QAction* sub : action->menu()->actions()) texts << QStringLiteral("  ") + shown(sub);
      }
    }
    QCOMPARE(texts, (QStringList{"A&cak Angka\tF3", "&Mulai\tF2", "-", "&Aturan main\tCtrl+A",
                                 "&Informasi", "  Tentang &Program\tCtrl+P",
                                 "  Tentang Pemrog&ram\tCtrl+R", "-", "Terima kasih !",
                                 "S&elesai\tCtrl+E"}));
    // Hiding sends no close event, so the test ends without the farewell box that closing brings,
    // and cleanup finds no visible window.
    window->hide();
  }

  void TabOrderSkipsDisabledControls() {
    ScriptedDialogs dialogs;
    auto window = GreetedWindow(dialogs);
    QCOMPARE(QApplication::focusWidget(), Find<QWidget>(*window, "T1"));
    // No game: T1, SkorList, Aksi, the selected level, and round again.
    QStringList order;
    // The name is noted before Tab is pressed, so the first entry is the starting focus. Five
    // notes on a ring of four stops must end where they began.
    for (int i = 0; i < 5; ++i) {
      order << QApplication::focusWidget()->objectName();
      Key(*window, Qt::Key_Tab);
    }
    // The disabled guess box and T2 are left out, and of the three levels only the checked one is
    // a stop.
    QCOMPARE(order, (QStringList{"T1", "SkorList", "Aksi", "GayaItem0", "T1"}));
    Key(*window, Qt::Key_F2);  // a game: T1 and the levels are disabled, the guess is open
    QCOMPARE(dialogs.Take(), QStringList{kStartNotice99});
    // Starting the game disabled T1, which had the focus, so the walk is given a known starting
    // point.
    Find<QWidget>(*window, "Aksi")->setFocus(Qt::TabFocusReason);
    order.clear();
    // Here Tab comes before the note, so Aksi, the starting point, appears as the fourth entry and
    // not as the first.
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

    // The hardest level allows 5 guesses, which the notice must say. It has to be chosen before
    // the start, because the level group is disabled during a game.
    ClickOn(*window, Find<QRadioButton>(*window, "GayaItem2"));  // Mode Susah
    ClickOn(*window, Find<QPushButton>(*window, "Aksi"));
    QCOMPARE(dialogs.Take(),
             QStringList{"box Information Yes: Anda diberi kesempatan menebak\\rsebanyak 5 "
                         "kali, sesuai tingkat kesulitan terpilih."});
    // One button serves both purposes: it reads Reset while a game runs and Mulai otherwise.
    QCOMPARE(Find<QPushButton>(*window, "Aksi")->text(), QStringLiteral("Reset"));
    QCOMPARE(guess->text(), QStringLiteral("0000"));
    QVERIFY(guess->isEnabled());
    QVERIFY(!Find<QGroupBox>(*window, "Gaya")->isEnabled());

    // A click into the box places the caret; the text has to be deleted before typing.
    ClickOn(*window, guess);
    QTest::keyClick(guess, Qt::Key_A, Qt::ControlModifier);  // Ctrl+A is the rules, not select-all
    QCOMPARE(dialogs.Take().size(), 1);
    // The box already holds its limit of four characters, so without clearing it the typed digits
    // would be refused.
    guess->clear();
    QTest::keyClicks(guess, "4567");
    ClickOn(*window, Find<QPushButton>(*window, "T2"));
    // 4567 has the four digits of 7654 but none in its place, which earns a message of its own and
    // leaves the game open.
    QCOMPARE(dialogs.Take(), QStringList{"box Confirm OK: SELURUH DIGIT BERHASIL DIKETAHUI"});
    // A line reads guess number, guess, digits right, positions right. For 4567 against 7654 that
    // is 01, 4567, 4 and 0.
    QCOMPARE(Lines(list), QStringList{"01 - 4567 - 4 - 0"});
    QCOMPARE(Find<QLabel>(*window, "AngkaBenar")->text(), QStringLiteral("4"));
    // During a game the header shows the number of guesses made so far.
    QCOMPARE(Find<QLabel>(*window, "Atas")->text(), QStringLiteral("1"));

    guess->clear();
    QTest::keyClicks(guess, "7654");
    ClickOn(*window, Find<QPushButton>(*window, "T2"));
    QCOMPARE(dialogs.Take(), QStringList{"box Custom Yes: SELAMAT ! ANDA MENANG"});
    QCOMPARE(Lines(list), (QStringList{"01 - 4567 - 4 - 0", "02 - 7654 - 4 - 4"}));
    // A win closes the guess box and opens drawing again, and the action button goes back to its
    // starting caption.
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
    // A draw disables its own button; F2 must still be able to start a game from there.
    QVERIFY(!Find<QWidget>(*window, "T1")->isEnabled());
    Key(*window, Qt::Key_F2);
    QCOMPARE(dialogs.Take(), QStringList{kStartNotice99});
    auto* guess = Find<QLineEdit>(*window, "Tebakan");
    // The limit keeps a broken tab order from looping forever. Six presses are enough, since the
    // ring during a game has four stops.
    for (int i = 0; i < 6 && QApplication::focusWidget() != guess; ++i) Key(*window, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), guess);
    QCOMPARE(guess->selectedText(), QStringLiteral("0000"));  // entered by Tab: all selected
    // The first digit replaces the selected 0000. Without that selection the full box would take
    // no digit.
    for (Qt::Key digit : {Qt::Key_1, Qt::Key_0, Qt::Key_8, Qt::Key_7}) Key(*window, digit);
    Key(*window, Qt::Key_Return);  // Enter in the guess box submits nothing
    QVERIFY(dialogs.calls.isEmpty());
    Key(*window, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("T2"));
    Key(*window, Qt::Key_Return);
    QCOMPARE(dialogs.Take(), QStringList{"box Custom Yes: SELAMAT ! ANDA MENANG"});
    // The secret is 1087 and not 7654 because Space drew once and F2 drew again.
    QCOMPARE(Lines(Find<QListWidget>(*window, "SkorList")), QStringList{"01 - 1087 - 4 - 4"});
    // After the win: F3 is still disabled, F2 starts the next game.
    Key(*window, Qt::Key_F3);
    QVERIFY(dialogs.calls.isEmpty());
    Key(*window, Qt::Key_F2);
    QCOMPARE(dialogs.Take(), QStringList{kStartNotice99});
    window->hide();
  }

  void ShortcutsAreOfferedToTheMenuFirst() {
    struct Row {
      const char* name;
      bool gameRunning;
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
      // Beginnings of the expected lines, not whole lines, since the boxes go on with long texts.
      QStringList calls;
      // Shows whether the key leaked into the box as text. TIRO is what the box holds before the
      // first game, 0000 what a start puts there.
      QString guessAfter;
    };
    const QString ask = QStringLiteral("ask Kode Rahasia Bempo");
    const QString rules = QStringLiteral("box Information OK: Bempo V1.1 terdiri");
    const Row rows[] = {
        {"Ctrl+F1 from the guess box", true, Qt::Key_F1, Qt::ControlModifier, {ask}, "0000"},
        {"Ctrl+F1 with no game", false, Qt::Key_F1, Qt::ControlModifier, {ask}, "TIRO"},
        {"Ctrl+A runs the rules", true, Qt::Key_A, Qt::ControlModifier, {rules}, "0000"},
        {"Ctrl+P",
         true,
         Qt::Key_P,
         Qt::ControlModifier,
         {"box Information OK: B E M P O     2 0 0 1"},
         "0000"},
        {"Ctrl+R",
         true,
         Qt::Key_R,
         Qt::ControlModifier,
         {"box Information OK: Semua tentang Pemrogram BEMPO 2001"},
         "0000"},
        {"F3 while aa is disabled", true, Qt::Key_F3, {}, {}, "0000"},
        {"F2 resets", true, Qt::Key_F2, {}, {}, "0000"},
        {"Shift+F2", true, Qt::Key_F2, Qt::ShiftModifier, {}, "0000"},
        {"Ctrl+Shift+A", true, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier, {}, "0000"},
        {"Alt+F3", true, Qt::Key_F3, Qt::AltModifier, {}, "0000"},
        {"a letter does not fit the full box", true, Qt::Key_X, {}, {}, "0000"},
    };
    for (const Row& row : rows) {
      ScriptedDialogs dialogs;
      auto window = GreetedWindow(dialogs);
      auto* guess = Find<QLineEdit>(*window, "Tebakan");
      if (row.gameRunning) {
        StartGame(*window, dialogs);
        // Focus by Tab would select the whole text, and a typed letter would then replace it. With
        // mouse focus and an empty selection the box stays full, which the row with the letter X
        // needs.
        guess->setFocus(Qt::MouseFocusReason);
        guess->setCursorPosition(0);
        guess->setSelection(0, 0);
        guess->setCursorPosition(0);
      }
      // Read before the key is sent, so that the F2 row can prove a change from Reset to Mulai.
      const QString aksiBefore = Find<QPushButton>(*window, "Aksi")->text();
      Key(*window, row.key, row.modifiers);
      QStringList calls = dialogs.Take();
      // Recorded lines are cut to the length of the row's first expected one: "ask Kode Rahasia
      // Bempo" keeps 22 characters. Where no call is expected the length is 0, but a recorded line
      // stays in the list as an empty string, so an unwanted box still fails the comparison.
      for (QString& call : calls) call = call.left(row.calls.value(0).size());
      QVERIFY2(calls == row.calls, row.name);
      QCOMPARE(guess->text(), row.guessAfter);
      if (QLatin1String(row.name) == QLatin1String("F2 resets")) {
        QCOMPARE(aksiBefore, QStringLiteral("Reset"));
        QCOMPARE(Find<QPushButton>(*window, "Aksi")->text(), QStringLiteral("Mulai"));
        // Now mp is disabled: F2 is used up and runs nothing.
        Key(*window, Qt::Key_F2);
        QVERIFY(dialogs.Take().isEmpty());
        QCOMPARE(Find<QPushButton>(*window, "Aksi")->text(), QStringLiteral("Mulai"));
        QVERIFY(!Find<QPushButton>(*window, "Aksi")->isEnabled());
      }
      window->hide();
    }
  }

  // A click on a disabled or hidden control counts as a click on the panel beneath and brings the
  // scolding box. Enabled controls and captions do not.
  void ClicksOnTheMiddlePanel() {
    struct Row {
      const char* name;
      bool gameRunning;
      const char* target;
      // Whether exactly one scolding box must open; false demands that no box opens at all.
      bool nahLo;
    };
    const Row rows[] = {
        {"disabled guess button", false, "T2", true},
        {"disabled guess box", false, "Tebakan", true},
        {"disabled draw button", true, "T1", true},
        {"disabled level group", true, "GayaItem1", true},
        {"hidden digit", false, "D2", true},
        {"free area of the panel", false, "Tengah", true},
        {"caption of the guess box", false, "AsBak", false},
        {"results group", false, "Hasil", false},
        {"a result label", false, "Label1", false},
        {"score list", false, "SkorList", false},
        {"enabled level group frame", false, "Gaya", false},
        {"header", false, "Atas", false},
    };
    for (const Row& row : rows) {
      ScriptedDialogs dialogs;
      auto window = GreetedWindow(dialogs);
      if (row.gameRunning) {
        StartGame(*window, dialogs);
      }
      QWidget* target = Find<QWidget>(*window, row.target);
      QPoint at = target->rect().center();
      // The panel's centre, (170, 79), lies in the span of the digits, x 130 to 209 and y 62 to
      // 81. The point (120, 150) is free: right of Hasil, which ends at x 110, and below T2, which
      // ends at y 148.
      if (QLatin1String(row.target) == QLatin1String("Tengah")) at = {120, 150};
      // The left edge of the group hits its frame and not something standing in its middle.
      if (QLatin1String(row.target) == QLatin1String("Gaya")) at = {2, 40};
      // Taken after any start of a game, so the comparison shows only what the click itself
      // changed: nothing may change, scolding or not.
      const TRUtamaState before = window->State();
      ClickOn(*window, target, at);
      QVERIFY2(dialogs.Take() == (row.nahLo ? QStringList{kNahLo} : QStringList{}), row.name);
      QVERIFY2(window->State() == before, row.name);
      window->hide();
    }
    // A visible digit is the digit's own.
    ScriptedDialogs dialogs;
    auto window = GreetedWindow(dialogs);
    // The code prompt takes its reply from answers, so this must be set before Ctrl+F1. The code
    // shows the digits even with no game running.
    dialogs.answers = {RevealCode()};
    Key(*window, Qt::Key_F1, Qt::ControlModifier);
    QVERIFY(Find<QLabel>(*window, "D2")->isVisible());
    dialogs.Take();
    ClickOn(*window, Find<QLabel>(*window, "D2"));
    QVERIFY(dialogs.Take().isEmpty());
    window->hide();
  }

  void GuessBoxTakesCapitalsAndFourCharacters() {
    ScriptedDialogs dialogs;
    auto window = GreetedWindow(dialogs);
    StartGame(*window, dialogs);
    auto* guess = Find<QLineEdit>(*window, "Tebakan");
    guess->setFocus(Qt::MouseFocusReason);
    guess->clear();
    // The fifth letter is dropped, not swapped in for an earlier one, and the others arrive as
    // capitals.
    QTest::keyClicks(guess, "abcde");
    QCOMPARE(guess->text(), QStringLiteral("ABCD"));
    guess->clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("pq1z9"));
    // Pasting goes round the keyboard, so capitals and the limit of four are checked for this way
    // in as well.
    guess->paste();
    QCOMPARE(guess->text(), QStringLiteral("PQ1Z"));
    // The reveal word typed in small letters arrives in capitals and shows the secret.
    guess->clear();
    QTest::keyClicks(guess, RevealWord().toLower());
    ClickOn(*window, Find<QPushButton>(*window, "T2"));
    QVERIFY(dialogs.Take().isEmpty());
    QVERIFY(Find<QLabel>(*window, "D1")->isVisible());
    // First and last digit of the secret 7654.
    QCOMPARE(Find<QLabel>(*window, "D1")->text() + Find<QLabel>(*window, "D4")->text(),
             QStringLiteral("74"));
    window->hide();
  }

  void LevelChangesOnlyWhenTheSelectionChanges() {
    ScriptedDialogs dialogs;
    auto window = GreetedWindow(dialogs);
    // Choosing the selected level again must leave level 0 in place; the limits of the other two,
    // 20 and 5 guesses, are checked below.
    ClickOn(*window, Find<QRadioButton>(*window, "GayaItem0"));  // already selected
    QCOMPARE(window->State().Tingkat, 0);
    ClickOn(*window, Find<QRadioButton>(*window, "GayaItem1"));
    QCOMPARE(window->State().Tingkat, 1);
    QCOMPARE(window->State().BatasTebakan, 20);
    // Arrow keys move the selection and choose the level too.
    Find<QWidget>(*window, "GayaItem1")->setFocus(Qt::TabFocusReason);
    Key(*window, Qt::Key_Down);
    QCOMPARE(window->State().Gaya.ItemIndex, 2);
    QCOMPARE(window->State().BatasTebakan, 5);
    window->hide();
  }

  void ScoreListShowsTenLinesThenScrolls() {
    ScriptedDialogs dialogs;
    auto window = GreetedWindow(dialogs);
    StartGame(*window, dialogs);
    auto* guess = Find<QLineEdit>(*window, "Tebakan");
    auto* list = Find<QListWidget>(*window, "SkorList");
    // 0123 shares no digit with 7654, so no guess wins or finds all four digits, and 11 guesses
    // are far from the limit of 99.
    for (int i = 0; i < 11; ++i) {
      guess->setText(QStringLiteral("0123"));
      ClickOn(*window, Find<QPushButton>(*window, "T2"));
    }
    QCOMPARE(list->count(), 11);
    // The scroll bar appears only when the list has been laid out again, so it is polled for and
    // not read at once.
    QTRY_VERIFY(list->verticalScrollBar()->isVisible());
    QCOMPARE(list->verticalScrollBar()->value(), 0);  // adding a line does not scroll
    // Rows count from 0: row 9 is the tenth line and must end inside the view, and row 10 must
    // start at its lower edge, with 2 pixels of tolerance.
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
    // Runs while a box is open. It is set after the greeting, so seen holds only what stood behind
    // the start notice.
    dialogs.whileOpen = [&](const QString&) {
      seen << Find<QPushButton>(*window, "Aksi")->text() + " " +
                  Find<QLabel>(*window, "Atas")->text() + " " +
                  Find<QLineEdit>(*window, "Tebakan")->text();
    };
    // The handler writes the caption and the count before its notice and the guess box after it.
    // Were all writes shown only at the end, seen would not read Reset yet.
    Key(*window, Qt::Key_F2);
    // The start notice stands over a started game whose guess box still holds its old text.
    QCOMPARE(seen, QStringList{"Reset 0 TIRO"});
    QCOMPARE(Find<QLineEdit>(*window, "Tebakan")->text(), QStringLiteral("0000"));
    window->hide();
  }

  void TitleAnimatesEveryHalfSecond() {
    ScriptedDialogs dialogs;
    // GreetedWindow waits for the notice, and the first tick could pass meanwhile; the full title
    // can only be read straight after the window is made.
    auto window = MakeWindow(dialogs);
    QCOMPARE(window->windowTitle(), QStringLiteral("Artificial Intelligent"));
    // The title grows from its last letter, followed by a blank. Each step may take 1500 ms, three
    // times the tick, which leaves room on a slow machine.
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
    QTest::qWait(50);  // let the first paint of everything settle
    auto* anim = window->findChild<QTimer*>(QStringLiteral("Anim"));
    QVERIFY(anim);
    PaintCounter painted;
    // findChildren returns the descendants only, so the window's own paint events are not counted.
    for (QWidget* widget : window->findChildren<QWidget*>()) widget->installEventFilter(&painted);
    // The title has 22 characters; with the blank title that makes 23 steps for a full cycle.
    for (int tick = 0; tick < 23; ++tick) {
      // A QTimer fires when it receives a timer event with its own id, so the real handler runs.
      QTimerEvent event(anim->timerId());  // a tick, without waiting half a second
      QCoreApplication::sendEvent(anim, &event);
      // Qt merges waiting repaints of a widget. Handling events after each tick keeps the four
      // colour changes apart as four paints.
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
    // A second window takes the activation away and gives it back, which is a different way to be
    // activated again than minimising and restoring.
    QWidget other;
    other.show();
    other.activateWindow();
    QTRY_VERIFY(other.isActiveWindow());
    other.hide();
    window->activateWindow();
    QTRY_VERIFY(window->isActiveWindow());
    // A box that must not come cannot be waited for, so a late one gets a short time to appear.
    QTest::qWait(50);
    QVERIFY(dialogs.calls.isEmpty());
    window->hide();
  }

  void ExitCommandThanksThenSaysFarewell() {
    const QString farewell = QStringLiteral(
        "box Information OK: Suatu saat mahluk luar angkasa akan berpikir\\rbahwa ada "
        "kehidupan cerdas di atas muka bumi.");
    {
      ScriptedDialogs dialogs;
      auto window = GreetedWindow(dialogs);
      // The menu command shows its thanks first and then closes, which adds the farewell. The two
      // closes below skip the thanks.
      Key(*window, Qt::Key_E, Qt::ControlModifier);
      const QStringList calls = dialogs.Take();
      QCOMPARE(calls.size(), 2);
      QVERIFY(calls[0].startsWith(QStringLiteral("box Information OK: Diucapkan Terima Kasih")));
      QCOMPARE(calls[1], farewell);
      QVERIFY(!window->isVisible());
    }
    {
      ScriptedDialogs dialogs;
      auto window = GreetedWindow(dialogs);
      StartGame(*window, dialogs);
      QVERIFY(window->close());  // the title bar's close, in the middle of a game
      QCOMPARE(dialogs.Take(), QStringList{farewell});
      QVERIFY(!window->isVisible());
    }
    {
      ScriptedDialogs dialogs;
      auto window = GreetedWindow(dialogs);
      Key(*window, Qt::Key_F4, Qt::AltModifier);
      QCOMPARE(dialogs.Take(), QStringList{farewell});
      QVERIFY(!window->isVisible());
    }
  }

  void CodePromptRevealsAndSpeaks() {
    ScriptedDialogs dialogs;
    auto window = GreetedWindow(dialogs);
    // Replies are used in order, one per prompt: first the code that brings the message, then a
    // wrong one.
    dialogs.answers = {MessageCode(), QStringLiteral("xxxxxx")};
    Key(*window, Qt::Key_F1, Qt::ControlModifier);
    const QStringList calls = dialogs.Take();
    // The message is the second of three calls; the third is only counted.
    QCOMPARE(calls.size(), 3);
    QVERIFY(calls[1].startsWith(
        QStringLiteral("box Information OK: DARI SAYA UNTUK SESEORANG YANG SAYA SUKAI\\r")));
    Key(*window, Qt::Key_F1, Qt::ControlModifier);
    // After a wrong code there is the prompt and nothing else, and the digits stay hidden.
    QCOMPARE(dialogs.Take(), QStringList{"ask Kode Rahasia Bempo"});
    QVERIFY(!Find<QLabel>(*window, "D1")->isVisible());
    window->hide();
  }

  void ScreenReaderHearsValuesButNotHiddenDigits() {
    ScriptedDialogs dialogs;
    auto window = GreetedWindow(dialogs);
    StartGame(*window, dialogs);
    // Against 7654 the digits 7, 6 and 4 are right and in place and 0 is not in the secret, which
    // gives 3 and 3.
    Find<QLineEdit>(*window, "Tebakan")->setText(QStringLiteral("7604"));
    ClickOn(*window, Find<QPushButton>(*window, "T2"));
    QCOMPARE(Find<QLabel>(*window, "AngkaBenar")->accessibleName(),
             QStringLiteral("Angka Benar: 3"));
    QCOMPARE(Find<QLabel>(*window, "PosisiBenar")->accessibleName(),
             QStringLiteral("Posisi Benar: 3"));
    QCOMPARE(Find<QLabel>(*window, "Atas")->accessibleName(), QStringLiteral("Jumlah tebakan: 1"));
    // Hiding the label is not enough: its accessible name must be empty too, or a screen reader
    // could tell the secret.
    QCOMPARE(Find<QLabel>(*window, "D1")->accessibleName(), QString());
    QCOMPARE(Find<QLineEdit>(*window, "Tebakan")->accessibleName(), QStringLiteral("Tebakan Saya"));
    // The level can be chosen by the accessibility action, which toggles without a click.
    Key(*window, Qt::Key_F2);  // reset: the levels are open again
    auto* hard = Find<QRadioButton>(*window, "GayaItem2");
    QAccessibleInterface* item = QAccessible::queryAccessibleInterface(hard);
    QVERIFY(item && item->actionInterface());
    item->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    // Polled, because the new level need not be in the state as soon as the action returns.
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
    // Filled in while the box is open and checked after it has closed. A failing QVERIFY inside
    // the callback would return before the Escape and leave the box open.
    TRUtamaState during;
    QString titleWhenOpened;
    bool titleMoved = false;
    // Must be set up before the key that opens the box, since that key press returns only once the
    // box is closed.
    OnNextBox([&](QWidget* box) {
      titleWhenOpened = window.windowTitle();
      // What a screen reader's "press" or a stray key would do behind the box.
      Find<QPushButton>(window, "T1")->click();
      Find<QPushButton>(window, "Aksi")->click();
      QTest::keyClick(Find<QWidget>(window, "T1"), Qt::Key_F2);
      QTest::mouseClick(Find<QWidget>(window, "Tengah"), Qt::LeftButton, {}, {120, 150});
      // Waits at most 100 times 20 ms, about 2 seconds, for a title that changes every half
      // second.
      for (int i = 0; i < 100 && window.windowTitle() == titleWhenOpened; ++i) QTest::qWait(20);
      titleMoved = window.windowTitle() != titleWhenOpened;
      during = window.State();
      QTest::keyClick(box, Qt::Key_Escape);
    });
    Key(window, Qt::Key_A, Qt::ControlModifier);  // the rules, in a real box
    QVERIFY(titleMoved);
    // A draw would have disabled T1 and a start would have changed the caption to Reset, so these
    // two prove that the clicks behind the box ran nothing.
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
      // The toggle changes the radio button itself although the box is open, so refusing the
      // handler is not enough: the selection must be put back too.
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

  void LogOffEndsWithoutAWord() {
    ScriptedDialogs dialogs;
    auto window = GreetedWindow(dialogs);
    // The session manager asks the application to quit: every window closes, no farewell.
    QEvent quit(QEvent::Quit);
    // Unlike close() in the exit test, which brings the farewell, this way out must not stop at a
    // box.
    QCoreApplication::sendEvent(qApp, &quit);
    QTRY_VERIFY(!window->isVisible());
    QVERIFY(dialogs.calls.isEmpty());
  }

  void AnErrorInAHandlerIsShownAndTheGameGoesOn() {
    ScriptedDialogs dialogs;
    // Shared, because the clock is kept as a copy of the lambda, which must see the same flag as
    // the test.
    auto broken = std::make_shared<bool>(true);
    auto window = GreetedWindow(dialogs, [broken]() -> TimeOfDay {
      if (*broken) throw std::runtime_error("Clock unavailable");
      return TimeOfDay{12, 0, 0, 0};
    });
    ClickOn(*window, Find<QPushButton>(*window, "T1"));
    // Qt does not support exceptions passing through its event loop, so the window has to catch
    // this one itself and show its text.
    QCOMPARE(dialogs.Take(), QStringList{"error Clock unavailable"});
    // The draw broke off before it disabled its button, so the player can try again.
    QVERIFY(Find<QPushButton>(*window, "T1")->isEnabled());
    window->hide();
  }
};

// Supplies main with a QApplication and runs the tests. The moc file is included below because the
// Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(WindowTest)
#include "WindowTest.moc"
