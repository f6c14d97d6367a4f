#pragma once

#include <QString>
#include <optional>

#include "window/FrontEnd.h"

namespace bempo {

// The modal boxes of the game. The window takes them from outside, so a test can run the
// real window with scripted boxes.
class Boxes {
 public:
  virtual ~Boxes() = default;
  // Shows the box as the session made it and returns the button that closed it; closing
  // through the title bar counts as Cancel.
  virtual MessageButton ShowBox(const Box& box) = 0;
  // The text of the edit box on OK; nothing on Cancel or a close.
  virtual std::optional<QString> AskText(const QString& caption, const QString& prompt,
                                         const QString& defaultText) = 0;
  virtual void Beep() = 0;
};

// The real boxes: fixed-size dialogs centred on the screen, application-modal.
class QtBoxes : public Boxes {
 public:
  MessageButton ShowBox(const Box& box) override;
  std::optional<QString> AskText(const QString& caption, const QString& prompt,
                                 const QString& defaultText) override;
  void Beep() override;
};

}  // namespace bempo
