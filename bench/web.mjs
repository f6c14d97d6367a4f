#!/usr/bin/env node
// The browser edition's costs, printed as a table:
//   - transfer: the site's html, css, js and wasm, gzipped (level 9), against 60 KB;
//   - page ready: navigation start to performance.mark("bempo-ready") in headless Chromium from
//     a local server (tests/web's, in a process of its own), each load in a fresh
//     browser context (no cache, no service worker), median of 7, against a bare page (one
//     deferred script that sets the mark) loaded alternately with it in the same go: at most
//     2.0 times the bare page; beside it the desktop window's start to first map from
//     bench/desktop.sh (--no-desktop leaves it out);
//   - a guess: from the click on "Tebak ah !" to the next frame after the handler has finished
//     and the page is rendered (body.dataset.busy back to "0"), against 16 ms.
// Builds the site (scripts/web build) and installs the browser tests' packages first.
//
//   node bench/web.mjs [--runs N] [--guesses N] [--no-desktop] [--no-build]
// BEMPO_WEB_SITE=DIR measures another build of the site (with --no-build), e.g. an older one.
//
// Run it by hand on a quiet machine; other work on the machine shows up in the figures.
import {execFileSync, spawn, spawnSync} from 'node:child_process';
import {mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {cpus, loadavg, tmpdir} from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {gzipSync} from 'node:zlib';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? Number(args[i + 1]) : fallback;
};
const runs = option('--runs', 7);
const guesses = option('--guesses', 30);

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const spread = (values) => `${median(values).toFixed(1)} (${Math.min(...values).toFixed(1)}-${Math.max(...values).toFixed(1)})`;
const load = () => loadavg().map((value) => value.toFixed(2)).join(' ');

if (!args.includes('--no-build')) {
  execFileSync(path.join(root, 'scripts/web'), ['build'], {stdio: ['ignore', 'ignore', 'inherit']});
  execFileSync('npm', ['ci', '--no-audit', '--no-fund', '--loglevel=error'], {cwd: path.join(root, 'tests/web'), stdio: 'inherit'});
}
const {openGame, play, readRecord, startBrowser, typeGuess} = await import('../tests/web/support/browser.js');
const {siteDir} = await import('../tests/web/support/server.js');

console.log(`${cpus().length} cores, load average ${load()} at the start`);

// Transfer.
const files = readdirSync(siteDir).filter((file) => /\.(html|css|js|wasm)$/.test(file)).sort();
const sizes = files.map((file) => {
  const bytes = readFileSync(path.join(siteDir, file));
  return {file, raw: bytes.length, gzip: gzipSync(bytes, {level: 9}).length};
});
const transfer = sizes.reduce((sum, {gzip}) => sum + gzip, 0);

// The desktop window, measured by its own benchmark.
let desktopMap = null;
if (!args.includes('--no-desktop')) {
  console.log(`bench/desktop.sh --runs ${runs} ...`);
  const desktop = spawnSync(path.join(root, 'bench/desktop.sh'), ['--runs', `${runs}`, '--settle', '1', '--idle', '1'],
                            {encoding: 'utf8', stdio: ['ignore', 'pipe', 'inherit']});
  if (desktop.status !== 0) throw new Error(`bench/desktop.sh failed:\n${desktop.stdout}`);
  const line = desktop.stdout.split('\n').find((row) => row.startsWith('start to first map, ms'));
  desktopMap = Number(/^start to first map, ms\s+([\d.]+)/.exec(line)[1]);
  console.log(line);
}

// The bare page: what any page with one deferred script costs on this machine and browser.
const bareDir = mkdtempSync(path.join(tmpdir(), 'bempo-bare-'));
writeFileSync(path.join(bareDir, 'index.html'),
              '<!DOCTYPE html>\n<html lang="id">\n<head>\n<meta charset="utf-8">\n<title>Bare</title>\n' +
              '<script src="bare.js" defer></script>\n</head>\n<body data-busy="1">\n<p>Bare</p>\n</body>\n</html>\n');
writeFileSync(path.join(bareDir, 'bare.js'), "document.body.dataset.busy = '0';\nperformance.mark('bempo-ready');\n");

