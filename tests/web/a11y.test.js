// What a screen reader is told: names and roles from Chromium's accessibility tree; in Firefox and
// WebKit, whose trees no driver reads, from the roles and ARIA attributes of the DOM (axNode).
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {axNode, chord, openGame, play, reachPhase, readRecord, secretOf, settle, startBrowser, typeGuess} from './support/browser.js';
import {secret as builtIn, text} from './support/texts.js';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.close(); });

const pick = (node, ...keys) => Object.fromEntries(keys.map((key) => [key, node[key]]));

test('the window\'s controls are named as on the desktop', async () => {
  const page = await openGame(session);
  // The box is named by its caption; its button, which has the focus, is described by its
  // text (which Orca says in Firefox and Chromium alike). Chromium joins the lines with blanks.
  assert.deepEqual(pick(await axNode(page, '#box'), 'role', 'name'), {role: 'dialog', name: 'Information'});
  assert.deepEqual(pick(await axNode(page, '#boxButton'), 'role', 'name', 'description'),
                   {role: 'button', name: 'Yes', description: text.kStartupNotice.replaceAll('\r', ' ')});
  await reachPhase(page, 'no game');
  assert.deepEqual(pick(await axNode(page, '#Atas'), 'role', 'name'), {role: 'heading', name: text.kHeaderTitle});
  assert.deepEqual(pick(await axNode(page, '#Tebakan'), 'role', 'name'), {role: 'textbox', name: 'Tebakan Saya'});
  assert.deepEqual(pick(await axNode(page, '#SkorList'), 'role', 'name'), {role: 'listbox', name: text.kScoreListName});
  for (const id of ['D1', 'D2', 'D3', 'D4']) {
    assert.equal((await axNode(page, `#${id}`)).ignored, true, `hidden ${id} is out of the tree`);
  }

  await play(page, () => page.click('#Aksi'));
  const guesses = ['9012', '3945', '6798', '9123'];
  for (const [n, guess] of guesses.entries()) {
    await typeGuess(page, guess);
    await play(page, () => page.click('#T2'));
    // Each result is named with its caption and the value the page shows.
    const {AngkaBenar: digits, PosisiBenar: places} = await readRecord(page);
    const names = {
      AngkaBenar: `Angka Benar: ${digits}`,
      PosisiBenar: `Posisi Benar: ${places}`,
      TebakanKe: `Tebakan ke: ${n + 1}`,
    };
    for (const [id, name] of Object.entries(names)) {
      const node = await axNode(page, `#${id}`);
      assert.equal(node.name, name, id);
      assert.ok(node.live === undefined || node.live === 'off', `${id} is not live (${node.live})`);
      assert.equal(await page.$eval(`#${id}`, (element) => element.tagName), 'OUTPUT', id);
    }
    assert.deepEqual(pick(await axNode(page, '#Atas'), 'role', 'name'), {role: 'heading', name: `${text.kGuessCountName}${n + 1}`});
    assert.equal((await axNode(page, '#SkorList > :last-child')).role, 'option');
    // The one polite live region tells the new line with its meaning (half a second after a
    // box has closed: the first guess comes right after the start notice).
    const announce = await axNode(page, '#announce');
    assert.equal(announce.live, 'polite');
    await page.waitForFunction((told) => document.getElementById('announce').textContent.includes(told),
                               {polling: 'raf'}, guess);
    const said = await page.$eval('#announce', (region) => region.textContent);
    for (const part of [guess, `${digits}`, `${places}`]) assert.ok(said.includes(part), `"${said}" tells ${part}`);
  }
  const live = await page.evaluate(() => [...document.querySelectorAll('[aria-live]')]
                                             .filter((element) => !['off', ''].includes(element.getAttribute('aria-live')))
                                             .map((element) => element.id));
  assert.deepEqual(live, ['announce']);
  await page.closeGame();
});

test('the digits, once shown, are in the tree; the prompt is a dialog named by its caption, its edit box by the prompt', async () => {
  const page = await openGame(session);
  await reachPhase(page, 'running');
  await chord(page, 'Control+F1');
  assert.equal(await settle(page), 'prompt');
  // The prompt names its edit box (once; not the dialog's description besides).
  assert.deepEqual(pick(await axNode(page, '#prompt'), 'role', 'name'), {role: 'dialog', name: text.kCodeCaption});
  assert.deepEqual(pick(await axNode(page, '#promptInput'), 'role', 'name'), {role: 'textbox', name: text.kCodePrompt});
  await page.keyboard.type(builtIn.kRevealCode);
  await play(page, () => page.keyboard.press('Enter'));
  const secret = secretOf(await readRecord(page));
  for (const [i, id] of ['D1', 'D2', 'D3', 'D4'].entries()) {
    const node = await axNode(page, `#${id}`);
    assert.equal(node.ignored, false, id);
    assert.equal(node.name, text.kSecretDigitName.replace('%1', `${i + 1}`).replace('%2', secret[i]), id);
  }
  await page.closeGame();
});
