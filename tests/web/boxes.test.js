// The message boxes: their make-up, and which keys close each of the three kinds.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {chord, clickAtWindowPixels, dialogLine, openGame, play, readDialog, readRecord, settle, startBrowser, typeGuess} from './support/browser.js';
import {boxLine, boxLines, startNotice, text} from './support/texts.js';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.close(); });

// Free space of the middle panel, in the desktop window's pixels (the panel is 342 wide).
export const tengahFreeSpot = [120, 100];

// How to open each kind of box in a game whose start-up notice has been answered.
const boxes = {
  Yes: {
    line: (page) => boxLine('Information', 'Yes', startNotice(99)),
    // The start notice: from a running game by reset, draw and start again.
    open: async (page) => {
      if ((await readRecord(page)).Aksi.text === 'Reset') await play(page, () => page.click('#Aksi'));
      if ((await readRecord(page)).Aksi.disabled) await play(page, () => page.click('#T1'));
      await page.click('#Aksi');
    },
  },
  OK: {
    line: () => boxLine('Information', 'OK', text.kAturan),
    open: (page) => chord(page, 'Control+KeyA'),
  },
  Cancel: {
    line: () => boxLine('Error', 'Cancel', text.kNahLo),
    open: (page) => clickAtWindowPixels(page, 'Tengah', ...tengahFreeSpot, 342),
  },
};

async function frames(page, count = 3) {
  for (let i = 0; i < count; ++i) await page.evaluate(() => new Promise(requestAnimationFrame));
}

const keys = {
  'Enter': (page) => page.keyboard.press('Enter'),
  'Escape': (page) => page.keyboard.press('Escape'),
  'Escape twice': async (page) => {
    await page.keyboard.press('Escape');
    await page.keyboard.press('Escape');
  },
  'Y': (page) => page.keyboard.press('KeyY'),
  'Alt+Y': (page) => chord(page, 'Alt+KeyY'),
  'Space': (page) => page.keyboard.press('Space'),
};

const cases = [
  {box: 'Yes', key: 'Escape twice', closes: false},
  {box: 'Yes', key: 'Enter', closes: true},
  {box: 'Yes', key: 'Space', closes: true},
  {box: 'Yes', key: 'Y', closes: true},
  {box: 'Yes', key: 'Alt+Y', closes: true},
  {box: 'OK', key: 'Enter', closes: true},
  {box: 'OK', key: 'Escape', closes: true},
  {box: 'OK', key: 'Y', closes: false},
  {box: 'Cancel', key: 'Enter', closes: true},
  {box: 'Cancel', key: 'Escape', closes: true},
  {box: 'Cancel', key: 'Alt+Y', closes: false},
];

test('each box closes by its own keys and no others', async () => {
  for (const kind of Object.keys(boxes)) {
    const page = await openGame(session);
    // The start-up notice is a Yes box too.
    assert.equal(dialogLine(await readDialog(page)), boxLine('Information', 'Yes', text.kStartupNotice));
    const firstCase = cases.find((row) => row.box === kind);
    if (kind !== 'Yes' || firstCase.closes) await play(page);
    for (const {box, key, closes} of cases.filter((row) => row.box === kind)) {
      const name = `${key} on a ${box} box`;
      const startup = kind === 'Yes' && (await settle(page)) === 'box';
      if (!startup) {
        await boxes[box].open(page);
        assert.equal(await settle(page), 'box', name);
        assert.equal(dialogLine(await readDialog(page)), boxes[box].line(), name);
      }
      const before = await readRecord(page);
      await keys[key](page);
      await frames(page);
      const open = await page.evaluate(() => document.getElementById('box').open);
      assert.equal(open, !closes, name);
      if (closes) {
        assert.equal(await settle(page), null, `${name}: nothing follows`);
        if (box !== 'Yes') assert.deepEqual(await readRecord(page), before, `${name}: the record stays`);
      }
    }
    await page.closeGame();
  }
});

