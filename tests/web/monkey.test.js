// A random walk through the page in the browser: clicks, taps and keys on any control, boxes and
// the prompt answered at random, and after every step the page compared with the record as the
// game itself shows it (Module._BempoShownFields()). BEMPO_MONKEY_SEED repeats a walk's steps
// (the game draws its own secrets); BEMPO_MONKEY_STEPS sets its length.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {chordKeys, engine, openGame, startBrowser} from './support/browser.js';
import {keyValue} from './support/webdriver.js';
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
  // Checked again once the event that calls it has been handled whole (its listeners, its
  // default action, the click after a mouseup), not in the middle of its dispatch.
  const recheck = () => setTimeout(() => { for (const check of changed) check(); });
  document.addEventListener('click', () => { ++clicks; recheck(); }, true);
  // The input events seen since the last look: where the driver is not waited for before the
  // step's call (see StepInput), that call waits until the page has seen all of the step's.
  const seen = {keydown: 0, keyup: 0, pointerdown: 0, pointerup: 0};
  for (const type of Object.keys(seen)) addEventListener(type, () => { ++seen[type]; recheck(); }, true);
  addEventListener('pointercancel', () => { ++seen.pointerup; recheck(); }, true);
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
  window.bempoStep = async (clicksBefore, call = null, input = null) => {
    if (input) await until(() => Object.entries(input).every(([type, count]) => seen[type] >= count), "the step's input");
    if (call === 'unknown control' && document.body.dataset.busy === '0') Module._BempoClick(99);
    if (call === 'tick') Module._BempoTick();
    if (clicksBefore !== null) await until(() => clicks > clicksBefore, 'the click of a tap');
    await until(() => document.querySelector('dialog[open]') || document.body.dataset.busy === '0' ||
                      document.body.classList.contains('ended'), 'a quiet page');
    // As one string: a driver's own encoding of a nested value costs more (BiDi's above all).
    return JSON.stringify(window.bempoLook());
  };

  // Whether what is on top at a point takes a click (a disabled control takes none), and the
  // clicks so far: what a tap there is to be waited for by. (Asked before a tap only: a hit test
  // of every target at each look costs more.)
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
      // (An element without a box has an empty rectangle.)
      const rect = element.getBoundingClientRect();
      if (rect.width < 1 || rect.height < 1 || getComputedStyle(element).visibility === 'hidden') continue;
      targets.push({name: element.id || element.tagName, x: rect.left + rect.width / 2, y: rect.top + rect.height / 2});
    }
    const guess = document.getElementById('Tebakan');
    const selected = selectedAtKey;
    selectedAtKey = null;
    tripleClicked = false;
    for (const type of Object.keys(seen)) seen[type] = 0;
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

// A step's input, sent as one call of the driver where it takes a whole sequence (WebDriver
// Actions, BiDi input.performActions: the pointer's and the keys' actions side by side, tick by
// tick), or (CDP) as raw events all sent at once, in order. Under CDP the page's call that ends
// the step goes out with them, and waits in the page until it has seen the step's events (want).
// Elsewhere that call waits for the driver's answer: WebKitWebDriver runs one command after the
// other anyway, and Firefox's actions took some 40 ms longer when a call of the page ended while
// they were under way.
class StepInput {
  constructor(page) {
    this.page = page;
    this.want = {keydown: 0, keyup: 0, pointerdown: 0, pointerup: 0};
    this.sent = [];
    this.counted = true;  // false: some of it makes no event the page counts (CDP's typed text)
    this.sources = new Map();  // WebDriver and BiDi: id -> input source
    this.ticks = 0;
  }

  // Actions of one source from the next tick on, the others pausing meanwhile.
  add(id, parameters, type, actions) {
    if (!this.sources.has(id)) this.sources.set(id, {type, id, ...(parameters ? {parameters} : {}), actions: []});
    const source = this.sources.get(id);
    while (source.actions.length < this.ticks) source.actions.push({type: 'pause', duration: 0});
    source.actions.push(...actions);
    this.ticks = source.actions.length;
  }

  cdp(method, params) {
    this.sent.push(this.page.bempoInput.send(method, params));
  }

