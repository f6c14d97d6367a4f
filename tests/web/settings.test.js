// The player's settings: a minimum font size, wider text spacing and a narrow screen leave every
// text whole and apart with nothing scrolling sideways, in the mouse and the touch layouts;
// forced colours leave the open menu readable; a dark preference darkens the window's face and
// keeps the game's own colours.
import assert from 'node:assert/strict';
import {test} from 'node:test';
import {click, emulateSettings, engine, openGame, play, startBrowser, typeGuess, unsupported} from './support/browser.js';

// The text spacing of WCAG 1.4.12, as a player's style sheet sets it over the page's.
const kTextSpacing = `* { line-height: 1.5 !important; letter-spacing: 0.12em !important;
  word-spacing: 0.16em !important; } p { margin-bottom: 2em !important; }`;
const kMinimumFontSize = 22;
const kContrast = 4.5;
const mouse = {width: 800, height: 600};
const phone = {width: 360, height: 740, deviceScaleFactor: 3, isMobile: true, hasTouch: true};
// A touch screen with a coarse pointer is emulated through Chromium's DevTools protocol alone.
const touchOnly = engine === 'chromium' ? null : `${engine} cannot emulate a touch screen here; the touch layout is checked in chromium`;

// Every visible line of text with its faults: a line over another line, a line running out of
// the framed control that holds it (a button, a group, a panel, a list, a menu, a box) or cut by
// what clips it, a text box whose value does not fit, and the page scrolling sideways.
function faults(page) {
  return page.evaluate(() => {
    const slack = 0.5;
    const framed = 'button, fieldset, ul, h1, .sunken, [role=menu], [role=menubar], dialog, #RUtama, body';
    const shown = (element) => element.getClientRects().length > 0 && getComputedStyle(element).visibility !== 'hidden' &&
                               !element.closest('.unseen, dialog:not([open])');
    const name = (node) => `"${node.textContent.trim().slice(0, 24)}"`;
    const inside = (a, b) => a.left >= b.left - slack && a.right <= b.right + slack && a.top >= b.top - slack && a.bottom <= b.bottom + slack;
    const meet = (a, b) => Math.min(a.right, b.right) - Math.max(a.left, b.left) > slack &&
                           Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > slack;
    // An open menu stands above the window: what it covers is not seen.
    const menus = [...document.querySelectorAll('#menubar [role=menu]')].filter(shown).map((menu) => menu.getBoundingClientRect());
    const found = [], lines = [];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      if (!node.textContent.trim() || !shown(node.parentElement)) continue;
      const range = document.createRange();
      range.selectNodeContents(node);
      for (const line of range.getClientRects()) {
        if (line.width < 1) continue;
        // Lines scrolled out of a list's view are not seen; one partly in view is cut.
        let seen = true;
        for (let clip = node.parentElement; clip; clip = clip.parentElement) {
          if (getComputedStyle(clip).overflow === 'visible') continue;
          const box = clip.getBoundingClientRect();
          if (!meet(line, box)) seen = false;
          else if (!inside(line, box)) found.push(`${name(node)} is cut by #${clip.id || clip.tagName}`);
        }
        if (!node.parentElement.closest('[role=menu]') && menus.some((menu) => meet(line, menu))) seen = false;
        if (!seen) continue;
        const holder = node.parentElement.closest(framed);
        if (!inside(line, holder.getBoundingClientRect())) found.push(`${name(node)} runs out of #${holder.id || holder.tagName}`);
        if (line.left < -slack || line.right > innerWidth + slack) found.push(`${name(node)} leaves the screen`);
        lines.push({node, line});
      }
    }
    for (let i = 0; i < lines.length; ++i) {
      for (let j = i + 1; j < lines.length; ++j) {
        if (lines[i].node !== lines[j].node && meet(lines[i].line, lines[j].line)) {
          found.push(`${name(lines[i].node)} overlaps ${name(lines[j].node)}`);
        }
      }
    }
    for (const box of document.querySelectorAll('input[type=text]')) {
      if (shown(box) && (box.scrollWidth > box.clientWidth || box.scrollHeight > box.clientHeight)) found.push(`#${box.id} cuts its value`);
    }
    const room = document.documentElement;
    if (room.scrollWidth > room.clientWidth) found.push(`the page is ${room.scrollWidth} wide in ${room.clientWidth}`);
    return found;
  });
}

// A game with two guesses scored (results and score lines shown), then the menu open with its
// submenu: each is checked as the player sees it. Where the page lays itself out again after
// a setting, the check waits for a layout without faults, then reports what it still finds.
async function checkPlay(page, where) {
  const check = async (state) => {
    await page.waitForFunction(() => new Promise((resolve) => requestAnimationFrame(() => resolve(true))));
    const seen = await faults(page);
    assert.deepEqual(seen, [], `${where}, ${state}`);
  };
  await play(page);
  await click(page, '#Aksi');
  for (const guess of ['1234', '5678']) {
    await typeGuess(page, guess);
    await click(page, '#T2');
  }
  await check('two guesses scored');
  await page.click('#menubar .bar');
  await page.waitForFunction(() => document.querySelector('#menubar .bar[aria-expanded="true"]'));
  await page.click('#Informasi');
  await page.waitForFunction(() => document.querySelector('#Informasi[aria-expanded="true"]'));
  await check('the menu and its submenu open');
}

