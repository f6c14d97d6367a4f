// Takes the README's pictures of the page under a player's settings, in Chromium: the mouse
// layout at a 22-pixel minimum font size, forced colours with the menu open, the dark scheme.
//   scripts/web build && (cd tests/web && node settings-screenshots.mjs [FOLDER])
import path from 'node:path';
import {click, emulateSettings, openGame, play, startBrowser, typeGuess} from './support/browser.js';
import {root} from './support/texts.js';

const folder = path.resolve(process.argv[2] ?? path.join(root, 'docs'));
const shots = [
  {file: 'web-minimum-font.png', settings: {minimumFontSize: 22}, viewport: {width: 800, height: 720}},
  {file: 'web-forced-colours.png', settings: {forcedColors: true}, menu: true},
  {file: 'web-dark.png', settings: {dark: true}},
];
for (const shot of shots) {
  const session = await startBrowser({engine: 'chromium', settings: shot.settings});
  try {
    const page = await openGame(session, {viewport: shot.viewport ?? {width: 400, height: 280},
                                          beforeLoad: (page) => emulateSettings(page, shot.settings)});
    await play(page);
    await click(page, '#Aksi');
    for (const guess of ['1234', '5678']) {
      await typeGuess(page, guess);
      await click(page, '#T2');
    }
    if (shot.menu) {
      await page.click('#menubar .bar');
      await page.keyboard.press('ArrowDown');
    } else {
      await page.evaluate(() => document.activeElement.blur());
    }
    const output = path.join(folder, shot.file);
    await page.screenshot({path: output, fullPage: true});
    console.log(`screenshot: ${output}`);
  } finally {
    await session.close();
  }
}
