// The whole program as the player starts it, from the name of its file to its last box: run as
// TEBAK.EXE, it calls itself Tebak, shows its window centred on the screen, and a won game's
// box, of kind Custom, carries that name as its caption.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "qt/Application.h"
#include "qt/MainWindow.h"

namespace {

// Step() is driven by this tick, in milliseconds. It bounds how long an open box waits for its
// answer, not how long the game may take.
constexpr int kPollMs = 20;
constexpr int kGiveUpMs = 30000;
const QString kTitle = QStringLiteral("Tebak");

QStringList failures;
bool won = false;

// Records a failure and carries on, so the game is still played to its end and main() can print
// every fault of the run together.
void Check(bool holds, const QString& what) {
  if (!holds) failures << what;
}

QString TextOf(QWidget* box) {
  for (QLabel* label : box->findChildren<QLabel*>()) {
    if (!label->text().isEmpty()) return label->text();
  }
  return {};
}

// Plays one game to a win through the real window and the real boxes, then closes it.
class Player : public QObject {
 public:
  explicit Player(QObject* parent) : QObject(parent) {
    connect(&poll_, &QTimer::timeout, this, [this] { Step(); });
    poll_.start(kPollMs);
  }

 private:
  enum class Stage { Greeting, Starting, Guessing, Closing, Done };

  // Runs on each tick, also inside the event loop of an open modal box, which is how a box that
  // blocks its caller still gets an answer. A new box comes first; the window is driven only while
  // no box is open.
  void Step() {
    if (QWidget* box = QApplication::activeModalWidget(); box && box != answered_) {
      Answer(box);
      return;
    }
    auto* window = qobject_cast<bempo::TRUtama*>(FindWindow());
    if (!window || QApplication::activeModalWidget()) return;
    if (stage_ == Stage::Starting) {
      stage_ = Stage::Guessing;
      Check(QApplication::applicationName() == kTitle,
            "the application is named " + QApplication::applicationName());
      // Up to 40 pixels, counted as |x| + |y|, are allowed: 12,-20 gives 32 and passes, 30,15
      // gives 45 and fails.
      const QPoint off =
          window->frameGeometry().center() - window->screen()->availableGeometry().center();
      Check(
          off.manhattanLength() <= 40,
          QStringLiteral("the window is %1,%2 off the screen's centre").arg(off.x()).arg(off.y()));
      // The stage moves on before the click, so a later tick cannot start the game twice; the
      // guess then waits until T2 is enabled.
      Click(window, "Aksi");
    } else if (stage_ == Stage::Guessing && window->State().T2.Enabled) {
      stage_ = Stage::Closing;
      const bempo::TRUtamaState& s = window->State();
      const std::string secret = s.D1.Caption + s.D2.Caption + s.D3.Caption + s.D4.Caption;
      window->findChild<QLineEdit*>(QStringLiteral("Tebakan"))
          ->setText(QString::fromStdString(secret));
      Click(window, "T2");
    } else if (stage_ == Stage::Closing && won) {
      stage_ = Stage::Done;
      QMetaObject::invokeMethod(
          window, [window] { window->close(); }, Qt::QueuedConnection);
    }
  }

  void Answer(QWidget* box) {
    // Remembered because the box may still be the active modal widget at the next tick, and a
    // second Return must not be sent to it.
    answered_ = box;
    const QString text = TextOf(box);
    if (stage_ == Stage::Greeting) {
      Check(text.startsWith(QStringLiteral("Bempo versi")), "the first box is " + text);
      stage_ = Stage::Starting;
    }
    if (text == QStringLiteral("SELAMAT ! ANDA MENANG")) {
      won = true;
      Check(box->windowTitle() == kTitle, "the win box's caption is " + box->windowTitle());
    }
    QTest::keyClick(box, Qt::Key_Return);
  }

  static QWidget* FindWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      if (widget->objectName() == QLatin1String("RUtama") && widget->isVisible()) return widget;
    }
    return nullptr;
  }

  static void Click(QWidget* window, const char* button) {
    auto* push = window->findChild<QPushButton*>(QLatin1String(button));
    // Queued, so Step() returns first. A direct click that opens a box would hold the timer's
    // handler until that box closed, and the timer would not tick to answer it.
    QMetaObject::invokeMethod(
        push, [push] { push->click(); }, Qt::QueuedConnection);
  }

  QTimer poll_;
  // Becomes null when the box is destroyed, so a later box at the same address is not taken for
  // the answered one.
  QPointer<QWidget> answered_;
  Stage stage_ = Stage::Greeting;
};

void StartPlayer() {
  new Player(QCoreApplication::instance());
  // Ends the process at once, without unwinding, since a box's nested event loop may be what
  // hangs.
  QTimer::singleShot(kGiveUpMs, [] {
    std::fprintf(stderr, "FAIL: the game was not won and closed within %d ms\n", kGiveUpMs);
    std::_Exit(1);
  });
}
// Has Qt call StartPlayer while the application object is being constructed inside
// RunApplication(), which gives the test no other place to step in.
Q_COREAPP_STARTUP_FUNCTION(StartPlayer)

}  // namespace

int main(int argc, char** argv) {
  const int code = bempo::RunApplication(argc, argv);
  if (code != 0) failures << QStringLiteral("the exit code is %1").arg(code);
  if (!won) failures << QStringLiteral("no win box was seen");
  for (const QString& failure : failures) std::fprintf(stderr, "FAIL: %s\n", qPrintable(failure));
  if (failures.isEmpty())
    std::printf("PASS: won, named %s, centred, ended with 0\n", qPrintable(kTitle));
  return failures.isEmpty() ? 0 : 1;
}
