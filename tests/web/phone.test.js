// Phones: held upright the window's controls stand in one column for a thumb, on its side the
// whole window is scaled to fill the screen; either way every text is legible, the controls
// are big enough to tap, and the game, its menu and its boxes are played by taps. A desktop
// browser keeps the window as it is.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {chord, dialogLine, engine, openGame, phaseOf, readDialog, readRecord, secretOf, settle, startBrowser} from './support/browser.js';
import {startNotice, text} from './support/texts.js';

// A touch screen with a coarse pointer is emulated through Chromium's DevTools protocol alone;
// Firefox and WebKit keep the desktop check at the end.
const touch = engine === 'chromium' ? {} : {skip: `${engine} cannot emulate a touch screen here; the phone is checked in chromium`};

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.close(); });

const phone = {width: 360, height: 740, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
// The smallest text on the screen, and the smallest tap target: 44 pixels where the controls
// are laid out for a phone, 24 (WCAG 2.5.8) where the window is scaled; the drop-down's items
// are 44 high on both.
const kLegible = 12;
const screens = [
  {name: 'an upright phone', viewport: phone, target: 44, layout: 'phone'},
  {name: 'a phone on its side', viewport: {...phone, width: 740, height: 360}, target: 24, layout: 'screen'},
];
const kMenuItem = 44;
// Lengths are laid out in 64ths of a pixel, so a length divided by the scale may come out short.
const kRounding = 1 / 32;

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

// Taps (or only waits, without a selector), then closes every box that opens by a tap on its
// button, the prompt by Cancel. Resolves to the transcript of the boxes.
async function tapThrough(page, selector) {
  const transcript = [];
  let open = selector ? await tap(page, selector) : await settle(page);
  while (open) {
    transcript.push(dialogLine(await readDialog(page)));
    open = await tap(page, open === 'prompt' ? '#promptCancel' : '#boxButton');
  }
  return transcript;
}

// Replaces the guess as a thumb does: a tap into the box, the old text deleted, the new typed.
async function typeGuess(page, guess) {
  await page.tap('#Tebakan');
  await page.keyboard.press('End');
  for (let i = 0; i < 4; ++i) await page.keyboard.press('Backspace');
  await page.keyboard.type(guess);
}

// What the player sees: every text shown with its size on the screen (the window may be
// scaled), every control that takes a tap with its box (a radio item with its label), the open
// box, and how far the page reaches.
function measure(page) {
  return page.evaluate(() => {
    const window_ = document.getElementById('RUtama');
    const scale = window_.getBoundingClientRect().width / window_.offsetWidth;
    const scaleOf = (element) => (window_.contains(element) ? scale : 1);
    const shown = (element) => element.getClientRects().length > 0 && getComputedStyle(element).visibility !== 'hidden' &&
                               !element.closest('.unseen');
    const sizeOf = (element) => parseFloat(getComputedStyle(element).fontSize) * scaleOf(element);
    const rectOf = (element) => {
      const {left, top, right, bottom, width, height} = element.getBoundingClientRect();
      return {left, top, right, bottom, width, height};
    };
    const texts = [];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      if (node.textContent.trim() && shown(node.parentElement)) {
        texts.push({text: node.textContent.trim().slice(0, 24), size: sizeOf(node.parentElement)});
      }
    }
    for (const element of document.querySelectorAll('input[type=text], [data-shortcut]')) {
      if (shown(element)) texts.push({text: element.value ?? element.dataset.shortcut, size: sizeOf(element)});
    }
    const targets = [...document.querySelectorAll(
                        '#menubar [role=menuitem], #client button, #client input[type=text], #client label.radio, dialog[open] button, dialog[open] input')]
                        .filter(shown)
                        .map((element) => ({id: element.id || element.textContent.trim(), menu: !!element.closest('[role=menu]'), ...rectOf(element)}));
    const dialog = document.querySelector('dialog[open]');
    const frame = document.getElementById('frame');
    return {
      texts,
      targets,
      header: sizeOf(document.getElementById('Atas')) / sizeOf(document.getElementById('T1')),
      scale,
      frame: rectOf(frame),
      box: dialog && {...rectOf(dialog), textSize: sizeOf(dialog.querySelector('#boxText, #promptText')),
                      message: {scrollHeight: dialog.querySelector('.message').scrollHeight, clientHeight: dialog.querySelector('.message').clientHeight}},
      scrollWidth: document.documentElement.scrollWidth,
      width: window.innerWidth,
      height: window.innerHeight,
    };
  });
}

