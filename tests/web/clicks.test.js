// Clicks on the middle panel and on disabled controls reproach the player; clicks on labels,
// the group, the list and the header do nothing.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {clickAtWindowPixels, elementWithText, openGame, play, reachPhase, readRecord, startBrowser, typeGuess} from './support/browser.js';
import {boxLine, startNotice, text} from './support/texts.js';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.close(); });

const nahLo = [boxLine('Error', 'Cancel', text.kNahLo)];

// Where to click: an element, a text shown in the middle panel, or a point of the panel in the
// desktop window's pixels.
const at = {
  element: (selector) => (page) => page.click(selector),
  text: (wanted) => async (page) => (await elementWithText(page, wanted)).click(),
  panel: (x, y) => (page) => clickAtWindowPixels(page, 'Tengah', x, y, 342),
};

const cases = [
  {phase: 'no game', what: 'the free panel', where: at.panel(120, 100), transcript: nahLo},
  {phase: 'no game', what: 'the panel below the groups', where: at.panel(60, 154), transcript: nahLo},
  {phase: 'no game', what: 'a hidden digit box', where: at.panel(140, 72), transcript: nahLo},
  {phase: 'no game', what: 'the disabled guess button', where: at.element('#T2'), transcript: nahLo},
  {phase: 'no game', what: 'the disabled guess box', where: at.element('#Tebakan'), transcript: nahLo},
  {phase: 'no game', what: 'the header', where: at.element('#Atas'), transcript: []},
  {phase: 'no game', what: 'the credit line', where: at.element('#Bawah'), transcript: []},
  {phase: 'no game', what: 'the score list', where: at.element('#SkorList'), transcript: []},
  {phase: 'no game', what: 'the label Tebakan Saya', where: at.text('Tebakan Saya'), transcript: []},
  {phase: 'no game', what: 'the label Angka Benar', where: at.text('Angka Benar'), transcript: []},
  {phase: 'no game', what: 'the group Hasil Permainan', where: at.text('Hasil Permainan'), transcript: []},
  {phase: 'no game', what: 'a result number', where: at.element('#PosisiBenar'), transcript: []},
  {phase: 'no game', what: 'the level already chosen', where: at.text('Mode Mudah'), transcript: []},
  {phase: 'running', what: 'the disabled draw button', where: at.element('#T1'), transcript: nahLo},
  {phase: 'running', what: 'a disabled level', where: at.text('Mode Susah'), transcript: nahLo},
  {phase: 'running', what: 'the disabled level group', where: at.text('Tingkat Kesulitan'), transcript: nahLo},
  {phase: 'running', what: 'the score list with a line', where: at.element('#SkorList'), transcript: []},
  {phase: 'revealed', what: 'a shown digit box', where: at.element('#D2'), transcript: []},
  {phase: 'between games', what: 'the disabled start button', where: at.element('#Aksi'), transcript: nahLo},
];

test('clicks in the window, by phase', async () => {
  // Every click leaves the record as it was, so the cases of a phase share one page.
  for (const phase of [...new Set(cases.map((row) => row.phase))]) {
    const page = await openGame(session);
    await reachPhase(page, phase);
    for (const {what, where, transcript} of cases.filter((row) => row.phase === phase)) {
      const name = `${what} (${phase})`;
      if (what === 'the score list with a line') {
        await typeGuess(page, '9012');
        await play(page, () => page.click('#T2'));
      }
      const before = await readRecord(page);
      assert.deepEqual(await play(page, () => where(page)), transcript, name);
      assert.deepEqual(await readRecord(page), before, `${name} changes nothing`);
    }
    assert.deepEqual(page.errors, [], phase);
    await page.closeGame();
  }
});

test('choosing a level sets the guesses that the start notice names', async () => {
  for (const [level, index, allowed] of [['Mode Biasa', 1, 20], ['Mode Susah', 2, 5]]) {
    const page = await openGame(session);
    await play(page);
    assert.deepEqual(await play(page, async () => (await elementWithText(page, level)).click()), [], level);
    assert.equal((await readRecord(page)).Gaya.index, index, level);
    assert.deepEqual(await play(page, () => page.click('#Aksi')),
                     [boxLine('Information', 'Yes', startNotice(allowed))], level);
    await page.closeGame();
  }
});
