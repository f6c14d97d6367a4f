// A 360-pixel phone: the window scales down to fit, nothing scrolls sideways, taps work.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {engine, openGame, phaseOf, play, readRecord, settle, startBrowser} from './support/browser.js';
import {startNotice, text} from './support/texts.js';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.close(); });

const phone = {width: 360, height: 740, deviceScaleFactor: 3, isMobile: true, hasTouch: true};

// A tap becomes a click only after the touch has ended: wait for that click, then for quiet.
async function tap(page, selector) {
  await page.evaluate(() => {
    window.bempoClicked = false;
    document.addEventListener('click', () => { window.bempoClicked = true; }, {capture: true, once: true});
  });
  await page.tap(selector);
  await page.waitForFunction(() => window.bempoClicked);
  return settle(page);
}

test('the window fits a 360-pixel phone and is played by taps', async (t) => {
  const page = await openGame(session, {viewport: phone});
  // MiniBrowser's window is never narrower than its toolbar: WebKit is checked at its narrowest.
  const width = engine === 'webkit' ? await page.evaluate(() => innerWidth) : phone.width;
  if (width !== phone.width) t.diagnostic(`${engine}: the narrowest viewport its window allows is ${width} pixels`);
  const fit = await page.evaluate(() => ({
    scrollWidth: document.documentElement.scrollWidth,
    viewport: window.innerWidth,
    parts: ['Atas', 'Tengah', 'Bawah', 'SkorList', 'box'].map((id) => {
      const rect = document.getElementById(id).getBoundingClientRect();
      return {id, left: Math.round(rect.left), right: Math.round(rect.right)};
    }),
  }));
  assert.equal(fit.viewport, width);
  assert.ok(fit.scrollWidth <= width, `the page is ${fit.scrollWidth} pixels wide`);
  for (const part of fit.parts) assert.ok(part.left >= 0 && part.right <= width, `${part.id} from ${part.left} to ${part.right}`);

  const taps = [
    {what: 'the notice\'s Yes', selector: '#boxButton', then: null},
    {what: 'Acak Angka', selector: '#T1', then: 'secret drawn'},
    {what: 'Mulai', selector: '#Aksi', then: 'box'},
    {what: 'the start notice\'s Yes', selector: '#boxButton', then: 'running'},
  ];
  for (const {what, selector, then} of taps) {
    const open = await tap(page, selector);
    if (then === 'box') {
      assert.equal(open, 'box', what);
      assert.equal(await page.$eval('#boxText', (element) => element.innerText.replaceAll('\n', '\r')), startNotice(99));
    } else {
      assert.equal(open, null, what);
      if (then) assert.equal(phaseOf(await readRecord(page)), then, what);
    }
  }
  await page.tap('#Tebakan');
  await page.keyboard.press('End');
  for (let i = 0; i < 4; ++i) await page.keyboard.press('Backspace');
  await page.keyboard.type('9012');
  assert.equal((await readRecord(page)).Tebakan.value, '9012');
  assert.equal(await tap(page, '#T2'), null);
  assert.equal((await readRecord(page)).SkorList.length, 1);
  // A tap on the middle panel reproaches, as a click does.
  assert.equal(await tap(page, '#T1'), 'box');
  assert.equal(await page.$eval('#boxText', (element) => element.innerText), text.kNahLo);
  assert.equal(await tap(page, '#boxButton'), null);
  assert.deepEqual(page.errors, []);
  await page.closeGame();
});