// Every text legible, every target big enough and on the screen, nothing beside the page.
function checkSizes(seen, screen, where) {
  const small = seen.texts.filter((t) => t.size < kLegible - kRounding);
  assert.deepEqual(small, [], `${where}: text smaller than ${kLegible} pixels`);
  for (const target of seen.targets) {
    const wanted = target.menu ? Math.max(kMenuItem, screen.target) : screen.target;
    assert.ok(target.width >= screen.target - kRounding && target.height >= wanted - kRounding,
              `${where}: "${target.id}" is ${target.width.toFixed(1)} x ${target.height.toFixed(1)}, wanted ${screen.target} x ${wanted}`);
    assert.ok(target.left >= -0.5 && target.right <= seen.width + 0.5, `${where}: "${target.id}" leaves the screen sideways`);
  }
  // The header keeps its size against the rest: 27 pixels to the window's 11.
  assert.ok(Math.abs(seen.header - 27 / 11) < 0.05, `${where}: the header is ${seen.header.toFixed(2)} times the text`);
  assert.ok(seen.scrollWidth <= seen.width, `${where}: the page is ${seen.scrollWidth} pixels wide on a ${seen.width}-pixel screen`);
}

// An open box: as wide as the screen allows (up to 40 of its ems), all of it on the screen.
function checkBox(seen, where) {
  assert.ok(seen.box, `${where}: no box open`);
  const wide = Math.min(seen.width - 16, 40 * 16);
  assert.ok(seen.box.width >= wide - 1, `${where}: the box is ${seen.box.width} wide on a ${seen.width}-pixel screen`);
  assert.ok(seen.box.left >= 0 && seen.box.right <= seen.width && seen.box.top >= 0 && seen.box.bottom <= seen.height,
            `${where}: the box leaves the screen: ${JSON.stringify(seen.box)}`);
}

