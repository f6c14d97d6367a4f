// Takes the README's picture of the page on a phone: a game in progress on an upright 360-pixel
// touch screen, played by taps.
//   scripts/web build && (cd tests/web && node phone-screenshot.mjs [OUTPUT.png])
import path from 'node:path';
import {openGame, play, startBrowser} from './support/browser.js';
import {root} from './support/texts.js';

const output = path.resolve(process.argv[2] ?? path.join(root, 'docs/phone-screenshot.png'));
const session = await startBrowser();
try {
  const page = await openGame(session, {viewport: {width: 360, height: 740, deviceScaleFactor: 1, isMobile: true, hasTouch: true}});
  await play(page);
  await play(page, () => page.tap('label:has(#GayaItem1)'));
  await play(page, () => page.tap('#Aksi'));
  for (const guess of ['1234', '5678', '9051']) {
    await page.tap('#Tebakan');
    await page.keyboard.press('End');
    for (let i = 0; i < 4; ++i) await page.keyboard.press('Backspace');
    await page.keyboard.type(guess);
    await play(page, () => page.tap('#T2'));
  }
  await page.evaluate(() => document.activeElement.blur());
  await page.screenshot({path: output});
  console.log(`screenshot: ${output}`);
} finally {
  await session.close();
}
