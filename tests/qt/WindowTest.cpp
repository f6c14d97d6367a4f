/*
 * Drives the main window with mouse, key and other Qt events, then checks the box lines it asked
 * for, what its widgets show and the record that State() returns. With ScriptedBoxes a box answers
 * at once, so a command has run to its end when the key or click returns. With QtBoxes a real
 * modal box holds that call up, so the test first hands OnNextBox the action that will close the
 * box. Take() empties the log, so each comparison covers only the calls since the last one. The
 * expected secrets are fixed numbers and depend on the stepping clock and on how many draws came
 * before.
 */
#include <QAbstractButton>
#include <QAccessible>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

#include "WindowSupport.h"

using namespace bempo;
using namespace bempo::test;

// Qt Test runs each private slot as a test. A slot named like a test plus "_data" is not a test
// itself: it fills the table, and the test then runs once for each row with a new window.
class WindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls this after each test and each data row, when the test's own window is already
  // destroyed. Tests that keep their window to the end call hide() and not close(), because a
  // close would ask for the farewell box.
  void cleanup() {
    const QString open = OpenTopLevelWindows();
    QVERIFY2(open.isEmpty(), qPrintable(open + " left open"));
  }

  // One start with this clock draws 7654. The guess 4567 therefore has all four digits but none in
  // place, and 7654 wins.
  void WholeGameWithTheMouse() {
    ScriptedBoxes dialogs;
    auto window = GreetedWindow(dialogs);
    auto* guess = Find<QLineEdit>(*window, "Tebakan");
    auto* list = Find<QListWidget>(*window, "SkorList");

    // The level has to be chosen before the start, since a running game disables the group. This
    // one allows 5 guesses.
    ClickOn(*window, Find<QRadioButton>(*window, "GayaItem2"));  // Mode Susah
    ClickOn(*window, Find<QPushButton>(*window, "Aksi"));
    QCOMPARE(
        dialogs.Take(),
        QStringList{"box Information information Yes: Anda diberi kesempatan menebak\\rsebanyak 5 "
                    "kali, sesuai tingkat kesulitan terpilih."});
    // One button both starts and resets: it reads "Reset" while a game runs and "Mulai" otherwise.
    QCOMPARE(Find<QPushButton>(*window, "Aksi")->text(), QStringLiteral("Reset"));
    QCOMPARE(guess->text(), QStringLiteral("0000"));
    QVERIFY(guess->isEnabled());
    QVERIFY(!Find<QGroupBox>(*window, "Gaya")->isEnabled());

    // A click into the box places the caret; the text has to be deleted before typing.
    ClickOn(*window, guess);
    QTest::keyClick(guess, Qt::Key_A, Qt::ControlModifier);  // Ctrl+A is the rules, not select-all
    // The rules box proves that the shortcut ran, and taking it here keeps it out of the next
    // comparison.
    QCOMPARE(dialogs.Take().size(), 1);
    // The box takes four characters and "0000" already fills it, so digits typed without this
    // would be refused.
    guess->clear();
    QTest::keyClicks(guess, "4567");
    ClickOn(*window, Find<QPushButton>(*window, "T2"));
    QCOMPARE(dialogs.Take(),
             QStringList{"box Confirm question OK: SELURUH DIGIT BERHASIL DIKETAHUI"});
    // A row holds the number of the guess, the guess, how many digits are right and how many of
    // them are in place: 4 and 0 for 4567 against 7654.
    QCOMPARE(Lines(list), QStringList{"01 - 4567 - 4 - 0"});
    QCOMPARE(Find<QLabel>(*window, "AngkaBenar")->text(), QStringLiteral("4"));
    QCOMPARE(Find<QLabel>(*window, "Atas")->text(), QStringLiteral("1"));

    guess->clear();
    QTest::keyClicks(guess, "7654");
    ClickOn(*window, Find<QPushButton>(*window, "T2"));
    QCOMPARE(dialogs.Take(), QStringList{"box Bempo none Yes: SELAMAT ! ANDA MENANG"});
    // The parentheses keep the macro from splitting its argument at the comma inside the braces.
    QCOMPARE(Lines(list), (QStringList{"01 - 4567 - 4 - 0", "02 - 7654 - 4 - 4"}));
    QVERIFY(!guess->isEnabled());
    QVERIFY(Find<QPushButton>(*window, "T1")->isEnabled());
    QCOMPARE(Find<QPushButton>(*window, "Aksi")->text(), QStringLiteral("Mulai"));
    QVERIFY(!Find<QLabel>(*window, "D1")->isVisible());  // a win does not show the secret
    window->hide();
  }

  // Here the secret is drawn twice, once by Space and again by F2, so it is 1087 and not the 7654
  // of a game with a single draw.
  void WholeGameWithTheKeyboardAlone() {
    ScriptedBoxes dialogs;
    auto window = GreetedWindow(dialogs);
    // After the start-up notice the focus is on the draw button.
    QCOMPARE(QApplication::focusWidget(), Find<QWidget>(*window, "T1"));
    // Space on the focused draw button, then F2 starts (and draws again), Tab into the guess.
    Key(*window, Qt::Key_Space);
    // Drawing disables the draw button, which shows that Space really pressed it.
    QVERIFY(!Find<QWidget>(*window, "T1")->isEnabled());
    Key(*window, Qt::Key_F2);
    QCOMPARE(dialogs.Take(), QStringList{kStartNotice99});
    auto* guess = Find<QLineEdit>(*window, "Tebakan");
    // The loop gives up after six Tabs, so a broken tab order fails at the next check and does not
    // hang the test.
    for (int i = 0; i < 6 && QApplication::focusWidget() != guess; ++i) Key(*window, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), guess);
    // Since all of "0000" is selected, the first digit typed replaces it; that is why this test
    // needs no clear() before typing.
    QCOMPARE(guess->selectedText(), QStringLiteral("0000"));  // entered by Tab: all selected
    for (Qt::Key digit : {Qt::Key_1, Qt::Key_0, Qt::Key_8, Qt::Key_7}) Key(*window, digit);
    Key(*window, Qt::Key_Return);  // Enter in the guess box submits nothing
    QCOMPARE(dialogs.calls, QStringList{});
    Key(*window, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("T2"));
    // The focus is now on T2, so the same key that did nothing in the guess box submits 1087 and
    // wins.
    Key(*window, Qt::Key_Return);
    QCOMPARE(dialogs.Take(), QStringList{"box Bempo none Yes: SELAMAT ! ANDA MENANG"});
    QCOMPARE(Lines(Find<QListWidget>(*window, "SkorList")), QStringList{"01 - 1087 - 4 - 4"});
    // After the win: F3 is still disabled, F2 starts the next game.
    Key(*window, Qt::Key_F3);
    QCOMPARE(dialogs.calls, QStringList{});
    Key(*window, Qt::Key_F2);
    QCOMPARE(dialogs.Take(), QStringList{kStartNotice99});
    window->hide();
  }

  // The last column tells whether the game survived the key: "Reset" means that one is running,
  // "Mulai" that none is. An empty list of calls means that no box may open.
  void ShortcutsAreOfferedToTheMenuFirst_data() {
    QTest::addColumn<bool>("gameRunning");  // with the caret in the guess box
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QStringList>("calls");  // how each call starts
    QTest::addColumn<QString>("aksiAfter");
    // No flags set. The columns are typed, and a value streamed with another type is rejected, so
    // single modifiers are converted to the flags type and keys to int.
    const Qt::KeyboardModifiers none;
    const QString rules = QStringLiteral("box Information information OK: Bempo V1.1 terdiri");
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
                            << QStringList{"box Information information OK: B E M P O     2 0 0 1"}
                            << "Reset";
    QTest::newRow("Ctrl+R")
        << true << int(Qt::Key_R) << Qt::KeyboardModifiers(Qt::ControlModifier)
        << QStringList{"box Information information OK: Semua tentang Pemrogram BEMPO 2001"}
        << "Reset";
    QTest::newRow("F3 while aa is disabled")
        << true << int(Qt::Key_F3) << none << QStringList{} << "Reset";
    // With a game running F2 ends it without any box, so only the button's text shows that
    // something happened.
    QTest::newRow("F2 resets") << true << int(Qt::Key_F2) << none << QStringList{} << "Mulai";
    // A shortcut must match its modifiers exactly. With Shift added, F2 must not reset, so the
    // button still reads "Reset".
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

  // Sends one key to the window and checks that it ran just the expected command and left the
  // guess box alone, with neither its text nor its selection changed.
  void ShortcutsAreOfferedToTheMenuFirst() {
    QFETCH(bool, gameRunning);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QStringList, calls);
    QFETCH(QString, aksiAfter);
    ScriptedBoxes dialogs;
    auto window = GreetedWindow(dialogs);
    auto* guess = Find<QLineEdit>(*window, "Tebakan");
    // The box reads "TIRO" until the first game is started, which fills it with "0000".
    const QString guessBefore = gameRunning ? QStringLiteral("0000") : QStringLiteral("TIRO");
    if (gameRunning) {
      StartGame(*window, dialogs);
      // Focus given with the Tab reason would select the whole text. The mouse reason, deselect()
      // and a caret at 0 make sure that any selection seen later came from the key under test.
      guess->setFocus(Qt::MouseFocusReason);
      guess->deselect();
      guess->setCursorPosition(0);
    }
    Key(*window, static_cast<Qt::Key>(key), modifiers);
    QStringList seen = dialogs.Take();
    // Cuts each line seen to the length of the expected one, so the table needs only the start of
    // long texts. The number of lines stays as it was, so a missing or an extra call still fails
    // the comparison.
    for (qsizetype i = 0; i < seen.size() && i < calls.size(); ++i) {
      seen[i] = seen[i].left(calls[i].size());
    }
    QCOMPARE(seen, calls);
    QCOMPARE(guess->text(), guessBefore);
    QCOMPARE(guess->selectedText(), QString());
    QCOMPARE(Find<QPushButton>(*window, "Aksi")->text(), aksiAfter);
    window->hide();
  }

  void TheMenuOpensByKeysOnItsFirstItem_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Alt+B") << int(Qt::Key_B) << Qt::KeyboardModifiers(Qt::AltModifier);
    QTest::newRow("F10") << int(Qt::Key_F10) << Qt::KeyboardModifiers();
  }

  // The key goes to the window, but the opened menu is a popup of its own, so it is looked up as
  // the active popup and gets its Escape directly.
  void TheMenuOpensByKeysOnItsFirstItem() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    ScriptedBoxes dialogs;
    auto window = GreetedWindow(dialogs);
    Key(*window, static_cast<Qt::Key>(key), modifiers);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QCOMPARE(menu, window->menuBar()->actions().value(0)->menu());
    // The first item has to be highlighted already, so that Enter or the arrow keys work without
    // another key press.
    QCOMPARE(menu->activeAction(), menu->actions().value(0));
    QTest::keyClick(menu, Qt::Key_Escape);
    QVERIFY(!QApplication::activePopupWidget());
    // Opening the menu and leaving it with Escape must not run a command.
    QCOMPARE(dialogs.Take(), QStringList{});
    window->hide();
  }

  // Qt's bridge to a screen reader holds each key press until the reader has seen it and
  // then posts it to the window, while the platform's shortcut check runs at once: Alt+B as
  // the bridge lets it through late, its Alt after the check of its B.
  void TheMenuOpenedByItsAccessKeyStaysOpenWhenTheKeysComeLate() {
    ScriptedBoxes dialogs;
    auto window = GreetedWindow(dialogs);
    QWindow* handle = window->windowHandle();
    // Queues a key event for the window; nothing arrives before processEvents() below. The queue
    // owns the event and deletes it, hence the plain new.
    const auto held = [handle](QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers modifiers,
                               const QString& text = {}) {
      QCoreApplication::postEvent(handle, new QKeyEvent(type, key, modifiers, text));
    };
    held(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    // The shortcut check runs right here, ahead of the queued Alt press. When it takes the B, the
    // press is used up and must not be posted as well; the releases below are posted in either
    // case.
    if (!qt_sendShortcutOverrideEvent(QApplication::focusWidget(), 0, Qt::Key_B, Qt::AltModifier,
                                      QStringLiteral("b"))) {
      held(QEvent::KeyPress, Qt::Key_B, Qt::AltModifier, QStringLiteral("b"));
    }
    held(QEvent::KeyRelease, Qt::Key_B, Qt::AltModifier, QStringLiteral("b"));
    held(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    // Only now does the window get the Alt press and the releases. They come after the check of
    // the B, and must not close the menu which that check opened.
    QCoreApplication::processEvents();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QCOMPARE(menu, window->menuBar()->actions().value(0)->menu());
    QCOMPARE(menu->activeAction(), menu->actions().value(0));
    QTest::keyClick(menu, Qt::Key_Escape);
    QCOMPARE(dialogs.Take(), QStringList{});
    window->hide();
  }

  // The rows follow one rule: a click on a disabled or hidden control, or on bare panel, gets the
  // scolding box, while a click on something visible and enabled does not.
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
    // A point of the panel that no control covers.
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
    // Two pixels from the left edge, so the click meets the frame of the group and none of its
    // radio buttons.
    QTest::newRow("enabled level group frame") << ""
                                               << "Gaya" << QPoint(2, 40) << false;
    QTest::newRow("header") << ""
                            << "Atas" << centre << false;
    // The counterpart of the hidden digit above: once shown, D2 takes the click itself and the
    // panel does not answer.
    QTest::newRow("a visible digit is the digit's own") << "revealed"
                                                        << "D2" << centre << false;
  }

  void ClicksOnTheMiddlePanel() {
    QFETCH(QString, before);
    QFETCH(QString, target);
    QFETCH(QPoint, at);
    QFETCH(bool, nahLo);
    ScriptedBoxes dialogs;
    auto window = GreetedWindow(dialogs);
    if (before == QLatin1String("game")) StartGame(*window, dialogs);
    if (before == QLatin1String("revealed")) {
      // The answer has to be queued before the key, because the prompt takes it at once; with an
      // empty queue it would count as Cancel.
      dialogs.answers = {RevealCode()};
      Key(*window, Qt::Key_F1, Qt::ControlModifier);
      dialogs.Take();
      QVERIFY(Find<QWidget>(*window, "D2")->isVisible());
    }
    QWidget* control = Find<QWidget>(*window, qPrintable(target));
    // Taken after the preparation and compared after the click: a click here may open a box but
    // must not change the record.
    const TRUtamaState record = window->State();
    // The click goes to the window at the place of the target, so it can be aimed at a hidden or
    // disabled control and still land on what lies there.
    ClickOn(*window, control, at == QPoint(-1, -1) ? control->rect().center() : at);
    QCOMPARE(dialogs.Take(), nahLo ? QStringList{kNahLo} : QStringList{});
    QCOMPARE(window->State(), record);
    window->hide();
  }

  void GuessBoxTakesCapitalsAndFourCharacters() {
    ScriptedBoxes dialogs;
    auto window = GreetedWindow(dialogs);
    StartGame(*window, dialogs);
    auto* guess = Find<QLineEdit>(*window, "Tebakan");
    guess->setFocus(Qt::MouseFocusReason);
    guess->clear();
    // Five letters are typed and four stay: "abcde" becomes "ABCD".
    QTest::keyClicks(guess, "abcde");
    QCOMPARE(guess->text(), QStringLiteral("ABCD"));
    guess->clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("pq1z9"));
    // Pasting must obey the same limits as typing, so "pq1z9" is cut to four characters and put in
    // capitals.
    guess->paste();
    QCOMPARE(guess->text(), QStringLiteral("PQ1Z"));
    // The reveal word typed in small letters arrives in capitals and shows the secret.
    guess->clear();
    QTest::keyClicks(guess, RevealWord().toLower());
    ClickOn(*window, Find<QPushButton>(*window, "T2"));
    QCOMPARE(dialogs.Take(), QStringList{});
    QVERIFY(Find<QLabel>(*window, "D1")->isVisible());
    // The first and the last digit of 7654, which is the secret of a first game here as in the
    // mouse test.
    QCOMPARE(Find<QLabel>(*window, "D1")->text() + Find<QLabel>(*window, "D4")->text(),
             QStringLiteral("74"));
    window->hide();
  }

  void LevelChangesOnlyWhenTheSelectionChanges() {
    ScriptedBoxes dialogs;
    auto window = GreetedWindow(dialogs);
    // A tick of this timer between two steps could copy the probe text into the record and pass
    // for the work of a click.
    Find<QTimer>(*window, "Anim")->stop();
    // Whatever the window runs first copies the guess box into the record: a text put there
    // behind the window's back tells whether a click ran anything.
    auto* guess = Find<QLineEdit>(*window, "Tebakan");
    guess->setText(QStringLiteral("12"));
    ClickOn(*window, Find<QRadioButton>(*window, "GayaItem0"));  // already selected
    // The record still has the old text although the box shows "12", so the click on the selected
    // level ran nothing.
    QCOMPARE(window->State().Tebakan.Text, std::string("TIRO"));
    ClickOn(*window, Find<QRadioButton>(*window, "GayaItem1"));
    // This click did change the selection, so its handler ran and copied the box. Level 1 allows
    // 20 guesses.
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

  // Clicks close to one end of "0000" and expects the caret there: at 0 for x = 2, and at 4 for
  // three pixels short of the box's width.
  void AClickInTheGuessBoxPlacesTheCaretWithoutSelecting() {
    QFETCH(bool, atTheEnd);
    ScriptedBoxes dialogs;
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
    // If the click had selected the text, the 5 would have replaced it and the box would read "5".
    QCOMPARE(guess->text(), QStringLiteral("0000"));
    window->hide();
  }

  void WhatAHandlerWroteIsVisibleBehindItsBox() {
    ScriptedBoxes dialogs;
    auto window = GreetedWindow(dialogs);
    QStringList seen;
    // The hook runs inside ShowBox, halfway through the handler, so it sees what the player sees
    // behind the box. It is set after the start-up notice, so it records the start notice alone.
    dialogs.whileOpen = [&](const QString&) {
      seen << Find<QPushButton>(*window, "Aksi")->text() + " " +
                  Find<QLabel>(*window, "Atas")->text() + " " +
                  Find<QLineEdit>(*window, "Tebakan")->text();
    };
    Key(*window, Qt::Key_F2);
    // The start notice stands over a started game whose guess box still holds its old text.
    QCOMPARE(seen, QStringList{"Reset 0 TIRO"});
    // The handler writes the zeros only after its box has been answered.
    QCOMPARE(Find<QLineEdit>(*window, "Tebakan")->text(), QStringLiteral("0000"));
    window->hide();
  }

  // The exit command shows two boxes, the thanks and then the farewell; closing the window in
  // another way shows the farewell alone.
  void EveryWayOutSaysFarewell_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("inAGame");
    QTest::addColumn<QStringList>("calls");  // how each call starts
    const QString thanks = QStringLiteral("box Information information OK: Diucapkan Terima Kasih");
    QTest::newRow("exit command: thanks, then farewell")
        << "Ctrl+E" << false << QStringList{thanks, kFarewell};
    QTest::newRow("title bar's close in a game") << "close" << true << QStringList{kFarewell};
    QTest::newRow("Alt+F4") << "Alt+F4" << false << QStringList{kFarewell};
  }

  void EveryWayOutSaysFarewell() {
    QFETCH(QString, way);
    QFETCH(bool, inAGame);
    QFETCH(QStringList, calls);
    ScriptedBoxes dialogs;
    auto window = GreetedWindow(dialogs);
    if (inAGame) StartGame(*window, dialogs);
    if (way == QLatin1String("Ctrl+E")) Key(*window, Qt::Key_E, Qt::ControlModifier);
    if (way == QLatin1String("Alt+F4")) Key(*window, Qt::Key_F4, Qt::AltModifier);
    // close() returns true only if the window accepted it.
    if (way == QLatin1String("close")) QVERIFY(window->close());
    QStringList seen = dialogs.Take();
    for (qsizetype i = 0; i < seen.size() && i < calls.size(); ++i) {
      seen[i] = seen[i].left(calls[i].size());
    }
    QCOMPARE(seen, calls);
    // No hide() is needed here, as the way out itself must have taken the window off the screen.
    QVERIFY(!window->isVisible());
  }

  void CodePromptRevealsAndSpeaks() {
    ScriptedBoxes dialogs;
    auto window = GreetedWindow(dialogs);
    dialogs.answers = {MessageCode()};
    Key(*window, Qt::Key_F1, Qt::ControlModifier);
    const QStringList calls = dialogs.Take();
    // The count comes first because a failed comparison leaves the test, so the lines read by
    // index below are sure to exist.
    QCOMPARE(calls.size(), 3);
    QCOMPARE(calls[0], kAskCode);
    QVERIFY(calls[1].startsWith(QStringLiteral(
        "box Information information OK: DARI SAYA UNTUK SESEORANG YANG SAYA SUKAI\\r")));
    window->hide();
  }

  // Tries every way past an open box, then checks that no draw was made and no game was started.
  void WhileARealBoxIsOpenOnlyTheTitleMoves() {
    QtBoxes dialogs;
    TRUtama window(dialogs, kTestTitle, SteppingClock());
    QVERIFY(ShowAndGreet(window));
    TRUtamaState during;
    QString titleWhenOpened;
    bool titleMoved = false;
    // This must be set up before the Ctrl+A below, which does not return until the box is closed.
    // The locals it captures by reference live on until then.
    OnNextBox([&](QWidget* box) {
      titleWhenOpened = window.windowTitle();
      // What a screen reader's "press" or a stray key would do behind the box.
      Find<QPushButton>(window, "T1")->click();
      Find<QPushButton>(window, "Aksi")->click();
      QTest::keyClick(Find<QWidget>(window, "T1"), Qt::Key_F2);
      // A free spot of the panel, which with no box open would bring up the scolding.
      QTest::mouseClick(Find<QWidget>(window, "Tengah"), Qt::LeftButton, {}, {120, 150});
      // The wait runs the event loop, so the title's timer can tick while the box stays open.
      titleMoved = QTest::qWaitFor([&] { return window.windowTitle() != titleWhenOpened; });
      // The record is read before Escape closes the box, so it shows the state during the box and
      // not after it.
      during = window.State();
      QTest::keyClick(box, Qt::Key_Escape);
    });
    Key(window, Qt::Key_A, Qt::ControlModifier);  // the rules, in a real box
    QVERIFY(titleMoved);
    // A draw would have disabled T1, and a start would have turned the other button's text into
    // "Reset".
    QCOMPARE(during.T1.Enabled, true);
    QCOMPARE(during.Aksi.Caption, std::string("Mulai"));
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    window.hide();
  }

  void ALevelToggledBehindABoxGoesBack() {
    QtBoxes dialogs;
    TRUtama window(dialogs, kTestTitle, SteppingClock());
    QVERIFY(ShowAndGreet(window));
    auto* hard = Find<QRadioButton>(window, "GayaItem2");
    OnNextBox([&](QWidget* box) {
      // A screen reader's toggle reaches the level behind the box.
      QAccessibleInterface* item = QAccessible::queryAccessibleInterface(hard);
      item->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
      // The title moves on while the box is open.
      auto* anim = Find<QTimer>(window, "Anim");
      // Sends the tick by hand, so the test need not wait for the interval. The timer accepts only
      // an event that carries its own id.
      QTimerEvent tick(anim->timerId());
      QCoreApplication::sendEvent(anim, &tick);
      QTest::keyClick(box, Qt::Key_Escape);
    });
    Key(window, Qt::Key_A, Qt::ControlModifier);
    // The level chosen behind the box must not stay on screen, or the window would show one that
    // is not in play.
    QVERIFY(!hard->isChecked());
    QVERIFY(Find<QRadioButton>(window, "GayaItem0")->isChecked());
    // The next handler takes the level from the window: it must be the one in play.
    OnNextBox([](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); });
    Key(window, Qt::Key_P, Qt::ControlModifier);
    // Had the toggle been left standing, the Ctrl+P handler would have copied index 2 from the
    // window into the record.
    QCOMPARE(window.State().Gaya.ItemIndex, 0);
    QCOMPARE(window.State().Tingkat, 0);
    window.hide();
  }

  void ACloseIsRefusedWhileABoxIsOpen() {
    QtBoxes dialogs;
    TRUtama window(dialogs, kTestTitle, SteppingClock());
    QVERIFY(ShowAndGreet(window));
    // Starts as true, so the test also fails if the action on the box never runs.
    bool closed = true;
    OnNextBox([&](QWidget* box) {
      // The close must be ignored, which makes close() return false.
      closed = window.close();
      QTest::keyClick(box, Qt::Key_Escape);
    });
    Key(window, Qt::Key_A, Qt::ControlModifier);  // the rules, in a real box
    QVERIFY(!closed);
    QVERIFY(window.isVisible());
    window.hide();
  }

  void TheWindowStaysInViewDuringTheFarewell() {
    ScriptedBoxes dialogs;
    auto window = GreetedWindow(dialogs);
    bool openDuringFarewell = false;
    // Starts as false and is set by the farewell box, so the check holds only if the box came
    // while the window was still visible.
    dialogs.whileOpen = [&](const QString&) { openDuringFarewell = window->isVisible(); };
    QVERIFY(window->close());
    QVERIFY(openDuringFarewell);
    QCOMPARE(dialogs.Take(), QStringList{kFarewell});
    QVERIFY(!window->isVisible());
  }

  void LogOffEndsWithoutAWord() {
    ScriptedBoxes dialogs;
    auto window = GreetedWindow(dialogs);
    // The session manager asks the application to quit: every window closes, no farewell.
    QEvent quit(QEvent::Quit);
    QCoreApplication::sendEvent(qApp, &quit);
    // The windows may close a little later than the event, so this keeps running the event loop
    // until they have or the time is up.
    QTRY_VERIFY(!window->isVisible());
    QCOMPARE(dialogs.calls, QStringList{});
  }
};

// Supplies main() with a QApplication and runs the slots. The moc file is included because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(WindowTest)
#include "WindowTest.moc"
