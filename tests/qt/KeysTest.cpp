// Keys as Qt reports them, turned into the menu's shortcut values, and what a screen reader is
// told of each menu item's keys.
#include <QAccessible>
#include <QMenuBar>
#include <QtTest>

#include "WindowSupport.h"
#include "qt/Keys.h"
#include "window/MenuModel.h"

using namespace bempo;
using namespace bempo::test;

class KeysTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs after each test, so a window or box that stays open is charged to the test that left it
  // and not to the next one.
  void cleanup() {
    const QString open = OpenTopLevelWindows();
    QVERIFY2(open.isEmpty(), qPrintable(open + " left open"));
  }

  void KeysTranslateToShortcutValues_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("value");
    const Qt::KeyboardModifiers none;
    // Qt's codes for letters and digits equal their ASCII capitals and digits, so these pass
    // through unchanged.
    QTest::newRow("a letter") << int(Qt::Key_A) << none << int('A');
    QTest::newRow("the last letter") << int(Qt::Key_Z) << none << int('Z');
    QTest::newRow("a digit") << int(Qt::Key_7) << none << int('7');
    QTest::newRow("F1") << int(Qt::Key_F1) << none << int(kVkF1);
    QTest::newRow("F2 is mp's") << int(Qt::Key_F2) << none << int(kMenu[kMpItem].Shortcut);
    // Function keys count up from kVkF1, so F24 is 23 above it; F25 has no value in that range and
    // gives 0, meaning no shortcut.
    QTest::newRow("F24, the last") << int(Qt::Key_F24) << none << kVkF1 + 23;
    QTest::newRow("past F24") << int(Qt::Key_F25) << none << 0;
    QTest::newRow("Ctrl+F1 is rhs's")
        << int(Qt::Key_F1) << Qt::KeyboardModifiers(Qt::ControlModifier)
        << int(kMenu[*MenuIndex("rhs")].Shortcut);
    QTest::newRow("Alt+F4 closes")
        << int(Qt::Key_F4) << Qt::KeyboardModifiers(Qt::AltModifier) << int(kCloseShortcut);
    // Modifiers are separate bits combined with the key's code, so all three can be held in one
    // value next to 'Z'.
    QTest::newRow("every modifier")
        << int(Qt::Key_Z)
        << Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)
        << int(kShift | kCtrl | kAlt | 'Z');
    // The keypad flag is dropped: a digit typed there equals the same digit of the main row.
    QTest::newRow("the keypad's digit")
        << int(Qt::Key_5) << Qt::KeyboardModifiers(Qt::KeypadModifier) << int('5');
    // The system key voids the whole combination. Ignoring it would turn this into Ctrl+E, which
    // is the shortcut of Selesai.
    QTest::newRow("the system key held")
        << int(Qt::Key_E) << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::MetaModifier) << 0;
    QTest::newRow("a small letter is no key") << int('e') << none << 0;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << none << 0;
    QTest::newRow("a Latin-1 letter") << int(Qt::Key_Eacute) << none << 0;
    // A modifier pressed by itself arrives as a key event too, and must not come out as a bare
    // shift bit.
    QTest::newRow("Shift alone") << int(Qt::Key_Shift) << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                 << 0;
  }

  void KeysTranslateToShortcutValues() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, value);
    QCOMPARE(int(ShortcutValue(QKeyEvent(QEvent::KeyPress, key, modifiers))), value);
  }

  // Modifiers come in the order Shift, Control, Alt, each in angle brackets, and letters turn
  // small: kCtrl | 'A' gives "<Control>a". A key without a name, such as 0x1B, gives an empty
  // string even with Ctrl set, not a lone "<Control>".
  void AcceleratorsAreNamedAsScreenReadersParseThem() {
    const struct {
      std::uint16_t shortcut;
      const char* name;
    } rows[] = {
        {kMenu[kAaItem].Shortcut, "F3"},
        {kCtrl | 'A', "<Control>a"},
        {kCtrl | kVkF1, "<Control>F1"},
        {kShift | kCtrl | kAlt | '7', "<Shift><Control><Alt>7"},
        {kVkF1 + 23, "F24"},
        {0, ""},
        {kCtrl | 0x1B, ""},
    };
    for (const auto& row : rows) {
      QCOMPARE(AcceleratorName(row.shortcut), QString::fromLatin1(row.name));
    }
  }

  // Access key, the access keys from the bar down, shortcut: a screen reader hears both keys.
  void MenuItemsTellTheirAccessKeysAndShortcuts() {
    ScriptedBoxes dialogs;
    auto window = GreetedWindow(dialogs);
    // Makes one line for each item: its name, the key bindings of its first action, and after the
    // slash its accelerator text. An item that cannot be queried gets a line of its own, so the
    // comparison shows which one is at fault and the rest are still listed.
    auto bindings = [&] {
      QStringList seen;
      for (const char* name : {"Bempo1", "aa", "mp", "Aturan", "Informasi", "InfoProgram",
                               "InfoPemrogram", "ut", "Selesai"}) {
        auto* action = window->findChild<QAction*>(QLatin1String(name));
        QAccessibleInterface* item =
            action ? QAccessible::queryAccessibleInterface(action) : nullptr;
        if (!item || !item->actionInterface()) {
          seen << QStringLiteral("%1 is not told").arg(QLatin1String(name));
          continue;
        }
        QAccessibleActionInterface* actions = item->actionInterface();
        const QStringList names = actions->actionNames();
        // An item without any action, or whose first action has no keys, leaves this part empty,
        // as "Terima kasih !" does below.
        const QStringList keys =
            names.isEmpty() ? QStringList() : actions->keyBindingsForAction(names[0]);
        seen << item->text(QAccessible::Name) + QStringLiteral(" = ") +
                    keys.join(QStringLiteral(" | ")) + QStringLiteral(" / ") +
                    item->text(QAccessible::Accelerator);
      }
      return seen;
    };
    // Three parts split by semicolons. InfoProgram reads p, then <Alt>b:i:p, the way from the bar
    // through the Informasi submenu, then <Control>p. A missing shortcut leaves the last part
    // empty but keeps its semicolon, as with Bempo and Informasi.
    QCOMPARE(bindings(),
             (QStringList{
                 "Bempo = <Alt>b;<Alt>b; / <Alt>b;<Alt>b;",
                 "Acak Angka = c;<Alt>b:c;F3 / c;<Alt>b:c;F3",
                 "Mulai = m;<Alt>b:m;F2 / m;<Alt>b:m;F2",
                 "Aturan main = a;<Alt>b:a;<Control>a / a;<Alt>b:a;<Control>a",
                 "Informasi = i;<Alt>b:i; / i;<Alt>b:i;",
                 "Tentang Program = p;<Alt>b:i:p;<Control>p / p;<Alt>b:i:p;<Control>p",
                 "Tentang Pemrogram = r;<Alt>b:i:r;<Control>r / r;<Alt>b:i:r;<Control>r",
                 "Terima kasih ! =  / ",
                 "Selesai = e;<Alt>b:e;<Control>e / e;<Alt>b:e;<Control>e",
             }));
    // The item's caption changes with the game, and its access key with it.
    StartGame(*window, dialogs);
    // Index 2 is "mp" in the list of names above. Its access key goes from m to s in both places,
    // while the shortcut stays F2.
    QCOMPARE(bindings()[2], QStringLiteral("Reset = s;<Alt>b:s;F2 / s;<Alt>b:s;F2"));
    // Through the menu bar as a screen reader walks it: the same items.
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(window->menuBar());
    QVERIFY(bar && bar->childCount() == 1);
    QAccessibleInterface* bempo = bar->child(0);
    QCOMPARE(bempo->text(QAccessible::Name), QStringLiteral("Bempo"));
    // The bar's item has the popup list as its child, and the menu's items are children of that
    // list, not of the bar's item.
    QAccessibleInterface* list = bempo->child(0);
    QVERIFY(list && list->childCount() > 0);
    QCOMPARE(list->child(0)->text(QAccessible::Accelerator), QStringLiteral("c;<Alt>b:c;F3"));
    // Going up from an item must lead back to the same list, because a screen reader walks the
    // tree in both directions.
    QCOMPARE(list->child(0)->parent()->object(), list->object());
    window->hide();
  }
};

QTEST_MAIN(KeysTest)
#include "KeysTest.moc"
