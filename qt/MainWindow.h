#pragma once

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QMainWindow>
#include <QTimer>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/RandomSource.h"
#include "window/FrontEnd.h"
#include "window/RecordView.h"
#include "window/Session.h"

class QButtonGroup;
class QListWidget;

namespace Ui {
class RUtamaClient;
}

namespace bempo {

class Announcer;
class Boxes;

// The main window RUtama: it hands every event to its session and paints the record the
// session holds. No game rule lives here.
class TRUtama : public QMainWindow, private FrontEnd {
  Q_OBJECT

 public:
  // applicationTitle heads Custom boxes and the error box; the window's text grows with the
  // font the desktop asks for (desktopFont) as with the screen's resolution.
  TRUtama(Boxes& dialogs, std::string applicationTitle,
          RandomSource::Clock clock = SystemUtcTimeOfDay,
          const QFont& desktopFont = QApplication::font());
  ~TRUtama() override;

  const TRUtamaState& State() const { return session_.State(); }

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenu();
  // Opens a menu of the bar (the first one unless told) with its first item chosen, as its
  // access key does.
  void OpenMenu(QAction* bar = nullptr);
  // The bar's item whose access key (Alt+B) the key is, if any.
  QAction* BarItemOfAccessKey(const QKeyEvent& key) const;
  void SetUpControls();
  void ConnectEvents();
  bool OfferKey(QEvent* event);

  // FrontEnd
  void Paint(const TRUtamaState& state) override;
  void ShowBox(const Box& box) override;
  std::optional<std::string> AskText(const std::string& caption, const std::string& prompt,
                                     const std::string& defaultText) override;
  void Beep() override;
  std::string GuessText() override;
  int Level() override;
  void End() override;

  void PaintField(const ShownField& field, const std::vector<ShownField>& fields);
  void PaintLevel(int index);
  void PaintScoreList(const std::vector<ShownField>& fields);
  // An announcement waits until no box is open, then is said once.
  void Announce(const ShownField& field);
  void SayAnnouncements();
  // The controls by their names in the layout and the menu; the window goes by its own.
  void FindControls();
  QObject* Control(std::string_view name) const;

  std::unique_ptr<Ui::RUtamaClient> ui_;
  Boxes& dialogs_;
  QTimer anim_;
  QButtonGroup* gaya_ = nullptr;
  QHash<QString, QObject*> controls_;
  QListWidget* scoreList_ = nullptr;
  Announcer* announcer_ = nullptr;
  QHash<QString, QString> announced_;  // each announcement row's last value
  QStringList toAnnounce_;
  double scale_ = 1.0;
  bool focusedOnce_ = false;
  bool inCloseEvent_ = false;
  Session session_;
};

}  // namespace bempo
