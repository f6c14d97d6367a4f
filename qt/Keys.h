#pragma once

#include <QKeyEvent>
#include <QString>
#include <cstdint>

namespace bempo {

// The shortcut value of a key as Qt reports it (window/MenuModel.h): the virtual-key code of a
// letter, a digit or F1 to F24, and the modifiers held; 0 for keys the menu cannot have, and
// for any key with the system key held.
std::uint16_t ShortcutValue(int key, Qt::KeyboardModifiers modifiers);
std::uint16_t ShortcutValue(const QKeyEvent& event);

// A shortcut value as GTK names an accelerator, which is what screen readers parse:
// "<Shift><Control><Alt>" as held, then the key ("a", "7", "F3"); empty for none.
QString AcceleratorName(std::uint16_t shortcut);

}  // namespace bempo
