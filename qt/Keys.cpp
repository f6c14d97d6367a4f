/*
 * Translates between Qt key reports, the menu's 16-bit shortcut values and the accelerator names
 * screen readers parse. A value holds the key in its low byte with the modifier flags above it, so
 * both directions go through the same three key ranges.
 */
#include "qt/Keys.h"

#include "window/MenuModel.h"

namespace bempo {

namespace {

constexpr int kFunctionKeys = 24;

}  // namespace

std::uint16_t ShortcutValue(int key, Qt::KeyboardModifiers modifiers) {
  std::uint16_t code = 0;
  if (key >= Qt::Key_A && key <= Qt::Key_Z) {
    code = static_cast<std::uint16_t>('A' + (key - Qt::Key_A));
  } else if (key >= Qt::Key_0 && key <= Qt::Key_9) {
    code = static_cast<std::uint16_t>('0' + (key - Qt::Key_0));
  } else if (key >= Qt::Key_F1 && key < Qt::Key_F1 + kFunctionKeys) {
    code = static_cast<std::uint16_t>(kVkF1 + (key - Qt::Key_F1));
  }
  // Tested before any flag is added, so a lone Shift or an arrow key with Ctrl yields a plain 0
  // and not a value made of modifiers alone.
  if (code == 0 || modifiers.testFlag(Qt::MetaModifier)) return 0;
  if (modifiers.testFlag(Qt::ShiftModifier)) code |= kShift;
  if (modifiers.testFlag(Qt::ControlModifier)) code |= kCtrl;
  if (modifiers.testFlag(Qt::AltModifier)) code |= kAlt;
  return code;
}

std::uint16_t ShortcutValue(const QKeyEvent& event) {
  return ShortcutValue(event.key(), event.modifiers());
}

QString AcceleratorName(std::uint16_t shortcut) {
  const unsigned key = shortcut & 0xFFu;
  QString name;
  if (key >= 'A' && key <= 'Z') {
    name = QChar(static_cast<char16_t>(key - 'A' + 'a'));
  } else if (key >= '0' && key <= '9') {
    name = QChar(static_cast<char16_t>(key));
  } else if (key >= kVkF1 && key < kVkF1 + kFunctionKeys) {
    // Counts from 1: kVkF1 + 2 gives "F3".
    name = QStringLiteral("F%1").arg(key - kVkF1 + 1);
  } else {
    // Without a known key the modifiers are dropped too, so 0 gives an empty name.
    return {};
  }
  QString modifiers;
  if (shortcut & kShift) modifiers += QStringLiteral("<Shift>");
  if (shortcut & kCtrl) modifiers += QStringLiteral("<Control>");
  if (shortcut & kAlt) modifiers += QStringLiteral("<Alt>");
  return modifiers + name;
}

}  // namespace bempo
