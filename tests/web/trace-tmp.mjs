// temporary: a Chromium trace of one load, its main-thread tasks
import {startBrowser} from './support/browser.js';
import {serveSite} from './support/server.js';
const dir = process.argv[2];
const session = await startBrowser({engine: 'chromium'});
const site = await serveSite(dir);
for (let run = 0; run < Number(process.argv[3] ?? 3); ++run) {
  const context = await session.browser.createBrowserContext();
  const page = await context.newPage();
  await page.tracing.start({categories: ['devtools.timeline', 'v8', 'v8.wasm', 'blink', 'loading', 'disabled-by-default-devtools.timeline']});
  await page.goto(site.origin + '/', {waitUntil: 'load'});
  await page.waitForFunction(() => performance.getEntriesByName('bempo-ready').length > 0);
  const marks = await page.evaluate(() => {
    const [n] = performance.getEntriesByType('navigation');
    const r = (name) => performance.getEntriesByType('resource').find((e) => e.name.endsWith(name))?.responseEnd;
    return {html: n.responseEnd, js: r('/bempo.js'), wasm: r('/bempo.wasm'), dcl: n.domContentLoadedEventEnd, ready: performance.getEntriesByName('bempo-ready')[0].startTime};
  });
  const trace = JSON.parse((await page.tracing.stop()).toString());
  const events = trace.traceEvents;
  const nav = events.find((e) => e.name === 'navigationStart' && e.args?.data?.isLoadingMainFrame) ?? events.find((e) => e.name === 'navigationStart');
  const t0 = nav.ts;
  const renderer = nav.pid;
  const main = events.find((e) => e.pid === renderer && e.name === 'thread_name' && e.args.name === 'CrRendererMain');
  const tasks = events.filter((e) => e.pid === renderer && e.tid === main?.tid && e.ph === 'X' && e.dur > 1000 && e.ts >= t0);
  console.log(`run ${run}: ${JSON.stringify(Object.fromEntries(Object.entries(marks).map(([k, v]) => [k, Math.round(v)])))}`);
  for (const e of tasks.sort((a, b) => a.ts - b.ts)) {
    if ((e.ts - t0) / 1000 > marks.ready + 20) break;
    const depth = tasks.filter((o) => o !== e && o.ts <= e.ts && o.ts + o.dur >= e.ts + e.dur).length;
    if (depth > 3) continue;
    console.log(`${' '.repeat(depth * 2)}${((e.ts - t0) / 1000).toFixed(1).padStart(7)} +${(e.dur / 1000).toFixed(1).padStart(6)} ${e.name} ${e.args?.data?.url?.split('/').pop() ?? e.args?.data?.functionName ?? ''}`);
  }
  await context.close();
}
await site.close();
await session.close();
