// Painting the record: the rows the C++ side hands over (control, property, value) written to
// the page's elements by their ids, each touched only where it differs. Part of the page script
// (web/page.js.in).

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
      SetColour(element, 'backgroundColor', value);
      break;
    case 'Font.Color':
      SetColour(element, 'color', value);
      break;
    case 'AccessibleName':
      SetAttribute(element, 'aria-label', value || null);
      break;
    case 'Announcement':
      Announce(element, value);
      break;
  }
}

// New lines are appended, so the list keeps its scroll position.
function RenderList(list, lines) {
  const shown = list.children;
  let prefix = shown.length <= lines.length;
  for (let i = 0; prefix && i < shown.length; ++i) prefix = shown[i].textContent === lines[i];
  if (!prefix) list.replaceChildren();
  // A longer line may not fit the window's design.
  if (lines.length > shown.length) requestAnimationFrame(Fit);
  for (let i = shown.length; i < lines.length; ++i) {
    const line = document.createElement('li');
    line.textContent = lines[i];
    line.tabIndex = -1;
    line.setAttribute('role', 'option');
    list.append(line);
  }
}

// What a screen reader is told once (the record's announcements): each row's text when it
// changes to one, through the live region, once no box is open (a box that comes with it
// first; the region is out of reach while a modal box is open).
const announced = new Map();
const toAnnounce = [];

function Announce(element, text) {
  if (announced.get(element) === text) return;
  announced.set(element, text);
  if (!text) return;
  toAnnounce.push(text);
  SayAnnouncements();
}

let fresh = '';  // what the region was given in this task: a box opening now takes it back

function SayAnnouncements() {
  if (boxOpen || afterBox || !toAnnounce.length) return;
  fresh = toAnnounce.splice(0).join('. ');
  $('announce').textContent = fresh;
  queueMicrotask(() => { fresh = ''; });
}
