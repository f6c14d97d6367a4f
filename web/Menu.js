// The menu bar, built from the menu model as the C++ side tells it, opened and walked with the
// pointer and the keys as a desktop menu is. Part of the page script (web/page.js.in).

function MenuItem(index, name, caption, shortcutText, shortcut, parent, visible) {
  const entry = {name, index, parent, item: null, label: null, list: null};
  menu[index] = entry;
  if (shortcut) shortcuts.add(shortcut);
  if (!visible) return;  // an invisible item has only its shortcut
  if (parent < 0) {
    entry.item = document.createElement('button');
    entry.item.type = 'button';
    entry.item.className = 'bar';
    entry.item.tabIndex = -1;  // the menu is reached by Alt and its access key, not by Tab
    entry.item.addEventListener('mousedown', (event) => event.preventDefault());  // keep the focus
    entry.item.addEventListener('click', () => (openMenus.length ? CloseMenus() : OpenMenu(entry, false)));
    $('menubar').append(entry.item);
  } else {
    const owner = menu[parent];
    if (!owner.list) {
      owner.list = document.createElement('ul');
      owner.list.setAttribute('role', 'menu');
      owner.list.hidden = true;
      owner.item.setAttribute('aria-haspopup', 'menu');
      owner.item.setAttribute('aria-expanded', 'false');
      (owner.parent < 0 ? $('menubar') : owner.item.parentElement).append(owner.list);
    }
    const holder = document.createElement('li');
    holder.setAttribute('role', 'none');
    owner.list.append(holder);
    if (caption === '-') {
      holder.setAttribute('role', 'separator');
      return;
    }
    entry.item = document.createElement('div');
    entry.item.tabIndex = -1;
    holder.append(entry.item);
    entry.item.addEventListener('click', () => Choose(entry));
    entry.item.addEventListener('pointerenter', () => {
      if (!openMenus.includes(owner.list)) return;
      FocusMenuItem(entry);
      if (entry.list && entry.list.hidden) OpenMenu(entry, false);
    });
    if (shortcutText) {
      entry.item.dataset.shortcut = shortcutText;
      entry.item.setAttribute('aria-keyshortcuts', shortcutText);
    }
  }
  entry.item.id = name;
  entry.item.setAttribute('role', 'menuitem');
  entry.label = entry.item;
  if (parent >= 0) {
    entry.label = document.createElement('span');
    entry.item.append(entry.label);
  }
  SetCaption(entry.label, caption);
}

const ListOf = (entry) => menu[entry.parent].list;
const ItemsOf = (list) => menu.filter((e) => e.item && e.parent >= 0 && ListOf(e) === list);

function OpenMenu(entry, focusFirst) {
  if (!entry.list.hidden) {
    if (focusFirst) FocusMenuItem(ItemsOf(entry.list)[0]);
    return;
  }
  if (!openMenus.length) focusBeforeMenu = document.activeElement;
  while (openMenus.length && openMenus[openMenus.length - 1] !== ListOf(entry) && entry.parent >= 0) CloseLastMenu();
  entry.list.hidden = false;
  entry.item.setAttribute('aria-expanded', 'true');
  openMenus.push(entry.list);
  const items = ItemsOf(entry.list);
  if (focusFirst || entry.parent < 0) FocusMenuItem(items[0]);
}

function CloseLastMenu() {
  const list = openMenus.pop();
  list.hidden = true;
  const owner = menu.find((e) => e.list === list);
  owner.item.setAttribute('aria-expanded', 'false');
  return owner;
}

function CloseMenus() {
  while (openMenus.length) CloseLastMenu();
  if (focusBeforeMenu && document.contains(focusBeforeMenu)) focusBeforeMenu.focus();
  focusBeforeMenu = null;
}

// The submenu's own item takes the focus before the submenu closes, so that a reader says the
// item, not only that it collapsed.
function CloseSubmenu() {
  const list = openMenus[openMenus.length - 1];
  menu.find((e) => e.list === list).item.focus();
  CloseLastMenu();
}

function FocusMenuItem(entry) {
  // A submenu stays open only while one of its items or its own item has the focus.
  while (openMenus.length > 1 && openMenus[openMenus.length - 1] !== ListOf(entry)) CloseLastMenu();
  entry.item.focus();
}

function Choose(entry) {
  if (entry.list) {
    OpenMenu(entry, true);
    return;
  }
  if (entry.item.getAttribute('aria-disabled') === 'true') return;  // greyed: cannot be chosen
  CloseMenus();
  if (Idle()) Module._BempoMenu(entry.index);
}

function MenuKey(event) {
  const list = openMenus[openMenus.length - 1];
  const items = ItemsOf(list);
  const at = items.findIndex((e) => e.item === document.activeElement);
  const step = (by) => FocusMenuItem(items[(at + by + items.length) % items.length]);
  const current = items[at];
  event.preventDefault();
  event.stopPropagation();
  if (event.key === 'ArrowDown') step(1);
  else if (event.key === 'ArrowUp') step(at < 0 ? 0 : -1);
  else if (event.key === 'ArrowRight' && current && current.list) OpenMenu(current, true);
  else if (event.key === 'ArrowLeft' && openMenus.length > 1) CloseSubmenu();
  else if ((event.key === 'Enter' || event.key === ' ') && current) Choose(current);
  else if (event.key === 'Escape' && openMenus.length > 1) CloseSubmenu();
  else if (event.key === 'Escape' || event.key === 'Tab' || event.key === 'Alt') CloseMenus();
  else if (/^[a-z0-9]$/i.test(event.key) && !event.ctrlKey) {
    const chosen = items.find((e) => e.label.dataset.key === event.key.toUpperCase());
    if (chosen) Choose(chosen);
  }
}
