#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <array>
#include <cassert>

#include "qt/Latin1.h"
#include "qt/MainWindow.h"
#include "qt/MenuAccessible.h"
#include "window/MenuModel.h"

// The menu bar, built from the menu model; the record's fields say which items change.
namespace bempo {

namespace {

// The key an item shows beside its caption. Qt's own shortcut handling never sees it: the
// window offers every key to the menu itself.
void ShowShortcut(QAction* action, std::uint16_t shortcut) {
  if (shortcut == 0) return;
  action->setShortcut(QKeySequence::fromString(QString::fromStdString(ShortcutText(shortcut)),
                                               QKeySequence::PortableText));
  action->setShortcutContext(Qt::WidgetShortcut);
}

}  // namespace

void TRUtama::BuildMenu() {
  std::array<QMenu*, kMenu.size()> menus{};
  for (std::size_t i = 0; i < kMenu.size(); ++i) {
    const MenuItem& item = kMenu[i];
    if (!item.Visible) continue;  // an invisible item lives only in the model, with its shortcut
    const bool hasChildren = std::any_of(kMenu.begin(), kMenu.end(), [&](const MenuItem& child) {
      return child.Parent == static_cast<int>(i);
    });
    QMenu* parent = item.Parent < 0 ? nullptr : menus[static_cast<std::size_t>(item.Parent)];
    assert(item.Parent < 0 || parent);
    QAction* action = nullptr;
    if (!parent) {
      menus[i] = menuBar()->addMenu(Text(item.Caption));
      action = menus[i]->menuAction();
    } else if (hasChildren) {
      menus[i] = parent->addMenu(Text(item.Caption));
      action = menus[i]->menuAction();
    } else if (item.Caption == "-") {
      action = parent->addSeparator();
    } else {
      action = parent->addAction(Text(item.Caption));
      ShowShortcut(action, item.Shortcut);
      connect(action, &QAction::triggered, this, [this, i] { session_.MenuChosen(i); });
    }
    action->setObjectName(Text(item.Name));
    TellKeyBindings(*action);
  }
}

QAction* TRUtama::BarItemOfAccessKey(const QKeyEvent& key) const {
  const QKeySequence pressed(key.keyCombination());
  for (QAction* bar : menuBar()->actions()) {
    if (bar->isVisible() && bar->isEnabled() && QKeySequence::mnemonic(bar->text()) == pressed)
      return bar;
  }
  return nullptr;
}

void TRUtama::OpenMenu(QAction* bar) {
  if (!bar) bar = menuBar()->actions().value(0);
  if (!bar || !bar->menu()) return;
  menuBar()->setActiveAction(bar);
  for (QAction* item : bar->menu()->actions()) {
    if (item->isVisible() && !item->isSeparator()) {
      bar->menu()->setActiveAction(item);
      return;
    }
  }
}

}  // namespace bempo
