// WebKit for the page's tests: MiniBrowser driven by WebKitWebDriver (WebDriver over HTTP) on an X server
// of the test's own, behind the few calls of a puppeteer page that the tests use: goto, reload, evaluate,
// $eval, click, focus, keyboard.press, mouse.click, setViewport, screenshot, bringToFront, close.

import { spawn } from 'node:child_process';
import { existsSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';

// The driver and the browser as Debian's webkit2gtk-driver and libwebkit2gtk install them.
export function WebKitPaths() {
  const driver = process.env.PROBLEMAS_WEBKIT_DRIVER ??
    ['/usr/bin/WebKitWebDriver'].find((file) => existsSync(file));
  const browser = process.env.PROBLEMAS_MINIBROWSER ??
    ['/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser', '/usr/lib/aarch64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
     '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.0/MiniBrowser'].find((file) => existsSync(file));
  return { driver, browser };
}

// WebDriver's codes for the keys the tests press by name; a printable key is itself.
const kKeyCodes = {
  Space: ' ', Enter: '\uE007', Escape: '\uE00C', Backspace: '\uE003', Tab: '\uE004', Home: '\uE011', End: '\uE010',
  ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015', F1: '\uE031', F5: '\uE035',
};

function FreePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// An X server on a free display; resolves when it is ready to take clients.
function StartXvfb() {
  return new Promise((resolve, reject) => {
    const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '2560x1800x24', '-nolisten', 'tcp'],
                       { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
    let text = '';
    xvfb.once('error', (error) => reject(new Error(`Xvfb: ${error.message} (apt-get install xvfb)`)));
    xvfb.once('exit', (code) => reject(new Error(`Xvfb ended with ${code} before it was ready`)));
    xvfb.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) resolve({ process: xvfb, display: `:${text.trim()}` });
    });
  });
}

class Session {
  constructor(base) {
    this.base = base;
    this.id = null;
  }

