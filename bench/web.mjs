#!/usr/bin/env node
// The browser edition's costs, printed as tables:
//   - transfer: the site's html, css, js and wasm, gzipped (level 9), against 48 KB;
//   - page ready, in each engine (Chromium, Firefox, WebKit, as tests/web drives them): navigation
//     start to performance.mark("bempo-ready"), beside a bare page (one deferred script that sets
//     the same mark) in the same engine, the two loaded in turn in one run, each load in a fresh
//     browser context (no cache, no service worker; in WebKit a fresh origin), from local servers;
//     median of 7 after one load each to warm up: at most 2.0 times the bare page; in Chromium also
//     beside the desktop window's start to first map from bench/desktop.sh, run in the same go;
//   - a guess, in each engine: from the click on "Tebak ah !" to the next frame after the
//     handler has finished and the page is rendered (body.dataset.busy back to "0"), against 16 ms;
//   - Lighthouse's mobile figures for the page (its default profile: a phone on a simulated slow
//     4G, the CPU slowed four times), served gzipped, in Debian's chromium: first contentful
//     paint, largest contentful paint, total blocking time, time to interactive; medians of 3.
// With --before DIR (a site built from an earlier checkout, e.g. main's build/site/site copied
// aside), that site is loaded in the same run, in turn with the page and the bare page, and
// audited by Lighthouse beside it: the page's LCP and TTI no later than the earlier site's.
// Builds the site (scripts/web build) and installs the browser tests' packages first.
//
//   node bench/web.mjs [--runs N] [--guesses N] [--lighthouse N] [--before DIR]
//                      [--engines chromium,firefox,webkit] [--no-desktop] [--no-build]
//
// Run it by hand on a quiet machine; other work on the machine shows up in the figures.
import {execFileSync, spawnSync} from 'node:child_process';
import {mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {cpus, loadavg, tmpdir} from 'node:os';
import path from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';
import {gzipSync} from 'node:zlib';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? Number(args[i + 1]) : fallback;
};
const runs = option('--runs', 7);
const guesses = option('--guesses', 30);
const audits = option('--lighthouse', 3);
const beforeDir = args.includes('--before') ? path.resolve(args[args.indexOf('--before') + 1]) : null;
const transferTarget = 48;  // KB
const engineList = args.includes('--engines') ? args[args.indexOf('--engines') + 1].split(',') : ['chromium', 'firefox', 'webkit'];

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
// The page as released (scripts/web build), unless another is named.
process.env.BEMPO_WEB_SITE ??= path.join(root, 'build/site/site');
const {openGame, play, readRecord, startBrowser, typeGuess} = await import('../tests/web/support/browser.js');
const {serveSite, siteDir} = await import('../tests/web/support/server.js');

console.log(`${cpus().length} cores, load average ${load()} at the start`);

// Transfer.
const sizesOf = (dir) => readdirSync(dir).filter((file) => /\.(html|css|js|wasm)$/.test(file)).sort().map((file) => {
  const bytes = readFileSync(path.join(dir, file));
  return {file, raw: bytes.length, gzip: gzipSync(bytes, {level: 9}).length};
});
const transferOf = (sizes) => sizes.reduce((sum, {gzip}) => sum + gzip, 0);
const sizes = sizesOf(siteDir);
const transfer = transferOf(sizes);
const beforeTransfer = beforeDir && transferOf(sizesOf(beforeDir));

// The desktop window, measured by its own benchmark.
let desktopMap = null;
if (!args.includes('--no-desktop')) {
  console.log(`bench/desktop.sh --runs ${runs} ...`);
  const desktop = spawnSync(path.join(root, 'bench/desktop.sh'), ['--runs', `${runs}`, '--settle', '1', '--idle', '1'],
                            {encoding: 'utf8', stdio: ['ignore', 'pipe', 'inherit']});
  if (desktop.status !== 0) throw new Error(`bench/desktop.sh failed:\n${desktop.stdout}`);
  const line = desktop.stdout.split('\n').find((row) => row.startsWith('start to main window map, ms'));
  desktopMap = Number(/^start to main window map, ms\s+([\d.]+)/.exec(line)[1]);
  console.log(line);
}

// The bare page: one deferred script that sets the mark, as web/MainWindow.js does once the game is ready.
const bareDir = mkdtempSync(path.join(tmpdir(), 'bempo-bare-'));
writeFileSync(path.join(bareDir, 'index.html'),
              '<!DOCTYPE html>\n<html><head><meta charset="utf-8"><title>bare</title>' +
              '<script src="bare.js" defer></script></head><body></body></html>\n');
