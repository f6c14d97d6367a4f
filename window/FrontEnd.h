#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/TRUtamaState.h"
#include "core/WindowServices.h"

namespace bempo {

// The picture a box shows beside its text; a Custom box shows none.
enum class BoxIcon { None, Information, Error, Question };

// A modal box as the player sees it: its caption, its text (each '\r' starts a line), its
// picture and its one button.
struct Box {
  std::string Caption;
  std::string Text;
  BoxIcon Icon = BoxIcon::None;
  MessageButton Button = MessageButton::OK;
  bool operator==(const Box&) const = default;
};

// The caption of a box's button, '&' before its access key.
constexpr std::string_view ButtonCaption(MessageButton button) {
  switch (button) {
    case MessageButton::Yes: return "&Yes";
    case MessageButton::OK: return "OK";
    case MessageButton::Cancel: break;
  }
  return "Cancel";
}

// The prompt's edit box takes at most this many characters.
inline constexpr int kPromptMaxLength = 255;

// What every front end does for the session: it paints the record, shows boxes and waits for
// them, and tells what the player has set. It decides nothing of the game. Texts are the
// record's 8-bit strings (Latin-1); each front end converts them in one place.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;

  // Writes every field of the record to its control, touching a control only where its value
  // differs (see window/RecordView.h for the fields as the window shows them).
  virtual void Paint(const TRUtamaState& state) = 0;

  // Shows a modal box and returns when the player has closed it. Meanwhile the front end keeps
  // delivering ticks; the session refuses every other event.
  virtual void ShowBox(const Box& box) = 0;

  // The modal prompt: the text of its edit box on OK, nothing on Cancel or a close.
  virtual std::optional<std::string> AskText(const std::string& caption, const std::string& prompt,
                                             const std::string& defaultText) = 0;

  virtual void Beep() = 0;

  // What the player has set in the window: the text of the guess box, and the checked level
  // (-1 when none is).
  virtual std::string GuessText() = 0;
  virtual int Level() = 0;

  // The window has closed for good: the front end ends its run (quits its event loop; a page,
  // which cannot end, shows the game ended). Nothing reaches the session afterwards.
  virtual void End() = 0;
};

}  // namespace bempo
