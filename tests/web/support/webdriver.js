// WebKitGTK's MiniBrowser driven by WebKitWebDriver through plain W3C WebDriver requests, behind
// the part of puppeteer's Browser and Page that the tests use, so that a test is written once
// for every engine.
//
// Where WebDriver has no means of its own, the site's server stands in (support/server.js):
//   - each browser context sees a local site at an origin of its own (a new port), so no cache,
//     storage or service worker is shared between runs, as in puppeteer's browser contexts;
//   - evaluateOnNewDocument() puts the script first into the page's head;
//   - setOfflineMode(true) makes the page's server cut off every request;
//   - errors and requests are kept by a script put first into the page and read back with
//     every script the driver runs, so page.errors and page.requests are as of the last call.
import {spawn} from 'node:child_process';
import {writeFileSync} from 'node:fs';
import {createServer} from 'node:net';
import {serveSite} from './server.js';

export const miniBrowserPath = process.env.BEMPO_MINIBROWSER ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const driverPath = process.env.BEMPO_WEBKITWEBDRIVER ?? 'WebKitWebDriver';
const kElement = 'element-6066-11e4-a52e-4f735466cecf';

// The key names of puppeteer (and of KeyboardEvent.key and .code) as WebDriver's key values
// (WebDriver BiDi's too).
const kKeys = {
  Enter: '\uE007', Escape: '\uE00C', Tab: '\uE004', Backspace: '\uE003', Delete: '\uE017', Insert: '\uE016',
  Space: ' ', ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015',
  Home: '\uE011', End: '\uE010', PageUp: '\uE00E', PageDown: '\uE00F',
  Shift: '\uE008', ShiftLeft: '\uE008', Control: '\uE009', ControlLeft: '\uE009', Alt: '\uE00A', AltLeft: '\uE00A',
  Meta: '\uE03D', MetaLeft: '\uE03D',
};
for (let n = 1; n <= 12; ++n) kKeys[`F${n}`] = String.fromCharCode(0xE031 + n - 1);

export function keyValue(key) {
  if (kKeys[key]) return kKeys[key];
  if (/^Key[A-Z]$/.test(key)) return key.at(-1).toLowerCase();
  if (/^Digit[0-9]$/.test(key)) return key.at(-1);
  if ([...key].length === 1) return key;
  throw new Error(`no WebDriver key for "${key}"`);
}

// A free port on the loopback, for the driver to listen on.
function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      server.close(() => resolve(port));
    });
  });
}

class WebDriver {
  constructor(base) {
    this.base = base;
    this.session = null;
  }