const layouts = [
  {name: 'a minimum font size', settings: {minimumFontSize: kMinimumFontSize}},
  {name: 'the text spacing', spacing: true},
  {name: 'a 320-pixel screen', width: 320},
];
for (const layout of layouts) {
  for (const [pointer, viewport] of [['mouse', mouse], ['touch', phone]]) {
    const reason = (pointer === 'touch' && touchOnly) || unsupported(layout.settings ?? {});
    test(`${layout.name}, ${pointer} layout: every text whole and apart, nothing scrolls sideways`, {skip: reason ?? false}, async (t) => {
      const session = await startBrowser({settings: layout.settings});
      try {
        const page = await openGame(session, {viewport: {...viewport, width: layout.width ?? viewport.width}});
        const width = await page.evaluate(() => innerWidth);
        if (layout.width && width !== layout.width) {
          t.skip(`${engine}'s window is ${width} pixels wide at the narrowest`);
          return;
        }
        // The player's style sheet comes after the page has started, as a bookmarklet's does.
        if (layout.spacing) {
          await page.evaluate((css) => document.head.append(Object.assign(document.createElement('style'), {textContent: css})), kTextSpacing);
        }
        await checkPlay(page, `${layout.name}, ${pointer}`);
      } finally {
        await session.close();
      }
    });
  }
}

// The contrast of each text of the open menu against what stands directly behind it, from the
// pixels the browser painted inside each line of text: the colour most of the line's box has is
// what stands behind (a backplate, if the browser paints one), the pixel that stands out most
// from it the text's colour.
async function menuContrasts(page) {
  const boxes = await page.evaluate(() => {
    const texts = [];
    for (const element of document.querySelectorAll('#menubar .bar[aria-expanded="true"], #menubar [role=menu] [role=menuitem]')) {
      if (!element.getClientRects().length || getComputedStyle(element).visibility === 'hidden') continue;
      const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        if (!node.textContent.trim() || node.parentElement.closest('[role=menu]') !== element.closest('[role=menu]')) continue;
        const range = document.createRange();
        range.selectNodeContents(node);
        for (const line of range.getClientRects()) {
          if (line.width < 2) continue;
          texts.push({text: node.textContent.trim(), focused: element === document.activeElement,
                      x: line.left, y: line.top, width: line.width, height: line.height});
        }
      }
    }
    return texts;
  });
  const shot = await page.screenshot({encoding: 'base64'});
  return page.evaluate(async (shot, boxes) => {
    const image = new Image();
    image.src = `data:image/png;base64,${shot}`;
    await image.decode();
    const canvas = Object.assign(document.createElement('canvas'), {width: image.width, height: image.height});
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const ratio = image.width / innerWidth;
    const luminance = ([r, g, b]) => {
      const channel = (c) => (c / 255 <= 0.04045 ? c / 255 / 12.92 : ((c / 255 + 0.055) / 1.055) ** 2.4);
      return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
    };
    const contrast = (a, b) => (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
    return boxes.map((box) => {
      const data = context.getImageData(Math.round(box.x * ratio), Math.round(box.y * ratio),
                                        Math.max(1, Math.round(box.width * ratio)), Math.max(1, Math.round(box.height * ratio))).data;
      const counts = new Map();
      for (let i = 0; i < data.length; i += 4) {
        const key = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        counts.set(key, (counts.get(key) ?? 0) + 1);
      }
      const behind = [...counts].sort((a, b) => b[1] - a[1])[0][0];
      const rgb = (key) => [key >> 16, (key >> 8) & 255, key & 255];
      const back = luminance(rgb(behind));
      const best = Math.max(...[...counts.keys()].map((key) => contrast(luminance(rgb(key)), back)));
      return {text: box.text, focused: box.focused, contrast: Math.round(best * 100) / 100};
    });
  }, shot, boxes);
}

test('forced colours: every text of the open menu, its title and highlighted item included, stands out 4.5 : 1',
     {skip: unsupported({forcedColors: true}) ?? false}, async () => {
  const session = await startBrowser({settings: {forcedColors: true}});
  try {
    const page = await openGame(session, {viewport: mouse, beforeLoad: (page) => emulateSettings(page, {forcedColors: true})});
    assert.ok(await page.evaluate(() => matchMedia('(forced-colors: active)').matches), 'forced colours are on');
    await play(page);
    await page.click('#menubar .bar');
    await page.waitForFunction(() => document.querySelector('#menubar .bar[aria-expanded="true"]'));
    await page.keyboard.press('ArrowDown');
    await page.waitForFunction(() => document.activeElement?.closest('[role=menu]'));
    const seen = await menuContrasts(page);
    assert.ok(seen.some((text) => text.focused), 'an item is highlighted');
    assert.deepEqual(seen.filter((text) => text.contrast < kContrast), [], `every text at least ${kContrast} : 1`);
  } finally {
    await session.close();
  }
});

