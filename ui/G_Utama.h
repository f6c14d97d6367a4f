#pragma once

#include <QMainWindow>
#include <QTimer>
#include <array>
#include <memory>

#include "core/RandomSource.h"
#include "core/TRUtamaState.h"
#include "core/WindowServices.h"
#include "ui/MenuModel.h"

class QAction;
class QButtonGroup;
class QLabel;

namespace Ui {
class RUtamaClient;
}

namespace bempo {

class Dialogs;

// The handlers of the application shell, which lives above the window.
struct ShellHandlers {
  Handler Bempo = nullptr;  // first activation
  // The close of the window; false refuses it.
  bool (*Keluar)(TRUtamaState&, WindowServices&) = nullptr;
};

// The main window RUtama: it shows the one TRUtamaState and hands every event to one
// handler. No game rule lives here.
class TRUtama : public QMainWindow {
  Q_OBJECT

 public:
  TRUtama(Dialogs& dialogs, ShellHandlers shell, RandomSource::Clock clock = SystemUtcTimeOfDay);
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
  void ApplyFontsAndColours();
  void ScaleLayout();
  void ConnectEvents();

  void CopyPlayerFields();
  void Run(Handler handler);
  void RunCommand(Handler command);
  bool OfferKey(QEvent* event);
  bool BoxIsOpen() const;

  void RenderScoreList();
  void RenderLevel();
  void RenderAccessibleNames();

  std::unique_ptr<Ui::RUtamaClient> ui_;
  std::unique_ptr<Services> services_;
  Dialogs& dialogs_;
  ShellHandlers shell_;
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

// Maps the game's font names to what a Linux desktop has; call before building widgets.
void InstallFontSubstitutes();

}  // namespace bempo
