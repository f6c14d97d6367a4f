// The seven shortcuts offered to the menu before the focused control, in every phase.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {chord, openGame, phaseOf, phases, play, reachPhase, readRecord, startBrowser} from './support/browser.js';
import {boxLine, startNotice, text} from './support/texts.js';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.close(); });

const ask = `ask ${text.kCodeCaption} | ${text.kCodePrompt}`;

// Shortcuts that show a text and change nothing, in any phase; and keys that are no shortcut.
const unchanging = [
  {keys: 'Control+KeyA', transcript: [boxLine('Information', 'OK', text.kAturan)]},
  {keys: 'Control+KeyP', transcript: [boxLine('Information', 'OK', text.kInfoProgram)]},
  {keys: 'Control+KeyR', transcript: [boxLine('Information', 'OK', text.kInfoPemrogram)]},
  {keys: 'Control+F1', transcript: [ask]},  // answered with Cancel
  {keys: 'Shift+F2', transcript: []},
  {keys: 'Control+Shift+KeyA', transcript: []},
  {keys: 'Alt+F3', transcript: []},
];

// F3 and F2 by phase: what the walk reaches, or nothing when aa or mp is disabled.
const drawAndStart = {
  'no game': {F3: 'secret drawn', F2: 'running'},
  'secret drawn': {F3: null, F2: 'running'},
  'running': {F3: null, F2: 'between games'},
  'won': {F3: null, F2: 'running'},
  'revealed': {F3: null, F2: 'between games'},
  'between games': {F3: 'secret drawn', F2: null},
};

// Puts the focus in the guess box where it can take it; the keys must not reach the box.
async function focusGuessBox(page) {
  if (!(await readRecord(page)).Tebakan.disabled) await page.click('#Tebakan');
}

test('shortcuts in every phase, from the guess box where it is enabled', async () => {
  for (const phase of phases) {
    // F3 and F2 where they change nothing first; each that changes the phase needs a page.
    const changing = ['F3', 'F2'].filter((key) => drawAndStart[phase][key] !== null);
    const pages = changing.length ? changing.map((key) => [key]) : [[]];
    pages[0].unshift(...['F3', 'F2'].filter((key) => !changing.includes(key)));
    for (const [n, keys] of pages.entries()) {
      const page = await openGame(session);
      await reachPhase(page, phase);
      await focusGuessBox(page);
      const before = await readRecord(page);
      if (n === 0) {
        for (const {keys, transcript} of unchanging) {
          assert.deepEqual(await play(page, () => chord(page, keys)), transcript, `${keys} in ${phase}`);
          assert.deepEqual(await readRecord(page), before, `${keys} in ${phase} changes nothing`);
        }
      }
      for (const key of keys) {
        const expected = drawAndStart[phase][key];
        const transcript = await play(page, () => page.keyboard.press(key));
        const after = await readRecord(page);
        const name = `${key} in ${phase}`;
        if (expected === null) {
          assert.deepEqual(transcript, [], name);
          assert.deepEqual(after, before, `${name}: the disabled item uses up the key`);
        } else {
          assert.equal(phaseOf(after), expected, name);
          assert.deepEqual(transcript, expected === 'running' ? [boxLine('Information', 'Yes', startNotice(99))] : [],
                           name);
        }
      }
      if (n === 0) {
        assert.deepEqual(await play(page, () => chord(page, 'Control+KeyE')),
                         [boxLine('Information', 'OK', text.kTerimaKasih), boxLine('Information', 'OK', text.kFarewell)],
                         `Ctrl+E in ${phase}`);
      }
      await page.closeGame();
    }
  }
});
