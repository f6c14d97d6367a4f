/*
 * Opens real modal boxes through QtBoxes and checks the keys they accept, their look and the
 * answers they return. ShowBox and AskText block until the box closes, so a test first hands
 * WhenBoxOpens a callback, which runs from the box's own event loop, inspects the box and closes
 * it; only then does the test get the answer to compare. Callbacks report through locals captured
 * by reference, which stay alive because the blocking call is made in the same function.
 * Table-driven tests take their rows from the slot of the same name ending in _data.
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
#include <optional>
#include <string>

#include "qt/Boxes.h"
#include "window/Session.h"

// QFETCH and addColumn need a metatype for each column type; these two are not known to Qt by
// themselves.
Q_DECLARE_METATYPE(bempo::Box)
Q_DECLARE_METATYPE(std::optional<QString>)

using namespace bempo;

namespace {

// Once the next box is open, runs `act` on it (it may look, press keys or close it).
void WhenBoxOpens(std::function<void(QWidget*)> act) {
  // A zero timer fires only once an event loop runs, here the one of the box about to open, so
  // this must be called before ShowBox or AskText. A failed QVERIFY inside `act` returns from
  // `act` alone, which is why the failure is looked up afterwards.
  QTimer::singleShot(0, [act] {
    QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
    QWidget* box = QApplication::activeModalWidget();
    act(box);
    // A failed check must not leave the box waiting for an answer.
    if (QTest::currentTestFailed() && box->isVisible()) qobject_cast<QDialog*>(box)->done(0);
  });
}

QString Caption(QWidget* box) { return box->windowTitle(); }

// Lies outside the QStyle::StandardPixmap values, which start at 0, so it can share the "icon"
// column with them.
constexpr int kNoIcon = -1;

}  // namespace

class BoxesTest : public QObject {
  Q_OBJECT

 private slots:
  // Waits for the last box to go, so that the next test's WhenBoxOpens cannot pick up a box left
  // over from this one.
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
    // With only a Yes button there is nothing for Escape to cancel, so the box must survive the
    // first key and close on the second.
    QTest::newRow("Yes: Escape does nothing, then Y")
        << yes << QList<int>{Qt::Key_Escape, Qt::Key_Y} << yes;
    QTest::newRow("Cancel: Enter") << cancel << QList<int>{Qt::Key_Return} << cancel;
    QTest::newRow("Cancel: Escape") << cancel << QList<int>{Qt::Key_Escape} << cancel;
    // A negative entry means closing the box instead of pressing a key. The answer is Cancel
    // although the box has only a Yes button, so callers can get a value that was not offered.
    QTest::newRow("Yes: title-bar close") << yes << QList<int>{-1} << cancel;
  }

  void MessageBoxKeys() {
    QFETCH(int, button);
    QFETCH(QList<int>, keys);
    QFETCH(int, result);
    QtBoxes dialogs;
    bool stayedOpen = true;
    WhenBoxOpens([&](QWidget* box) {
      for (int i = 0; i < keys.size(); ++i) {
        if (keys[i] < 0) {
          box->close();
        } else {
          QTest::keyClick(box, static_cast<Qt::Key>(keys[i]));
        }
        // Looked at after every key but the last. For Escape, Y the box must be visible after i =
        // 0; after i = 1 it is expected to be closed, and ShowBox returning proves that.
        if (i + 1 < keys.size()) stayedOpen = stayedOpen && box->isVisible();
      }
    });
    const MessageButton answer =
        dialogs.ShowBox({"Information", "Teks", BoxIcon::Information, MessageButton(button)});
    QCOMPARE(static_cast<int>(answer), result);
    QVERIFY(stayedOpen);
  }

  // Each kind of box as the session makes it, and the box of an error that escaped a handler.
  void MessageBoxLook_data() {
    QTest::addColumn<Box>("box");
    QTest::addColumn<int>("icon");  // a QStyle::StandardPixmap, or kNoIcon
    QTest::addColumn<QString>("buttonText");
    QTest::addColumn<QString>("shown");
    // Carriage returns separate the lines in the program's texts, and each becomes one line feed:
    // the pair before "tiga" must stay two, giving an empty line.
    const std::string text = "satu\rdua\r\rtiga";
    const QString lines = QStringLiteral("satu\ndua\n\ntiga");
    QTest::newRow("Information") << BoxOf(MessageKind::Information, text, MessageButton::OK,
                                          "Tebak")
                                 << int(QStyle::SP_MessageBoxInformation) << "OK" << lines;
    QTest::newRow("Error") << BoxOf(MessageKind::Error, text, MessageButton::Cancel, "Tebak")
                           << int(QStyle::SP_MessageBoxCritical) << "Cancel" << lines;
    QTest::newRow("Confirm") << BoxOf(MessageKind::Confirm, text, MessageButton::OK, "Tebak")
                             << int(QStyle::SP_MessageBoxQuestion) << "OK" << lines;
    QTest::newRow("Custom: the application title, no icon")
        << BoxOf(MessageKind::Custom, text, MessageButton::Yes, "Tebak") << kNoIcon << "&Yes"
        << lines;
    // Box texts are Latin-1 bytes: \xe9 has to appear as U+00E9. Read as UTF-8, these lone bytes
    // would be invalid and come out as replacement characters.
    QTest::newRow("Latin-1 text") << Box{"Tebak", "Se\xe9 \xbfpor qu\xe9?", BoxIcon::Error,
                                         MessageButton::OK}
                                  << int(QStyle::SP_MessageBoxCritical) << "OK"
                                  << QStringLiteral("Se\u00e9 \u00bfpor qu\u00e9?");
  }

  void MessageBoxLook() {
    QFETCH(Box, box);
    QFETCH(int, icon);
    QFETCH(QString, buttonText);
    QFETCH(QString, shown);
    QtBoxes dialogs;
    bool looked = false;
    WhenBoxOpens([&](QWidget* opened) {
      CheckLook(opened, QString::fromLatin1(box.Caption), icon, buttonText, shown);
      // Set even when a check in CheckLook failed, since that only returns from CheckLook. It
      // proves that the callback ran, as a test whose checks were never reached would pass
      // otherwise.
      looked = true;
      QTest::keyClick(opened, Qt::Key_Return);
    });
    dialogs.ShowBox(box);
    QVERIFY(looked);
  }

 private:
  // Kept out of the slots section, because Qt Test would run a private slot as a test of its own.
  static void CheckLook(QWidget* box, const QString& caption, int icon, const QString& buttonText,
                        const QString& shown) {
    QCOMPARE(Caption(box), caption);
    const auto buttons = box->findChildren<QPushButton*>();
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(buttons[0]->text(), buttonText);
    // Retried, because focus arrives only when the window system has activated the box.
    QTRY_COMPARE(QApplication::focusWidget(), buttons[0]);
    QList<QImage> pictures;
    QLabel* text = nullptr;
    // The icon and the text are both QLabels; they are told apart by which of the two holds a
    // pixmap and which holds text.
    for (QLabel* label : box->findChildren<QLabel*>()) {
      if (!label->pixmap().isNull()) pictures << label->pixmap().toImage();
      if (!label->text().isEmpty()) text = label;
    }
    if (icon == kNoIcon) {
      QCOMPARE(pictures.size(), 0);
    } else {
      QCOMPARE(pictures.size(), 1);
      QCOMPARE(pictures[0].size(), QSize(32, 32));
      // QImage comparison also fails on a different size or pixel format, so the style's picture
      // is brought to 32x32 and to the format of the one shown.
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
    // Equal minimum and maximum sizes mean that the player cannot resize the box.
    QCOMPARE(box->minimumSize(), box->maximumSize());
  }

 private slots:

  void LongLinesWrapAtHalfTheScreen() {
    QtBoxes dialogs;
    std::string text;
    // 400 characters without a line break, so any second line can come only from wrapping.
    for (int i = 0; i < 80; ++i) text += "kata ";
    WhenBoxOpens([&](QWidget* box) {
      QLabel* label = nullptr;
      for (QLabel* candidate : box->findChildren<QLabel*>()) {
        if (!candidate->text().isEmpty()) label = candidate;
      }
      QVERIFY(label);
      QVERIFY(label->width() <= box->screen()->geometry().width() / 2);
      // Taller than two lines of the font: a label that was merely cut off at half the screen
      // would stay one line high and fail here.
      QVERIFY(label->height() > 2 * label->fontMetrics().height());
      QTest::keyClick(box, Qt::Key_Escape);
    });
    dialogs.ShowBox({"Information", text, BoxIcon::Information, MessageButton::OK});
  }

  void PromptReturnsTheTextOnlyOnOk_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("finish");                     // a key, or -1 for the title-bar close
    QTest::addColumn<std::optional<QString>>("result");  // nothing: Cancel
    // An empty optional is Cancel, which is not the same as an optional holding an empty string:
    // the player may clear the field and still press Enter.
    const std::optional<QString> cancel;
    QTest::newRow("typed and Enter")
        << "402913" << int(Qt::Key_Return) << std::optional<QString>("402913");
    QTest::newRow("emptied and Enter")
        << "" << int(Qt::Key_Return) << std::optional<QString>(QString());
    QTest::newRow("typed and Escape") << "402913" << int(Qt::Key_Escape) << cancel;
    QTest::newRow("typed and closed") << "402913" << -1 << cancel;
    // The field stops at 255 characters, so the last 45 of the 300 typed are dropped and the first
    // 255 are returned.
    QTest::newRow("300 characters keep 255")
        << QString(300, QLatin1Char('7')) << int(Qt::Key_Return)
        << std::optional<QString>(QString(255, QLatin1Char('7')));
  }

  void PromptReturnsTheTextOnlyOnOk() {
    QFETCH(QString, typed);
    QFETCH(int, finish);
    QFETCH(std::optional<QString>, result);
    QtBoxes dialogs;
    WhenBoxOpens([&](QWidget* box) {
      auto* edit = box->findChild<QLineEdit*>();
      QVERIFY(edit);
      QCOMPARE(edit->selectedText(), QStringLiteral("xxxxxx"));  // typing replaces the default
      // Typing no characters would leave the selected default in place, so the empty case deletes
      // the selection instead.
      if (typed.isEmpty()) {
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
    const std::optional<QString> answer = dialogs.AskText(
        QStringLiteral("Kode Rahasia Bempo"), QStringLiteral("Ketikkan NIS anda ketika di STM"),
        QStringLiteral("xxxxxx"));
    // Compared before the texts, so that a cancelled prompt is reported as such and *result is
    // read only when both sides hold a value.
    QCOMPARE(answer.has_value(), result.has_value());
    if (answer) QCOMPARE(*answer, *result);
  }
};

// Supplies main() with a QApplication and runs the slots. The .moc include below is needed because
// a Q_OBJECT class is defined in this source file rather than in a header.
QTEST_MAIN(BoxesTest)
#include "BoxesTest.moc"