  async command(method, path, body) {
    const url = this.base + (this.session ? `/session/${this.session}` : '') + path;
    const response = await fetch(url, {
      method,
      headers: body === undefined ? {} : {'Content-Type': 'application/json'},
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const {value} = await response.json();
    if (value && typeof value === 'object' && typeof value.error === 'string') {
      throw new Error(`WebDriver ${method} ${path}: ${value.error}: ${value.message}`);
    }
    return value;
  }
}

// Starts WebKitWebDriver and a session of MiniBrowser on the display in env.
export async function launchWebKit({env, args = []}) {
  const port = await freePort();
  const driverProcess = spawn(driverPath, [`--port=${port}`], {env, stdio: ['ignore', 'ignore', 'pipe']});
  let log = '';
  driverProcess.stderr.on('data', (data) => { log = (log + data).slice(-4000); });
  const driver = new WebDriver(`http://127.0.0.1:${port}`);
  for (let tries = 0;; ++tries) {
    try {
      await driver.command('GET', '/status');
      break;
    } catch (error) {
      if (tries > 100 || driverProcess.exitCode !== null) throw new Error(`WebKitWebDriver did not start: ${log}`);
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
  try {
    const {sessionId} = await driver.command('POST', '/session', {
      capabilities: {alwaysMatch: {'webkitgtk:browserOptions': {binary: miniBrowserPath, args: ['--automation', ...args]}}},
    });
    driver.session = sessionId;
    await driver.command('POST', '/timeouts', {script: 120000, pageLoad: 60000});
  } catch (error) {
    driverProcess.kill();
    throw error;
  }
  return new Browser(driver, driverProcess);
}

// The session of a WebKit browser started by another process (run.js shares one between the test
// files): close() ends this file's contexts and leaves the session and its driver running.
export function attachWebKit({base, session}) {
  const driver = new WebDriver(base);
  driver.session = session;
  return new Browser(driver, null);
}

class Browser {
  constructor(driver, process) {
    this.driver = driver;
    this.process = process;
    this.sites = [];  // local sites: each context sees them at an origin of its own
    this.contexts = new Set();  // those not yet closed (a failed test leaves its open)
    this.page = new Page(this, null);
  }

  // A local site whose origin each context rewrites to its own.
  addSite(site) {
    if (site.dir) this.sites.push(site);
  }

  async createBrowserContext() {
    const context = new Context(this);
    this.contexts.add(context);
    return context;
  }

  // The one window MiniBrowser has for a session.
  async pages() {
    const handles = await this.driver.command('GET', '/window/handles');
    return handles.length === 1 ? [this.page] : [this.page, ...handles.slice(1).map(() => null)];
  }

  // How another process reaches this session (attachWebKit).
  get shared() {
    return {base: this.driver.base, session: this.driver.session};
  }

  async close() {
    if (!this.process) {
      for (const context of this.contexts) await context.close();
      return;
    }
    try {
      for (const context of this.contexts) await context.close();
      await this.driver.command('DELETE', '');
    } finally {
      if (this.process.exitCode === null && this.process.signalCode === null) {
        const exited = new Promise((resolve) => this.process.once('exit', resolve));
        this.process.kill();
        await exited;
      }
    }
  }
}

class Context {
  constructor(browser) {
    this.browser = browser;
    this.servers = new Map();  // site origin -> this context's server of that site
    this.inject = [`(${recordPage})();`];  // read by the servers at each request
    this.offline = false;
  }

  async newPage() {
    this.browser.page.context = this;
    this.browser.page.reset();
    return this.browser.page;
  }

  // The url at this context's own origin for a local site.
  async rewrite(url) {
    const site = this.browser.sites.find((s) => url.startsWith(s.origin + '/') || url === s.origin);
    if (!site) return url;
    if (!this.servers.has(site.origin)) {
      this.servers.set(site.origin, await serveSite(site.dir, {inject: this.inject, offline: () => this.offline}));
    }
    const own = this.servers.get(site.origin);
    return own.origin + url.slice(site.origin.length);
  }

  async close() {
    this.browser.contexts.delete(this);
    const page = this.browser.page;
    if (page.context === this) {
      await this.browser.driver.command('POST', '/url', {url: 'about:blank'}).catch(() => {});
      page.context = null;
    }
    for (const server of this.servers.values()) await server.close();
    this.servers.clear();
  }
}

// Put first into every page: keeps the page's errors and the requests it made.
function recordPage() {
  window.bempoDriverErrors = [];
  // The resources as they are fetched, so that a script need not ask for the whole list.
  window.bempoDriverRequests = [location.href];
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) window.bempoDriverRequests.push(entry.name);
  }).observe({type: 'resource', buffered: true});
  addEventListener('error', (event) => window.bempoDriverErrors.push(event.message.replace(/^Error: /, '')));
  addEventListener('unhandledrejection', (event) => window.bempoDriverErrors.push(String(event.reason?.message ?? event.reason)));
}

// Read back with every script: the errors and requests of the current document.
const kState = `{
  document: performance.timeOrigin + ' ' + location.href,
  errors: window.bempoDriverErrors || [],
  requests: window.bempoDriverRequests || [location.href],
}`;

const sourceOf = (fn) => (typeof fn === 'function' ? fn.toString() : `() => (${fn})`);

class Page {
  constructor(browser) {
    this.browser = browser;
    this.driver = browser.driver;
    this.context = null;
    this.timeout = 30000;
    this.documents = new Map();
    this.keyboard = new Keyboard(this);
    this.mouse = new Mouse(this, 'mouse', 'mouse');
    this.touchscreen = {tap: (x, y) => new Mouse(this, 'finger', 'touch').click(x, y)};
    this.viewport = null;
  }

  reset() {
    this.documents.clear();
  }

  get errors() {
    return [...this.documents.values()].flatMap((state) => state.errors);
  }

  get requests() {
    return [...this.documents.values()].flatMap((state) => state.requests);
  }

  setDefaultTimeout(ms) {
    this.timeout = ms;
  }

  async goto(url) {
    await this.driver.command('POST', '/url', {url: this.context ? await this.context.rewrite(url) : url});
    return null;
  }