writeFileSync(path.join(bareDir, 'bare.js'), "performance.mark('bempo-ready');\n");
const gameSite = await serveSite(siteDir);
const bareSite = await serveSite(bareDir);
const beforeSite = beforeDir && await serveSite(beforeDir);

// The page carries its code; an earlier site (--before) may fetch bempo.js and bempo.wasm, whose
// arrival is shown where it came.
const stages = ['html received', 'bempo.js received', 'bempo.wasm received', 'DOM content loaded',
                'first contentful paint', 'ready (bempo-ready)'];

// One load in a fresh context: the times from navigation start, ms.
async function loadOnce(session, site) {
  const context = await session.browser.createBrowserContext();
  try {
    const page = await context.newPage();
    page.setDefaultTimeout(60000);
    await page.goto(site.origin + '/', {waitUntil: 'load'});
    await page.waitForFunction(() => performance.getEntriesByName('bempo-ready').length > 0);
    // The first paint may come after the mark; an engine without paint timing leaves it out.
    await page.waitForFunction(() => performance.getEntriesByName('first-contentful-paint').length > 0, {timeout: 3000})
        .catch(() => {});
    return await page.evaluate(() => {
      const [navigation] = performance.getEntriesByType('navigation');
      const resource = (name) => performance.getEntriesByType('resource').find((entry) => entry.name.endsWith(name));
      return {
        'html received': navigation.responseEnd,
        'bempo.js received': resource('/bempo.js')?.responseEnd ?? NaN,
        'bempo.wasm received': resource('/bempo.wasm')?.responseEnd ?? NaN,
        'DOM content loaded': navigation.domContentLoadedEventEnd,
        'first contentful paint': performance.getEntriesByName('first-contentful-paint')[0]?.startTime ?? NaN,
        'ready (bempo-ready)': performance.getEntriesByName('bempo-ready')[0].startTime,
      };
    });
  } finally {
    await context.close();
  }
}

// A guess: click to the next frame after the handler, timed in the page.
async function timeGuesses(session) {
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
  return timed;
}

const results = [];
try {
  for (const engine of engineList) {
    console.log(`${engine} ...`);
    let session;
    try {
      session = await startBrowser({engine, origin: gameSite.origin});
    } catch (error) {
      console.log(`${engine}: cannot be started, left out (${error.message.split('\n')[0]})`);
      continue;
    }
    try {
      // WebKit's contexts see each local site at an origin of their own.
      const game = [];
      const bare = [];
      const before = [];
      const pages = [[gameSite, game], [bareSite, bare], ...(beforeSite ? [[beforeSite, before]] : [])];
      for (const [site] of pages) session.browser.addSite?.(site);
      // The pages in turn, each run starting one further along; run 0 warms up.
      for (let run = 0; run <= runs; ++run) {
        for (let i = 0; i < pages.length; ++i) {
          const [site, into] = pages[(i + run) % pages.length];
          const at = await loadOnce(session, site);
          if (run > 0) into.push(at);
        }
      }
      results.push({engine, game, bare, before, guesses: await timeGuesses(session)});
    } finally {
      await session.close();
    }
  }
} finally {
  await gameSite.close();
  await bareSite.close();
  await beforeSite?.close();
  rmSync(bareDir, {recursive: true, force: true});
}

// Lighthouse's mobile figures, ms: the page and the earlier site audited in turn, each in a
// browser of its own, served gzipped.
const lighthouseFigures = {FCP: 'first-contentful-paint', LCP: 'largest-contentful-paint', TBT: 'total-blocking-time', TTI: 'interactive'};
const audited = {page: [], before: []};
if (audits > 0) {
  const from = createRequire(path.join(root, 'tests/web/package.json'));
  const {default: lighthouse} = await import(pathToFileURL(from.resolve('lighthouse')));
  const chromeLauncher = await import(pathToFileURL(from.resolve('chrome-launcher')));
  const chromePath = process.env.BEMPO_CHROMIUM ?? '/usr/bin/chromium';
  const sides = [['page', siteDir], ...(beforeDir ? [['before', beforeDir]] : [])];
  console.log(`Lighthouse, ${audits} of each ...`);
  for (let run = 0; run < audits; ++run) {
    for (let i = 0; i < sides.length; ++i) {
      const [side, dir] = sides[(i + run) % sides.length];
      const site = await serveSite(dir, {gzip: true});
      const chrome = await chromeLauncher.launch({
        chromePath,
        chromeFlags: ['--headless=new', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                      '--disable-component-update', '--disable-sync'],
        logLevel: 'silent',
      });
      try {
        const {lhr} = await lighthouse(`${site.origin}/`, {port: chrome.port, output: 'json', logLevel: 'error',
                                                             onlyCategories: ['performance']});
        if (lhr.runtimeError) throw new Error(`Lighthouse: ${lhr.runtimeError.message}`);
        audited[side].push(Object.fromEntries(Object.entries(lighthouseFigures).map(([key, id]) => [key, lhr.audits[id].numericValue])));
      } finally {
        await chrome.kill();
        await site.close();
      }
    }
  }
}

