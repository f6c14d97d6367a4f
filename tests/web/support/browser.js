// The browsers that play the page, and the helpers the tests share: open the game, wait until
// it is quiet, answer its boxes, read its record off the page.
//
// BEMPO_BROWSER picks the engine (node run.js runs the tests once in each):
//   chromium  Debian's chromium through puppeteer-core (Chrome DevTools Protocol);
//   firefox   Debian's firefox-esr through puppeteer-core (WebDriver BiDi);
//   webkit    WebKitGTK's MiniBrowser through WebKitWebDriver (W3C WebDriver, support/webdriver.js,
//             which offers the part of puppeteer's Page used here), on a private Xvfb display.
// A test written against puppeteer's Page runs in all three.
import {execFileSync} from 'node:child_process';
import {mkdirSync, mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import {startDisplay} from './display.js';
import {serveSite} from './server.js';
import {expectations} from './texts.js';
import {attachWebKit, keyValue, launchWebKit} from './webdriver.js';

export const engines = ['chromium', 'firefox', 'webkit'];
export const engine = process.env.BEMPO_BROWSER ?? 'chromium';
if (!engines.includes(engine)) throw new Error(`BEMPO_BROWSER is ${engine}, not one of ${engines.join(', ')}`);

export const chromiumPath = process.env.BEMPO_CHROMIUM ?? '/usr/bin/chromium';
export const firefoxPath = process.env.BEMPO_FIREFOX ?? '/usr/bin/firefox-esr';
// The X window class of the engine's windows.
export const windowClass = {chromium: 'chromium', firefox: 'firefox', webkit: 'MiniBrowser'}[engine];
const timeout = 10000;
const defaultViewport = {width: 800, height: 600};

// Starts the server (unless given the origin of one already serving the site) and a browser;
// close() stops both and removes the profile. A browser with a window (headless false, or
// WebKit always) shows it on the display of env, or else on a private Xvfb display; window
// gives the size of its window. engine overrides BEMPO_BROWSER. settings are the player's, as
// each engine takes them: {fontSize, minimumFontSize} (pixels), {forcedColors: true}, {dark: true};
// unsupported(settings) says which of them the engine cannot be given here.
// A plain browser (headless, no settings, arguments, window or display of its own) is the one
// that run.js shares between the test files of an engine where it started one
// (BEMPO_SHARED_BROWSER): the file connects to it, and close() ends only the file's contexts.
export async function startBrowser({engine: name = engine, headless = true, env, args = [], origin, window, settings = {}} = {}) {
  const site = origin ? {origin, served: [], close: async () => {}} : await serveSite();
  const closing = [() => site.close()];
  const close = async () => {
    for (const step of closing.reverse()) await step();
  };
  try {
    const plain = headless && !env && !args.length && !window && !Object.values(settings).some(Boolean);
    const shared = plain && process.env.BEMPO_SHARED_BROWSER ? JSON.parse(process.env.BEMPO_SHARED_BROWSER) : null;
    let browser;
    if (shared?.engine === name) {
      browser = await connectShared(shared, closing);
    } else {
      browser = await launchBrowser(name, {headless, env, args, window, settings}, closing);
    }
    if (name === 'webkit') {
      browser.addSite(site);
      return {engine: name, browser, site, viewport: window ?? defaultViewport, close};
    }
    return {engine: name, browser, site, close};
  } catch (error) {
    await close();
    throw error;
  }
}

// The plain browser of an engine for every test file of a run (run.js): resolves to {shared,
// close()}, shared being what the files' processes are given as BEMPO_SHARED_BROWSER.
export async function startSharedBrowser(name) {
  const closing = [];
  const close = async () => {
    for (const step of closing.reverse()) await step();
  };
  try {
    const browser = await launchBrowser(name, {headless: true, args: [], settings: {}}, closing);
    if (name === 'webkit') return {shared: {engine: name, ...browser.shared}, close};
    const endpoint = browser.wsEndpoint();
    if (name === 'firefox') {
      // Firefox takes one WebDriver BiDi session at a time: this one ends, the process stays,
      // and each file opens a session of its own; at the end the process is ended.
      const child = browser.process();
      await browser.disconnect();
      closing.pop();
      closing.push(() => new Promise((resolve) => {
        if (child.exitCode !== null || child.signalCode !== null) return resolve();
        child.once('exit', resolve);
        child.kill();
      }));
    }
    return {shared: {engine: name, endpoint}, close};
  } catch (error) {
    await close();
    throw error;
  }
}

async function connectShared(shared, closing) {
  if (shared.engine === 'webkit') {
    const browser = attachWebKit(shared);
    closing.push(() => browser.close());
    return browser;
  }
  const browser = await puppeteer.connect({
    browserWSEndpoint: shared.endpoint,
    ...(shared.engine === 'firefox' ? {protocol: 'webDriverBiDi'} : {}),
    defaultViewport,
  });
  // The contexts a failed test left open go with the file.
  closing.push(async () => {
    for (const context of browser.browserContexts()) {
      if (context !== browser.defaultBrowserContext()) await context.close().catch(() => {});
    }
    await browser.disconnect();
  });
  return browser;
}

// Launches the engine's browser; closing gets the steps that end it.
async function launchBrowser(name, {headless, env, args, window, settings}, closing) {
  let browser;
  if (name === 'webkit') {
    let display = env?.DISPLAY ? null : await startDisplay();
    if (display) closing.push(() => display.close());
    browser = await launchWebKit({env: env ?? display.env, args: webKitArguments(settings)});
    closing.push(() => browser.close());
    return browser;
  }
  if (name === 'firefox') {
    browser = await puppeteer.launch({
      browser: 'firefox',
      executablePath: firefoxPath,
      headless,
      env,
      args: [...(window ? [`--width=${window.width}`, `--height=${window.height}`] : []), ...args],
      extraPrefsFirefox: firefoxPreferences(settings),
      defaultViewport: headless ? defaultViewport : null,
    });
  } else {
    const profile = mkdtempSync(path.join(tmpdir(), 'bempo-chromium-'));
    closing.push(() => rmSync(profile, {recursive: true, force: true}));
    if (settings.minimumFontSize || settings.fontSize) {
      mkdirSync(path.join(profile, 'Default'));
      writeFileSync(path.join(profile, 'Default', 'Preferences'), JSON.stringify({webkit: {webprefs: {
        ...(settings.minimumFontSize ? {minimum_font_size: settings.minimumFontSize} : {}),
        ...(settings.fontSize ? {default_font_size: settings.fontSize} : {}),
      }}}));
    }
    browser = await puppeteer.launch({
      executablePath: chromiumPath,
      headless,
      env,
      args: [
        ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
        '--disable-gpu',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
        '--no-first-run',
        '--no-default-browser-check',
        `--user-data-dir=${profile}`,
        ...(window ? [`--window-size=${window.width},${window.height}`, '--window-position=0,0'] : []),
        ...args,
      ],
      defaultViewport: headless ? defaultViewport : null,
    });
  }
  closing.push(() => browser.close());
  return browser;
}

// Chromium takes forced colours and the colour scheme as emulated media (openGame), Firefox as
// preferences, WebKitGTK's MiniBrowser the dark scheme as an option; MiniBrowser offers no
// minimum font size, and WebKitGTK has no forced colours.
function firefoxPreferences({fontSize, minimumFontSize, forcedColors, dark}) {
  return {
    ...(fontSize ? {'font.size.variable.x-western': fontSize} : {}),
    ...(minimumFontSize ? {'font.minimum-size.x-western': minimumFontSize} : {}),
    ...(forcedColors ? {'browser.display.document_color_use': 2} : {}),
    ...(dark ? {'layout.css.prefers-color-scheme.content-override': 0} : {}),
  };
}
const webKitArguments = ({dark}) => (dark ? ['--dark-mode'] : []);

export function unsupported(settings, name = engine) {
  if (name === 'webkit' && settings.forcedColors) return 'WebKitGTK has no forced colours mode to emulate';
  if (name === 'webkit' && (settings.minimumFontSize || settings.fontSize)) return 'MiniBrowser takes no font size';
  return null;
}

// The emulated media that a Chromium page is given for the settings.
export async function emulateSettings(page, {forcedColors, dark} = {}) {
  if (engine !== 'chromium' || !(forcedColors || dark)) return;
  const client = await page.createCDPSession();
  await client.send('Emulation.setEmulatedMedia', {features: [
    ...(forcedColors ? [{name: 'forced-colors', value: 'active'}] : []),
    ...(dark ? [{name: 'prefers-color-scheme', value: 'dark'}] : []),
  ]});
  page.settingsSession = client;
}

// A fresh run of the game in a context of its own (no cache, no service worker shared with
// other runs), loaded up to the start-up notice. Every request the page makes is kept.
export async function openGame(session, {viewport, beforeLoad} = {}) {
  const context = await session.browser.createBrowserContext();
  const page = await context.newPage();
  page.setDefaultTimeout(timeout);
  // WebKit's contexts share its one window, whose size the last game may have changed.
  if (viewport ?? session.viewport) await page.setViewport(viewport ?? session.viewport);
  if (page.on) {
    page.requests = [];
    page.on('request', (request) => page.requests.push(request.url()));
    page.errors = [];
    page.on('pageerror', (error) => page.errors.push(error.message));
    // puppeteer's BiDi pages (Firefox) read only count, CDP pages count or clickCount: a triple
    // click by either, of an element or of the mouse at a point.
    const click = page.click.bind(page);
    page.click = (selector, {clickCount, ...options} = {}) => click(selector, {count: clickCount, ...options});
    const mouseClick = page.mouse.click.bind(page.mouse);
    page.mouse.click = (x, y, {clickCount, ...options} = {}) => mouseClick(x, y, {count: clickCount, ...options});
    // And their keyboard knows the space bar only as ' '.
    for (const method of ['press', 'down', 'up']) {
      const send = page.keyboard[method].bind(page.keyboard);
      page.keyboard[method] = (key, ...rest) => send(key === 'Space' ? ' ' : key, ...rest);
    }
  }
  if (beforeLoad) await beforeLoad(page);
  await page.goto(session.site.origin + '/', {waitUntil: 'load'});
  await page.waitForFunction(() => performance.getEntriesByName('bempo-ready').length > 0);
  await settle(page);
  page.closeGame = () => context.close();
  return page;
}

// Waits until a box or the prompt is open, or until no handler runs and the page is
// repainted. Resolves to the open dialog's id, or null.
export async function settle(page) {
  const handle = await page.waitForFunction(() => {
    // A box is open once one of its controls has the focus (the prompt's edit box takes it
    // a frame after the prompt itself).
    const dialog = document.querySelector('dialog[open]');
    if (dialog) return dialog.contains(document.activeElement) && document.activeElement !== dialog && {id: dialog.id};
    return document.body.dataset.busy === '0' ? {id: null} : false;
  }, {polling: 'raf'});
  return (await handle.jsonValue()).id;
}

// The open box or prompt as the player sees it.
export function readDialog(page) {
  return page.evaluate(() => {
    const dialog = document.querySelector('dialog[open]');
    if (!dialog) return null;
    const byId = (id) => (id ? document.getElementById(id) : null);
    const shown = (element) => element.getClientRects().length > 0 && getComputedStyle(element).visibility !== 'hidden';
    return {
      id: dialog.id,
      role: dialog.getAttribute('role'),
      modal: dialog.matches(':modal'),
      caption: dialog.getAttribute('aria-label') ?? byId(dialog.getAttribute('aria-labelledby'))?.innerText ?? null,
      // A box's text describes its button; the prompt's labels its edit box.
      text: (byId(dialog.querySelector('[aria-describedby]')?.getAttribute('aria-describedby')) ?? dialog.querySelector('label'))?.innerText.replaceAll('\n', '\r') ?? null,
      buttons: [...dialog.querySelectorAll('button')].filter(shown).map((button) => button.innerText.trim()),
      inputs: [...dialog.querySelectorAll('input, textarea')].filter(shown).map((input) => input.id),
      focused: document.activeElement?.id || document.activeElement?.innerText || null,
    };
  });
}

// A dialog as one transcript line: "box <caption> <button>: <text>" or "ask <caption> | <text>".
export function dialogLine(dialog) {
  if (dialog.id === 'prompt') return `ask ${dialog.caption} | ${dialog.text}`;
  return `box ${dialog.caption} ${dialog.buttons.join(',')}: ${dialog.text.replaceAll('\r', '\\r')}`;
}

// Presses the open box's one button, or answers the prompt: type the answer over the selected
// default and press OK, or Cancel when the answer is null. With the mouse, or with the keys
// Enter and Escape.
export async function answerDialog(page, dialog, answer = null, by = 'mouse') {
  const keys = by === 'keyboard';
  if (dialog.id === 'prompt') {
    if (answer === null) {
      await (keys ? page.keyboard.press('Escape') : page.click('#promptCancel'));
    } else {
      await page.keyboard.type(answer);
      await (keys ? page.keyboard.press('Enter') : page.click('#promptOK'));
    }
  } else {
    await (keys ? page.keyboard.press('Enter') : page.click('#boxButton'));
  }
}

// Runs an action, then answers every box it opens (answers go to the prompts, in order),
// until the game is quiet. Resolves to the transcript of the dialogs seen.
export async function play(page, action, answers = [], by = 'mouse') {
  if (action) await action();
  const transcript = [];
  for (let id = await settle(page); id; id = await settle(page)) {
    const dialog = await readDialog(page);
    transcript.push(dialogLine(dialog));
    await answerDialog(page, dialog, dialog.id === 'prompt' ? (answers.shift() ?? null) : null, by);
  }
  return transcript;
}

// A click, its boxes answered by the mouse; a key, its boxes answered by the keyboard.
export const click = (page, selector) => play(page, () => page.click(selector));
export const press = (page, key) => play(page, () => page.keyboard.press(key), [], 'keyboard');

// Every field of the game's record that the page shows.
export function readRecord(page) {
  return page.evaluate(() => {
    const $ = (id) => document.getElementById(id);
    const radios = [...$('Gaya').querySelectorAll('input[type=radio]')];
    const item = (id) => ({
      text: $(id).innerText.replace(/\s*(F\d+|Ctrl\+\S+)\s*$/, '').trim(),
      disabled: $(id).getAttribute('aria-disabled') === 'true',
    });
    return {
      Atas: $('Atas').innerText.trim(),
      D: ['D1', 'D2', 'D3', 'D4'].map((id) => $(id).textContent.trim()),
      DHidden: ['D1', 'D2', 'D3', 'D4'].map((id) => $(id).hidden),
      T1: {disabled: $('T1').disabled},
      Aksi: {text: $('Aksi').innerText.trim(), disabled: $('Aksi').disabled},
      T2: {disabled: $('T2').disabled},
      Tebakan: {value: $('Tebakan').value, disabled: $('Tebakan').disabled},
      Gaya: {
        index: radios.findIndex((radio) => radio.checked),
        values: radios.map((radio) => radio.value),
        disabled: radios.map((radio) => radio.disabled),
      },
      TebakanKe: $('TebakanKe').textContent.trim(),
      AngkaBenar: $('AngkaBenar').textContent.trim(),
      PosisiBenar: $('PosisiBenar').textContent.trim(),
      SkorList: [...$('SkorList').children].map((line) => line.textContent.trim()),
      aa: item('aa'),
      mp: item('mp'),
    };
  });
}

// The phase of the game, from the enabled flags and captions as the page shows them, matched
// with the fields that tell each phase as the game shows them (expectations.json).
export function phaseOf(record) {
  const plain = (caption) => caption.replace(/&(.)/g, '$1');
  const fits = (control, fields) => {
    const shown = record[control];
    if (!shown) return true;
    return Object.entries(fields).every(([property, value]) =>
      (property === 'Enabled' ? shown.disabled === (value === '0') : property !== 'Caption' || shown.text === plain(value)));
  };
  const phase = expectations.phases.find(({fields}) => Object.entries(fields).every(([control, wanted]) => fits(control, wanted)));
  if (phase) return phase.name;
  return `invalid (${JSON.stringify(record)})`;
}

export const secretOf = (record) => record.D.join('');

// Digits of a guess found in the secret, and those in their place, as the game scores them.
export function score(guess, secret) {
  const [command, ...args] = expectations.score;
  const [digits, places] = execFileSync(command, [...args, 'score', guess, secret], {encoding: 'utf8'}).trim().split(' ').map(Number);
  return {digits, places};
}

// Replaces the guess box's text as a player with a mouse does: click, select it all, type.
export async function typeGuess(page, guess) {
  // A triple click selects the whole box, as a player does; on a busy machine a browser may
  // take the three clicks for fewer, so it clicks again until all is selected.
  const selectedAll = () => page.evaluate(() => {
    const box = document.getElementById('Tebakan');
    return box.selectionStart === 0 && box.selectionEnd === box.value.length;
  });
  for (let tries = 0; tries < 5; ++tries) {
    await page.click('#Tebakan', {count: 3});
    if (await selectedAll()) break;
  }
  await page.keyboard.type(guess);
}

// Clicks a point of an element given in the desktop window's pixels (the page may scale).
export async function clickAtWindowPixels(page, parentId, x, y, width) {
  const box = await (await page.$(`#${parentId}`)).boundingBox();
  const scale = box.width / width;
  await page.mouse.click(box.x + x * scale, box.y + y * scale);
}

// The innermost element of the middle panel whose own text is exactly this text.
export async function elementWithText(page, wanted) {
  const handle = await page.evaluateHandle((wanted) => {
    const candidates = [...document.getElementById('Tengah').querySelectorAll('*')]
                           .filter((element) => element.textContent.trim() === wanted);
    return candidates.find((element) => ![...element.children].some((child) => candidates.includes(child))) ?? null;
  }, wanted);
  const element = handle.asElement();
  if (!element) throw new Error(`no element showing "${wanted}"`);
  return element;
}

// Presses a key with modifiers written as in "Control+Shift+KeyA", in one call of the driver
// where it takes a sequence of keys (WebDriver Actions, WebDriver BiDi's input.performActions),
// else (CDP) all its events sent at once, in order, and waited for together.
export async function chord(page, keys) {
  const sequence = chordKeys(keys);
  if (page.actions) {
    await page.keyboard.send(sequence.map(([type, name]) => ({type: type === 'down' ? 'keyDown' : 'keyUp', value: keyValue(name)})));
  } else if (engine === 'firefox') {
    await bidiKeys(page, sequence.map(([type, name]) => ({type: type === 'down' ? 'keyDown' : 'keyUp', value: keyValue(name)})));
  } else {
    await Promise.all(sequence.map(([type, name]) => page.keyboard[type](name)));
  }
}

// The keys of a chord in order, each as [down or up, name].
export function chordKeys(keys) {
  const parts = keys.split('+');
  const key = parts.pop();
  return [...parts.map((name) => ['down', name]), ['down', key], ['up', key], ...parts.reverse().map((name) => ['up', name])];
}

// A sequence of key actions in one input.performActions on puppeteer's keyboard (BiDi).
const bidiKeys = (page, actions) =>
  page.mainFrame().browsingContext.performActions([{type: 'key', id: '__puppeteer_keyboard', actions}]);

// Brings a fresh game (start-up notice answered) into one of the six phases.
export async function reachPhase(page, phase) {
  await play(page);
  if (phase === 'no game') return;
  if (phase === 'secret drawn') {
    await click(page, '#T1');
    return;
  }
  await click(page, '#Aksi');
  if (phase === 'won') {
    await typeGuess(page, secretOf(await readRecord(page)));
    await click(page, '#T2');
  } else if (phase === 'revealed') {
    await typeGuess(page, 'KEWA');
    await click(page, '#T2');
  } else if (phase === 'between games') {
    await click(page, '#Aksi');
  }
  const reached = phaseOf(await readRecord(page));
  if (reached !== phase) throw new Error(`wanted the phase ${phase}, reached ${reached}`);
}

export const phases = expectations.phases.map(({name}) => name);

// The accessibility node of the first element matching the selector: in Chromium the node of
// its accessibility tree (through CDP); the other engines open theirs to no driver, so there it
// is worked out from the DOM: the role and the ARIA attributes as the page sets them, the name
// and description by the rules of accessible names for the kinds of element the page has.
export async function axNode(page, selector) {
  if (engine !== 'chromium') return domAxNode(page, selector);
  const client = await page.createCDPSession();
  try {
    const {result} = await client.send('Runtime.evaluate', {expression: `document.querySelector(${JSON.stringify(selector)})`});
    if (!result.objectId) throw new Error(`no element ${selector}`);
    const {nodes} = await client.send('Accessibility.getPartialAXTree', {objectId: result.objectId, fetchRelatives: false});
    const node = nodes[0];
    const property = (name) => node.properties?.find((p) => p.name === name)?.value.value;
    return {
      ignored: node.ignored,
      role: node.role?.value,
      name: node.name?.value,
      description: node.description?.value,
      live: property('live'),
    };
  } finally {
    await client.detach();
  }
}

const kImplicitRoles = {H1: 'heading', H2: 'heading', H3: 'heading', UL: 'list', OL: 'list', LI: 'listitem',
                        DIALOG: 'dialog', BUTTON: 'button', OUTPUT: 'status', FIELDSET: 'group', TEXTAREA: 'textbox'};
const kImplicitLive = {status: 'polite', log: 'polite', alert: 'assertive'};

async function domAxNode(page, selector) {
  const node = await page.evaluate((selector, roles, lives) => {
    const element = document.querySelector(selector);
    if (!element) throw new Error(`no element ${selector}`);
    const text = (e) => e.innerText.replaceAll('\n', ' ').trim();
    const referenced = (name) => element.getAttribute(name)?.split(/\s+/).map((id) => document.getElementById(id))
                                     .filter(Boolean).map(text).join(' ') || null;
    const labelOf = () => (element.labels?.length ? [...element.labels].map(text).join(' ') : null);
    let ignored = false;
    for (let e = element; e; e = e.parentElement) {
      if (e.hidden || e.getAttribute('aria-hidden') === 'true' || getComputedStyle(e).display === 'none') ignored = true;
    }
    if (getComputedStyle(element).visibility === 'hidden') ignored = true;
    const inputRole = element.tagName === 'INPUT' && ['text', 'search', ''].includes(element.getAttribute('type') ?? '')
                          ? 'textbox' : null;
    const role = element.getAttribute('role') || inputRole || roles[element.tagName] || 'generic';
    const fromContent = ['heading', 'button', 'listitem', 'menuitem', 'link'].includes(role);
    const name = referenced('aria-labelledby') ?? element.getAttribute('aria-label') ?? labelOf() ??
                 (fromContent ? text(element) : null) ?? element.getAttribute('title') ?? '';
    return {
      ignored,
      role,
      name,
      description: referenced('aria-describedby') ?? '',
      live: element.getAttribute('aria-live') ?? lives[role] ?? null,
    };
  }, selector, kImplicitRoles, kImplicitLive);
  return {...node, live: node.live ?? undefined};
}
