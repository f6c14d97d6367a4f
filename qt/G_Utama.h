#pragma once

#include <QMainWindow>
#include <QTimer>
#include <array>
#include <memory>

#include "core/RandomSource.h"
#include "core/TRUtamaState.h"
#include "core/WindowServices.h"
#include "window/MenuModel.h"

class QAction;
class QButtonGroup;
class QLabel;

namespace Ui {
class RUtamaClient;
}

namespace bempo {

class Dialogs;

// The main window RUtama: it shows the one TRUtamaState and hands every event to one
// handler. No game rule lives here.
class TRUtama : public QMainWindow {
  Q_OBJECT

 public:
  explicit TRUtama(Dialogs& dialogs, RandomSource::Clock clock = SystemUtcTimeOfDay);
  ~TRUtama() override;

  const TRUtamaState& State() const { return state_; }
  // Writes every field of the record to its widget.
  void Render();

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Services;

  void BuildMenu();
  void SetUpControls();
  void ConnectEvents();

  void CopyPlayerFields();
  void Run(Handler handler);
  bool RunKeluar();
  bool OfferKey(QEvent* event);
  bool BoxIsOpen() const;

  void RenderMenu();
  void RenderScoreList();
  void RenderLevel();
  void RenderAccessibleNames();

  std::unique_ptr<Ui::RUtamaClient> ui_;
  std::unique_ptr<Services> services_;
  Dialogs& dialogs_;
  TRUtamaState state_;
  RandomSource random_;
  QTimer anim_;
  QButtonGroup* gaya_ = nullptr;
  std::array<QAction*, kMenu.size()> actions_{};
  std::array<QLabel*, 4> digits_{};
  double scale_ = 1.0;
  bool activated_ = false;
  bool closing_ = false;
  bool sessionEnding_ = false;
};

// The text of a menu item: its caption; the item shows its shortcut as its own key.
QString MenuText(std::string_view caption);

}  // namespace bempo
