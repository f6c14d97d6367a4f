// The game's code inside the page (web/make_site.py): the module's bytes written as a string in a
// script element come back as the same bytes in this engine, whatever they are, and the page
// stays ASCII, so a server's claim of another character set cannot change it.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import {mkdtempSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {after, before, test} from 'node:test';
import {startBrowser} from './support/browser.js';
import {serveSite, siteDir} from './support/server.js';
import {root} from './support/texts.js';

// Every byte value, then those the HTML or JavaScript parser would read otherwise: NUL before
// a digit (an octal escape), CR LF (one line break to HTML), and what could end the script.
const bytes = Buffer.concat([
  Buffer.from(Array.from({length: 256}, (_, i) => i)),
  Buffer.from('\0' + '0\x009\x00\x00' + '\r\n\r' + '</script><!--<script>'),
  Buffer.from([0xe2, 0x80, 0xa8, 0xef, 0xbb, 0xbf, 0x5c, 0x22, 0x27, 0x60, 0x24, 0x7b]),
]);

// The page make_site.py writes around a script whose one slot takes the bytes.
function pageFor(data) {
  const made = spawnSync('python3', ['-c', `
import sys
sys.path.insert(0, 'web')
from make_site import inline_code
data = sys.stdin.buffer.read()
sys.stdout.write(inline_code("window.bytesRead = 'SLOT';", data, 'SLOT'))
`], {cwd: root, input: data, encoding: 'utf8'});
  assert.equal(made.status, 0, made.stderr);
  return `<!DOCTYPE html>\n<html><head><meta charset="utf-8"><title>bytes</title></head><body>` +
         `<script>${made.stdout}</script><p id="after">after</p></body></html>\n`;
}

let dir, site, session;
before(async () => {
  dir = mkdtempSync(path.join(tmpdir(), 'bempo-bytes-'));
  writeFileSync(path.join(dir, 'index.html'), pageFor(bytes));
  site = await serveSite(dir);
  session = await startBrowser({origin: site.origin});
});
after(async () => {
  await session?.close();
  await site?.close();
  if (dir) rmSync(dir, {recursive: true, force: true});
});

test('every byte written into the page reads back as itself, and the page goes on after the script', async () => {
  assert.match(readFileSync(path.join(dir, 'index.html'), 'latin1'), /^[\x00-\x7f]*$/);
  const context = await session.browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.goto(site.origin + '/', {waitUntil: 'load'});
    const read = await page.evaluate(() => ({
      codes: Array.from(window.bytesRead ?? '', (c) => c.charCodeAt(0)),
      after: document.getElementById('after')?.textContent,
    }));
    assert.deepEqual(read.codes, [...bytes]);
    assert.equal(read.after, 'after');
  } finally {
    await context.close();
  }
});

test('the built page is ASCII, its code and the module in it included', () => {
  const page = readFileSync(path.join(siteDir, 'index.html'), 'latin1');
  assert.match(page, /^[\x00-\x7f]*$/);
});
