#include <QMenuBar>
#include <algorithm>
#include <cassert>

#include "qt/G_Utama.h"
#include "qt/Latin1.h"

// The menu bar, built from the menu model; only aa and mp change while the game runs.
namespace bempo {

QString MenuText(std::string_view caption) { return Text(caption); }

namespace {

// The key an item shows beside its caption and tells a screen reader as its key binding.
// Qt's own shortcut handling never sees it: the window offers every key to the menu itself.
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
    if (!item.Visible) continue;  // rhs lives only in the model: its shortcut still works
    const bool hasChildren = std::any_of(kMenu.begin(), kMenu.end(), [&](const MenuItem& child) {
      return child.Parent == static_cast<int>(i);
    });
    QMenu* parent = item.Parent < 0 ? nullptr : menus[static_cast<std::size_t>(item.Parent)];
    assert(item.Parent < 0 || parent);
    QAction* action = nullptr;
    if (!parent) {
      menus[i] = menuBar()->addMenu(MenuText(item.Caption));
      action = menus[i]->menuAction();
    } else if (hasChildren) {
      menus[i] = parent->addMenu(MenuText(item.Caption));
      action = menus[i]->menuAction();
    } else if (item.Caption == "-") {
      action = parent->addSeparator();
    } else {
      action = parent->addAction(MenuText(item.Caption));
      ShowShortcut(action, item.Shortcut);
      connect(action, &QAction::triggered, this, [this, i] {
        if (const Handler command = ClickMenuItem(state_, i)) Run(command);
      });
    }
    action->setObjectName(Text(item.Name));
    actions_[i] = action;
  }
  assert(actions_[kAaItem] && actions_[kMpItem]);
}

void TRUtama::RenderMenu() {
  for (std::size_t i : {kAaItem, kMpItem}) {
    const bool enabled = MenuItemEnabled(state_, i);
    if (actions_[i]->isEnabled() != enabled) actions_[i]->setEnabled(enabled);
  }
  const QString mpText = MenuText(state_.mp.Caption);
  if (actions_[kMpItem]->text() != mpText) actions_[kMpItem]->setText(mpText);
}

}  // namespace bempo