  async reload() {
    await this.driver.command('POST', '/refresh', {});
    return null;
  }

  url() {
    return this.driver.command('GET', '/url');
  }

  title() {
    return this.driver.command('GET', '/title');
  }

  async evaluateOnNewDocument(fn, ...args) {
    this.context.inject.push(`(${sourceOf(fn)})(...${JSON.stringify(args)});`);
  }

  // Runs the function in the page and resolves to its value (awaited), as JSON or elements.
  async call(source, args) {
    const script = `const done = arguments[arguments.length - 1];
      const state = () => { try { return ${kState}; } catch (error) { return null; } };
      new Promise((resolve) => resolve((${source})(...Array.prototype.slice.call(arguments, 0, -1))))
        .then((value) => done({value: value === undefined ? {bempoUndefined: true} : value, state: state()}),
              (error) => done({error: String(error && error.stack || error), state: state()}));`;
    const wire = args.map((arg) => (arg instanceof ElementHandle ? arg.reference : arg));
    const result = await this.driver.command('POST', '/execute/async', {script, args: wire});
    if (result?.state) this.documents.set(result.state.document, result.state);
    if (result?.error !== undefined) throw new Error(`Evaluation failed: ${result.error}`);
    return this.wrap(result?.value);
  }

  wrap(value) {
    if (value && typeof value === 'object') {
      if (value.bempoUndefined === true) return undefined;
      if (value[kElement]) return new ElementHandle(this, value);
      if (Array.isArray(value)) return value.map((item) => this.wrap(item));
    }
    return value;
  }

  evaluate(fn, ...args) {
    return this.call(sourceOf(fn), args);
  }

  async evaluateHandle(fn, ...args) {
    const value = await this.evaluate(fn, ...args);
    return value instanceof ElementHandle ? value : new JSHandle(value);
  }

  $(selector) {
    return this.evaluate((selector) => document.querySelector(selector), selector).then((value) => value ?? null);
  }

  $eval(selector, fn, ...args) {
    return this.call(`(selector, ...args) => {
      const element = document.querySelector(selector);
      if (!element) throw new Error('no element matches ' + selector);
      return (${sourceOf(fn)})(element, ...args);
    }`, [selector, ...args]);
  }

  $$eval(selector, fn, ...args) {
    return this.call(`(selector, ...args) => (${sourceOf(fn)})([...document.querySelectorAll(selector)], ...args)`,
                     [selector, ...args]);
  }

  // Polls in the page, at each frame (and at least every 50 ms) or at the interval given.
  async waitForFunction(fn, options = {}, ...args) {
    const timeout = options.timeout ?? this.timeout;
    const polling = options.polling ?? 'raf';
    const value = await this.call(`async (timeout, polling, ...args) => {
      const check = ${sourceOf(fn)};
      const deadline = performance.now() + timeout;
      const next = () => new Promise((resolve) => {
        if (polling === 'raf') requestAnimationFrame(resolve);
        setTimeout(resolve, polling === 'raf' ? 50 : polling);
      });
      for (;;) {
        const value = await check(...args);
        if (value) return {value};
        if (timeout && performance.now() > deadline) return {timedOut: true};
        await next();
      }
    }`, [timeout, polling, ...args]);
    if (value.timedOut) throw new Error(`Waiting failed: ${timeout}ms exceeded`);
    return new JSHandle(value.value);
  }

  // The centre of the element's box, scrolled into view first as puppeteer does.
  async centre(selectorOrHandle) {
    const box = await this.evaluate((element) => {
      if (typeof element === 'string') element = document.querySelector(element);
      if (!element) return null;
      element.scrollIntoView({block: 'nearest', inline: 'nearest'});
      const rect = element.getBoundingClientRect();
      return rect.width && rect.height ? {x: rect.left + rect.width / 2, y: rect.top + rect.height / 2} : {hidden: true};
    }, selectorOrHandle);
    if (!box) throw new Error(`No element found for selector: ${selectorOrHandle}`);
    if (box.hidden) throw new Error('Node is either not clickable or not an Element');
    return box;
  }

  async click(selector, options = {}) {
    const {x, y} = await this.centre(selector);
    await this.mouse.click(x, y, options);
  }

  async hover(selector) {
    const {x, y} = await this.centre(selector);
    await this.mouse.move(x, y);
  }

