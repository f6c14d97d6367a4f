// The page is the window: it hands each event to the game's session (bempo.wasm) and shows the
// record it leaves. No rule of the game lives here. The C++ side reaches the page through
// web/library_bempo.js, which calls BempoPage. The build puts this script ahead of Emscripten's
// (--pre-js), in the same scope as its Module.

Module.onRuntimeInitialized = () => BempoPage.Start();

const BempoPage = (() => {
  const $ = (id) => document.getElementById(id);
  const kButtons = ['<u>Y</u>es', 'OK', 'Cancel'];
  const kYes = 0;
  const kIcons = ['', 'information', 'error', 'question'];

  let keys = null;      // the shortcut values' bits and the tick, as the C++ side tells them
  const controls = [];  // the controls with an event, by the C++ side's index
  const menu = [];      // the menu items in menu order: {name, index, parent, item, label, list}
  const shortcuts = new Set();  // the menu's shortcut values, hidden items' too
  const lists = new Set();      // the elements that show a list of lines
  let ready = false, busy = true, boxOpen = false, ended = false;
  let openMenus = [];   // the open lists, the drop-down first
  let focusBeforeMenu = null;
  let timer = 0, audio = null, beeps = 0;

  // ---- Painting the record ----

  const SetAttribute = (element, name, value) => {
    if (value === null) element.removeAttribute(name);
    else if (element.getAttribute(name) !== value) element.setAttribute(name, value);
  };
  const SetFlag = (element, name, on) => { if (element.hasAttribute(name) !== on) element.toggleAttribute(name, on); };
  const SetEnabled = (element, enabled) => SetFlag(element, 'disabled', !enabled || ended);
  const SetColour = (element, property, colour) => {
    if (element.dataset[property] !== colour) {
      element.dataset[property] = colour;
      element.style[property] = colour;
    }
  };

  // A caption with '&' before its access key: the key underlined, and remembered. What the page
  // already shows (the window's texts as built) is left as it is, so that it is laid out and
  // painted once.
  function SetCaption(element, caption) {
    if (element.dataset.caption === caption) return;
    element.dataset.caption = caption;
    const at = caption.search(/&[^&]/);
    const plain = (text) => text.replace(/&&/g, '&');
    let parts = [plain(caption)];
    if (at < 0) {
      delete element.dataset.key;
    } else {
      const key = document.createElement('u');
      key.textContent = caption[at + 1];
      parts = [plain(caption.slice(0, at)), key, plain(caption.slice(at + 2))];
      element.dataset.key = caption[at + 1].toUpperCase();
    }
    parts = parts.filter((part) => part !== '');
    const shown = [...element.childNodes];
    const same = shown.length === parts.length && parts.every((part, i) => (typeof part === 'string'
      ? shown[i].nodeType === Node.TEXT_NODE && shown[i].data === part
      : shown[i].nodeName === 'U' && shown[i].textContent === part.textContent));
    if (!same) element.replaceChildren(...parts);
  }

  // A colour as the record gives it: "#rrggbb", or a system colour by name (page look: --Name).
  const Colour = (value) => (value.startsWith('#') ? value : `var(--${value})`);
  const MenuEntry = (element) => menu.find((entry) => entry.item === element);
  const windowElement = () => $('menubar').parentElement;

  // Paints the rows of the record (control, property, value) by the control's id.
  function Render(rows) {
    const lines = new Map();
    // (No pattern for the row: the build's minifier drops one in a for-of.)
    for (const row of rows) {
      const element = $(row[0]);
      if (!element) continue;
      if (row[1] === 'Items') {
        lists.add(element);
        if (!lines.has(element)) lines.set(element, []);
        lines.get(element).push(row[2]);
      } else {
        Apply(element, row[1], row[2]);
      }
    }
    for (const list of lists) RenderList(list, lines.get(list) || []);
  }

  function Apply(element, property, value) {
    const entry = MenuEntry(element);
    const on = value === '1';
    switch (property) {
      case 'Caption':
        if (element === windowElement()) {
          if (document.title !== value) document.title = value;
        } else {
          SetCaption(entry ? entry.label : element, value);
        }
        break;
      case 'Text':
        if (element.value !== value) element.value = value;
        break;
      case 'Visible':
        SetFlag(element, 'hidden', !on);
        break;
      case 'Enabled':
        if (entry) {
          SetAttribute(element, 'aria-disabled', ended || !on ? 'true' : null);
          break;
        }
        SetEnabled(element, on);
        for (const inner of element.querySelectorAll('input')) SetEnabled(inner, on);
        break;
      case 'ItemIndex':
        element.querySelectorAll('input[type=radio]').forEach((radio, i) => {
          if (radio.checked !== (i === +value)) radio.checked = i === +value;
        });
        break;
      case 'Color':
        SetColour(element, 'backgroundColor', Colour(value));
        break;
      case 'Font.Color':
        SetColour(element, 'color', Colour(value));
        break;
      case 'AccessibleName':
        SetAttribute(element, 'aria-label', value || null);
        break;
    }
  }

  // New lines are appended, so the list keeps its scroll position; each is announced.
  function RenderList(list, lines) {
    const shown = list.children;
    let prefix = shown.length <= lines.length;
    for (let i = 0; prefix && i < shown.length; ++i) prefix = shown[i].textContent === lines[i];
    if (!prefix) list.replaceChildren();
    for (let i = shown.length; i < lines.length; ++i) {
      const line = document.createElement('li');
      line.textContent = lines[i];
      list.append(line);
      if (prefix) Announce(list, lines[i]);
    }
  }

  // A line read with its meaning: the list's hint names its fields in order.
  function Announce(list, line) {
    const names = list.title.split(', ');
    const parts = line.split(' - ');
    const text = parts.map((part, i) => (names[i] ? names[i] + ' ' : '') + part).join(', ');
    $('announce').textContent = text;  // each line differs from the last by its number
  }

  // ---- Events to handlers ----

  const Idle = () => ready && !busy && !boxOpen && !ended;

  function Click(name) {
    const index = controls.indexOf(name);
    if (Idle() && index >= 0) Module._BempoClick(index);
  }

  // A group of choices runs its event when the choice changes; any other control when the click
  // is its own: on a panel, one on the panel itself or on a disabled control, which lets its
  // clicks through (page.css), not one on a control inside.
  function WireControl(index, name) {
    controls[index] = name;
    const element = $(name);
    if (element.tagName === 'FIELDSET') {
      element.addEventListener('change', () => Click(name));
    } else {
      element.addEventListener('click', (event) => { if (event.target.closest('[id]') === element) Click(name); });
    }
  }

  const GuessBox = () => document.querySelector('#client input[type=text]');
  const Choices = () => [...document.querySelectorAll('#client input[type=radio]')];

  function WireControls() {
    // Letters become capitals as they are typed or pasted, where Latin-1 has the capital.
    const guess = GuessBox();
    guess.addEventListener('input', () => {
      const upper = Array.from(guess.value, (c) => {
        const u = c.toUpperCase();
        return u.length === 1 && u.charCodeAt(0) <= 0xFF ? u : c;
      }).join('');
      if (upper === guess.value) return;
      const [start, end] = [guess.selectionStart, guess.selectionEnd];
      guess.value = upper;
      guess.setSelectionRange(start, end);
    });
    // Tab into the guess box selects its text, so typing replaces it; Firefox does not when the
    // focus comes back from its own toolbar (no element of the page had it before): select it
    // then, unless a pointer put the focus there.
    let pointed = false;
    guess.addEventListener('pointerdown', () => { pointed = true; });
    document.addEventListener('pointerup', () => { pointed = false; }, true);
    guess.addEventListener('focus', (event) => { if (!event.relatedTarget && !pointed) guess.select(); });
  }

  // The shortcut value of a key: the key's code and the modifiers held; 0 for keys a menu
  // item cannot have.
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
    if (boxOpen) return;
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

  // ---- The menu ----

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
    else if (event.key === 'ArrowLeft' && openMenus.length > 1) FocusMenuItem(CloseLastMenu());
    else if ((event.key === 'Enter' || event.key === ' ') && current) Choose(current);
    else if (event.key === 'Escape' && openMenus.length > 1) FocusMenuItem(CloseLastMenu());
    else if (event.key === 'Escape' || event.key === 'Tab' || event.key === 'Alt') CloseMenus();
    else if (/^[a-z0-9]$/i.test(event.key) && !event.ctrlKey) {
      const chosen = items.find((e) => e.label.dataset.key === event.key.toUpperCase());
      if (chosen) Choose(chosen);
    }
  }

  // ---- Boxes ----

  let focusBeforeBox = null;

  function OpenDialog(dialog, focus) {
    boxOpen = true;
    Busy(true);
    focusBeforeBox = document.activeElement;
    dialog.showModal();
    focus.focus();
  }

  function CloseDialog(dialog, done) {
    dialog.close();
    boxOpen = false;
    if (focusBeforeBox && document.contains(focusBeforeBox)) focusBeforeBox.focus();
    // Where that control can no longer take the focus (the handler disabled it), WebKit leaves
    // the focus on the closed box's button: nothing in a closed box keeps it.
    if (dialog.contains(document.activeElement)) document.activeElement.blur();
    done();
  }

  let closeBox = null;

  function ShowBox(caption, text, icon, button, done) {
    $('boxCaption').textContent = caption;
    $('boxText').textContent = text.replace(/\r/g, '\n');
    $('box').className = kIcons[icon];
    $('boxButton').innerHTML = kButtons[button];
    $('box').dataset.button = button;
    closeBox = () => {
      closeBox = null;
      CloseDialog($('box'), done);
    };
    OpenDialog($('box'), $('boxButton'));
    FitText($('box'), $('boxText'));
  }

  // Each line of a box stays one line: on a narrow screen the text gets smaller instead.
  function FitText(dialog, text) {
    const room = document.documentElement.clientWidth - 8;
    let size = 11;
    text.style.fontSize = '';
    while (dialog.offsetWidth > room && size > 5) {
      size -= 0.5;
      text.style.fontSize = size + 'px';
    }
  }

  // Enter presses the one button; Escape closes an OK or Cancel box, never a Yes box; Y and
  // Alt+Y press Yes. Escape is caught at keydown: cancelling the dialog's cancel event does not
  // stop a second Escape.
  function BoxKey(event) {
    const button = +$('box').dataset.button;
    const yes = button === kYes && (/^y$/i.test(event.key) || event.code === 'KeyY') && !event.ctrlKey && !event.metaKey;
    if (event.key === 'Tab') event.preventDefault();
    if (event.key === 'Escape') {
      event.preventDefault();
      if (button !== kYes && closeBox) closeBox();
    } else if ((event.key === 'Enter' || yes) && closeBox) {
      event.preventDefault();
      closeBox();
    }
  }

  let closePrompt = null;

  function AskText(caption, prompt, initial, done) {
    $('promptCaption').textContent = caption;
    $('promptText').textContent = prompt;
    const input = $('promptInput');
    input.value = initial;
    closePrompt = (answer) => {
      closePrompt = null;
      CloseDialog($('prompt'), () => done(answer));
    };
    OpenDialog($('prompt'), input);
    input.select();
  }

  function PromptKey(event) {
    if (event.key === 'Escape') {
      event.preventDefault();
      if (closePrompt) closePrompt(null);
    } else if (event.key === 'Enter' && event.target !== $('promptCancel')) {
      event.preventDefault();
      if (closePrompt) closePrompt($('promptInput').value);
    }
  }

  function WireDialogs() {
    $('box').addEventListener('keydown', BoxKey);
    $('boxButton').addEventListener('click', () => closeBox && closeBox());
    $('prompt').addEventListener('keydown', PromptKey);
    $('promptOK').addEventListener('click', () => closePrompt && closePrompt($('promptInput').value));
    $('promptCancel').addEventListener('click', () => closePrompt && closePrompt(null));
    for (const dialog of [$('box'), $('prompt')]) dialog.addEventListener('cancel', (event) => event.preventDefault());
  }

  // ---- The page around the window ----

  function Beep() {
    document.body.dataset.beeps = ++beeps;
    try {
      audio = audio || new AudioContext();
      const tone = audio.createOscillator();
      const volume = audio.createGain();
      tone.frequency.value = 880;
      volume.gain.value = 0.1;
      tone.connect(volume).connect(audio.destination);
      tone.start();
      tone.stop(audio.currentTime + 0.15);
    } catch (error) {
      // No sound on this device: the game goes on in silence.
    }
  }

  function Busy(on) {
    busy = on;
    const value = busy || boxOpen ? '1' : '0';
    if (document.body.dataset.busy !== value) document.body.dataset.busy = value;
  }

  // The window is drawn at its own size; a narrower screen scales all of it down to fit. On a
  // touch screen (phone.css) it fills the screen, or is laid out for a phone held upright.
  let fitWidth = 0, fitScale = 1;  // unset, --scale is 1 (phone.css)
  function Fit() {
    const window_ = windowElement(), room = document.documentElement;
    const fit = getComputedStyle(room).getPropertyValue('--fit').trim();
    const focused = document.activeElement;
    // The on-screen keyboard coming or going leaves the window as it is.
    if (fit === 'screen' && room.clientWidth === fitWidth && focused && focused.type === 'text') return;
    fitWidth = room.clientWidth;
    const width = window_.offsetWidth, height = window_.offsetHeight;
    let scale = Math.min(1, room.clientWidth / width);
    if (fit === 'screen') scale = Math.max(scale, Math.min(room.clientWidth / width, room.clientHeight / height));
    if (fit === 'phone') scale = 1;
    window_.style.transform = scale !== 1 ? `scale(${scale})` : '';
    $('frame').style.width = fit === 'phone' ? '' : width * scale + 'px';
    $('frame').style.height = fit === 'phone' ? '' : height * scale + 'px';
    // A custom property of the root restyles the whole page: it is set only when it changes.
    if (scale !== fitScale) room.style.setProperty('--scale', scale);
    fitScale = scale;
  }

  // The page makes room below itself for what the on-screen keyboard covers, and keeps the
  // guess box and its button above the keyboard while the box has the focus.
  function AboveKeyboard() {
    const view = window.visualViewport, room = document.documentElement;
    const covered = Math.round(room.clientHeight - (view.offsetTop + view.height) * view.scale);
    room.style.setProperty('--keyboard', Math.max(0, covered) + 'px');
    if (document.activeElement !== $('Tebakan')) return;
    const rects = ['AsBak', 'Tebakan', 'T2'].map((id) => $(id).getBoundingClientRect());
    const top = Math.min(...rects.map((r) => r.top)), bottom = Math.max(...rects.map((r) => r.bottom));
    const seenTop = view.offsetTop + 4, seenBottom = view.offsetTop + view.height - 4;
    if (bottom > seenBottom) window.scrollBy(0, Math.min(bottom - seenBottom, top - seenTop));
    else if (top < seenTop) window.scrollBy(0, top - seenTop);
  }

  function Ended() {
    ended = true;
    clearInterval(timer);
    CloseMenus();
    document.body.classList.add('ended');
    $('ended').hidden = false;
    for (const element of document.querySelectorAll('#client button, #client input, #client fieldset, #menubar .bar')) {
      element.disabled = true;
    }
    for (const entry of menu) if (entry.item) entry.item.setAttribute('aria-disabled', 'true');
    for (const element of document.querySelectorAll('#client [tabindex]')) {
      element.setAttribute('aria-disabled', 'true');
      element.tabIndex = -1;
    }
  }

  function Start() {
    WireControls();
    WireDialogs();
    document.addEventListener('keydown', OnKey, true);
    // A tap outside the open menu only closes it.
    let swallowClick = false;
    document.addEventListener('pointerdown', (event) => {
      swallowClick = false;
      if (openMenus.length && !$('menubar').contains(event.target)) {
        CloseMenus();
        swallowClick = event.pointerType === 'touch';
      }
    });
    document.addEventListener('click', (event) => {
      if (!swallowClick) return;
      swallowClick = false;
      event.preventDefault();
      event.stopPropagation();
    }, true);
    window.addEventListener('resize', Fit);
    if (window.visualViewport) {
      window.visualViewport.addEventListener('resize', AboveKeyboard);
      $('Tebakan').addEventListener('focus', AboveKeyboard);
    }
    ready = true;
    Module._BempoStart();
    // The first control in tab order has the focus, as in the desktop's window. It takes it
    // before the fit, so that the fit's one layout is the page's as it first shows.
    const first = $('client').querySelector('button, input, [tabindex]');
    if (first) first.focus();
    Fit();
    performance.mark('bempo-ready');
    timer = setInterval(() => Module._BempoTick(), keys.tickMs);
    Module._BempoActivate();
    if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
  }

  return {
    Start, Render, ShowBox, AskText, Beep, Busy, Ended, MenuItem,
    Configure: (told) => { keys = told; },
    Control: WireControl,
    GuessText: () => GuessBox().value,
    Level: () => Choices().findIndex((radio) => radio.checked),
    shownFields: null,  // the record as the C++ side last handed it over (Module._BempoShownFields())
  };
})();
