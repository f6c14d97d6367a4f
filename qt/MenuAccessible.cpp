/*
 * Gives assistive technology its view of the game's menu items, with key bindings that name the
 * access key, the path through the menus and the shortcut. TellKeyBindings marks an action and
 * registers the factory; when Qt later asks for the action's accessible interface, the factory
 * answers with a MenuItemAccessible for marked actions. That object reads its state live from the
 * action and the menu or bar that holds it. Its key binding comes from MenuKeyBinding, which
 * climbs from the item to the menu bar.
 */
#include "qt/MenuAccessible.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStringList>
#include <QStyle>
#include <QWindow>

#include "qt/Keys.h"

namespace bempo {

namespace {

constexpr char kGameMenuItem[] = "bempoMenuItem";

// The menu or menu bar that shows the action.
QWidget* OwnerOf(const QAction& action) {
  // A submenu's own action is associated with the menu or bar it sits in, not with the submenu, so
  // repeated calls climb one level at a time.
  for (QObject* object : action.associatedObjects()) {
    if (qobject_cast<QMenu*>(object) || qobject_cast<QMenuBar*>(object)) {
      return static_cast<QWidget*>(object);
    }
  }
  return nullptr;
}

// The index of the letter after the "&" that marks the access key; -1 for none.
qsizetype AccessKeyIndex(const QString& caption) {
  // Stops one short of the end, so a trailing "&" marks nothing. "E&xit" gives 2; in "A&&B" the
  // doubled sign is a literal "&" and is skipped as a pair, giving -1.
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != QLatin1Char('&')) continue;
    if (caption[i + 1] != QLatin1Char('&')) return i + 1;
    ++i;
  }
  return -1;
}

QString StripAmpersand(QString caption) {
  const qsizetype index = AccessKeyIndex(caption);
  // The marker goes first, by position; the doubled signs left over then shrink to one: "Cut &&
  // &Paste" becomes "Cut & Paste".
  if (index > 0) caption.remove(index - 1, 1);
  return caption.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// The access key as GTK names it: Alt with it on the menu bar, alone inside a menu.
QString AccessKeyName(const QAction& action, const QWidget* owner) {
  const qsizetype index = AccessKeyIndex(action.text());
  if (index < 0) return {};
  const QString key = action.text()[index].toLower();
  return qobject_cast<const QMenuBar*>(owner) ? QStringLiteral("<Alt>") + key : key;
}

// The menu item as Qt's own, but for its key binding.
class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  MenuItemAccessible(QWidget* owner, QAction* action) : owner_(owner), action_(action) {}

  // Both pointers are guarded and turn null when their object is destroyed, so an interface that
  // outlives its menu reports itself invalid.
  bool isValid() const override { return action_ && owner_; }
  QObject* object() const override { return action_; }
  QWindow* window() const override {
    // A menu that has not been shown yet may have no native window, so the search goes on through
    // its parents.
    for (QWidget* widget = owner_; widget; widget = widget->parentWidget()) {
      if (widget->windowHandle()) return widget->windowHandle();
    }
    return nullptr;
  }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(owner_);
  }
  // A submenu is the item's single child; commands and separators have none.
  int childCount() const override { return action_->menu() ? 1 : 0; }
  QAccessibleInterface* child(int index) const override {
    if (index != 0 || !action_->menu()) return nullptr;
    return QAccessible::queryAccessibleInterface(action_->menu());
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child && action_->menu() && child->object() == action_->menu() ? 0 : -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    QAccessibleInterface* menu = child(0);
    return menu && menu->rect().contains(x, y) ? menu : nullptr;
  }
  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) return StripAmpersand(action_->text());
    if (kind == QAccessible::Accelerator) return MenuKeyBinding(*action_);
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    QRect rect;
    if (auto* bar = qobject_cast<QMenuBar*>(owner_)) rect = bar->actionGeometry(action_);
    if (auto* menu = qobject_cast<QMenu*>(owner_)) rect = menu->actionGeometry(action_);
    // The geometry is relative to the menu or bar, but accessibility works in screen coordinates:
    // an item at (0, 22) in a menu at (100, 50) is reported at (100, 72).
    return rect.translated(owner_->mapToGlobal(QPoint(0, 0)));
  }
  QAccessible::Role role() const override {
    return action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
  }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.invisible = !owner_->isVisible() || !action_->isVisible();
    if (auto* bar = qobject_cast<QMenuBar*>(owner_)) state.focused = bar->activeAction() == action_;
    if (auto* menu = qobject_cast<QMenu*>(owner_)) state.focused = menu->activeAction() == action_;
    state.hotTracked = owner_->style()->styleHint(QStyle::SH_Menu_MouseTracking, nullptr, owner_);
    state.disabled = action_->isSeparator() || !action_->isEnabled();
    state.checkable = action_->isCheckable();
    state.checked = action_->isChecked();
    return state;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    // The cast comes before the conversion to void*, since the action interface is the second base
    // and its address differs from that of the whole object.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
  }

  QStringList actionNames() const override {
    if (action_->isSeparator()) return {};
    return {action_->menu() ? showMenuAction() : pressAction()};
  }
  void doAction(const QString& name) override {
    if (!action_->isEnabled()) return;
    if (name == pressAction()) {
      // Fires the same triggered signal as a mouse click, so the command takes the same way as any
      // other menu choice.
      action_->trigger();
    } else if (name == showMenuAction()) {
      // Works as a toggle: an open submenu is hidden, a closed one opens when its item becomes the
      // active one of the bar or menu.
      if (action_->menu() && action_->menu()->isVisible()) {
        action_->menu()->hide();
      } else if (auto* bar = qobject_cast<QMenuBar*>(owner_)) {
        bar->setActiveAction(action_);
      } else if (auto* menu = qobject_cast<QMenu*>(owner_)) {
        menu->setActiveAction(action_);
      }
    }
  }
  // One binding, the whole triple: the bridge hands out the first binding in places.
  QStringList keyBindingsForAction(const QString&) const override {
    const QString binding = MenuKeyBinding(*action_);
    return binding.isEmpty() ? QStringList() : QStringList{binding};
  }

 private:
  QPointer<QWidget> owner_;
  QPointer<QAction> action_;
};