// The window's face, its text, the page behind it, and the game's own colours, as computed.
function colours(page) {
  return page.evaluate(() => {
    const style = (id) => getComputedStyle(document.getElementById(id));
    const parse = (css) => {
      const probe = document.createElement('canvas').getContext('2d');
      probe.fillStyle = css;
      probe.fillRect(0, 0, 1, 1);
      return [...probe.getImageData(0, 0, 1, 1).data.slice(0, 3)];
    };
    // The credit line's colour is drawn anew on the title's colour ticks, at other moments in
    // each browser: it counts as kept when it is the colour its record holds, as the page
    // writes one (a hex colour as it stands, a system colour by its variable).
    Module._BempoShownFields();
    const recorded = new Map(BempoPage.shownFields.filter(([, property]) => property === 'Font.Color')
      .map(([control, , value]) => [control, value]));
    const ownColour = (id) => {
      if (!recorded.has(id)) return undefined;
      const value = recorded.get(id);
      const probe = document.body.appendChild(document.createElement('span'));
      probe.style.color = value.startsWith('#') ? value : `var(--${value})`;
      const wanted = getComputedStyle(probe).color;
      probe.remove();
      return style(id).color === wanted ? 'as its record' : `${style(id).color}, not its record's ${value}`;
    };
    return {
      scheme: matchMedia('(prefers-color-scheme: dark)').matches ? 'dark' : 'light',
      face: parse(style('Tengah').backgroundColor),
      page: parse(getComputedStyle(document.documentElement).backgroundColor),
      texts: ['Label1', 'T1', 'GayaItem0'].map((id) => parse(getComputedStyle(document.getElementById(id).closest('label') ?? document.getElementById(id)).color)),
      game: ['Atas', 'D1', 'Bawah'].map((id) => [ownColour(id) ?? style(id).color, style(id).backgroundColor === style('Tengah').backgroundColor ? 'face' : style(id).backgroundColor]),
    };
  });
}

test('a dark preference: the window\'s face and the page dark, its texts light, the game\'s own colours kept', async () => {
  const looks = {};
  for (const dark of [false, true]) {
    const session = await startBrowser({settings: {dark}});
    try {
      const page = await openGame(session, {viewport: mouse, beforeLoad: (page) => emulateSettings(page, {dark})});
      await play(page);
      looks[dark ? 'dark' : 'light'] = await colours(page);
    } finally {
      await session.close();
    }
  }
  const {light, dark} = looks;
  assert.equal(dark.scheme, 'dark', 'the browser prefers dark');
  const luminance = ([r, g, b]) => {
    const channel = (c) => (c / 255 <= 0.04045 ? c / 255 / 12.92 : ((c / 255 + 0.055) / 1.055) ** 2.4);
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
  };
  const contrast = (a, b) => (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
  const face = luminance(dark.face);
  assert.ok(face < 0.2, `the face ${dark.face} is dark (luminance ${face.toFixed(2)})`);
  assert.ok(luminance(dark.page) < 0.2, `the page ${dark.page} is dark`);
  for (const text of dark.texts) {
    assert.ok(luminance(text) > face && contrast(luminance(text), face) >= kContrast, `the text ${text} is light on the face ${dark.face}`);
  }
  assert.deepEqual(dark.game, light.game, 'the header, the digits and the credit line keep their colours');
});

// The browser's font size: twice the default makes the whole window and its text twice as large
// (the screen has room for it), and nothing overlaps.
test('a font size of 32 pixels: the window and its text twice their size, every text whole and apart',
     {skip: unsupported({fontSize: 32}) ?? false}, async () => {
  const sizes = [];
  for (const fontSize of [undefined, 32]) {
    const session = await startBrowser({settings: {fontSize}});
    try {
      const page = await openGame(session, {viewport: {width: 1024, height: 768}});
      await play(page);
      sizes.push(await page.evaluate(() => {
        const range = document.createRange();
        range.selectNodeContents(document.getElementById('T1').firstChild);
        return {window: document.getElementById('RUtama').getBoundingClientRect().width, text: range.getBoundingClientRect().width};
      }));
      if (fontSize) assert.deepEqual(await faults(page), [], 'at 32 pixels');
    } finally {
      await session.close();
    }
  }
  const [usual, large] = sizes;
  for (const part of ['window', 'text']) {
    assert.ok(Math.abs(large[part] / usual[part] - 2) < 0.05, `the ${part} is ${large[part]} pixels wide, ${usual[part]} at the default`);
  }
});
