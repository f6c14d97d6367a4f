// A random walk through the page in the browser: clicks, taps and keys on any control, boxes and
// the prompt answered at random, and after every step the page compared with the record as the
// game itself shows it (Module._BempoShownFields()). BEMPO_MONKEY_SEED repeats a walk's steps
// (the game draws its own secrets); BEMPO_MONKEY_STEPS sets its length.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {chord, clickAndType, engine, openGame, startBrowser, tap, typeText} from './support/browser.js';
import {secret} from './support/texts.js';

const seed = Number(process.env.BEMPO_MONKEY_SEED ?? Math.floor(Math.random() * 2 ** 32));
const steps = Number(process.env.BEMPO_MONKEY_STEPS ?? 2000);

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.close(); });

// mulberry32: a small generator whose walks repeat from the seed.
function generator(state) {
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 2 ** 32;
  };
}

// Runs in the page before its scripts: the comparison of the page with the record, and what the
// monkey can reach. The text the player types is the page's until the next paint.
function installWatch() {
  window.bempoTyped = false;
  document.addEventListener('input', (event) => { if (event.target.closest('#client')) window.bempoTyped = true; }, true);
  // The clicks the page has seen, so that a tap is waited for by its click.
  let clicks = 0;
  // Whether the guess box's text was all selected when the first key after a triple click on
  // it came (null: no such key since the last look).
  let tripleClicked = false;
  let selectedAtKey = null;
  document.addEventListener('click', (event) => {
    if (event.target.id === 'Tebakan') tripleClicked = event.detail === 3;
  }, true);
  document.addEventListener('keydown', (event) => {
    if (!tripleClicked || event.target.id !== 'Tebakan') return;
    tripleClicked = false;
    selectedAtKey = event.target.selectionStart === 0 && event.target.selectionEnd === event.target.value.length;
  }, true);
  const changed = new Set();
  const recheck = () => { for (const check of changed) check(); };
  document.addEventListener('click', () => { ++clicks; recheck(); }, true);
  let wrapped = false;
  const plain = (caption) => caption.replace(/&(.)/g, '$1');
  const probe = () => {
    let element = document.getElementById('bempoProbe');
    if (!element) {
      element = document.createElement('span');
      element.id = 'bempoProbe';
      element.hidden = true;
      document.body.append(element);
    }
    return element;
  };
  // A colour of the record as the page computes it, each one worked out once: setting the
  // probe makes the next read recompute the page's style.
  const colours = new Map();
  const colour = (value) => {
    if (!colours.has(value)) {
      const element = probe();
      element.style.color = value.startsWith('#') ? value : `var(--${value})`;
      colours.set(value, getComputedStyle(element).color);
    }
    return colours.get(value);
  };
  const shown = (element) => element.getClientRects().length > 0 && getComputedStyle(element).visibility !== 'hidden';

  // Resolves once the condition holds, checked again as the page changes and as clicks come;
  // fails after a while with what it waited for.
  const until = (condition, what) => new Promise((resolve, reject) => {
    if (condition()) return resolve();
    const observer = new MutationObserver(() => check());
    const timer = setTimeout(() => { stop(); reject(new Error(`waited in vain for ${what}`)); }, 10000);
    const stop = () => { observer.disconnect(); changed.delete(check); clearTimeout(timer); };
    const check = () => { if (condition()) { stop(); resolve(); } };
    observer.observe(document.documentElement, {attributes: true, subtree: true, attributeFilter: ['data-busy', 'open', 'class']});
    changed.add(check);
  });

  // One step's end, in one call: the step's own call of the game where it is one (a control
  // the game does not have; a tick of the title, which the walk gives itself rather than wait
  // for the page's timer), the click a tap makes (when it hits what takes one), then the page
  // quiet (a box or the prompt open, no handler running, or the game ended), then the look.
  window.bempoStep = async (clicksBefore, call = null) => {
    if (call === 'unknown control' && document.body.dataset.busy === '0') Module._BempoClick(99);
    if (call === 'tick') Module._BempoTick();
    if (clicksBefore !== null) await until(() => clicks > clicksBefore, 'the click of a tap');
    await until(() => document.querySelector('dialog[open]') || document.body.dataset.busy === '0' ||
                      document.body.classList.contains('ended'), 'a quiet page');
    return window.bempoLook();
  };

  // Whether what is on top at a point takes a click (a disabled control takes none), and the
  // clicks so far: what a tap there is to be waited for by.
  window.bempoTapAt = (x, y) => {
    const hit = document.elementFromPoint(x, y);
    return hit !== null && !hit.closest('button:disabled, input:disabled, select:disabled, textarea:disabled') ? clicks : null;
  };

  window.bempoLook = () => {
    if (!wrapped && window.BempoPage) {
      // A paint writes the record's text over the typed one: from then on they must agree.
      const render = BempoPage.Render;
      BempoPage.Render = (rows) => {
        window.bempoTyped = false;
        render(rows);
      };
      wrapped = true;
    }
    const ended = document.body.classList.contains('ended');
    const dialog = document.querySelector('dialog[open]');
    Module._BempoShownFields();
    const rows = BempoPage.shownFields;
    const faults = [];
    const lists = new Map();
    for (const row of rows) {
      const [control, property, value] = row;
      const element = document.getElementById(control);
      if (!element) {
        faults.push(`${control}: no element`);
        continue;
      }
      const isMenuItem = element.closest('#menubar') !== null;
      const fault = (seen) => faults.push(`${control}.${property}: the record has ${JSON.stringify(value)}, the page ${JSON.stringify(seen)}`);
      const on = value === '1';
      switch (property) {
        case 'Caption': {
          let seen;
          if (element.contains(document.getElementById('menubar'))) {
            seen = document.querySelector('title').textContent;
            if (seen !== value) fault(seen);
          } else {
            seen = element.textContent.replace(element.dataset.shortcut ?? '', '');
            if (seen !== plain(value)) fault(seen);
          }
          break;
        }
        case 'Text':
          if (!window.bempoTyped && element.value !== value) fault(element.value);
          break;
        case 'Visible':
          if (element.hidden !== !on) fault(element.hidden ? 'hidden' : 'shown');
          break;
        case 'Enabled': {
          const disabled = !on || ended;
          if (isMenuItem) {
            if ((element.getAttribute('aria-disabled') === 'true') !== disabled) fault(element.getAttribute('aria-disabled'));
          } else {
            for (const control of [element, ...element.querySelectorAll('input')]) {
              if (control.disabled !== disabled) fault(`${control.id || control.value} disabled ${control.disabled}`);
            }
          }
          break;
        }
        case 'ItemIndex': {
          const index = [...element.querySelectorAll('input[type=radio]')].findIndex((radio) => radio.checked);
          if (index !== +value) fault(index);
          break;
        }
        case 'Color':
          if (getComputedStyle(element).backgroundColor !== colour(value)) fault(getComputedStyle(element).backgroundColor);
          break;
        case 'Font.Color':
          if (getComputedStyle(element).color !== colour(value)) fault(getComputedStyle(element).color);
          break;
        case 'AccessibleName':
          if ((element.getAttribute('aria-label') ?? '') !== value) fault(element.getAttribute('aria-label'));
          break;
        case 'Announcement':
          break;  // said once, through the live region: what a reader hears is tests/reader's
        case 'Items':
          if (!lists.has(element)) lists.set(element, []);
          lists.get(element).push(value);
          break;
        default:
          faults.push(`${control}.${property}: a property the page does not know`);
      }
    }
    for (const list of document.querySelectorAll('#client ul')) {
      const seen = [...list.children].map((line) => line.textContent);
      const wanted = lists.get(list) ?? [];
      if (JSON.stringify(seen) !== JSON.stringify(wanted)) faults.push(`${list.id}.Items: the record has ${JSON.stringify(wanted)}, the page ${JSON.stringify(seen)}`);
    }
    // What can be pointed at now: the controls of the window, the menu's items, the dialog's.
    const targets = [];
    for (const element of document.querySelectorAll('#client *, #menubar [role=menuitem], dialog[open] button, dialog[open] input')) {
      if (!shown(element)) continue;
      const rect = element.getBoundingClientRect();
      if (rect.width < 1 || rect.height < 1) continue;
      targets.push({name: element.id || element.tagName, x: rect.left + rect.width / 2, y: rect.top + rect.height / 2});
    }
    const guess = document.getElementById('Tebakan');
    const selected = selectedAtKey;
    selectedAtKey = null;
    tripleClicked = false;
    return {
      selectedAtKey: selected,
      faults,
      dialog: dialog ? {id: dialog.id, button: dialog.dataset.button ?? null} : null,
      busy: document.body.dataset.busy,
      ended,
      digits: ['D1', 'D2', 'D3', 'D4'].map((id) => document.getElementById(id).textContent).join(''),
      guess: {enabled: !guess.disabled},
      targets,
    };
  };
}

