#pragma once

#include <string>

#include "core/RandomSource.h"

namespace bempo {

enum class MessageKind { Information, Error, Confirm, Custom };
enum class MessageButton { Yes, OK, Cancel };

// What the window offers the handlers. The player is reached only through here.
class WindowServices {
 public:
  virtual ~WindowServices() = default;
  virtual RandomSource& Random() = 0;
  virtual void ShowMessageBox(const std::string& text, MessageKind kind, MessageButton button) = 0;
  virtual std::string AskText(const std::string& caption, const std::string& prompt,
                              const std::string& defaultText) = 0;
  virtual void Beep() = 0;
  virtual void
  CloseMainWindow() = 0;  // the window's close: it runs Keluar, then the event loop quits
};

}  // namespace bempo