test('a box is a modal dialog named by its caption, its text one line per line', async () => {
  const page = await openGame(session);
  await play(page);
  const texts = [
    {key: 'KeyA', message: text.kAturan},
    {key: 'KeyP', message: text.kInfoProgram},
    {key: 'KeyR', message: text.kInfoPemrogram},
  ];
  for (const {key, message} of texts) {
    await chord(page, `Control+${key}`);
    assert.equal(await settle(page), 'box');
    const dialog = await readDialog(page);
    assert.equal(dialog.role, 'dialog');
    assert.equal(dialog.modal, true, 'shown with showModal()');
    assert.equal(dialog.caption, 'Information');
    assert.deepEqual(dialog.buttons, ['OK']);
    assert.deepEqual(boxLines(dialog.text), boxLines(message), `lines of the text behind Ctrl+${key.at(-1)}`);
    // Each line of the text stands on a line of its own: no wrapping, no joining.
    const rows = await page.evaluate(() => {
      const box = document.getElementById(document.getElementById('boxButton').getAttribute('aria-describedby'));
      const range = document.createRange();
      range.selectNodeContents(box);
      return new Set([...range.getClientRects()].filter((r) => r.width > 0).map((r) => Math.round(r.top))).size;
    });
    assert.equal(rows, boxLines(message).filter((line) => line !== '').length, 'one screen line per text line');
    await page.keyboard.press('Enter');
    assert.equal(await settle(page), null);
  }
  await page.closeGame();
});

test('while a box is open the window takes no click and no shortcut', async () => {
  const page = await openGame(session);
  const before = await readRecord(page);
  await page.keyboard.press('F3');
  await page.keyboard.press('F2');
  // Clicks where the window shows through around the box.
  for (const id of ['T1', 'Aksi', 'Tengah', 'Gaya']) {
    const {x, y, width, height} = await (await page.$(`#${id}`)).boundingBox();
    const [cx, cy] = [x + width / 2, y + height / 2];
    if (!await page.evaluate((x, y) => !!document.elementFromPoint(x, y)?.closest('dialog'), cx, cy)) {
      await page.mouse.click(cx, cy);
    }
  }
  await frames(page);
  assert.equal(await page.evaluate(() => document.body.dataset.busy), '1');
  assert.deepEqual(await play(page), [boxLine('Information', 'Yes', text.kStartupNotice)]);
  assert.deepEqual(await readRecord(page), before);
  await page.closeGame();
});

test('behind a box the window already shows what the handler wrote before it', async () => {
  const page = await openGame(session);
  await play(page);
  await page.click('#Aksi');
  assert.equal(await settle(page), 'box');
  // The start: drawn, captions and flags set, the notice open; the guess box not yet "0000".
  const behind = await readRecord(page);
  assert.deepEqual([behind.Aksi.text, behind.Atas, behind.Tebakan.value, behind.T1.disabled, behind.T2.disabled],
                   ['Reset', '0', 'TIRO', true, false]);
  await play(page);
  const secret = (await readRecord(page)).D.join('');
  await typeGuess(page, secret);
  await page.click('#T2');
  assert.equal(await settle(page), 'box');
  const won = await readRecord(page);
  assert.deepEqual([won.SkorList, won.Atas, won.AngkaBenar, won.PosisiBenar, won.Aksi.text],
                   [[`01 - ${secret} - 4 - 4`], '1', '4', '4', 'Reset']);
  await play(page);
  await page.closeGame();
});

test('after a box the focus is back where it was', async () => {
  const page = await openGame(session);
  await play(page);
  await play(page, () => page.click('#Aksi'));
  await page.click('#Tebakan');
  for (const key of ['Control+KeyA', 'Control+KeyP', 'Control+F1']) {
    await play(page, () => chord(page, key));
    assert.equal(await page.evaluate(() => document.activeElement?.id), 'Tebakan', key);
  }
  await page.closeGame();
});

test('while the prompt is open the window takes no shortcut', async () => {
  const page = await openGame(session);
  await play(page);
  const before = await readRecord(page);
  await chord(page, 'Control+F1');
  assert.equal(await settle(page), 'prompt');
  for (const key of ['F3', 'F2']) await page.keyboard.press(key);
  await chord(page, 'Control+KeyA');
  await frames(page);
  assert.equal(await page.evaluate(() => document.querySelector('dialog[open]')?.id), 'prompt');
  await page.click('#promptCancel');
  assert.equal(await settle(page), null);
  assert.deepEqual(await readRecord(page), before);
  await page.closeGame();
});
