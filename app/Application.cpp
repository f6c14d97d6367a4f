#include "app/Application.h"

#include <QApplication>
#include <QIcon>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleFactory>

#include "app/Shell.h"
#include "ui/Dialogs.h"
#include "ui/G_Utama.h"

namespace bempo {

namespace {

constexpr int kHintWakeUpMs = 500;

// Hints open after half a second, as the game always had them.
class HintStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_ToolTip_WakeUpDelay) return kHintWakeUpMs;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

// The close always goes ahead: Keluar leaves the action as it came in.
bool CloseWithFarewell(TRUtamaState& state, WindowServices& window) {
  CloseAction action = CloseAction::Hide;
  Keluar(state, window, action);
  return action != CloseAction::None;
}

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
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/bempo.xpm")));
  QApplication::setStyle(new HintStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
  InstallFontSubstitutes();
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(11);
  QApplication::setFont(font);

  QtDialogs dialogs(title);
  TRUtama window(dialogs, ShellHandlers{Bempo, SelesaiClick, CloseWithFarewell});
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
