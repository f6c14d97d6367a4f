// The least Qt Widgets program with the kinds of controls the game's window has: the yardstick
// for the game's start-up time, memory and idle cost in bench/desktop.sh.
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

namespace {

// The timer changes the title every half second, so an idle run still has steady work to measure.
// The notice opens from the event handler, once per window.
class BaselineWindow : public QMainWindow {
 public:
  // Qt::CustomizeWindowHint drops the default title bar buttons, so just the ones listed here
  // appear and there is no maximize button.
  BaselineWindow()
      : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                                 Qt::WindowCloseButtonHint) {
    setWindowTitle("Baseline");
    BuildMenu();
    auto* central = new QWidget(this);
    central->setFixedSize(342, 204);
    BuildControls(central);
    setCentralWidget(central);
    // The window takes its size from the layout, the fixed 342 by 204 area plus the menu bar, and
    // the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connect(&timer_, &QTimer::timeout, this,
            [this] { setWindowTitle(QString("Baseline %1").arg(++ticks_)); });
    // The first change comes after 500 ms and shows "Baseline 1", as the counter is raised before
    // use.
    timer_.start(500);
  }

 protected:
  bool event(QEvent* e) override {
    // Queued, so the box opens once the activation has finished, as the game's notice does.
    if (e->type() == QEvent::WindowActivate && !noticeShown_) {
      // Set before the call is queued: closing the box activates the window again, and without the
      // flag that would open another box.
      noticeShown_ = true;
      QMetaObject::invokeMethod(
          this, [this] { ShowNotice(); }, Qt::QueuedConnection);
    }
    // The base class still gets the activation event; the notice is an addition and does not
    // consume it.
    return QMainWindow::event(e);
  }

 private:
  void BuildMenu() {
    QMenu* menu = menuBar()->addMenu("&Menu");
    menu->addAction("&Draw")->setShortcut(QKeySequence(Qt::Key_F3));
    menu->addAction("&Start")->setShortcut(QKeySequence(Qt::Key_F2));
    menu->addSeparator();
    menu->addAction("&Rules")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    QMenu* sub = menu->addMenu("&Information");
    sub->addAction("About &program")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    sub->addAction("About p&rogrammer")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    QAction* hidden = sub->addAction("Code");
    hidden->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));
    hidden->setVisible(false);
    menu->addSeparator();
    menu->addAction("Thanks");
    menu->addAction("E&xit")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
  }

  // Each widget is given a parent, which owns and deletes it, so no pointers are kept. Positions
  // are relative to that parent.
  static void BuildControls(QWidget* central) {
    auto* top = new QLabel("BASELINE", central);
    top->setGeometry(0, 0, 342, 30);
    top->setAlignment(Qt::AlignCenter);
    auto* middle = new QFrame(central);
    // The three bands fill the central area exactly: 30 + 159 = 189, where the bottom label
    // starts, and 189 + 15 = 204.
    middle->setGeometry(0, 30, 342, 159);
    middle->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto* bottom = new QLabel("credit line", central);
    bottom->setGeometry(0, 189, 342, 15);
    bottom->setAlignment(Qt::AlignCenter);

    auto* levels = new QGroupBox("Levels", middle);
    levels->setGeometry(10, 9, 100, 70);
    // Rows start at 15, 32 and 49. Radio buttons with the same parent exclude each other, so the
    // first stays the one checked.
    for (int i = 0; i < 3; ++i) {
      auto* radio = new QRadioButton(QString("Level %1").arg(i + 1), levels);
      radio->setGeometry(8, 15 + i * 17, 88, 17);
      radio->setChecked(i == 0);
    }
    auto* results = new QGroupBox("Results", middle);
    results->setGeometry(10, 79, 100, 70);
    for (int i = 0; i < 3; ++i) {
      (new QLabel(QString("Name %1").arg(i + 1), results))->setGeometry(8, 15 + i * 15, 62, 13);
      (new QLabel("0", results))->setGeometry(75, 15 + i * 15, 15, 13);
    }

    (new QPushButton("Draw", middle))->setGeometry(130, 14, 80, 20);
    (new QPushButton("Start", middle))->setGeometry(130, 38, 80, 20);
    auto* edit = new QLineEdit("TEXT", middle);
    edit->setGeometry(148, 101, 45, 24);
    edit->setMaxLength(4);
    (new QPushButton("Guess", middle))->setGeometry(130, 128, 80, 20);
    (new QListWidget(middle))->setGeometry(231, 14, 100, 134);
  }

  void ShowNotice() {
    QMessageBox box(QMessageBox::Information, "Information", "Baseline\nstart-up notice",
                    QMessageBox::Yes, this);
    // Runs a nested event loop until the box closes; the title timer keeps firing meanwhile.
    box.exec();
  }

  QTimer timer_;
  int ticks_ = 0;
  bool noticeShown_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  BaselineWindow window;
  // Sizes the window before the move, since centring uses half of its current width and height.
  window.adjustSize();
  window.move(window.screen()->availableGeometry().center() - window.rect().center());
  window.show();
  window.activateWindow();
  return app.exec();
}
