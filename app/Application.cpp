#include "app/Application.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOption>

#include "app/Shell.h"
#include "ui/Dialogs.h"
#include "ui/G_Utama.h"
#include "ui/Look.h"

// The icon MAINICON, compiled in: read straight from its XPM text, no image plugin needed.
#include "resources/icons/bempo.xpm"

namespace bempo {

namespace {

constexpr int kHintWakeUpMs = 500;

// Fusion, with hints that open after half a second as the game always had them.
class GameStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_ToolTip_WakeUpDelay) return kHintWakeUpMs;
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
  const std::string path = QCoreApplication::applicationFilePath().toLatin1().toStdString();
  const std::string title = ApplicationTitle(path);
  return QString::fromLatin1(title.data(), static_cast<qsizetype>(title.size()));
}

}  // namespace

int RunApplication(int argc, char** argv) {
  QApplication app(argc, argv);
  const QString title = TitleFromProgramFile();
  // The title names the program to the desktop (the window class) and heads Custom boxes.
  QApplication::setApplicationName(title);
  QApplication::setWindowIcon(QIcon(QPixmap::fromImage(QImage(bempo_xpm))));
  QApplication::setStyle(new GameStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
  InstallFontSubstitutes();
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(11);
  QApplication::setFont(font);

  QtDialogs dialogs(title);
  TRUtama window(dialogs);
  window.adjustSize();
  if (QScreen* screen = window.screen()) {
    window.move(screen->availableGeometry().center() - window.rect().center());
  }
  window.show();
  window.activateWindow();
  QApplication::exec();
  return 0;
}

}  // namespace bempo
