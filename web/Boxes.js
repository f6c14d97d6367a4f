// The boxes and the prompt: modal <dialog>s that the C++ side waits for (through Asyncify),
// with the desktop's keys. Part of the page script (web/page.js.in).

const kYes = 0;
const kIcons = ['', 'information', 'error', 'question'];
const buttons = [];  // each button's caption (MessageButton), as the C++ side tells it

let focusBeforeBox = null;

// After a box closes: the announcements wait this long, so that Firefox has the page back in
// its accessibility tree when its live region changes (sooner, Orca says the change but not the
// control that took the focus, or nothing).
const kAnnounceAfterBoxMs = 500;
let afterBox = 0;  // the timer that says the announcements after a box

function OpenDialog(dialog, focus, then) {
  boxOpen = true;
  Busy(true);
  focusBeforeBox = document.activeElement;
  // What the live region said is not said again when the box has closed; what it was given
  // with the box (a guess that wins) is said then, as the region is out of reach meanwhile.
  if (fresh) toAnnounce.unshift(fresh);
  fresh = '';
  $('announce').textContent = '';
  dialog.showModal();
  if (!then) {
    focus.focus();
    return;
  }
  // Firefox tells a reader that the modal box is a window of its own as the focus first comes
  // into it, and Orca then leaves the mode in which keys reach an edit box: the edit box takes
  // the focus once that is told.
  document.activeElement.blur();
  focusLater = () => {
    focusLater = null;
    focus.focus();
    then();
  };
  requestAnimationFrame(() => requestAnimationFrame(() => {
    if (focusLater && dialog.matches(':modal')) focusLater();
  }));
}

// A key pressed before the prompt's edit box took the focus: the box takes it now, and the
// key is the prompt's (web/Keys.js offers every key here first while a box is open).
let focusLater = null;
function KeyBeforeFocus(event) {
  if (!focusLater) return;
  focusLater();
  if (event.key === 'Escape' || event.key === 'Enter') PromptKey(event);
}

function CloseDialog(dialog, done) {
  focusLater = null;
  dialog.close();
  boxOpen = false;
  if (focusBeforeBox && document.contains(focusBeforeBox)) focusBeforeBox.focus();
  // Where that control can no longer take the focus (the handler disabled it), WebKit leaves
  // the focus on the closed box's button: nothing in a closed box keeps it.
  if (dialog.contains(document.activeElement)) document.activeElement.blur();
  // None while the handler goes on: it may give some before the page is back.
  clearTimeout(afterBox);
  afterBox = -1;
  done();
  // Once the page is back in the accessibility tree, after the focus, so that a reader says
  // the control first and then this (none while a box that came meanwhile is open).
  afterBox = setTimeout(() => {
    afterBox = 0;
    SayAnnouncements();
  }, kAnnounceAfterBoxMs);
}

let closeBox = null;

function ShowBox(caption, text, icon, button, done) {
  $('boxCaption').textContent = caption;
  // Named by the attribute as well: Chromium names a box shown again by its old caption's
  // element not at all.
  $('box').setAttribute('aria-label', caption);
  $('boxText').textContent = text.replace(/\r/g, '\n');
  $('box').className = kIcons[icon];
  SetCaption($('boxButton'), buttons[button]);
  $('box').dataset.button = button;
  closeBox = () => {
    closeBox = null;
    CloseDialog($('box'), done);
  };
  OpenDialog($('box'), $('boxButton'));
  FitText($('box'), $('boxText'));
}

// Each line of a box stays one line: on a narrow screen the text gets smaller instead, down to
// three quarters of its size; narrower still, its lines wrap rather than shrink past reading.
function FitText(dialog, text) {
  const room = document.documentElement.clientWidth - 8;
  text.style.fontSize = '';
  text.classList.remove('wrapped');
  const full = parseFloat(getComputedStyle(text).fontSize);
  let size = full;
  while (dialog.offsetWidth > room && size - 0.5 >= full * 0.75) {
    size -= 0.5;
    text.style.fontSize = size + 'px';
  }
  if (dialog.offsetWidth > room) text.classList.add('wrapped');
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
  $('prompt').setAttribute('aria-label', caption);
  $('promptText').textContent = prompt;
  const input = $('promptInput');
  input.value = initial;
  closePrompt = (answer) => {
    closePrompt = null;
    CloseDialog($('prompt'), () => done(answer));
  };
  OpenDialog($('prompt'), input, () => input.select());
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

function WireBoxes() {
  $('box').addEventListener('keydown', BoxKey);
  $('boxButton').addEventListener('click', () => closeBox && closeBox());
  $('prompt').addEventListener('keydown', PromptKey);
  $('promptOK').addEventListener('click', () => closePrompt && closePrompt($('promptInput').value));
  $('promptCancel').addEventListener('click', () => closePrompt && closePrompt(null));
  for (const dialog of [$('box'), $('prompt')]) dialog.addEventListener('cancel', (event) => event.preventDefault());
}
