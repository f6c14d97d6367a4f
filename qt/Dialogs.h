#pragma once

#include <QString>

#include "core/WindowServices.h"

class QWidget;

namespace bempo {

// The modal boxes of the game. The window takes them from outside, so a test can run the
// real window with scripted boxes.
class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Returns the button that closed the box; closing through the title bar counts as Cancel.
  virtual MessageButton ShowMessageBox(const QString& text, MessageKind kind,
                                       MessageButton button) = 0;
  // The text of the edit box on OK, otherwise defaultText.
  virtual QString AskText(const QString& caption, const QString& prompt,
                          const QString& defaultText) = 0;
  // The box for an error that escaped a handler: its message and a full stop.
  virtual void ShowSystemError(const QString& message) = 0;
  virtual void Beep() = 0;
};

// The real boxes: fixed-size dialogs centred on the screen, application-modal.
class QtDialogs : public Dialogs {
 public:
  explicit QtDialogs(QString applicationTitle) : applicationTitle_(std::move(applicationTitle)) {}
  MessageButton ShowMessageBox(const QString& text, MessageKind kind,
                               MessageButton button) override;
  QString AskText(const QString& caption, const QString& prompt,
                  const QString& defaultText) override;
  void ShowSystemError(const QString& message) override;
  void Beep() override;

 private:
  QString applicationTitle_;
};

}  // namespace bempo
