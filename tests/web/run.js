#!/usr/bin/env node
// Runs the browser tests once in each engine, one after the other, each run in its own
// `node --test` with BEMPO_BROWSER set; exits non-zero if any run failed.
//
//   node run.js [chromium] [firefox] [webkit] [-- test files and node --test options]
//
// With no engine named, all three (or those in BEMPO_BROWSERS, blank-separated).
import {spawn} from 'node:child_process';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const known = ['chromium', 'firefox', 'webkit'];
const argv = process.argv.slice(2);
const split = argv.indexOf('--');
const named = split < 0 ? argv : argv.slice(0, split);
const rest = split < 0 ? [] : argv.slice(split + 1);
for (const name of named) if (!known.includes(name)) throw new Error(`${name} is not one of ${known.join(', ')}`);
const chosen = named.length ? named : (process.env.BEMPO_BROWSERS?.split(/\s+/).filter(Boolean) ?? known);

const results = [];
const counts = {pass: 0, fail: 0};
for (const engine of chosen) {
  console.log(`\n# ---- the browser tests in ${engine} ----`);
  const started = Date.now();
  const code = await new Promise((resolve) => {
    const child = spawn(process.execPath, ['--test', '--test-concurrency=1', ...rest], {
      cwd: path.dirname(fileURLToPath(import.meta.url)),
      env: {...process.env, BEMPO_BROWSER: engine},
      stdio: ['inherit', 'pipe', 'inherit'],
    });
    // The output goes on as it comes; its closing counts are kept for the total.
    let pending = '';
    child.stdout.on('data', (chunk) => {
      process.stdout.write(chunk);
      pending += chunk;
      const lines = pending.split('\n');
      pending = lines.pop();
      for (const line of lines) {
        const count = /^# (pass|fail) (\d+)$/.exec(line);
        if (count) counts[count[1]] += Number(count[2]);
      }
    });
    child.once('close', (status, signal) => resolve(signal ? 1 : status));
  });
  results.push({engine, code, seconds: Math.round((Date.now() - started) / 1000)});
}
console.log('\n# engine     result  seconds');
for (const {engine, code, seconds} of results) {
  console.log(`# ${engine.padEnd(10)} ${(code === 0 ? 'pass' : 'FAIL').padEnd(7)} ${seconds}`);
}
// A run that failed without a count of its own still counts as a failure.
const failed = counts.fail + results.filter(({code}) => code !== 0 && counts.fail === 0).length;
console.log(`${counts.pass} passed, ${failed} failed`);
process.exitCode = results.every(({code}) => code === 0) ? 0 : 1;