  async focus(selector) {
    await this.$eval(selector, (element) => element.focus());
  }

  async type(selector, text) {
    await this.click(selector);
    await this.keyboard.type(text);
  }

  $$(selector) {
    return this.evaluate((selector) => [...document.querySelectorAll(selector)], selector);
  }

  content() {
    return this.evaluate(() => document.documentElement.outerHTML);
  }

  async bringToFront() {}

  async tap(selector) {
    const {x, y} = await this.centre(selector);
    await this.touchscreen.tap(x, y);
  }

  // The window is sized so that the page's viewport has the size asked for (WebDriver sets
  // the outer size only); MiniBrowser's window cannot be made narrower than its toolbar.
  async setViewport(viewport) {
    if (this.viewport && this.viewport.width === viewport.width && this.viewport.height === viewport.height) return;
    let outer = {width: viewport.width, height: viewport.height};
    for (let i = 0; i < 3; ++i) {
      await this.driver.command('POST', '/window/rect', outer);
      const inner = await this.evaluate(() => ({width: innerWidth, height: innerHeight}));
      if (inner.width === viewport.width && inner.height === viewport.height) break;
      const rect = await this.driver.command('GET', '/window/rect');
      outer = {width: rect.width + viewport.width - inner.width, height: rect.height + viewport.height - inner.height};
    }
    this.viewport = {...viewport};
  }

  async screenshot({path} = {}) {
    const data = Buffer.from(await this.driver.command('GET', '/screenshot'), 'base64');
    if (path) writeFileSync(path, data);
    return data;
  }

  async cookies() {
    const cookies = await this.driver.command('GET', '/cookie');
    return cookies.map(({name, value, domain, path}) => ({name, value, domain, path}));
  }

  async setOfflineMode(offline) {
    this.context.offline = offline;
  }

  // One call of input sources, run tick by tick side by side.
  async actions(...sources) {
    await this.driver.command('POST', '/actions', {actions: sources});
  }
}

class JSHandle {
  constructor(value) {
    this.value = value;
  }

  async jsonValue() {
    return this.value;
  }

  asElement() {
    return null;
  }
}

class ElementHandle {
  constructor(page, reference) {
    this.page = page;
    this.reference = reference;
  }

  asElement() {
    return this;
  }

  async boundingBox() {
    return this.page.evaluate((element) => {
      const rect = element.getBoundingClientRect();
      return {x: rect.left, y: rect.top, width: rect.width, height: rect.height};
    }, this);
  }

  async click(options = {}) {
    const {x, y} = await this.page.centre(this);
    await this.page.mouse.click(x, y, options);
  }

  evaluate(fn, ...args) {
    return this.page.evaluate(fn, this, ...args);
  }
}

class Keyboard {
  constructor(page) {
    this.page = page;
  }

  send(actions) {
    return this.page.actions({type: 'key', id: 'keyboard', actions});
  }

  down(key) {
    return this.send([{type: 'keyDown', value: keyValue(key)}]);
  }

  up(key) {
    return this.send([{type: 'keyUp', value: keyValue(key)}]);
  }

  press(key) {
    const value = keyValue(key);
    return this.send([{type: 'keyDown', value}, {type: 'keyUp', value}]);
  }

  sendCharacter(text) {
    return this.type(text);
  }

  type(text) {
    if (!text) return;
    return this.send([...text].flatMap((value) => [{type: 'keyDown', value}, {type: 'keyUp', value}]));
  }
}

class Mouse {
  constructor(page, id, pointerType) {
    this.page = page;
    this.source = {type: 'pointer', id, parameters: {pointerType}};
  }

  move(x, y) {
    return this.page.actions({...this.source, actions: [{type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport'}]});
  }

  down() {
    return this.page.actions({...this.source, actions: [{type: 'pointerDown', button: 0}]});
  }

  up() {
    return this.page.actions({...this.source, actions: [{type: 'pointerUp', button: 0}]});
  }

  // Clicks in one go, so that MiniBrowser counts them as one double or triple click.
  click(x, y, {clickCount, count = clickCount ?? 1} = {}) {
    const press = [{type: 'pointerDown', button: 0}, {type: 'pointerUp', button: 0}];
    return this.page.actions({
      ...this.source,
      actions: [{type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport'},
                ...Array.from({length: count}, () => press).flat()],
    });
  }
}