test('the window fits a 360-pixel phone and is played by taps', touch, async () => {
  const page = await openGame(session, {viewport: phone});
  const fit = await page.evaluate(() => ({
    scrollWidth: document.documentElement.scrollWidth,
    viewport: window.innerWidth,
    parts: ['Atas', 'Tengah', 'Bawah', 'SkorList', 'box'].map((id) => {
      const rect = document.getElementById(id).getBoundingClientRect();
      return {id, left: Math.round(rect.left), right: Math.round(rect.right)};
    }),
  }));
  assert.equal(fit.viewport, 360);
  assert.ok(fit.scrollWidth <= 360, `the page is ${fit.scrollWidth} pixels wide`);
  for (const part of fit.parts) assert.ok(part.left >= 0 && part.right <= 360, `${part.id} from ${part.left} to ${part.right}`);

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

for (const screen of screens) {
  test(`a whole game by taps on ${screen.name}, every text legible and every control big enough`, touch, async () => {
    const page = await openGame(session, {viewport: screen.viewport});
    let seen = await measure(page);
    checkSizes(seen, screen, 'the start-up notice');
    checkBox(seen, 'the start-up notice');
    if (screen.layout === 'phone') {
      assert.equal(seen.scale, 1, 'the column is not scaled');
    } else {
      // The window fills the screen as a maximised window would: it meets two edges.
      const fills = Math.abs(seen.frame.height - seen.height) <= 1 || Math.abs(seen.frame.width - seen.width) <= 1;
      assert.ok(fills && seen.scale > 1, `the window is ${seen.frame.width} x ${seen.frame.height} on ${seen.width} x ${seen.height}`);
    }
    assert.deepEqual(await tapThrough(page, '#boxButton'), []);

    assert.deepEqual(await tapThrough(page, 'label:has(#GayaItem1)'), []);
    assert.equal((await readRecord(page)).Gaya.index, 1, 'a tap on "Mode Biasa" chooses it');
    assert.deepEqual(await tapThrough(page, '#T1'), []);
    assert.equal(phaseOf(await readRecord(page)), 'secret drawn');
    const started = await tapThrough(page, '#Aksi');
    assert.equal(started.length, 1);
    assert.match(started[0], /^box Information /);
    assert.ok(started[0].endsWith(startNotice(20).replaceAll('\r', '\\r')), started[0]);
    assert.equal(phaseOf(await readRecord(page)), 'running');

    // All four digits, none in its place; then the secret itself.
    const secret = secretOf(await readRecord(page));
    await typeGuess(page, secret.slice(1) + secret[0]);
    const found = await tapThrough(page, '#T2');
    assert.ok(found.some((line) => line.endsWith(text.kAllDigitsFound.replaceAll('\r', '\\r'))), found.join('\n'));
    seen = await measure(page);
    checkSizes(seen, screen, 'a game running');
    await typeGuess(page, secret);
    const won = await tapThrough(page, '#T2');
    assert.ok(won.some((line) => line.endsWith(text.kWin.replaceAll('\r', '\\r'))), won.join('\n'));
    const record = await readRecord(page);
    assert.equal(phaseOf(record), 'won');
    assert.deepEqual(record.SkorList.map((line) => line.split(' - ').slice(2).join()), ['4,0', '4,4']);
    // The score list holds eight lines at least: the phone's list has room for them.
    const lines = await page.$eval('#SkorList', (list) => list.clientHeight / list.firstElementChild.getBoundingClientRect().height);
    if (screen.layout === 'phone') assert.ok(lines >= 8, `the score list shows ${lines.toFixed(1)} lines`);
    checkSizes(await measure(page), screen, 'a game won');
    assert.deepEqual(page.errors, []);
    await page.closeGame();
  });

  test(`the menu and the boxes by taps on ${screen.name}`, touch, async () => {
    const page = await openGame(session, {viewport: screen.viewport});
    await tapThrough(page);
    const shownItems = () => page.$$eval('#menubar [role=menu] [role=menuitem]',
                                         (items) => items.filter((item) => item.getClientRects().length > 0).map((item) => item.id));
    const onScreen = (seen, ids) => {
      for (const id of ids) {
        const target = seen.targets.find((t) => t.id === id);
        assert.ok(target && target.top >= 0 && target.bottom <= seen.height, `${id} is off the screen`);
      }
    };

    assert.equal(await tap(page, '#Bempo1'), null);
    assert.deepEqual(await shownItems(), ['aa', 'mp', 'Aturan', 'Informasi', 'ut', 'Selesai']);
    let seen = await measure(page);
    checkSizes(seen, screen, 'the drop-down');
    onScreen(seen, await shownItems());
    // The submenu opens on a tap, its two items on the screen.
    assert.equal(await tap(page, '#Informasi'), null);
    assert.deepEqual(await shownItems(), ['aa', 'mp', 'Aturan', 'Informasi', 'InfoProgram', 'InfoPemrogram', 'ut', 'Selesai']);
    seen = await measure(page);
    checkSizes(seen, screen, 'the submenu');
    onScreen(seen, await shownItems());
    // An item opens its box, which one tap on its button closes.
    assert.equal(await tap(page, '#InfoProgram'), 'box');
    assert.deepEqual(await shownItems(), []);
    assert.equal((await readDialog(page)).text, text.kInfoProgram);
    seen = await measure(page);
    checkSizes(seen, screen, 'the about-program text');
    checkBox(seen, 'the about-program text');
    assert.equal(await tap(page, '#boxButton'), null);

    // A tap outside the open menu closes it and does nothing else, though it lands on Mulai.
    const record = await readRecord(page);
    assert.equal(await tap(page, '#Bempo1'), null);
    const outside = await page.evaluate(() => {
      const menu = document.querySelector('#menubar > [role=menu]').getBoundingClientRect();
      const button = document.getElementById('Aksi').getBoundingClientRect();
      const [x, y] = [button.left + button.width / 2, button.top + button.height / 2];
      return x < menu.left || x > menu.right || y < menu.top || y > menu.bottom;
    });
    assert.ok(outside, 'the tap lands outside the menu');
    assert.equal(await tap(page, '#Aksi'), null);
    assert.deepEqual(await shownItems(), []);
    assert.deepEqual(await readRecord(page), record);

    // The longest text: the box stays on the screen, its lines wrapped at the text's size and
    // scrolled between the caption and the button.
    await tap(page, '#Bempo1');
    assert.equal(await tap(page, '#Aturan'), 'box');
    seen = await measure(page);
    checkSizes(seen, screen, 'the rules');
    checkBox(seen, 'the rules');
    assert.equal(seen.box.textSize, 16);
    assert.ok(seen.box.message.scrollHeight > seen.box.message.clientHeight, 'the rules scroll inside their box');
    onScreen(seen, ['boxButton']);
    assert.equal(await tap(page, '#boxButton'), null);

    // The prompt: its edit box and buttons as big, Cancel closes it with one tap.
    await chord(page, 'Control+F1');
    assert.equal(await settle(page), 'prompt');
    seen = await measure(page);
    checkSizes(seen, screen, 'the prompt');
    checkBox(seen, 'the prompt');
    onScreen(seen, ['promptInput', 'promptOK', 'promptCancel']);
    assert.equal(await tap(page, '#promptCancel'), null);
    assert.deepEqual(await readRecord(page), record);
    assert.deepEqual(page.errors, []);
    await page.closeGame();
  });
}

test('turning the phone keeps the game and lays the window out for each way up', touch, async () => {
  const page = await openGame(session, {viewport: phone});
  await tapThrough(page, '#boxButton');
  await tapThrough(page, '#Aksi');
  await typeGuess(page, '1234');
  await tapThrough(page, '#T2');
  const record = await readRecord(page);
  for (const screen of [...screens.slice(1), screens[0]]) {
    await page.setViewport(screen.viewport);
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const seen = await measure(page);
    checkSizes(seen, screen, `turned to ${screen.name}`);
    assert.equal(seen.scale > 1, screen.layout === 'screen', `the window's scale is ${seen.scale} on ${screen.name}`);
    assert.deepEqual(await readRecord(page), record);
  }
  assert.deepEqual(page.errors, []);
  await page.closeGame();
});

// The on-screen keyboard, as the browser makes it: either the whole page gets shorter, or only
// the part of it that is seen (the visual viewport), the page keeping its height. Here the
// second is a stand-in for window.visualViewport, installed before the page starts.
function fakeVisualViewport() {
  const real = window.visualViewport;
  const fake = new EventTarget();
  let keyboard = 0;
  for (const name of ['width', 'offsetLeft', 'offsetTop', 'pageLeft', 'pageTop', 'scale']) {
    Object.defineProperty(fake, name, {get: () => real[name]});
  }
  Object.defineProperty(fake, 'height', {get: () => real.height - keyboard});
  real.addEventListener('scroll', () => fake.dispatchEvent(new Event('scroll')));
  window.bempoKeyboard = (height) => {
    keyboard = height;
    fake.dispatchEvent(new Event('resize'));
  };
  Object.defineProperty(window, 'visualViewport', {value: fake, configurable: true});
}

const keyboards = [
  {name: 'the page gets shorter', show: (page) => page.setViewport({...phone, height: 380})},
  {name: 'the page keeps its height', beforeLoad: (page) => page.evaluateOnNewDocument(fakeVisualViewport),
   show: (page) => page.evaluate(() => window.bempoKeyboard(360))},
];

for (const keyboard of keyboards) {
  test(`the on-screen keyboard hides nothing of an upright phone while the guess box has the focus: ${keyboard.name}`, touch, async () => {
    const page = await openGame(session, {viewport: phone, beforeLoad: keyboard.beforeLoad});
    await tapThrough(page);
    await tapThrough(page, '#Aksi');
    assert.equal(phaseOf(await readRecord(page)), 'running');
    await page.tap('#Tebakan');
    await keyboard.show(page);
    const seen = () => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => {
      const view = window.visualViewport;
      const rect = (id) => document.getElementById(id).getBoundingClientRect();
      resolve({
        focused: document.activeElement.id,
        top: view.offsetTop,
        bottom: view.offsetTop + view.height,
        rects: Object.fromEntries(['AsBak', 'Tebakan', 'T2', 'Bawah', 'prompt'].map((id) => [id, {top: rect(id).top, bottom: rect(id).bottom}])),
      });
    }))));
    let view = await seen();
    assert.equal(view.focused, 'Tebakan');
    assert.ok(view.bottom < 400, `the keyboard leaves ${view.bottom} pixels`);
    for (const id of ['AsBak', 'Tebakan', 'T2']) {
      const {top, bottom} = view.rects[id];
      assert.ok(top >= view.top && bottom <= view.bottom, `${id} from ${top} to ${bottom}, the keyboard from ${view.bottom}`);
    }
    // The guess is typed and sent above the keyboard. It holds a 9, which no secret has, so it
    // neither wins nor finds all the digits: no box opens.
    await page.keyboard.press('End');
    for (let i = 0; i < 4; ++i) await page.keyboard.press('Backspace');
    await page.keyboard.type('9012');
    assert.equal(await tap(page, '#T2'), null);
    assert.equal((await readRecord(page)).SkorList.length, 1);
    // The foot of the page can be scrolled above the keyboard, and the prompt opens above it.
    await page.evaluate(() => window.scrollTo(0, document.documentElement.scrollHeight));
    await chord(page, 'Control+F1');
    assert.equal(await settle(page), 'prompt');
    view = await seen();
    assert.ok(view.rects.Bawah.bottom <= view.bottom + 0.5, `the foot of the page ends at ${view.rects.Bawah.bottom}, the keyboard from ${view.bottom}`);
    assert.ok(view.rects.prompt.bottom <= view.bottom + 0.5, `the prompt ends at ${view.rects.prompt.bottom}, the keyboard from ${view.bottom}`);
    assert.deepEqual(page.errors, []);
    await page.closeGame();
  });
}

test('a desktop browser keeps the window at its own size and place', async () => {
  const page = await openGame(session, {viewport: {width: 800, height: 600}});
  const seen = await page.evaluate(() => {
    const wrong = [];
    for (const element of document.querySelectorAll('#RUtama [style*="left:"]')) {
      const rect = element.getBoundingClientRect();
      const shown = [element.offsetLeft, element.offsetTop, rect.width, rect.height].map(Math.round);
      const own = ['left', 'top', 'width', 'height'].map((name) => parseInt(element.style[name], 10));
      if (element.getClientRects().length && shown.join() !== own.join()) wrong.push(`${element.id || element.textContent}: ${shown} not ${own}`);
    }
    return {wrong, fit: getComputedStyle(document.documentElement).getPropertyValue('--fit'), font: getComputedStyle(document.body).fontSize,
            menubar: document.getElementById('menubar').getBoundingClientRect().height, transform: document.getElementById('RUtama').style.transform};
  });
  assert.deepEqual(seen, {wrong: [], fit: '', font: '11px', menubar: 21, transform: ''});
  await page.closeGame();
});
