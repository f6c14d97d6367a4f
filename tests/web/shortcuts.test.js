// The shortcuts offered to the menu before the focused control: each key reaches the game from
// the guess box and types nothing there. Which item each phase enables is the game's, tested
// with it; here a disabled item's key is used up all the same.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {chord, openGame, phaseOf, play, reachPhase, readRecord, startBrowser} from './support/browser.js';
import {boxLine, text} from './support/texts.js';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.close(); });

const ask = `ask ${text.kCodeCaption} | ${text.kCodePrompt}`;

// Shortcuts that show a text and change nothing; and keys that are no shortcut.
const unchanging = [
  {keys: 'Control+KeyA', transcript: [boxLine('Information', 'OK', text.kAturan)]},
  {keys: 'Control+KeyP', transcript: [boxLine('Information', 'OK', text.kInfoProgram)]},
  {keys: 'Control+KeyR', transcript: [boxLine('Information', 'OK', text.kInfoPemrogram)]},
  {keys: 'Control+F1', transcript: [ask]},  // answered with Cancel
  {keys: 'Shift+F2', transcript: []},
  {keys: 'Control+Shift+KeyA', transcript: []},
  {keys: 'Alt+F3', transcript: []},
];

test('shortcuts from the guess box, F3 and F2 enabled and disabled, then Ctrl+E', async () => {
  const page = await openGame(session);
  await reachPhase(page, 'running');
  await page.click('#Tebakan');
  const running = await readRecord(page);
  for (const {keys, transcript} of unchanging) {
    assert.deepEqual(await play(page, () => chord(page, keys)), transcript, keys);
    assert.deepEqual(await readRecord(page), running, `${keys} changes nothing`);
  }
  // F3 while aa is disabled: used up, nothing typed into the box.
  assert.deepEqual(await play(page, () => page.keyboard.press('F3')), []);
  assert.deepEqual(await readRecord(page), running, 'F3 with aa disabled');
  assert.deepEqual(await play(page, () => page.keyboard.press('F2')), []);
  const reset = await readRecord(page);
  assert.equal(phaseOf(reset), 'between games', 'F2 resets');
  // Between games mp is disabled and aa enabled.
  assert.deepEqual(await play(page, () => page.keyboard.press('F2')), []);
  assert.deepEqual(await readRecord(page), reset, 'F2 with mp disabled');
  assert.deepEqual(await play(page, () => page.keyboard.press('F3')), []);
  assert.equal(phaseOf(await readRecord(page)), 'secret drawn', 'F3 draws');
  assert.deepEqual(await play(page, () => chord(page, 'Control+KeyE')),
                   [boxLine('Information', 'OK', text.kTerimaKasih), boxLine('Information', 'OK', text.kFarewell)],
                   'Ctrl+E');
  await page.closeGame();
});
