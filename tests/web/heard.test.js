// What a blind player hears in this engine: the game played by keys under Orca in a world of its
// own (tests/reader/heard.sh), and the authoring practices' own patterns (tests/reader/reference),
// on which what Orca 43 itself leaves unsaid in the game is heard the same. Firefox and Chromium:
// Orca reads no WebKitGTK MiniBrowser page here.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import path from 'node:path';
import {test} from 'node:test';
import {engine} from './support/browser.js';
import {siteDir} from './support/server.js';
import {root} from './support/texts.js';

const textsFile = path.resolve(process.env.BEMPO_WEB_TEXTS ?? path.join(root, 'build/web/texts.json'));
const heard = (args, page) => spawnSync('bash', [path.join(root, 'tests/reader/heard.sh'), engine, ...args],
                                        {stdio: ['ignore', 'inherit', 'inherit'], env: {...process.env, BEMPO_HEARD_PAGE: page}});

if (engine !== 'webkit') {
  test('a blind player hears every box, result and menu item, once, under Orca', () => {
    assert.equal(heard([siteDir, textsFile], '').status, 0, 'tests/reader/heard.sh failed: what was heard is above');
  });

  test('what Orca 43 leaves unsaid in the page, it leaves unsaid on the authoring practices\' patterns', () => {
    const run = heard([path.join(root, 'tests/reader/reference'), 'reference'], 'index.html?startup');
    assert.equal(run.status, 0, 'tests/reader/heard.sh on the reference page failed: what was heard is above');
  });
}
