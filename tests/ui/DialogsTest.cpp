/*
 * Opens the real message boxes and prompt, acts on them as a player would, and checks their look
 * and answers. The dialog calls block until the box closes, so each test first queues a callback
 * with WhenBoxOpens, then makes the call, and the callback runs while the call waits. The callback
 * has to close the box, or the call would not return. Slots ending in _data supply the rows for
 * the test of the same name, and cleanup waits between rows until no modal box is left.
 */
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "qt/Dialogs.h"

using namespace bempo;

namespace {

// Once the next box is open, runs `act` on it (it may look, press keys or close it).
void WhenBoxOpens(std::function<void(QWidget*)> act) {
  // A zero timer fires only once an event loop runs, here the one inside the blocking dialog call.
  // That is why this must come before the call, and why callbacks may capture the test's locals by
  // reference.
  QTimer::singleShot(0, [act] {
    QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
    QWidget* box = QApplication::activeModalWidget();
    act(box);
    // A failed check must not leave the box waiting for an answer.
    if (QTest::currentTestFailed() && box->isVisible()) qobject_cast<QDialog*>(box)->done(0);
  });
}

QString Caption(QWidget* box) { return box->windowTitle(); }

// Used in the kind column, where it selects ShowSystemError; the equal value of kNoIcon belongs to
// the icon column, so the two do not meet.
constexpr int kSystemError = -1;
constexpr int kNoIcon = -1;

}  // namespace

class DialogsTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs this after each test function and each data row, so a box still closing cannot be
  // taken for the next row's box.
  void cleanup() { QTRY_COMPARE(QApplication::activeModalWidget(), nullptr); }

  void MessageBoxKeys_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QList<int>>("keys");  // pressed in turn; the box must close on the last
    QTest::addColumn<int>("result");
    const int yes = static_cast<int>(MessageButton::Yes);
    const int ok = static_cast<int>(MessageButton::OK);
    const int cancel = static_cast<int>(MessageButton::Cancel);
    QTest::newRow("OK: Enter") << ok << QList<int>{Qt::Key_Return} << ok;
    QTest::newRow("OK: Escape") << ok << QList<int>{Qt::Key_Escape} << ok;
    QTest::newRow("Yes: Enter") << yes << QList<int>{Qt::Key_Return} << yes;
    QTest::newRow("Yes: Y") << yes << QList<int>{Qt::Key_Y} << yes;
    // The only row with two keys: the box has to survive the first and close on the second.
    QTest::newRow("Yes: Escape does nothing, then Y")
        << yes << QList<int>{Qt::Key_Escape, Qt::Key_Y} << yes;
    QTest::newRow("Cancel: Enter") << cancel << QList<int>{Qt::Key_Return} << cancel;
    QTest::newRow("Cancel: Escape") << cancel << QList<int>{Qt::Key_Escape} << cancel;
    // -1 stands for closing the window instead of a key. The answer is Cancel even though the box
    // offers only Yes.
    QTest::newRow("Yes: title-bar close") << yes << QList<int>{-1} << cancel;
  }

  void MessageBoxKeys() {
    QFETCH(int, button);
    QFETCH(QList<int>, keys);
    QFETCH(int, result);
    QtDialogs dialogs(QStringLiteral("Tebak"));
    bool stayedOpen = true;
    WhenBoxOpens([&](QWidget* box) {
      for (int i = 0; i < keys.size(); ++i) {
        if (keys[i] < 0) {
          box->close();
        } else {
          QTest::keyClick(box, static_cast<Qt::Key>(keys[i]));
        }
        // The last key is left out because it is meant to close the box. For Escape then Y,
        // visibility is checked after Escape (1 < 2) but not after Y (2 < 2 is false).
        if (i + 1 < keys.size()) stayedOpen = stayedOpen && box->isVisible();
      }
    });
    const MessageButton answer = dialogs.ShowMessageBox(
        QStringLiteral("Teks"), MessageKind::Information, static_cast<MessageButton>(button));
    QCOMPARE(static_cast<int>(answer), result);
    QVERIFY(stayedOpen);
  }

  void MessageBoxLook_data() {
    QTest::addColumn<int>("kind");  // kSystemError: the box of an error that escaped a handler
    QTest::addColumn<MessageButton>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("icon");  // a QStyle::StandardPixmap, or kNoIcon
    QTest::addColumn<QString>("buttonText");
    QTest::addColumn<QString>("shown");
    // The text as it should appear for the input "satu\rdua\r\rtiga" in MessageBoxLook: each '\r'
    // becomes one line break, so the double one leaves an empty line.
    const QString lines = QStringLiteral("satu\ndua\n\ntiga");
    QTest::newRow("Information") << int(MessageKind::Information) << MessageButton::OK
                                 << "Information" << int(QStyle::SP_MessageBoxInformation) << "OK"
                                 << lines;
    QTest::newRow("Error") << int(MessageKind::Error) << MessageButton::Cancel << "Error"
                           << int(QStyle::SP_MessageBoxCritical) << "Cancel" << lines;
    QTest::newRow("Confirm") << int(MessageKind::Confirm) << MessageButton::OK << "Confirm"
                             << int(QStyle::SP_MessageBoxQuestion) << "OK" << lines;
    // The ampersand marks Y as the button's shortcut, the key that MessageBoxKeys presses on a Yes
    // box.
    QTest::newRow("Custom: the application title, no icon")
        << int(MessageKind::Custom) << MessageButton::Yes << "Tebak" << kNoIcon << "&Yes" << lines;
    QTest::newRow("system error: title, stop icon, OK, the message and a full stop")
        << kSystemError << MessageButton::OK << "Tebak" << int(QStyle::SP_MessageBoxCritical)
        << "OK" << lines + QStringLiteral(".");
  }

  void MessageBoxLook() {
    QFETCH(int, kind);
    QFETCH(MessageButton, button);
    QFETCH(QString, caption);
    QFETCH(int, icon);
    QFETCH(QString, buttonText);
    QFETCH(QString, shown);
    QtDialogs dialogs(QStringLiteral("Tebak"));
    bool looked = false;
    WhenBoxOpens([&](QWidget* box) {
      CheckLook(box, caption, icon, buttonText, shown);
      // Reached even if a check inside CheckLook failed, since that returns only from CheckLook;
      // the failure itself is still recorded. The flag catches a callback that never ran, which
      // would otherwise pass unnoticed.
      looked = true;
      QTest::keyClick(box, Qt::Key_Return);
    });
    const QString text = QStringLiteral("satu\rdua\r\rtiga");
    if (kind == kSystemError) {
      dialogs.ShowSystemError(text);
    } else {
      dialogs.ShowMessageBox(text, static_cast<MessageKind>(kind), button);
    }
    QVERIFY(looked);
  }

 private:
  // Kept out of the slots sections, because Qt Test would try to run a private slot as a test of
  // its own.
  static void CheckLook(QWidget* box, const QString& caption, int icon, const QString& buttonText,
                        const QString& shown) {
    QCOMPARE(Caption(box), caption);
    const auto buttons = box->findChildren<QPushButton*>();
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(buttons[0]->text(), buttonText);
    // Retried because focus arrives through events, some time after the box becomes the active
    // modal widget.
    QTRY_COMPARE(QApplication::focusWidget(), buttons[0]);
    QList<QImage> pictures;
    QLabel* text = nullptr;
    // The icon and the message are both QLabels, told apart by content: one has a pixmap, the
    // other has text.
    for (QLabel* label : box->findChildren<QLabel*>()) {
      if (!label->pixmap().isNull()) pictures << label->pixmap().toImage();
      if (!label->text().isEmpty()) text = label;
    }
    if (icon == kNoIcon) {
      QCOMPARE(pictures.size(), 0);
    } else {
      QCOMPARE(pictures.size(), 1);
      QCOMPARE(pictures[0].size(), QSize(32, 32));
      // The expected icon is taken from the box's own style, so the check holds under whichever
      // style is running. Comparing QImages also compares their formats, hence the conversion to
      // that of the shown picture.
      const QImage expected = box->style()
                                  ->standardPixmap(static_cast<QStyle::StandardPixmap>(icon))
                                  .scaled(32, 32)
                                  .toImage()
                                  .convertToFormat(pictures[0].format());
      QCOMPARE(pictures[0], expected);
    }
    QVERIFY(text);
    QCOMPARE(text->text(), shown);
    const QPoint centre = box->screen()->geometry().center();
    // Centred on the screen, give or take the window frame.
    QVERIFY((box->frameGeometry().center() - centre).manhattanLength() <= 40);
    // Equal minimum and maximum sizes mean the player cannot resize the box.
    QCOMPARE(box->minimumSize(), box->maximumSize());
  }

 private slots:

  void LongLinesWrapAtHalfTheScreen() {
    QtDialogs dialogs(QStringLiteral("Tebak"));
    QString text;
    // 400 characters without a line break, so any second line comes from wrapping.
    for (int i = 0; i < 80; ++i) text += QStringLiteral("kata ");
    WhenBoxOpens([&](QWidget* box) {
      QLabel* label = nullptr;
      for (QLabel* candidate : box->findChildren<QLabel*>()) {
        if (!candidate->text().isEmpty()) label = candidate;
      }
      QVERIFY(label);
      QVERIFY(label->width() <= box->screen()->geometry().width() / 2);
      // Taller than two lines of the label's font, so the text really wrapped and was not just cut
      // off at the width limit.
      QVERIFY(label->height() > 2 * label->fontMetrics().height());
      QTest::keyClick(box, Qt::Key_Escape);
    });
    dialogs.ShowMessageBox(text, MessageKind::Information, MessageButton::OK);
  }

  void PromptReturnsTheTextOnlyOnOk_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("finish");  // a key, or -1 for the title-bar close
    QTest::addColumn<QString>("result");
    QTest::newRow("typed and Enter") << "402913" << int(Qt::Key_Return) << "402913";
    // An empty answer given with Enter is returned as empty, not replaced by the default as on
    // Escape or close.
    QTest::newRow("emptied and Enter") << "" << int(Qt::Key_Return) << "";
    QTest::newRow("typed and Escape") << "402913" << int(Qt::Key_Escape) << "xxxxxx";
    QTest::newRow("typed and closed") << "402913" << -1 << "xxxxxx";
    // The prompt accepts at most 255 characters; the 45 typed beyond that are dropped.
    QTest::newRow("300 characters keep 255")
        << QString(300, QLatin1Char('7')) << int(Qt::Key_Return) << QString(255, QLatin1Char('7'));
  }

  void PromptReturnsTheTextOnlyOnOk() {
    QFETCH(QString, typed);
    QFETCH(int, finish);
    QFETCH(QString, result);
    QtDialogs dialogs(QStringLiteral("Tebak"));
    WhenBoxOpens([&](QWidget* box) {
      auto* edit = box->findChild<QLineEdit*>();
      QVERIFY(edit);
      QCOMPARE(edit->selectedText(), QStringLiteral("xxxxxx"));  // typing replaces the default
      if (typed.isEmpty()) {
        // keyClicks with an empty string would send nothing and leave the default in place; Delete
        // removes the selected text.
        QTest::keyClick(edit, Qt::Key_Delete);
      } else {
        QTest::keyClicks(edit, typed);
      }
      if (finish < 0) {
        box->close();
      } else {
        QTest::keyClick(edit, static_cast<Qt::Key>(finish));
      }
    });
    QCOMPARE(dialogs.AskText(QStringLiteral("Kode Rahasia Bempo"),
                             QStringLiteral("Ketikkan NIS anda ketika di STM"),
                             QStringLiteral("xxxxxx")),
             result);
  }
};

// Supplies main() with the QApplication that widgets need. The moc file is included below it
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
