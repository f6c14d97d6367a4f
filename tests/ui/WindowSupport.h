#pragma once

#include <QApplication>
#include <QListWidget>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>

#include "core/Secrets.h"
#include "support/SilentWindow.h"
#include "ui/Dialogs.h"
#include "ui/G_Utama.h"

namespace bempo::test {

// Boxes that answer at once and write down what they were asked, one line each:
// "box Error OK: <text>", "ask <caption>", "error <message>", "beep".
class ScriptedDialogs : public Dialogs {
 public:
  MessageButton ShowMessageBox(const QString& text, MessageKind kind,
                               MessageButton button) override {
    static const char* const kKinds[] = {"Information", "Error", "Confirm", "Custom"};
    static const char* const kButtons[] = {"Yes", "OK", "Cancel"};
    QString line = QStringLiteral("box %1 %2: %3")
                       .arg(QLatin1String(kKinds[static_cast<int>(kind)]),
                            QLatin1String(kButtons[static_cast<int>(button)]), text);
    line.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    calls << line;
    if (whileOpen) whileOpen(line);
    return button;
  }
  QString AskText(const QString& caption, const QString&, const QString& defaultText) override {
    calls << QStringLiteral("ask ") + caption;
    if (answers.empty()) return defaultText;
    const QString answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void ShowSystemError(const QString& message) override {
    calls << QStringLiteral("error ") + message;
  }
  void Beep() override { calls << QStringLiteral("beep"); }

  // The calls since the last look, which are then forgotten.
  QStringList Take() {
    QStringList taken = calls;
    calls.clear();
    return taken;
  }

  QStringList calls;
  std::deque<QString> answers;
  std::function<void(const QString&)> whileOpen;  // runs while a box "is open"
};

inline std::unique_ptr<TRUtama> MakeWindow(ScriptedDialogs& dialogs,
                                           RandomSource::Clock clock = SteppingClock()) {
  auto window = std::make_unique<TRUtama>(dialogs, std::move(clock));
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

inline QStringList Lines(QListWidget* list) {
  QStringList lines;
  for (int row = 0; row < list->count(); ++row) lines << list->item(row)->text();
  return lines;
}

}  // namespace bempo::test