// Each site served by a process of its own, so that the benchmark's own work does not hold up
// the answers.
const servers = [];
function serve(dir) {
  const server = spawn(process.execPath, [path.join(root, 'tests/web/support/server.js')],
                       {stdio: ['ignore', 'pipe', 'inherit'], env: {...process.env, BEMPO_WEB_SITE: dir}});
  servers.push(server);
  return new Promise((resolve, reject) => {
    server.stdout.once('data', (data) => resolve(data.toString().trim()));
    server.once('exit', () => reject(new Error('the server did not start')));
  });
}
const origin = await serve(siteDir);
const bareOrigin = await serve(bareDir);
const session = await startBrowser({origin});
const bareSession = {browser: session.browser, site: {origin: bareOrigin}};
try {
  // Page ready, after one load of each to warm the machine's file cache; the bare page and the
  // game alternate, so both see the same machine.
  const ready = [];
  const bare = [];
  const stages = [];
  for (let run = 0; run <= runs; ++run) {
    const barePage = await openGame(bareSession);
    const bareAt = await barePage.evaluate(() => performance.getEntriesByName('bempo-ready')[0].startTime);
    if (run > 0) bare.push(bareAt);
    await barePage.closeGame();
    const page = await openGame(session);
    const at = await page.evaluate(() => {
      const [navigation] = performance.getEntriesByType('navigation');
      const resource = (name) => performance.getEntriesByType('resource').find((entry) => entry.name.endsWith(name));
      return {
        'html received': navigation.responseEnd,
        'bempo.js received': resource('/bempo.js')?.responseEnd ?? NaN,
        'DOM content loaded': navigation.domContentLoadedEventEnd,
        'bempo.wasm received': resource('/bempo.wasm')?.responseEnd ?? NaN,
        'ready (bempo-ready)': performance.getEntriesByName('bempo-ready')[0].startTime,
      };
    });
    if (run > 0) {
      ready.push(at['ready (bempo-ready)']);
      stages.push(at);
    }
    await page.closeGame();
  }

  // A guess: click to the next frame after the handler.
  const page = await openGame(session);
  await play(page);
  await play(page, () => page.click('#Aksi'));
  await page.evaluate(() => {
    window.bempoGuesses = [];
    document.addEventListener('click', (event) => {
      if (event.target.id !== 'T2') return;
      const clicked = event.timeStamp;
      const watch = new MutationObserver(() => {
        if (document.body.dataset.busy !== '0') return;
        watch.disconnect();
        const handled = performance.now();
        requestAnimationFrame(() => window.bempoGuesses.push({handler: handled - clicked, frame: performance.now() - clicked}));
      });
      watch.observe(document.body, {attributes: true, attributeFilter: ['data-busy']});
    }, {capture: true});
  });
  const digits = '012345678';
  for (let i = 0; i < guesses; ++i) {
    // A 9 and three other digits: never all four found, so no box opens.
    const rest = [...digits].sort(() => Math.random() - 0.5).slice(0, 3).join('');
    await typeGuess(page, `9${rest}`);
    await play(page, () => page.click('#T2'));
    await page.evaluate(() => new Promise(requestAnimationFrame));
  }
  const timed = await page.evaluate(() => window.bempoGuesses);
  if ((await readRecord(page)).SkorList.length !== guesses || timed.length !== guesses) {
    throw new Error(`measured ${timed.length} of ${guesses} guesses`);
  }
  await page.closeGame();

  const rows = [
    ['transfer, gzipped KB', (transfer / 1024).toFixed(1), '<= 45', transfer <= 45 * 1024],
    [`page ready, ms, median (min-max) of ${runs}`, spread(ready), '', null],
    [`bare page ready, ms, median (min-max) of ${runs}`, spread(bare), '', null],
    ['page ready / bare page ready', (median(ready) / median(bare)).toFixed(2), '<= 2.00', median(ready) / median(bare) <= 2],
    ['page ready / desktop first map', desktopMap === null ? 'n/a' : (median(ready) / desktopMap).toFixed(2), '<= 1.00',
     desktopMap === null ? null : median(ready) / desktopMap <= 1],
    [`guess: click to handler done, ms (${guesses})`, spread(timed.map((t) => t.handler)), '', null],
    [`guess: click to next frame, ms (${guesses})`, spread(timed.map((t) => t.frame)), '<= 16 (median)',
     median(timed.map((t) => t.frame)) <= 16],
  ];
  console.log();
  console.log('file'.padEnd(24) + 'bytes'.padStart(10) + 'gzip -9'.padStart(10));
  for (const {file, raw, gzip} of sizes) console.log(file.padEnd(24) + `${raw}`.padStart(10) + `${gzip}`.padStart(10));
  console.log();
  console.log('page ready, by stage: ms from navigation start, median (min-max)');
  for (const stage of Object.keys(stages[0])) console.log('  ' + stage.padEnd(42) + spread(stages.map((at) => at[stage])));
  console.log();
  console.log('figure'.padEnd(44) + 'measured'.padEnd(26) + 'target'.padEnd(28) + 'met');
  for (const [name, value, target, met] of rows) {
    console.log(name.padEnd(44) + value.padEnd(26) + target.padEnd(28) + (met === null ? '' : met ? 'yes' : 'NO'));
  }
  console.log(`load average ${load()} at the end`);
} finally {
  await session.close();
  for (const server of servers) server.kill();
  rmSync(bareDir, {recursive: true, force: true});
}
