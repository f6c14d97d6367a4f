#pragma once

#include <QApplication>
#include <QListWidget>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "core/Secrets.h"
#include "qt/Boxes.h"
#include "qt/Latin1.h"
#include "qt/MainWindow.h"
#include "support/FakeFrontEnd.h"
#include "support/FakeWindow.h"
#include "support/Record.h"

namespace bempo::test {

// Boxes that answer at once and write down what they were asked, one line each, as the
// FakeFrontEnd does: "box <caption> <icon> <button>: <text>", "ask <caption> | <prompt> |
// <default>", "beep".
class ScriptedBoxes : public Boxes {
 public:
  MessageButton ShowBox(const Box& box) override {
    const QString line = Text(FrontEndBoxLine(box));
    calls << line;
    if (whileOpen) whileOpen(line);
    return box.Button;
  }
  std::optional<QString> AskText(const QString& caption, const QString& prompt,
                                 const QString& defaultText) override {
    calls << Text(AskLine(Bytes(caption), Bytes(prompt), Bytes(defaultText)));
    if (answers.empty()) return std::nullopt;
    const std::optional<QString> answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void Beep() override { calls << QStringLiteral("beep"); }

  // The calls since the last look, which are then forgotten.
  QStringList Take() {
    QStringList taken = calls;
    calls.clear();
    return taken;
  }

  QStringList calls;
  // The prompt's answers in order; nothing, or none left, is Cancel.
  std::deque<std::optional<QString>> answers;
  std::function<void(const QString&)> whileOpen;  // runs while a box "is open"
};

// The application title the tests' windows have.
inline const std::string kTestTitle = "Bempo";

inline std::unique_ptr<TRUtama> MakeWindow(ScriptedBoxes& dialogs,
                                           RandomSource::Clock clock = SteppingClock()) {
  auto window = std::make_unique<TRUtama>(dialogs, kTestTitle, std::move(clock));
  window->show();
  window->activateWindow();
  return window;
}

// The built-in words of this build.
inline QString RevealWord() { return QString::fromLatin1(secret::kRevealWord); }
inline QString MessageCode() { return QString::fromLatin1(secret::kMessageCode); }
inline QString RevealCode() { return QString::fromLatin1(secret::kRevealCode); }

// Answers to the code prompt that a player might give: none, the default, each code, a code
// and more.
inline QStringList SomeCodeAnswers() {
  return {QString(), QStringLiteral("xxxxxx"), RevealCode(), MessageCode(),
          RevealCode() + QStringLiteral("abc")};
}

template <typename T>
T* Find(QWidget& window, const char* name) {
  T* child = window.findChild<T*>(QLatin1String(name));
  if (!child) throw std::logic_error(std::string("no widget ") + name);
  return child;
}

// A click as the player makes it: through the window, so the click lands on whatever is
// on top at that point.
inline void ClickOn(QWidget& window, QWidget* child, QPoint at = {-1, -1}) {
  if (at == QPoint(-1, -1)) at = child->rect().center();
  QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, child->mapTo(&window, at));
}

inline void Key(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
  QTest::keyClick(window.windowHandle(), key, modifiers);
}

// Once the next modal box is open, runs `act` on it; it must leave the box closed.
inline void OnNextBox(std::function<void(QWidget*)> act) {
  auto* poll = new QTimer(qApp);
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, [poll, act] {
    QWidget* box = QApplication::activeModalWidget();
    if (!box) return;
    poll->stop();
    poll->deleteLater();
    act(box);
  });
  poll->start();
}

// Box lines the tests look for.
inline const QString kStartNotice99 = QStringLiteral(
    "box Information information Yes: Anda diberi kesempatan menebak\\rsebanyak 99 kali, "
    "sesuai tingkat kesulitan terpilih.");
inline const QString kAskCode =
    QStringLiteral("ask Kode Rahasia Bempo | Ketikkan NIS anda ketika di STM | xxxxxx");
inline const QString kFarewell = QStringLiteral(
    "box Information information OK: Suatu saat mahluk luar angkasa akan berpikir\\rbahwa ada "
    "kehidupan "
    "cerdas di atas muka bumi.");
inline const QString kNahLo =
    QStringLiteral("box Error error Cancel: Ngapain lo nge-klik sembarangan !");

// A new window whose start-up notice has been shown (and forgotten).
inline std::unique_ptr<TRUtama> GreetedWindow(ScriptedBoxes& dialogs,
                                              RandomSource::Clock clock = SteppingClock()) {
  auto window = MakeWindow(dialogs, std::move(clock));
  if (!QTest::qWaitFor([&] { return !dialogs.calls.isEmpty(); })) {
    QTest::qFail("no start-up notice", __FILE__, __LINE__);
  } else if (!dialogs.calls[0].startsWith(QStringLiteral(
                 "box Information information Yes: Bempo versi 1.1 (revisi #1)\\r"))) {
    QTest::qFail(qPrintable(dialogs.calls[0] + " is not the start-up notice"), __FILE__, __LINE__);
  }
  dialogs.Take();
  return window;
}

// Starts a game with F2 and forgets its start notice.
inline void StartGame(TRUtama& window, ScriptedBoxes& dialogs) {
  Key(window, Qt::Key_F2);
  dialogs.Take();
}

// Shows a window that has the real boxes and answers its start-up notice; true once answered.
inline bool ShowAndGreet(QWidget& window) {
  auto answered = std::make_shared<bool>(false);
  OnNextBox([answered](QWidget* box) {
    QTest::keyClick(box, Qt::Key_Y);
    *answered = true;
  });
  window.show();
  window.activateWindow();
  return QTest::qWaitFor([&] { return *answered && !QApplication::activeModalWidget(); }) &&
         QTest::qWaitFor([&] { return window.isActiveWindow(); });
}

// The names of the top-level windows still shown once pending events have run; every test
// closes what it opened.
inline QString OpenTopLevelWindows() {
  QCoreApplication::processEvents();
  QStringList names;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible()) names << widget->objectName();
  }
  return names.join(QStringLiteral(", "));
}

inline QStringList Lines(QListWidget* list) {
  QStringList lines;
  for (int row = 0; row < list->count(); ++row) lines << list->item(row)->text();
  return lines;
}

}  // namespace bempo::test

namespace bempo {
// Lets QCOMPARE print whole records.
inline char* toString(const TRUtamaState& state) { return qstrdup(test::Dump(state).c_str()); }
}  // namespace bempo
