#pragma once

#include <QString>

class QAction;

namespace bempo {

// What a screen reader is told of the menu: each item by its caption, with its access key and
// its shortcut both as its key binding, in the form screen readers parse (GTK's): "the item's
// access key;the access keys from the menu bar down, split by ':';the shortcut", as in
// "c;<Alt>b:c;F3". An item with neither tells "".
QString MenuKeyBinding(const QAction& action);

// Gives an action of the game's menu that binding (instead of Qt's own, which is its shortcut
// alone, or else its access key); the action must be in the menu bar or a menu by then.
void TellKeyBindings(QAction& action);

}  // namespace bempo
