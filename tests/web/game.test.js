// Whole games, by mouse and by keyboard, against the secret read off the page.
import assert from 'node:assert/strict';
import {cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {chord, click, engine, openGame, phaseOf, play, press, readRecord, secretOf, startBrowser, typeGuess} from './support/browser.js';
import {serveSite, siteDir} from './support/server.js';
import {boxLine, startNotice, text} from './support/texts.js';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.close(); });

// Guesses that miss: each holds a 9, which no secret has, so none finds all four digits.
const misses = ['9012', '3945', '6798', '9123'];

const startup = boxLine('Information', 'Yes', text.kStartupNotice);

test('a whole game by mouse: draw, start, misses scored line by line, win', async () => {
  const page = await openGame(session);
  assert.deepEqual(await play(page), [startup], 'the start-up notice opens on load');
  const first = await readRecord(page);
  assert.equal(phaseOf(first), 'no game');
  assert.equal(first.Atas, text.kHeaderTitle);
  assert.equal(first.Tebakan.value, 'TIRO');
  assert.deepEqual(first.D, ['D1', 'D2', 'D3', 'D4']);
  assert.deepEqual(first.DHidden, [true, true, true, true]);

  assert.deepEqual(await click(page, '#T1'), []);
  assert.equal(phaseOf(await readRecord(page)), 'secret drawn');
  assert.deepEqual(await click(page, '#Aksi'), [boxLine('Information', 'Yes', startNotice(99))]);
  let record = await readRecord(page);
  assert.equal(phaseOf(record), 'running');
  assert.equal(record.Atas, '0');
  assert.equal(record.Tebakan.value, '0000');
  assert.deepEqual(record.SkorList, []);
  const secret = secretOf(record);
  assert.match(secret, /^[0-8]{4}$/);
  assert.equal(new Set(secret).size, 4, `digits repeat in ${secret}`);

  // Each guess reaches the game, and the page shows what it wrote: the new line in the list
  // beside the results it names. (How a guess scores is the game's, tested with it.)
  const lines = [];
  for (const [n, guess] of misses.entries()) {
    await typeGuess(page, guess);
    assert.deepEqual(await click(page, '#T2'), [], guess);
    record = await readRecord(page);
    lines.push(`0${n + 1} - ${guess} - ${record.AngkaBenar} - ${record.PosisiBenar}`);
    assert.deepEqual(record.SkorList, lines);
    assert.deepEqual([record.Atas, record.TebakanKe], [`${n + 1}`, `${n + 1}`]);
  }
  await typeGuess(page, secret);
  assert.deepEqual(await click(page, '#T2'), [boxLine('bempo', 'Yes', text.kWin)]);
  record = await readRecord(page);
  assert.equal(phaseOf(record), 'won');
  assert.deepEqual(record.SkorList.at(-1), `05 - ${secret} - 4 - 4`);
  assert.deepEqual([record.Atas, record.AngkaBenar, record.PosisiBenar], ['5', '4', '4']);
  assert.deepEqual(record.DHidden, [true, true, true, true], 'a win does not show the secret');
  assert.deepEqual(page.errors, []);
  await page.closeGame();
});

// Tab (or Shift+Tab) until the focus is on an element matching the selector.
async function tabTo(page, selector, keys = 'Tab') {
  for (let i = 0; i < 12; ++i) {
    if (await page.evaluate((selector) => document.activeElement?.matches(selector), selector)) return;
    await chord(page, keys);
  }
  assert.fail(`${keys} never reaches ${selector}`);
}

test('a whole game by keyboard: Mode Susah, the menu, Tab, Enter and Space', async () => {
  const page = await openGame(session);
  assert.deepEqual(await press(page, 'Enter'), []);
  assert.equal(await page.evaluate(() => document.activeElement?.id), 'T1', 'the focus starts on T1');
  // Arrow keys move the level when the focus is in the group.
  await tabTo(page, '#Gaya input');
  await press(page, 'ArrowDown');
  await press(page, 'ArrowDown');
  assert.equal((await readRecord(page)).Gaya.index, 2);
  await chord(page, 'Alt+KeyB');
  const notice = await press(page, 'KeyM');
  assert.deepEqual(notice, [boxLine('Information', 'Yes', startNotice(5))]);
  const secret = secretOf(await readRecord(page));

  // Tab selects the whole text of the guess box, so typing replaces it.
  await tabTo(page, '#Tebakan');
  await page.keyboard.type(misses[0]);
  assert.equal((await readRecord(page)).Tebakan.value, misses[0]);
  assert.deepEqual(await press(page, 'Enter'), [], 'Enter in the guess box does not guess');
  assert.deepEqual((await readRecord(page)).SkorList, []);
  await tabTo(page, '#T2');
  assert.deepEqual(await press(page, 'Space'), []);
  assert.equal((await readRecord(page)).SkorList.length, 1);

  // Back from the button to the box: Shift+Tab selects its text too. (Tab would go round through
  // the browser's own controls, where Firefox's driver loses the page's focus.)
  await tabTo(page, '#Tebakan', 'Shift+Tab');
  await page.keyboard.type(secret);
  await tabTo(page, '#T2');
  assert.deepEqual(await press(page, 'Enter'), [boxLine('bempo', 'Yes', text.kWin)]);
  assert.equal(phaseOf(await readRecord(page)), 'won');
  assert.deepEqual(page.errors, []);
  await page.closeGame();
});

