// The exit: thanks, farewell, and a window that stays in view with nothing left to run.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {chord, openGame, play, reachPhase, readRecord, settle, startBrowser} from './support/browser.js';
import {boxLine, text} from './support/texts.js';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.close(); });

const goodbye = [boxLine('Information', 'OK', text.kTerimaKasih), boxLine('Information', 'OK', text.kFarewell)];

const visibleLines = (page) => page.evaluate(() => document.body.innerText.split('\n').map((line) => line.trim()).filter(Boolean));

test('Selesai from the menu thanks, says farewell and ends the game for good', async () => {
  const page = await openGame(session);
  await reachPhase(page, 'running');
  const linesBefore = await visibleLines(page);
  await page.click('#Bempo1');
  assert.deepEqual(await play(page, () => page.click('#Selesai')), goodbye);

  const ended = await page.evaluate(() => {
    const controls = [...document.querySelectorAll('#T1, #Aksi, #T2, #Tebakan, #Gaya input')];
    const items = ['Bempo1', 'aa', 'mp', 'Aturan', 'Informasi', 'InfoProgram', 'InfoPemrogram', 'ut', 'Selesai'];
    return {
      enabled: controls.filter((control) => !control.disabled).map((control) => control.id || control.value),
      enabledItems: items.filter((id) => document.getElementById(id)?.getAttribute('aria-disabled') !== 'true'),
      inView: ['Atas', 'Tengah', 'Bawah'].every((id) => document.getElementById(id).getClientRects().length > 0),
    };
  });
  assert.deepEqual(ended, {enabled: [], enabledItems: [], inView: true});
  const newLines = (await visibleLines(page)).filter((line) => !linesBefore.includes(line));
  assert.ok(newLines.length > 0, 'a line says that the game has ended');

  // Nothing runs any more: no key, no click, no title tick.
  const record = await readRecord(page);
  const title = await page.title();
  const attempts = [
    () => page.keyboard.press('F2'),
    () => page.keyboard.press('F3'),
    () => chord(page, 'Control+KeyA'),
    () => chord(page, 'Control+F1'),
    () => chord(page, 'Control+KeyE'),
    () => page.keyboard.press('Enter'),
    () => page.click('#T1'),
    () => page.click('#Aksi'),
    () => page.click('#Tengah'),
    () => page.click('#Bempo1'),
  ];
  for (const [i, attempt] of attempts.entries()) {
    await attempt();
    assert.equal(await settle(page), null, `attempt ${i} opened a box`);
  }
  await new Promise((resolve) => setTimeout(resolve, 1200));  // two title ticks
  assert.deepEqual(await readRecord(page), record);
  assert.equal(await page.title(), title, 'the title animation has stopped');
  assert.deepEqual(page.errors, []);
  await page.closeGame();
});

test('Ctrl+E ends the game the same way', async () => {
  const page = await openGame(session);
  await reachPhase(page, 'no game');
  assert.deepEqual(await play(page, () => chord(page, 'Control+KeyE')), goodbye);
  assert.deepEqual(await play(page, () => page.keyboard.press('F3')), []);
  assert.equal((await readRecord(page)).T1.disabled, true);
  await page.closeGame();
});
