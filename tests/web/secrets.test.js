// The two hidden ways to the secret: the code prompt behind Ctrl+F1 and the reveal word.
// And the record's 8-bit texts crossing to the page and back.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {chord, openGame, phaseOf, play, reachPhase, readDialog, readRecord, secretOf, settle, startBrowser, typeGuess} from './support/browser.js';
import {boxLine, secret, text} from './support/texts.js';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.close(); });

const ask = `ask ${text.kCodeCaption} | ${text.kCodePrompt}`;
const messages = [boxLine('Information', 'OK', text.kPesanPribadi), boxLine('Information', 'OK', text.kSecondMessage)];

test('the prompt: a modal dialog with the default selected in its edit box', async () => {
  const page = await openGame(session);
  await play(page);
  await chord(page, 'Control+F1');
  assert.equal(await settle(page), 'prompt');
  const dialog = await readDialog(page);
  assert.deepEqual({role: dialog.role, modal: dialog.modal, caption: dialog.caption, text: dialog.text},
                   {role: 'dialog', modal: true, caption: text.kCodeCaption, text: text.kCodePrompt});
  assert.deepEqual(dialog.buttons, ['OK', 'Cancel']);
  assert.deepEqual(dialog.inputs, ['promptInput']);
  const input = await page.$eval('#promptInput', (input) => ({
    value: input.value,
    focused: document.activeElement === input,
    selected: [input.selectionStart, input.selectionEnd],
    maxLength: input.maxLength,
  }));
  assert.deepEqual(input, {value: text.kCodeDefault, focused: true, selected: [0, 6], maxLength: 255});
  await page.click('#promptCancel');
  assert.equal(await settle(page), null);
  await page.closeGame();
});

// How the answer is given: typed over the selected default, then OK, Enter, Cancel or Escape.
async function answer(page, typed, how) {
  await chord(page, 'Control+F1');
  assert.equal(await settle(page), 'prompt');
  if (typed === '') await page.keyboard.press('Backspace');
  else if (typed !== null) await page.keyboard.type(typed);
  if (how === 'OK') await page.click('#promptOK');
  if (how === 'Cancel') await page.click('#promptCancel');
  if (how === 'Enter' || how === 'Escape') await page.keyboard.press(how);
  return play(page);
}

// The build's two codes (BEMPO_MESSAGE_CODE, BEMPO_REVEAL_CODE). What each answer does is the
// game's, tested with it; here each way of answering reaches it: OK and Enter give the typed
// answer, Cancel and Escape none.
const message = secret.kMessageCode, reveal = secret.kRevealCode;
const cases = [
  {name: 'the first code by OK', phase: 'no game', typed: message, how: 'OK', shows: messages, reveals: false},
  {name: 'the second code by Enter', phase: 'running', typed: reveal, how: 'Enter', shows: [], reveals: true},
  {name: 'cancelled', phase: 'running', typed: reveal, how: 'Cancel', shows: [], reveals: false},
  {name: 'escaped', phase: 'running', typed: message, how: 'Escape', shows: [], reveals: false},
];

test('the code prompt: each way of answering reaches the game', async () => {
  // A reveal needs a page of its own; the other answers change nothing and share one per phase.
  const groups = [];
  for (const row of cases) {
    const group = !row.reveals && groups.find((g) => !g[0].reveals && g[0].phase === row.phase);
    if (group) group.push(row);
    else groups.push([row]);
  }
  for (const group of groups) {
    const page = await openGame(session);
    await reachPhase(page, group[0].phase);
    for (const {name, phase, typed, how, shows, reveals} of group) {
      const before = await readRecord(page);
      assert.deepEqual(await answer(page, typed, how), shows, name);
      const after = await readRecord(page);
      assert.deepEqual(after.DHidden, reveals ? [false, false, false, false] : before.DHidden, name);
      assert.deepEqual({...after, DHidden: null}, {...before, DHidden: null}, `${name}: nothing else changes`);
      if (reveals) {
        const shown = await page.$$eval('#D1, #D2, #D3, #D4', (labels) => labels.map((label) => label.innerText));
        assert.deepEqual(shown, before.D, `${name}: the digits shown`);
      }
    }
    await page.closeGame();
  }
});

test('the reveal word typed in small letters reaches the game in capitals and the page shows the secret', async () => {
  const page = await openGame(session);
  await reachPhase(page, 'running');
  await typeGuess(page, secret.kRevealWord.toLowerCase());
  const before = await readRecord(page);
  assert.equal(before.Tebakan.value, secret.kRevealWord);
  assert.deepEqual(await play(page, () => page.click('#T2')), []);
  const after = await readRecord(page);
  assert.equal(phaseOf(after), 'revealed');
  assert.deepEqual(after.DHidden, [false, false, false, false]);
  assert.deepEqual(await page.$$eval('#D1, #D2, #D3, #D4', (labels) => labels.map((label) => label.innerText).join('')),
                   secretOf(before));
  await page.closeGame();
});

test('Latin-1 letters typed into the guess box come back as the desktop keeps them', async () => {
  const page = await openGame(session);
  await reachPhase(page, 'running');
  // Capitals where Latin-1 has them: é and ñ rise, ÿ and ß have no Latin-1 capital and stay.
  await typeGuess(page, 'éñÿß');
  assert.equal((await readRecord(page)).Tebakan.value, 'ÉÑÿß');
  assert.deepEqual(await play(page, () => page.click('#T2')), [boxLine('Error', 'OK', text.kNonDigit)]);
  assert.equal((await readRecord(page)).Tebakan.value, 'ÉÑÿß', 'the text went to the game and back unchanged');
  await typeGuess(page, 'kewä');
  assert.equal((await readRecord(page)).Tebakan.value, 'KEWÄ');
  assert.deepEqual(await play(page, () => page.click('#T2')), [boxLine('Error', 'OK', text.kNonDigit)],
                   'not the reveal word');
  await page.closeGame();
});