test('the last guess at Mode Susah beeps once, through the page\'s sound, beside its box', async () => {
  // Any sound the page starts, Web Audio's way.
  const countSounds = () => {
    window.bempoSounds = 0;
    const start = AudioScheduledSourceNode.prototype.start;
    AudioScheduledSourceNode.prototype.start = function(...args) {
      ++window.bempoSounds;
      return start.apply(this, args);
    };
  };
  const page = await openGame(session, {beforeLoad: (page) => page.evaluateOnNewDocument(countSounds)});
  await press(page, 'Enter');
  await page.click('#Gaya input[value="2"]');
  assert.deepEqual(await click(page, '#Aksi'), [boxLine('Information', 'Yes', startNotice(5))]);
  let transcript = [];
  for (const guess of [...misses, '9876']) {
    await typeGuess(page, guess);
    transcript = await click(page, '#T2');
  }
  assert.deepEqual(transcript, [boxLine('Error', 'OK', text.kOutOfGuessesSusah)]);
  assert.equal(await page.evaluate(() => window.bempoSounds), 1, 'one beep, and no sound from the boxes');
  await page.closeGame();
});

test('a rejected guess shows the box the game asked for and the page keeps its text', async () => {
  const page = await openGame(session);
  await press(page, 'Enter');
  await click(page, '#Aksi');
  const cases = [
    {name: 'empty', guess: '', box: text.kNonDigit},
    {name: 'a repeated digit', guess: '1231', box: text.kNotUnique},
  ];
  for (const {name, guess, box} of cases) {
    await typeGuess(page, guess);
    if (guess === '') await page.keyboard.press('Backspace');
    const before = await readRecord(page);
    assert.deepEqual(await click(page, '#T2'), [boxLine('Error', 'OK', box)], name);
    assert.deepEqual(await readRecord(page), before, name);
  }
  await page.closeGame();
});

test('the game asks for nothing beyond its own site and keeps nothing', async () => {
  const page = await openGame(session);
  await press(page, 'Enter');
  await click(page, '#Aksi');
  await typeGuess(page, secretOf(await readRecord(page)));
  await click(page, '#T2');
  const own = new URL(await page.url()).origin + '/';
  const foreign = page.requests.filter((url) => !url.startsWith(own));
  assert.deepEqual(foreign, []);
  assert.deepEqual(await page.cookies(), []);
  const kept = await page.evaluate(async () => ({
    cookie: document.cookie,
    local: localStorage.length,
    session: sessionStorage.length,
    databases: (await indexedDB.databases()).map((database) => database.name),
  }));
  assert.deepEqual(kept, {cookie: '', local: 0, session: 0, databases: []});
  await page.closeGame();
});

test('all four digits found, none in place: the page shows a Confirm box', async () => {
  const page = await openGame(session);
  await play(page);
  await click(page, '#Aksi');
  const secret = secretOf(await readRecord(page));
  // The secret turned by one place: all four digits, none in its place.
  const turned = secret.slice(1) + secret[0];
  await typeGuess(page, turned);
  assert.deepEqual(await click(page, '#T2'), [boxLine('Confirm', 'OK', text.kAllDigitsFound)]);
  assert.equal(phaseOf(await readRecord(page)), 'running');
  await page.closeGame();
});

test('the score list keeps its first lines in view as it grows past ten', async () => {
  const page = await openGame(session);
  await play(page);
  await click(page, '#Aksi');
  for (let i = 0; i < 11; ++i) {
    await typeGuess(page, misses[i % misses.length]);
    await click(page, '#T2');
  }
  const list = await page.$eval('#SkorList', (list) => {
    const box = list.getBoundingClientRect();
    const last = list.lastElementChild.getBoundingClientRect();
    return {lines: list.children.length, scrollTop: list.scrollTop, scrolls: list.scrollHeight > list.clientHeight,
            lastWhollyInView: last.bottom <= box.bottom};
  });
  assert.deepEqual(list, {lines: 11, scrollTop: 0, scrolls: true, lastWhollyInView: false});
  await page.closeGame();
});

test('the guess box: capitals as typed, four characters at most', async () => {
  const page = await openGame(session);
  await play(page);
  await click(page, '#Aksi');
  await typeGuess(page, 'abcde');
  assert.equal((await readRecord(page)).Tebakan.value, 'ABCD');
  await page.keyboard.press('Backspace');
  await page.keyboard.type('12');
  assert.equal((await readRecord(page)).Tebakan.value, 'ABC1');
  await page.closeGame();
});