  async send(method, route, body) {
    const url = this.id === null ? `${this.base}${route}` : `${this.base}/session/${this.id}${route}`;
    const response = await fetch(url, {
      method,
      headers: { 'Content-Type': 'application/json; charset=utf-8' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json().catch(() => ({ value: null }));
    if (!response.ok) {
      const value = answer.value ?? {};
      throw new Error(`WebKitWebDriver ${method} ${route}: ${value.error ?? response.status} ${value.message ?? ''}`.trim());
    }
    return answer.value;
  }
}

class Keyboard {
  constructor(page) { this.page = page; }

  async press(name) {
    const value = kKeyCodes[name] ?? name;
    if ([...value].length !== 1) throw new Error(`no WebDriver code for the key ${name}`);
    await this.page.perform([{ type: 'key', id: 'keyboard', actions: [{ type: 'keyDown', value }, { type: 'keyUp', value }] }]);
  }
}

class Mouse {
  constructor(page) { this.page = page; }

  async click(x, y) {
    await this.page.perform([{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: [
      { type: 'pointerMove', origin: 'viewport', x: Math.round(x), y: Math.round(y), duration: 0 },
      { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }] }]);
  }
}

class WebKitPage {
  constructor(browser, handle) {
    this.browser = browser;
    this.handle = handle;
    this.keyboard = new Keyboard(this);
    this.mouse = new Mouse(this);
    this.size = null;
  }

  // WebDriver drives one window at a time: each call first makes its page's the current one.
  async session() {
    if (this.browser.current !== this.handle) {
      await this.browser.session.send('POST', '/window', { handle: this.handle });
      this.browser.current = this.handle;
    }
    return this.browser.session;
  }

  async perform(actions) {
    const session = await this.session();
    await session.send('POST', '/actions', { actions });
    await session.send('DELETE', '/actions');
  }

  // The function's source and its arguments, run in the page; a promise it returns is awaited.
  async evaluateSource(source, args) {
    const session = await this.session();
    const script = `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${source}).apply(null, Array.prototype.slice.call(arguments, 0, -1)))
        .then((value) => done({ value: value === undefined ? null : value }),
              (error) => done({ error: String(error && error.message || error) }));`;
    const answer = await session.send('POST', '/execute/async', { script, args });
    if (answer && answer.error !== undefined) throw new Error(`in the page: ${answer.error}`);
    return answer ? answer.value : null;
  }

  evaluate(fn, ...args) { return this.evaluateSource(String(fn), args); }

  $eval(selector, fn, ...args) {
    return this.evaluateSource(`(selector, ...rest) => {
      const element = document.querySelector(selector);
      if (!element) throw new Error('no element ' + selector);
      return (${String(fn)})(element, ...rest);
    }`, [selector, ...args]);
  }

  // A click as the player's: the pointer at the element's middle.
  async click(selector) {
    const box = await this.$eval(selector, (element) => {
      const rect = element.getBoundingClientRect();
      return { x: rect.left + rect.width / 2, y: rect.top + rect.height / 2 };
    });
    await this.mouse.click(box.x, box.y);
  }

  focus(selector) { return this.$eval(selector, (element) => element.focus()); }

  async goto(url) {
    await (await this.session()).send('POST', '/url', { url });
  }

  async reload() {
    await (await this.session()).send('POST', '/refresh', {});
  }

  async bringToFront() { await this.session(); }

  // The page's own size in CSS pixels: the window is sized, then corrected by what its frame takes. The
  // window's answer can come before the page has its new size (a loaded machine): each correction waits
  // until the page's size has moved from what it was before it.
  async setViewport({ width, height }) {
    const session = await this.session();
    const Inner = () => this.evaluate(() => [window.innerWidth, window.innerHeight]);
    const deadline = Date.now() + 60000;
    let inner = await Inner();
    let rect = await session.send('GET', '/window/rect');
    while (inner[0] !== width || inner[1] !== height) {
      const before = inner;
      rect = await session.send('POST', '/window/rect',
                                { width: rect.width + width - inner[0], height: rect.height + height - inner[1] });
      for (;;) {
        inner = await Inner();
        if (inner[0] !== before[0] || inner[1] !== before[1]) break;
        if (Date.now() > deadline) throw new Error(`WebKit's page stayed ${inner.join(' x ')}, asked for ${width} x ${height}`);
        await new Promise((resolve) => setTimeout(resolve, 20));
      }
      // A size on the way there is corrected from in turn, until the page has the size asked.
      if (Date.now() > deadline) throw new Error(`WebKit's page is ${inner.join(' x ')}, asked for ${width} x ${height}`);
    }
    this.size = { width, height };
  }

  viewport() { return this.size; }

  async screenshot({ path }) {
    const base64 = await (await this.session()).send('GET', '/screenshot');
    writeFileSync(path, Buffer.from(base64, 'base64'));
  }

  // The tests' listeners for page errors, console lines and responses: WebDriver reports none of them
  // (the server records the failed requests itself).
  on() {}

  async close() {
    const session = await this.session();
    const left = await session.send('DELETE', '/window');
    this.browser.current = null;
    this.browser.pages = this.browser.pages.filter((page) => page !== this);
    if (left.length > 0 && this.browser.pages.length > 0) await this.browser.pages[0].session();
  }
}

class WebKitBrowser {
  constructor(xvfb, driver, session) {
    this.xvfb = xvfb;
    this.driver = driver;
    this.session = session;
    this.current = null;
    this.pages = [];
    this.first = true;
  }

  // The session's first window is the first page; the next ones are windows beside it.
  async newPage() {
    let handle;
    if (this.first) {
      this.first = false;
      handle = await this.session.send('GET', '/window');
    } else {
      // A window of its own: a tab behind another would count as hidden, and the game's clock stop.
      handle = (await this.session.send('POST', '/window/new', { type: 'window' })).handle;
    }
    const page = new WebKitPage(this, handle);
    this.pages.push(page);
    await page.session();
    return page;
  }

  async close() {
    await this.session.send('DELETE', '').catch(() => {});
    for (const child of [this.driver, this.xvfb]) {
      if (child.exitCode !== null) continue;
      const ended = new Promise((resolve) => child.once('exit', resolve));
      child.kill('SIGTERM');
      await ended;
    }
  }
}

// MiniBrowser on an X server of its own. Without a GPU, WebKit's compositing costs several times the
// CPU of the rest; WEBKIT_DISABLE_COMPOSITING_MODE=1 turns it off where PROBLEMAS_WEBKIT_GPU is not set.
export async function LaunchWebKit() {
  const { driver, browser } = WebKitPaths();
  if (!driver || !browser) {
    throw new Error('no WebKitWebDriver and MiniBrowser (apt-get install webkit2gtk-driver, or set ' +
                    'PROBLEMAS_WEBKIT_DRIVER and PROBLEMAS_MINIBROWSER)');
  }
  const xvfb = await StartXvfb();
  const port = await FreePort();
  const env = { ...process.env, DISPLAY: xvfb.display };
  delete env.WAYLAND_DISPLAY;
  if (!process.env.PROBLEMAS_WEBKIT_GPU) env.WEBKIT_DISABLE_COMPOSITING_MODE = '1';
  const child = spawn(driver, [`--port=${port}`], { env, stdio: ['ignore', 'ignore', 'pipe'] });
  let log = '';
  child.stderr.on('data', (chunk) => { log = (log + chunk).slice(-2000); });
  const session = new Session(`http://127.0.0.1:${port}`);
  const deadline = Date.now() + 60000;
  for (;;) {
    if (child.exitCode !== null) throw new Error(`WebKitWebDriver ended with ${child.exitCode}: ${log}`);
    const ready = await session.send('GET', '/status').then((value) => value && value.ready, () => false);
    if (ready) break;
    if (Date.now() > deadline) throw new Error(`WebKitWebDriver did not answer within 60 s: ${log}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  const created = await session.send('POST', '/session', { capabilities: { alwaysMatch: {
    'webkitgtk:browserOptions': { binary: browser, args: ['--automation'] },
  } } });
  session.id = created.sessionId;
  await session.send('POST', '/timeouts', { script: 300000, pageLoad: 120000 });
  return new WebKitBrowser(xvfb.process, child, session);
}