QAccessibleInterface* MenuItemFactory(const QString& className, QObject* object) {
  auto* action = qobject_cast<QAction*>(object);
  if (className != QLatin1String("QAction") || !action ||
      !action->property(kGameMenuItem).toBool()) {
    // Null hands the object back to Qt, which goes on to its other factories and its own
    // interfaces.
    return nullptr;
  }
  QWidget* owner = OwnerOf(*action);
  return owner ? new MenuItemAccessible(owner, action) : nullptr;
}

}  // namespace

// Three fields joined by semicolons: access key, path from the bar, shortcut. For "E&xit" with
// Ctrl+Q under "&File" on the bar, the result is "x;<Alt>f:x;<Control>q". An empty field keeps its
// semicolon, so the others stay in their places.
QString MenuKeyBinding(const QAction& action) {
  const QWidget* owner = OwnerOf(action);
  const QString accessKey = AccessKeyName(action, owner);
  // From the item up to the bar; one level without an access key leaves no path.
  QStringList path;
  const QAction* level = &action;
  const QWidget* levelOwner = owner;
  while (level && levelOwner) {
    const QString key = AccessKeyName(*level, levelOwner);
    if (key.isEmpty()) {
      path.clear();
      break;
    }
    // Climbing goes from the inside out, so each key goes in front of those already found.
    path.prepend(key);
    if (qobject_cast<const QMenuBar*>(levelOwner)) break;
    const auto* menu = qobject_cast<const QMenu*>(levelOwner);
    level = menu ? menu->menuAction() : nullptr;
    levelOwner = level ? OwnerOf(*level) : nullptr;
    // The climb ended before reaching a menu bar, so the keys gathered so far lead nowhere.
    if (!levelOwner) path.clear();
  }
  QString accelerator;
  // The emptiness test must come before the shortcut's first key combination is read. Items on the
  // bar itself get no accelerator.
  if (qobject_cast<const QMenu*>(owner) && !action.shortcut().isEmpty()) {
    const QKeyCombination key = action.shortcut()[0];
    accelerator = AcceleratorName(ShortcutValue(key.key(), key.keyboardModifiers()));
  }
  // Nothing to tell gives an empty string and not a bare ";;", so keyBindingsForAction can return
  // an empty list.
  if (accessKey.isEmpty() && path.isEmpty() && accelerator.isEmpty()) return {};
  return accessKey + QLatin1Char(';') + path.join(QLatin1Char(':')) + QLatin1Char(';') +
         accelerator;
}

void TellKeyBindings(QAction& action) {
  // One factory for the process, whichever window installs it first.
  static const bool installed = [] {
    // Runs on the first call only, though the menu calls this for each item it builds; the
    // static's initialiser sees to that.
    QAccessible::installFactory(&MenuItemFactory);
    return true;
  }();
  Q_UNUSED(installed);
  action.setProperty(kGameMenuItem, true);
}

}  // namespace bempo