test('Space on the draw button, which has the focus after the notice, draws', async () => {
  const page = await openGame(session);
  await press(page, 'Enter');
  assert.deepEqual(await press(page, 'Space'), []);
  assert.equal(phaseOf(await readRecord(page)), 'secret drawn');
  assert.deepEqual(await press(page, 'Escape'), [], 'Escape in the window runs nothing');
  await page.closeGame();
});

test('after one visit the game starts without a network', async () => {
  const page = await openGame(session);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.setOfflineMode(true);
  await page.reload({waitUntil: 'load'});
  await page.waitForFunction(() => performance.getEntriesByName('bempo-ready').length > 0);
  assert.deepEqual(await play(page), [startup]);
  assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'served by the service worker');
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    const data = await (await fetch(link.href)).json();
    const icons = await Promise.all(data.icons.map(async (icon) => (await fetch(new URL(icon.src, link.href))).ok));
    return {name: typeof data.name, icons: icons.length > 0 && icons.every(Boolean)};
  });
  assert.deepEqual(manifest, {name: 'string', icons: true});
  await page.closeGame();
});

test('a new build shows at once, and after it alone starts the game without a network', async () => {
  // A copy of the site, which becomes a new build on the disk between two loads: a page that
  // differs and a worker of its own version, as the build makes them.
  const dir = mkdtempSync(path.join(tmpdir(), 'bempo-site-'));
  cpSync(siteDir, dir, {recursive: true});
  const site = await serveSite(dir);
  session.browser.addSite?.(site);
  const build = () => document.querySelector('meta[name=build]')?.content ?? 'first';
  try {
    const page = await openGame({...session, site});
    await page.evaluate(() => navigator.serviceWorker.ready);
    const index = path.join(dir, 'index.html');
    const worker = path.join(dir, 'sw.js');
    writeFileSync(index, readFileSync(index, 'utf8').replace('<head>', '<head><meta name="build" content="second">'));
    writeFileSync(worker, readFileSync(worker, 'utf8').replace(/'bempo-[0-9a-f]+'/, "'bempo-second'"));
    await page.reload({waitUntil: 'load'});
    await page.waitForFunction(() => performance.getEntriesByName('bempo-ready').length > 0);
    assert.equal(await page.evaluate(build), 'second', 'the new build at the first load after it');
    // Its worker takes over and keeps its files alone.
    await page.waitForFunction(async () => (await caches.keys()).join() === 'bempo-second', {polling: 100});
    await page.setOfflineMode(true);
    await page.reload({waitUntil: 'load'});
    await page.waitForFunction(() => performance.getEntriesByName('bempo-ready').length > 0);
    assert.equal(await page.evaluate(build), 'second', 'the new build offline');
    assert.deepEqual(await play(page), [startup]);
    assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'served by the service worker');
    await page.closeGame();
  } finally {
    await site.close();
    rmSync(dir, {recursive: true, force: true});
  }
});

test('Tab and Shift+Tab go round the controls that can take the focus, in the window\'s order', async () => {
  const focused = (page) => page.evaluate(() => {
    const element = document.activeElement;
    return element?.matches('#Gaya input') ? `Gaya${element.value}` : element?.id || element?.tagName;
  });
  // Past the last control the focus may leave the page for the browser's own controls (the page
  // then has none focused, or in Firefox still names the last one) before it comes round to the
  // first: that stop is left out.
  const walk = async (page, key, count) => {
    const seen = [];
    let last = await focused(page);
    for (let presses = 0; seen.length < count && presses < 2 * count; ++presses) {
      await page.keyboard.press(key);
      const now = await focused(page);
      if (now !== 'BODY' && now !== last) seen.push(now);
      last = now;
    }
    return seen;
  };
  let page = await openGame(session);
  await play(page);
  assert.equal(await focused(page), 'T1');
  // No game: the guess box and button are disabled.
  assert.deepEqual(await walk(page, 'Tab', 4), ['SkorList', 'Aksi', 'Gaya0', 'T1']);
  if (engine === 'firefox') {
    // Once Tab has gone round through Firefox's own controls, the keys its driver sends no
    // longer move the page's focus as a player's would: the way back starts afresh there.
    await page.closeGame();
    page = await openGame(session);
    await play(page);
  }
  await page.keyboard.down('Shift');
  assert.deepEqual(await walk(page, 'Tab', 4), ['Gaya0', 'Aksi', 'SkorList', 'T1']);
  await page.keyboard.up('Shift');
  // A running game: the draw button and the levels are disabled.
  await play(page, () => page.click('#Aksi'));
  await page.click('#Tebakan');
  assert.deepEqual(await walk(page, 'Tab', 4), ['T2', 'SkorList', 'Aksi', 'Tebakan']);
  await page.closeGame();
});
