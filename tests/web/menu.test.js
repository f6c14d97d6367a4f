// The menu: its items, the captions of mp, and disabled items that cannot be chosen.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {chord, openGame, phaseOf, play, reachPhase, readRecord, startBrowser} from './support/browser.js';
import {boxLine, text} from './support/texts.js';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.close(); });

const shown = (page, id) => page.$eval(`#${id}`, (element) => element.getClientRects().length > 0);

test('the menu by mouse: the submenu\'s two items, mp\'s captions, disabled items that do nothing', async () => {
  const page = await openGame(session);
  await reachPhase(page, 'no game');
  await page.click('#Bempo1');
  for (const id of ['aa', 'mp', 'Aturan', 'Informasi', 'ut', 'Selesai']) assert.ok(await shown(page, id), id);
  await page.click('#Informasi');
  assert.ok(await shown(page, 'InfoProgram') && await shown(page, 'InfoPemrogram'));
  const submenu = await page.$eval('#InfoProgram', (item) => [...item.closest('[role=menu]').querySelectorAll('[role=menuitem]')]
                                                                   .filter((child) => child.getClientRects().length > 0)
                                                                   .map((child) => child.textContent.trim()));
  assert.equal(submenu.length, 2, `the submenu shows ${JSON.stringify(submenu)}`);
  assert.deepEqual(await play(page, () => page.click('#InfoProgram')), [boxLine('Information', 'OK', text.kInfoProgram)]);

  // mp after a start reads Reset, with s as its access key; aa is disabled and does nothing.
  await play(page, () => page.click('#Aksi'));
  await page.click('#Bempo1');
  const mp = await page.$eval('#mp', (item) => ({text: item.textContent, disabled: item.getAttribute('aria-disabled')}));
  assert.match(mp.text, /Reset/);
  assert.notEqual(mp.disabled, 'true');
  const before = await readRecord(page);
  assert.deepEqual(await play(page, () => page.click('#aa')), [], 'a disabled item cannot be chosen');
  assert.deepEqual(await readRecord(page), before);
  await page.keyboard.press('Escape');
  assert.deepEqual(await play(page, async () => {
    await page.click('#Bempo1');
    await page.click('#mp');
  }), []);
  assert.equal(phaseOf(await readRecord(page)), 'between games');
  await page.closeGame();
});

test('the menu by keyboard: Alt+B, then an access key', async () => {
  const page = await openGame(session);
  await reachPhase(page, 'no game');
  const cases = [
    {keys: ['KeyA'], transcript: [boxLine('Information', 'OK', text.kAturan)]},
    {keys: ['KeyI', 'KeyR'], transcript: [boxLine('Information', 'OK', text.kInfoPemrogram)]},
    {keys: ['KeyC'], transcript: []},  // Acak Angka
  ];
  for (const {keys, transcript} of cases) {
    await chord(page, 'Alt+KeyB');
    assert.deepEqual(await play(page, async () => {
      for (const key of keys) await page.keyboard.press(key);
    }), transcript, keys.join(' '));
  }
  assert.equal(phaseOf(await readRecord(page)), 'secret drawn');
  await page.closeGame();
});
