// What a blind player hears in this engine: the game played by keys under Orca in a world of its
// own (tests/reader/heard.sh). Firefox and Chromium: Orca reads no WebKitGTK MiniBrowser page here.
// Only with BEMPO_HEARD=1 for now: the page is not yet heard as the desktop is (Orca 43 keeps
// the level group and the menu in browse mode; see the README), and a stage passes.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import path from 'node:path';
import {test} from 'node:test';
import {engine} from './support/browser.js';
import {siteDir} from './support/server.js';
import {root} from './support/texts.js';

const textsFile = path.resolve(process.env.BEMPO_WEB_TEXTS ?? path.join(root, 'build/web/texts.json'));

if (engine !== 'webkit' && process.env.BEMPO_HEARD === '1') {
  test('a blind player hears every box, result and menu item, once, under Orca', () => {
    const run = spawnSync('bash', [path.join(root, 'tests/reader/heard.sh'), engine, siteDir, textsFile],
                          {stdio: ['ignore', 'inherit', 'inherit']});
    assert.equal(run.status, 0, 'tests/reader/heard.sh failed: what was heard is above');
  });
}
