// The title animation: document.title built up backwards, a step every half second, the
// credit line recoloured four times a cycle, also while the start-up notice is open.
import assert from 'node:assert/strict';
import {after, before, test} from 'node:test';
import {openGame, startBrowser} from './support/browser.js';
import {text, titleCycle} from './support/texts.js';

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.close(); });

// From the first script of the page on: each new title with its time and the credit's colour.
function recordTitles() {
  window.bempoTitles = [];
  let last = null;
  // The title element's text: document.title would strip the blank that ends the title.
  const look = () => {
    const title = document.querySelector('title')?.textContent ?? null;
    if (title === last) return;
    last = title;
    const credit = document.getElementById('Bawah');
    window.bempoTitles.push({
      title: last,
      at: performance.now(),
      colour: credit ? getComputedStyle(credit).color : null,
      boxOpen: document.querySelector('dialog[open]') !== null,
    });
  };
  setInterval(look, 5);
  look();
}

test('a whole cycle of the title, from the first tick, with the credit colours', async () => {
  const page = await openGame(session, {beforeLoad: (page) => page.evaluateOnNewDocument(recordTitles)});
  // Titles before the first tick, one cycle and the start of the next.
  const wanted = 3 + titleCycle.length + 2;
  await page.waitForFunction((count) => window.bempoTitles.length >= count, {timeout: 20000}, wanted);
  const seen = (await page.evaluate(() => window.bempoTitles)).filter((entry) => entry.title !== null);
  const firstTick = seen.findIndex((entry) => entry.title === titleCycle[0]);
  assert.ok(firstTick > 0, `no first tick among ${JSON.stringify(seen.map((entry) => entry.title))}`);
  assert.equal(seen[firstTick - 1].title, text.kWindowCaption, 'the title before the first tick');
  const ticks = seen.slice(firstTick, firstTick + titleCycle.length + 2);
  assert.deepEqual(ticks.map((entry) => entry.title), [...titleCycle, ...titleCycle.slice(0, 2)]);

  // The credit line starts blue and takes a new colour at ticks 3, 8, 13 and 18 of the cycle and
  // at no other; before any draw of a secret the first is black. (Which colours the generator
  // gives is the game's, tested with it; the page shows each as the record has it.)
  const colours = ticks.map((entry) => entry.colour);
  assert.deepEqual(colours.slice(0, 3), ['rgb(0, 0, 255)', 'rgb(0, 0, 255)', 'rgb(0, 0, 0)']);
  const changedAt = colours.flatMap((colour, i) => (i > 0 && colour !== colours[i - 1] ? [i + 1] : []));
  assert.deepEqual(changedAt, [3, 8, 13, 18]);

  // Half a second a step, on average; one late step on a busy machine is no fault.
  const steps = ticks.slice(1).map((entry, i) => entry.at - ticks[i].at).sort((a, b) => a - b);
  const median = steps[Math.floor(steps.length / 2)];
  assert.ok(median > 450 && median < 550, `median step ${median} ms`);
  assert.ok(ticks.every((entry) => entry.boxOpen), 'the notice was open all along');
  await page.closeGame();
});
