// Real key presses on a real display: the browser must leave F1, F3, Ctrl+P, Ctrl+R and Ctrl+E
// to the game (a headless browser never acts on its own shortcuts, and a driver's keys go to the
// page alone, so this needs a window and keys from the display's own keyboard, in every engine).
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {after, before, test} from 'node:test';
import {dialogLine, engine, phaseOf, readDialog, readRecord, settle, startBrowser, windowClass} from './support/browser.js';
import {startDisplay} from './support/display.js';
import {boxLine, text} from './support/texts.js';

let display;
let session;

before(async () => {
  display = await startDisplay({windowManager: true});
  session = await startBrowser({headless: false, env: display.env, window: {width: 900, height: 700}});
});

after(async () => {
  await session?.close();
  await display?.close();
});

const xdotool = (...args) => execFileSync('xdotool', args, {env: display.env}).toString().trim();

// A key pressed on the keyboard of the display, to the active window.
const key = (keys) => xdotool('key', '--clearmodifiers', keys);

async function waitUntil(page, predicate, what) {
  await page.waitForFunction(predicate, {timeout: 5000}).catch(() => assert.fail(`waited in vain for ${what}`));
}

// Long enough for the browser to act on a key it had taken for itself.
const pause = () => new Promise((resolve) => setTimeout(resolve, 400));

// A click with the display's mouse near the top left corner of an element (as the window
// manager places it; a few pixels out in WebKit).
async function clickOnDisplay(page, selector) {
  const at = await page.$eval(selector, (element) => {
    const rect = element.getBoundingClientRect();
    const border = (outerWidth - innerWidth) / 2;
    return {x: Math.round(screenX + border + rect.left + 5), y: Math.round(screenY + outerHeight - innerHeight - border + rect.top + 5)};
  });
  xdotool('mousemove', '--sync', `${at.x}`, `${at.y}`);
  xdotool('click', '1');
}

// MiniBrowser, the one WebKitGTK browser a driver can start, gives its window's menu
// accelerators Ctrl+P (print) and Ctrl+R (reload) before the page sees the key: no page can keep
// them there (WebKit's own key handling is that of F1, F3 and Ctrl+E here).
const browserTakes = engine === 'webkit' ? ['ctrl+p', 'ctrl+r'] : [];

test('F1, F3, Ctrl+P, Ctrl+R and Ctrl+E reach the game, not the browser', async (t) => {
  const [page] = await session.browser.pages();
  await page.goto(session.site.origin + '/');
  await waitUntil(page, () => document.getElementById('box')?.open, 'the start-up notice');
  await page.evaluate(() => {
    window.bempoKept = true;  // gone if the page were reloaded
    window.bempoPrinted = false;
    addEventListener('beforeprint', () => { window.bempoPrinted = true; });
  });
  const windowId = xdotool('search', '--sync', '--onlyvisible', '--class', windowClass).split('\n').at(-1);
  xdotool('windowactivate', '--sync', windowId);
  // A click on the header (which runs nothing) takes the focus from the address bar to the page.
  await clickOnDisplay(page, '#Atas');
  await waitUntil(page, () => document.hasFocus(), 'the page to have the focus');
  const pagesBefore = (await session.browser.pages()).length;

  key('Return');
  assert.equal(await settle(page), null, 'Enter answered the notice');

  key('F1');
  await pause();
  assert.equal(await settle(page), null, 'F1 runs nothing in the game');
  assert.ok(await page.evaluate(() => document.hasFocus()), 'F1 left the focus in the page');

  key('F3');
  await waitUntil(page, () => document.getElementById('T1').disabled, 'F3 to draw');
  assert.equal(phaseOf(await readRecord(page)), 'secret drawn');

  const texts = [['ctrl+p', text.kInfoProgram], ['ctrl+r', text.kInfoPemrogram], ['ctrl+e', text.kTerimaKasih]];
  for (const [keys, message] of texts) {
    if (browserTakes.includes(keys)) {
      t.diagnostic(`${keys} left out: ${engine}'s browser window takes it as its own`);
      continue;
    }
    key(keys);
    await waitUntil(page, () => document.getElementById('box').open, `${keys} to open its box`);
    assert.equal(dialogLine(await readDialog(page)), boxLine('Information', 'OK', message), keys);
    await pause();
    assert.ok(await page.evaluate(() => document.hasFocus()), `${keys} left the focus in the page`);
    key('Return');
    await waitUntil(page, () => document.body.dataset.busy === '0' || document.querySelector('dialog[open]'), 'quiet');
  }
  assert.equal(dialogLine(await readDialog(page)), boxLine('Information', 'OK', text.kFarewell));
  key('Return');
  assert.equal(await settle(page), null);

  const kept = await page.evaluate(() => ({kept: window.bempoKept, printed: window.bempoPrinted, focus: document.hasFocus()}));
  assert.deepEqual(kept, {kept: true, printed: false, focus: true}, 'no reload, no print, no address bar');
  assert.equal((await session.browser.pages()).length, pagesBefore, 'F1 opened no help page');
});

test('Tab round through the browser\'s own controls comes back to the guess box with its text selected', async (t) => {
  const [page] = await session.browser.pages();
  await page.goto(session.site.origin + '/');
  await waitUntil(page, () => document.getElementById('box')?.open, 'the start-up notice');
  await clickOnDisplay(page, '#Atas');
  await waitUntil(page, () => document.hasFocus(), 'the page to have the focus');
  key('Return');
  assert.equal(await settle(page), null);
  key('F2');
  await waitUntil(page, () => document.getElementById('box').open, 'F2 to start');
  key('Return');
  assert.equal(await settle(page), null);
  // The caret put inside the text by the driver's click, then Tab till the focus has left the
  // page and is back in the guess box.
  await page.click('#Tebakan');
  await waitUntil(page, () => document.activeElement?.id === 'Tebakan', 'the click in the guess box');
  const where = () => page.evaluate(() => (document.hasFocus() ? document.activeElement?.id || 'none' : 'outside'));
  let round = false;
  let outside = false;
  for (let i = 0; i < 40 && !(round && await where() === 'Tebakan'); ++i) {
    key('Tab');
    await new Promise((resolve) => setTimeout(resolve, 100));
    const now = await where();
    round ||= now !== 'Tebakan';
    outside ||= now === 'outside';
  }
  assert.equal(await where(), 'Tebakan', 'Tab came round to the guess box');
  if (!outside) t.diagnostic(`${engine}: Tab goes round the page without leaving it`);
  const guess = await page.$eval('#Tebakan', (input) => [input.value, input.selectionStart, input.selectionEnd]);
  assert.deepEqual(guess, ['0000', 0, 4], 'the whole text selected');
});
