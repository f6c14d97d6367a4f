// The controls: each control's event wired to its session call, and the guess box's own ways
// (capitals as typed, its text selected when tabbed into). Part of the page script
// (web/page.js.in).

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

// A list's lines are walked by the keys, as in a desktop list: the line the keys reach takes
// the focus, so that a screen reader says it.
function ListKey(event) {
  const list = event.currentTarget;
  const lines = [...list.children];
  if (!lines.length || event.altKey || event.ctrlKey || event.metaKey) return;
  const at = lines.indexOf(document.activeElement);
  const to = {ArrowDown: at + 1, ArrowUp: at < 0 ? 0 : at - 1, Home: 0, End: lines.length - 1}[event.key];
  if (to === undefined) return;
  event.preventDefault();
  const line = lines[Math.max(0, Math.min(lines.length - 1, to))];
  for (const other of lines) other.setAttribute('aria-selected', String(other === line));
  line.focus();
  line.scrollIntoView({block: 'nearest'});
}

function WireControls() {
  for (const list of document.querySelectorAll('#client [role=listbox]')) list.addEventListener('keydown', ListKey);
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
