#include "qt/Application.h"

#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPlatformSurfaceEvent>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>
#include <QWindow>

#include "qt/Boxes.h"
#include "qt/Controls.h"
#include "qt/Latin1.h"
#include "qt/MainWindow.h"
#include "window/Shell.h"

// The icon MAINICON, compiled in: read straight from its XPM text, no image plugin needed.
#include "resources/icons/bempo.xpm"

namespace bempo {

namespace {

// The desktop entry's id: the Wayland app_id, so docks find the entry and its icon.
constexpr char kDesktopId[] = "io.github.bempo.Bempo";

// Fusion, with hints that open after half a second as the game always had them.
class GameStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_ToolTip_WakeUpDelay) return look::kHintWakeUpMs;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
  // The menu bar's extension arrows come from the style's built-in pictures: loading them as
  // icon files makes Qt probe, and so load, every image format plugin at start-up.
  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                     const QWidget* widget) const override {
    if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton) {
      return QIcon(standardPixmap(icon, option, widget));
    }
    return QProxyStyle::standardIcon(icon, option, widget);
  }
  // The group frames are etched, a dark line and a light one, as the game's groups always
  // were; Fusion's own frame is a picture file, with the same plugin probing as above.
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element != PE_FrameGroupBox) {
      QProxyStyle::drawPrimitive(element, option, painter, widget);
      return;
    }
    const QRect frame = option->rect.adjusted(0, 0, -2, -2);
    painter->save();
    painter->setPen(option->palette.color(QPalette::Dark));
    painter->drawRect(frame);
    painter->setPen(option->palette.color(QPalette::Light));
    painter->drawRect(frame.translated(1, 1));
    painter->restore();
  }
};

QString TitleFromProgramFile() {
  return Text(ApplicationTitle(Bytes(QCoreApplication::applicationFilePath())));
}

// Where an X server is at hand the game runs on it, unless the player chose a platform:
// centring, modal boxes and a title bar without maximise work there as on any X11 desktop.
void PreferX11() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "xcb;wayland");
  }
}

// With no session bus, the bus library would launch one that outlives the game. A screen
// reader brings its own bus, so going without costs nothing.
void KeepSessionBusAway() {
  if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return;
  const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtimeDir.isEmpty() && QFileInfo(runtimeDir + QStringLiteral("/bus")).exists()) return;
  qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

// Qt's own title bar on Wayland is redrawn only with the window's content: a speck of
// content goes with every new title so that each step of the animation is seen.
void RedrawTitleBarWithTitle(QWidget& window) {
  if (QGuiApplication::platformName() != QStringLiteral("wayland")) return;
  QObject::connect(&window, &QWidget::windowTitleChanged, &window,
                   [&window] { window.update(QRect(0, 0, 1, 1)); });
}

// On Wayland Qt draws its own title bar, with a maximise button even on fixed-size windows;
// a compositor then insists on the maximised size, and a window that stays small is a
// protocol error that ends the program. So a window asked to maximise may grow for a moment
// and is put straight back, with its fixed size restored once it is normal again.
class MaximiseRefusal : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = qobject_cast<QWindow*>(watched);
    if (!window || !window->isTopLevel()) return false;
    if (event->type() == QEvent::PlatformSurface &&
        static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
            QPlatformSurfaceEvent::SurfaceCreated) {
      connect(window, &QWindow::windowStateChanged, this,
              [this, window](Qt::WindowState state) { Requested(window, state); });
    } else if (event->type() == QEvent::WindowStateChange) {
      Applied(window, *event);
    }
    return false;
  }

 private:
  struct Limits {
    QSize minimum;
    QSize maximum;
  };

  void Requested(QWindow* window, Qt::WindowState state) {
    if (state != Qt::WindowMaximized || held_.contains(window)) return;
    held_.insert(window, Limits{window->minimumSize(), window->maximumSize()});
    window->setMinimumSize(QSize(0, 0));
    window->setMaximumSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
  }

  void Applied(QWindow* window, const QEvent& event) {
    if (!held_.contains(window) || !event.spontaneous()) return;
    if (window->windowStates() & Qt::WindowMaximized) {
      // Back to normal, leaving the size to the compositor's next configure.
      QMetaObject::invokeMethod(
          window, [window] { window->showNormal(); }, Qt::QueuedConnection);
      return;
    }
    const Limits limits = held_.take(window);
    window->setMinimumSize(limits.minimum);
    window->setMaximumSize(limits.maximum);
  }

  QHash<QWindow*, Limits> held_;
};

}  // namespace

int RunApplication(int argc, char** argv) {
  PreferX11();
  KeepSessionBusAway();
  QApplication app(argc, argv);
  QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopId));
  MaximiseRefusal maximiseRefusal;
  if (QGuiApplication::platformName() == QStringLiteral("wayland")) {
    app.installEventFilter(&maximiseRefusal);
  }
  const QString title = TitleFromProgramFile();
  // The title names the program to the desktop (the window class) and heads Custom boxes.
  QApplication::setApplicationName(title);
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(QImage(bempo_xpm))));
  QApplication::setStyle(new GameStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
  InstallFontSubstitutes();
  // The font the desktop asks for, before the boxes take the window's font, grown with it.
  const QFont desktopFont = QApplication::font();
  QApplication::setFont(LookFont(look::kWindowFont, DesktopTextScale(desktopFont)));

  QtBoxes dialogs;
  TRUtama window(dialogs, Bytes(title), SystemUtcTimeOfDay, desktopFont);
  RedrawTitleBarWithTitle(window);
  window.adjustSize();
  if (QScreen* screen = window.screen()) {
    window.move(screen->availableGeometry().center() - window.rect().center());
  }
  window.show();
  window.activateWindow();
  QApplication::exec();
  // Qt 6.4 on Wayland can hang in its own teardown: the display's destructor waits for its event
  // thread, which waits for a read the main thread prepared and never makes. The game has nothing
  // to save and its windows are gone by now, so there it ends without that teardown.
  if (QGuiApplication::platformName() == QLatin1String("wayland")) {
    std::fflush(nullptr);
    std::quick_exit(0);
  }
  return 0;
}

}  // namespace bempo
