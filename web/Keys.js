// The keys: every key offered to the menu's shortcuts before the focused control sees it, as
// the shortcut value the menu model knows. Part of the page script (web/page.js.in).

function ShortcutValue(event) {
  let code = 0;
  const f = /^F([0-9]{1,2})$/.exec(event.key);
  if (/^[a-z]$/i.test(event.key)) code = event.key.toUpperCase().charCodeAt(0);
  else if (/^Key[A-Z]$/.test(event.code) || /^Digit[0-9]$/.test(event.code)) code = event.code.charCodeAt(event.code.length - 1);
  else if (f && +f[1] >= 1 && +f[1] <= 24) code = keys.vkF1 + +f[1] - 1;
  if (!code || event.metaKey) return 0;
  return code | (event.shiftKey ? keys.shift : 0) | (event.ctrlKey ? keys.ctrl : 0) | (event.altKey ? keys.alt : 0);
}

// Every key is offered to the menu before the focused control sees it. The browser acts on
// none of the menu's keys, not even while a box is open or the game has ended.
function OnKey(event) {
  if (!ready) return;
  const value = ShortcutValue(event);
  // The prompt's edit box keeps its own Ctrl+A.
  const editing = boxOpen && event.target.tagName === 'INPUT' && value === (keys.ctrl | 0x41);
  if ((shortcuts.has(value) && !editing) || event.key === 'F1') event.preventDefault();
  if (boxOpen) {
    KeyBeforeFocus(event);
    return;
  }
  if (openMenus.length) {
    MenuKey(event);
    return;
  }
  if (value !== 0 && Idle() && Module._BempoKeyBelongsToMenu(value) === 1) {
    event.preventDefault();
    event.stopPropagation();
    Module._BempoKeyOffered(value);
    return;
  }
  const bar = menu.find((entry) => entry.parent < 0 && entry.label.dataset.key === String.fromCharCode(value & 0xFF));
  if (bar && value === (keys.alt | (value & 0xFF)) && !ended) {
    event.preventDefault();
    OpenMenu(bar, true);
  }
}