const keys = ['F1', 'F2', 'F3', 'F4', 'Enter', 'Escape', 'Tab', 'Space', 'ArrowDown', 'ArrowUp', 'ArrowLeft',
              'ArrowRight', 'Backspace', 'Digit1', 'Digit7', 'KeyA', 'KeyB', 'KeyY', 'KeyM', 'Alt',
              'Control+KeyA', 'Control+KeyP', 'Control+KeyR', 'Control+F1', 'Alt+KeyB', 'Shift+F2', 'Shift+Tab'];
// Keys that end the game: rarer, or the walk would spend itself on new pages.
const endingKeys = ['Control+KeyE', 'Alt+F4'];

// A click on a button of the open box or prompt, at the centre the last look saw it at (the
// page has not moved since), as page.click would find it but without asking the page again.
async function clickButton(page, look, selector) {
  const target = look.targets.find(({name}) => `#${name}` === selector);
  await (target ? page.mouse.click(target.x, target.y) : page.click(selector));
}

test(`a random walk of ${steps} steps keeps the page showing the record (seed ${seed})`, async () => {
  const random = generator(seed);
  const pick = (list) => list[Math.floor(random() * list.length)];
  const chance = (p) => random() < p;
  const open = async () => {
    const page = await openGame(session, {
      viewport: {width: 800, height: 600, hasTouch: true},
      beforeLoad: (page) => page.evaluateOnNewDocument(installWatch),
    });
    return page;
  };
  let page = await open();
  const trail = [];
  // Each kind of step: how many, and the time their actions and their reading took.
  const kinds = new Map();
  let games = 1;
  try {
    let look = await page.evaluate(() => bempoLook());
    for (let step = 0; step < steps; ++step) {
      let clicksBefore = null;
      let checkSelected = false;
      let call = null;
      const guesses = ['1234', '9876', '0000', look.digits, secret.kRevealWord.toLowerCase(), 'éñ12', '12', `${Math.floor(random() * 1e4)}`.padStart(4, '0')];
      let action;
      const started = performance.now();
      if (look.dialog && chance(0.75)) {
        // Answer the box or the prompt in one of its ways.
        if (look.dialog.id === 'prompt') {
          const answer = pick([secret.kMessageCode, secret.kRevealCode, '', 'xxxxxx', '40291', null]);
          const how = pick(['Enter', 'Escape', '#promptOK', '#promptCancel']);
          action = `prompt: ${answer} ${how}`;
          if (answer !== null) await typeText(page, answer);
          await (how.startsWith('#') ? clickButton(page, look, how) : chord(page, how));
        } else {
          const how = pick(['Enter', 'Escape', 'KeyY', 'Space', '#boxButton']);
          action = `box: ${how}`;
          await (how.startsWith('#') ? clickButton(page, look, how) : chord(page, how));
        }
      } else {
        const kind = random();
        if (kind < 0.35 && look.targets.length) {
          const target = pick(look.targets);
          action = `click ${target.name}`;
          await page.mouse.click(target.x, target.y);
        } else if (kind < 0.43 && look.targets.length) {
          const target = pick(look.targets);
          action = `tap ${target.name}`;
          clicksBefore = await page.evaluate((x, y) => bempoTapAt(x, y), target.x, target.y);
          await tap(page, target.x, target.y);
        } else if (kind < 0.75) {
          const keysText = chance(0.005) ? pick(endingKeys) : pick(keys);
          action = `key ${keysText}`;
          await chord(page, keysText);
        } else if (kind < 0.93) {
          const guess = pick(guesses);
          action = `type ${guess}`;
          const box = look.targets.find((target) => target.name === 'Tebakan');
          // A triple click, then the keys (in one call where the driver takes both).
          await (box ? clickAndType(page, box.x, box.y, 3, guess) : typeText(page, guess));
          // The triple click selects the box's text, also where the driver counts clicks its
          // own way: the page tells at the first key whether all of it was selected.
          if (box && engine === 'firefox' && look.guess.enabled && !look.dialog) checkSelected = true;
        } else if (kind < 0.99) {
          action = 'a control the game does not have';
          call = 'unknown control';
        } else {
          action = 'a tick of the title';
          call = 'tick';
        }
      }
      trail.push(action);
      const acted = performance.now();
      look = await page.evaluate((clicksBefore, call) => bempoStep(clicksBefore, call), clicksBefore, call);
      const kind = kinds.get(action.split(/[: ]/)[0]) ?? {count: 0, acting: 0, reading: 0};
      kinds.set(action.split(/[: ]/)[0], {count: kind.count + 1, acting: kind.acting + acted - started, reading: kind.reading + performance.now() - acted});
      const where = () => `seed ${seed} (BEMPO_MONKEY_SEED=${seed}), game ${games}, step ${step}; the last steps: ${trail.slice(-12).join('; ')}`;
      assert.deepEqual(look.faults, [], where());
      if (checkSelected) assert.equal(look.selectedAtKey, true, `the triple click selects the guess box's text; ${where()}`);
      assert.deepEqual(page.errors, [], where());
      if (look.ended) {
        // The game has ended for good: a new page goes on with the walk.
        await page.closeGame();
        page = await open();
        look = await page.evaluate(() => bempoLook());
        ++games;
      }
    }
  } catch (error) {
    // A failure of the browser itself (a timeout) names the walk too.
    if (!(error instanceof assert.AssertionError)) console.log(`seed ${seed}, game ${games}, the last steps: ${trail.slice(-12).join('; ')}`);
    throw error;
  } finally {
    console.log(`the walk's steps: ${[...kinds].map(([name, {count, acting, reading}]) =>
      `${name} ${count} (${(acting / count).toFixed(2)} + ${(reading / count).toFixed(2)} ms)`).join(', ')}`);
    await page.closeGame();
  }
});