  // Clicks of the mouse at a point, count of them in a row (a triple click where it is 3).
  click(x, y, count = 1) {
    x = Math.round(x);
    y = Math.round(y);
    this.want.pointerdown += count;
    this.want.pointerup += count;
    if (engine === 'chromium') {
      this.cdp('Input.dispatchMouseEvent', {type: 'mouseMoved', x, y, button: 'none', buttons: 0});
      for (let n = 1; n <= count; ++n) {
        this.cdp('Input.dispatchMouseEvent', {type: 'mousePressed', x, y, button: 'left', buttons: 1, clickCount: n});
        this.cdp('Input.dispatchMouseEvent', {type: 'mouseReleased', x, y, button: 'left', buttons: 0, clickCount: n});
      }
      return;
    }
    const press = [{type: 'pointerDown', button: 0}, {type: 'pointerUp', button: 0}];
    this.add(engine === 'firefox' ? '__puppeteer_mouse' : 'mouse', {pointerType: 'mouse'}, 'pointer',
             [{type: 'pointerMove', x, y, origin: 'viewport'}, ...Array.from({length: count}, () => press).flat()]);
  }

  tap(x, y) {
    x = Math.round(x);
    y = Math.round(y);
    this.want.pointerdown += 1;
    this.want.pointerup += 1;
    if (engine === 'chromium') {
      // The click of a tap comes sooner when the touch is waited for before the page's call.
      this.counted = false;
      this.cdp('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x, y}]});
      this.cdp('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: [{x, y}]});
      return;
    }
    this.add(engine === 'firefox' ? 'bempo_touch' : 'finger', {pointerType: 'touch'}, 'pointer',
             [{type: 'pointerMove', x, y, origin: 'viewport'}, {type: 'pointerDown', button: 0}, {type: 'pointerUp', button: 0}]);
  }

  // Keys down and up as [type, name] pairs, names as puppeteer's ("KeyA", "Control", "é").
  keys(sequence) {
    for (const [type] of sequence) ++this.want[type === 'down' ? 'keydown' : 'keyup'];
    if (engine === 'chromium') {
      // puppeteer's keyboard sends each event as it is called, so these go out in order too.
      this.sent.push(...sequence.map(([type, name]) => this.page.keyboard[type](name)));
      return;
    }
    this.add(engine === 'firefox' ? '__puppeteer_keyboard' : 'keyboard', null, 'key',
             sequence.map(([type, name]) => ({type: type === 'down' ? 'keyDown' : 'keyUp', value: keyValue(name)})));
  }

  // A key with modifiers written as in "Control+Shift+KeyA".
  chord(keys) {
    this.keys(chordKeys(keys));
  }

  // Text typed as keys, as puppeteer's keyboard.type does (CDP: a character that is no key of
  // its keyboard is inserted as text, which the page sees as no key).
  type(text) {
    for (const char of text) {
      if (engine === 'chromium' && !this.page.keyboard.charIsKey(char)) {
        this.counted = false;
        this.sent.push(this.page.keyboard.sendCharacter(char));
      } else {
        this.keys([['down', char], ['up', char]]);
      }
    }
  }

  // A click on a button of the open box or prompt, at the centre the last look saw it at (the
  // page has not moved since), as page.click would find it but without asking the page again.
  async clickButton(look, selector) {
    const target = look.targets.find(({name}) => `#${name}` === selector);
    if (target) return this.click(target.x, target.y);
    this.counted = false;
    await this.flush();
    await this.page.click(selector);
  }

  // Sends the sequence built so far.
  sendActions() {
    const sources = [...this.sources.values()];
    this.sources.clear();
    this.ticks = 0;
    if (sources.length && engine === 'firefox') this.sent.push(this.page.mainFrame().browsingContext.performActions(sources));
    if (sources.length && engine === 'webkit') this.sent.push(this.page.actions(...sources));
  }

  async flush() {
    this.sendActions();
    await Promise.all(this.sent);
  }

  // Sends what is not sent yet; resolves to the events the page is to wait for, or to null
  // once the driver has answered for all of it.
  async send() {
    if (engine !== 'chromium' || !this.counted) {
      await this.flush();
      return null;
    }
    this.sendActions();
    return this.want;
  }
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
    if (engine === 'chromium') page.bempoInput = await page.createCDPSession();
    return page;
  };
  // Chromium loads the next game's page while the walk plays (a second page there takes neither
  // the focus nor the visibility from the first; in Firefox it takes both, WebKit has one window).
  const spare = () => {
    if (engine !== 'chromium') return null;
    const opening = open();
    opening.catch(() => {});  // awaited when it is wanted
    return opening;
  };
  let page = await open();
  let next = spare();
  const trail = [];
  // Each kind of step: how many, and the time they took.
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
      const input = new StepInput(page);
      const started = performance.now();
      if (look.dialog && chance(0.75)) {
        // Answer the box or the prompt in one of its ways.
        if (look.dialog.id === 'prompt') {
          const answer = pick([secret.kMessageCode, secret.kRevealCode, '', 'xxxxxx', '40291', null]);
          const how = pick(['Enter', 'Escape', '#promptOK', '#promptCancel']);
          action = `prompt: ${answer} ${how}`;
          if (answer !== null) input.type(answer);
          await (how.startsWith('#') ? input.clickButton(look, how) : input.chord(how));
        } else {
          const how = pick(['Enter', 'Escape', 'KeyY', 'Space', '#boxButton']);
          action = `box: ${how}`;
          await (how.startsWith('#') ? input.clickButton(look, how) : input.chord(how));
        }
      } else {
        const kind = random();
        if (kind < 0.35 && look.targets.length) {
          const target = pick(look.targets);
          action = `click ${target.name}`;
          input.click(target.x, target.y);
        } else if (kind < 0.43 && look.targets.length) {
          const target = pick(look.targets);
          action = `tap ${target.name}`;
          clicksBefore = await page.evaluate((x, y) => bempoTapAt(x, y), target.x, target.y);
          input.tap(target.x, target.y);
        } else if (kind < 0.75) {
          const keysText = chance(0.005) ? pick(endingKeys) : pick(keys);
          action = `key ${keysText}`;
          input.chord(keysText);
        } else if (kind < 0.93) {
          const guess = pick(guesses);
          action = `type ${guess}`;
          const box = look.targets.find((target) => target.name === 'Tebakan');
          // A triple click, then the keys.
          if (box) input.click(box.x, box.y, 3);
          input.type(guess);
          // The triple click selects the box's text, also where the driver counts clicks its
          // own way (Firefox) and where the clicks and the keys go out by two sessions at once
          // (Chromium): the page tells at the first key whether all of it was selected (under
          // CDP a character that is no key comes as text, before any key).
          const keyFirst = engine !== 'chromium' || page.keyboard.charIsKey(guess[0]);
          if (box && engine !== 'webkit' && keyFirst && look.guess.enabled && !look.dialog) checkSelected = true;
        } else if (kind < 0.99) {
          action = 'a control the game does not have';
          call = 'unknown control';
        } else {
          action = 'a tick of the title';
          call = 'tick';
        }
      }
      trail.push(action);
      const want = await input.send();
      const [looked] = await Promise.all([page.evaluate((clicksBefore, call, want) => bempoStep(clicksBefore, call, want), clicksBefore, call, want),
                                          ...input.sent]);
      look = JSON.parse(looked);
      const kind = kinds.get(action.split(/[: ]/)[0]) ?? {count: 0, time: 0};
      kinds.set(action.split(/[: ]/)[0], {count: kind.count + 1, time: kind.time + performance.now() - started});
      const where = () => `seed ${seed} (BEMPO_MONKEY_SEED=${seed}), game ${games}, step ${step}; the last steps: ${trail.slice(-12).join('; ')}`;
      assert.deepEqual(look.faults, [], where());
      if (checkSelected) assert.equal(look.selectedAtKey, true, `the triple click selects the guess box's text; ${where()}`);
      assert.deepEqual(page.errors, [], where());
      if (look.ended) {
        // The game has ended for good: a new page goes on with the walk.
        await page.closeGame();
        page = await (next ?? open());
        next = spare();
        look = await page.evaluate(() => bempoLook());
        ++games;
      }
    }
  } catch (error) {
    // A failure of the browser itself (a timeout) names the walk too.
    if (!(error instanceof assert.AssertionError)) console.log(`seed ${seed}, game ${games}, the last steps: ${trail.slice(-12).join('; ')}`);
    throw error;
  } finally {
    console.log(`the walk's steps: ${[...kinds].map(([name, {count, time}]) => `${name} ${count} (${(time / count).toFixed(2)} ms)`).join(', ')}`);
    await page.closeGame();
    if (next) await (await next).closeGame();
  }
});