const ready = (loads) => loads.map((at) => at['ready (bempo-ready)']);
console.log();
console.log('file'.padEnd(24) + 'bytes'.padStart(10) + 'gzip -9'.padStart(10));
for (const {file, raw, gzip} of sizes) console.log(file.padEnd(24) + `${raw}`.padStart(10) + `${gzip}`.padStart(10));
// Each site's stages, those it has (the bare page only its mark).
for (const {engine, game, before} of results) {
  for (const [name, loads] of [['page', game], ['before', before]]) {
    const timesOf = (stage) => loads.map((at) => at[stage]).filter(Number.isFinite);
    const had = stages.filter((stage) => timesOf(stage).length).sort((a, b) => median(timesOf(a)) - median(timesOf(b)));
    if (!had.length) continue;
    console.log();
    console.log(`${engine}: ${name} ready, by stage in the order they came: ms from navigation start, median (min-max)`);
    for (const stage of had) console.log('  ' + stage.padEnd(42) + spread(timesOf(stage)));
  }
}
console.log();
console.log('figure'.padEnd(52) + 'measured'.padEnd(26) + 'target'.padEnd(28) + 'met');
const rows = [['transfer, gzipped KB', (transfer / 1024).toFixed(1), `<= ${transferTarget}`, transfer <= transferTarget * 1024]];
if (beforeDir) rows.push(['before: transfer, gzipped KB', (beforeTransfer / 1024).toFixed(1), '', null]);
for (const {engine, game, bare, before, guesses: timed} of results) {
  const frame = timed.map((t) => t.frame);
  rows.push(
      [`${engine}: page ready, ms, median (min-max) of ${runs}`, spread(ready(game)), '', null],
      [`${engine}: bare page ready, ms`, spread(ready(bare)), '', null],
      [`${engine}: page ready - bare page ready, ms`, (median(ready(game)) - median(ready(bare))).toFixed(1), '', null],
      [`${engine}: page ready / bare page ready`, (median(ready(game)) / median(ready(bare))).toFixed(2), '<= 2.00',
       median(ready(game)) <= 2 * median(ready(bare))]);
  if (before.length) {
    rows.push(
        [`${engine}: before: page ready, ms`, spread(ready(before)), '', null],
        [`${engine}: before: page ready / bare page ready`, (median(ready(before)) / median(ready(bare))).toFixed(2), '', null],
        [`${engine}: page ready / before's`, (median(ready(game)) / median(ready(before))).toFixed(2), '', null]);
  }
  rows.push(
      [`${engine}: guess, click to handler done, ms (${guesses})`, spread(timed.map((t) => t.handler)), '', null],
      [`${engine}: guess, click to next frame, ms (${guesses})`, spread(frame), '<= 16 (median)', median(frame) <= 16]);
  if (engine === 'chromium') {
    rows.push([`${engine}: page ready / desktop first map`, desktopMap === null ? 'desktop not run' : (median(ready(game)) / desktopMap).toFixed(2),
               desktopMap === null ? '' : `(desktop ${desktopMap.toFixed(1)} ms)`, null]);
  }
}
const lighthouseRow = (side, key) => spread(audited[side].map((figures) => figures[key]));
for (const key of Object.keys(lighthouseFigures)) {
  if (!audited.page.length) break;
  const late = ['LCP', 'TTI'].includes(key) && audited.before.length > 0;
  const page = median(audited.page.map((figures) => figures[key]));
  const before = audited.before.length ? median(audited.before.map((figures) => figures[key])) : null;
  rows.push([`Lighthouse mobile ${key}, ms, median of ${audits}`, lighthouseRow('page', key),
             late ? `<= before's ${before.toFixed(0)}` : '', late ? page <= before : null]);
  if (before !== null) rows.push([`Lighthouse mobile ${key}: before, ms`, lighthouseRow('before', key), '', null]);
}
for (const [name, value, target, met] of rows) {
  console.log(name.padEnd(52) + value.padEnd(26) + target.padEnd(28) + (met === null ? '' : met ? 'yes' : 'NO'));
}
console.log(`load average ${load()} at the end`);
