// Lighthouse's audit of the site as a phone sees it (its mobile profile: a 412-pixel touch screen),
// in Debian's chromium: legible text, big enough tap targets, every accessibility audit passed,
// and not one request beyond the site. Only what is checked is audited (the speed is
// bench/web.mjs's); the accessibility score goes to the test's log.
import assert from 'node:assert/strict';
import diagnostics from 'node:diagnostics_channel';
import {createServer} from 'node:http';
import {test} from 'node:test';
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import {engine} from './support/browser.js';
import {serveSite} from './support/server.js';

const chromePath = process.env.BEMPO_CHROMIUM ?? '/usr/bin/chromium';
// What chromium asks of its maker's services by itself, whatever the page (the accounts signed
// in, a component installed on demand: no switch turns these off). The trap refuses them with
// the rest; anything else asked beyond the site fails the test.
const browserOwn = (host) => /(^|\.)(google\.com|googleapis\.com|gstatic\.com)$/.test(host);
// chrome-launcher's switches, with the network time queries switched off as well.
const chromeFlags = chromeLauncher.Launcher.defaultFlags().map(
    (flag) => (flag.startsWith('--disable-features=') ? `${flag},NetworkTimeServiceQuerying` : flag));

// Every address that this process (Lighthouse and chrome-launcher run in it) tries to connect to.
const attempts = [];
diagnostics.subscribe('net.client.socket', ({socket}) => {
  socket.on('connectionAttempt', (address, port) => attempts.push(`${address}:${port}`));
});

// The browser's proxy for every address but the loopback: whatever it would fetch from the
// network is asked here, written down and refused.
function networkTrap() {
  const asked = [];
  const server = createServer((request, response) => {
    asked.push(request.url);
    response.writeHead(502).end();
  });
  server.on('connect', (request, socket) => {
    asked.push(`CONNECT ${request.url}`);
    // The tunnel's socket is ours, not the server's: chromium may reset it once refused, which
    // unheard would end the test as an uncaught error.
    socket.on('error', () => {});
    socket.end('HTTP/1.1 502 Bad Gateway\r\n\r\n');
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    asked,
    proxy: `http://127.0.0.1:${server.address().port}`,
    close: () => new Promise((done) => {
      server.closeAllConnections();
      server.close(done);
    }),
  })));
}

// Lighthouse audits through Chromium alone: the audit runs once, in the chromium pass.
const only = engine === 'chromium' ? {} : {skip: `Lighthouse drives chromium only; it runs in the chromium pass, not in ${engine}`};

test('Lighthouse on a phone: legible text, big enough targets, every accessibility audit passed', only, async (t) => {
  const site = await serveSite();
  const trap = await networkTrap();
  const chrome = await chromeLauncher.launch({
    chromePath,
    chromeFlags: [...chromeFlags, '--headless=new', '--no-sandbox', `--proxy-server=${trap.proxy}`],
    ignoreDefaultFlags: true,
    logLevel: 'silent',
  });
  let lhr;
  try {
    ({lhr} = await lighthouse(`${site.origin}/`, {port: chrome.port, output: 'json', logLevel: 'error',
      onlyCategories: ['accessibility'], onlyAudits: ['font-size', 'tap-targets', 'network-requests']}));
  } finally {
    await chrome.kill();
    await trap.close();
    await site.close();
  }
  assert.equal(lhr.runtimeError, undefined, lhr.runtimeError?.message);
  assert.equal(lhr.configSettings.formFactor, 'mobile');
  assert.equal(lhr.configSettings.screenEmulation.width, 412);
  for (const [id, category] of Object.entries(lhr.categories)) t.diagnostic(`${id}: ${Math.round(category.score * 100)}`);

  const failed = (audit) => audit && audit.score !== null && audit.score < 1 &&
                            !['notApplicable', 'manual', 'informative'].includes(audit.scoreDisplayMode);
  const explain = (audit) => `${audit.id}: ${audit.displayValue ?? ''} ${JSON.stringify(audit.details?.items?.slice(0, 5) ?? [])}`;
  // Lighthouse 12 has no tap-targets audit of its own; accessibility's target-size takes its place.
  for (const id of ['font-size', 'tap-targets']) assert.ok(!failed(lhr.audits[id]), lhr.audits[id] && explain(lhr.audits[id]));
  assert.equal(lhr.audits['font-size'].score, 1);
  const accessibility = lhr.categories.accessibility.auditRefs.map((ref) => lhr.audits[ref.id]);
  assert.ok(accessibility.some((audit) => audit.id === 'target-size' && audit.score === 1), 'target-size passed');
  assert.deepEqual(accessibility.filter(failed).map(explain), []);

  const requests = lhr.audits['network-requests'].details.items.map((item) => item.url);
  // The audited load was the site's page, which carries the game: the list below is not empty.
  assert.ok(requests.includes(`${site.origin}/`), requests.join('\n'));
  assert.deepEqual(requests.filter((url) => !url.startsWith(`${site.origin}/`)), []);
  const hostOf = (asked) => (asked.startsWith('CONNECT ') ? asked.slice(8).replace(/:\d+$/, '') : new URL(asked).hostname);
  if (trap.asked.length) t.diagnostic(`chromium's own requests, refused: ${[...new Set(trap.asked.map(hostOf))].join(', ')}`);
  assert.deepEqual(trap.asked.filter((asked) => !browserOwn(hostOf(asked))), [], 'requests beyond the site');
  assert.ok(attempts.length > 0);
  assert.deepEqual(attempts.filter((address) => !/^(127\.\d+\.\d+\.\d+|::1):\d+$/.test(address)), [], 'connections beyond this machine');
});
