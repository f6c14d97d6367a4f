// The window: the page's state, its start, the timer, the beep, the busy and ended marks, and
// the window fitted to the screen. Part of the page script (web/page.js.in).

const $ = (id) => document.getElementById(id);
let keys = null;      // the shortcut values' bits and the tick, as the C++ side tells them
const controls = [];  // the controls with an event, by the C++ side's index
const menu = [];      // the menu items in menu order: {name, index, parent, item, label, list}
const shortcuts = new Set();  // the menu's shortcut values, hidden items' too
const lists = new Set();      // the elements that show a list of lines
let ready = false, busy = true, boxOpen = false, ended = false;
let openMenus = [];   // the open lists, the drop-down first
let focusBeforeMenu = null;
let timer = 0, audio = null, beeps = 0;

const Idle = () => ready && !busy && !boxOpen && !ended;

// What the C++ side tells before the first event.
function Configure(told) {
  keys = told;
  $('promptInput').maxLength = told.promptMaxLength;
}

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
// touch screen (phone.css) it fills the screen, or is laid out for a phone held upright. Where
// its text no longer fits the window's design at the screen's width (the player's font size,
// minimum font size or text spacing), it takes the phone's column (phone.css) instead.
let fitWidth = 0, fitScale = 1, fitZoom = 1;  // unset, --scale and --zoom are 1 (phone.css, page.css)
const kDesignFontSize = 16;  // the browser's default, for which the window is drawn
let fontProbe = null;  // one rem wide: the player's font size, whatever the minimum font size
function Fit() {
  const window_ = windowElement(), room = document.documentElement;
  // The player's font size grows the window and the boxes with it.
  if (!fontProbe) {
    fontProbe = document.createElement('div');
    fontProbe.style.cssText = 'position: absolute; visibility: hidden; width: 1rem; height: 0';
    fontProbe.setAttribute('aria-hidden', 'true');
    document.body.append(fontProbe);
  }
  const zoom = Math.max(1, fontProbe.getBoundingClientRect().width / kDesignFontSize);
  if (zoom !== fitZoom) room.style.setProperty('--zoom', zoom);
  fitZoom = zoom;
  const fit = getComputedStyle(room).getPropertyValue('--fit').trim();
  const focused = document.activeElement;
  // The on-screen keyboard coming or going leaves the window as it is.
  if (fit === 'screen' && room.clientWidth === fitWidth && focused && focused.type === 'text') return;
  fitWidth = room.clientWidth;
  room.classList.remove('column');
  window_.style.transform = '';
  const outer = () => window_.getBoundingClientRect();
  const column = fit === 'phone' || !DesignHolds() || (fit !== 'screen' && outer().width > room.clientWidth);
  room.classList.toggle('column', column);
  const width = outer().width, height = outer().height;
  let scale = Math.min(1, room.clientWidth / width);
  if (fit === 'screen') scale = Math.max(scale, Math.min(room.clientWidth / width, room.clientHeight / height));
  if (column) scale = 1;
  window_.style.transform = scale !== 1 ? `scale(${scale})` : '';
  $('frame').style.width = column ? '' : width * scale + 'px';
  $('frame').style.height = column ? '' : height * scale + 'px';
  // A custom property of the root restyles the whole page: it is set only when it changes.
  if (scale !== fitScale) room.style.setProperty('--scale', scale);
  fitScale = scale;
}

// Whether the window's design holds its text: every shown line inside the framed control that
// holds it (a button, a group, a panel; a scrolled list's lines inside its width), no line over
// another, the guess box's value whole. Lengths are laid out in 64ths of a pixel: a slack of
// half a pixel.
const kFramed = 'button, fieldset, ul, h1, .sunken, #RUtama';
function DesignHolds() {
  const slack = 0.5, lines = [];
  const walker = document.createTreeWalker(windowElement(), NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    if (!node.textContent.trim()) continue;
    const range = document.createRange();
    range.selectNodeContents(node);
    const line = range.getBoundingClientRect();
    if (!line.width) continue;
    const holder = node.parentElement.closest(kFramed).getBoundingClientRect();
    const scrolled = node.parentElement.closest('ul');
    if (line.left < holder.left - slack || line.right > holder.right + slack) return false;
    if (!scrolled && (line.top < holder.top - slack || line.bottom > holder.bottom + slack)) return false;
    if (!scrolled) lines.push(line);
  }
  const apart = (a, b) => a.right <= b.left + slack || b.right <= a.left + slack || a.bottom <= b.top + slack || b.bottom <= a.top + slack;
  for (let i = 0; i < lines.length; ++i) {
    for (let j = i + 1; j < lines.length; ++j) if (!apart(lines[i], lines[j])) return false;
  }
  for (const box of windowElement().querySelectorAll('input[type=text]')) {
    if (box.scrollWidth > box.clientWidth || box.scrollHeight > box.clientHeight) return false;
  }
  return true;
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
  WireBoxes();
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
  // Text spacing set after the start changes the groups' titles, which the layout leaves to
  // their text: the window is fitted again.
  const titles = new ResizeObserver(() => requestAnimationFrame(Fit));
  for (const title of $('client').querySelectorAll('legend')) titles.observe(title);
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
