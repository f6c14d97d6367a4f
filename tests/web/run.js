#!/usr/bin/env node
// Runs the browser tests once in each engine, the engines side by side, each run in its own
// `node --test` with BEMPO_BROWSER set; exits non-zero if any run failed.
//
//   node run.js [chromium] [firefox] [webkit] [-- test files and node --test options]
//
// With no engine named, all three (or those in BEMPO_BROWSERS, blank-separated).
import {spawn} from 'node:child_process';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {startSharedBrowser} from './support/browser.js';

const known = ['chromium', 'firefox', 'webkit'];
const argv = process.argv.slice(2);
const split = argv.indexOf('--');
const named = split < 0 ? argv : argv.slice(0, split);
const rest = split < 0 ? [] : argv.slice(split + 1);
for (const name of named) if (!known.includes(name)) throw new Error(`${name} is not one of ${known.join(', ')}`);
const chosen = named.length ? named : (process.env.BEMPO_BROWSERS?.split(/\s+/).filter(Boolean) ?? known);

// The engines run side by side, each in its own browser, display and ports. node --test runs
// each file in a process of its own; the files of an engine share one plain browser, started
// here (support/browser.js), each test in fresh contexts of it as before. Each run's output is
// kept and printed whole when it ends, so that the runs do not interleave.
const counts = {pass: 0, fail: 0};
const results = await Promise.all(chosen.map(async (engine) => {
  const started = Date.now();
  let browser;
  try {
    browser = await startSharedBrowser(engine);
  } catch (error) {
    console.log(`\n# ---- the browser tests in ${engine} ----\n# no browser: ${error.stack}`);
    return {engine, code: 1, seconds: Math.round((Date.now() - started) / 1000)};
  }
  const result = await runFiles(engine, browser.shared, started);
  await browser.close();
  return result;
}));

function runFiles(engine, shared, started) {
  return new Promise((resolve) => {
    const child = spawn(process.execPath, ['--test', '--test-concurrency=1', ...rest], {
      cwd: path.dirname(fileURLToPath(import.meta.url)),
      env: {...process.env, BEMPO_BROWSER: engine, BEMPO_SHARED_BROWSER: JSON.stringify(shared)},
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    const output = [];
    child.stdout.on('data', (chunk) => output.push(chunk));
    child.stderr.on('data', (chunk) => output.push(chunk));
    child.once('close', (status, signal) => {
      const text = Buffer.concat(output).toString();
      console.log(`\n# ---- the browser tests in ${engine} ----`);
      process.stdout.write(text);
      // The closing counts are kept for the total.
      for (const [, kind, count] of text.matchAll(/^# (pass|fail) (\d+)$/gm)) counts[kind] += Number(count);
      resolve({engine, code: signal ? 1 : status, seconds: Math.round((Date.now() - started) / 1000)});
    });
  });
}
console.log('\n# engine     result  seconds');
for (const {engine, code, seconds} of results) {
  console.log(`# ${engine.padEnd(10)} ${(code === 0 ? 'pass' : 'FAIL').padEnd(7)} ${seconds}`);
}
// A run that failed without a count of its own still counts as a failure.
const failed = counts.fail + results.filter(({code}) => code !== 0 && counts.fail === 0).length;
console.log(`${counts.pass} passed, ${failed} failed`);
process.exitCode = results.every(({code}) => code === 0) ? 0 : 1;
