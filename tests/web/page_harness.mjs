// What the page's tests and benchmark share: their opening (usage, skips, Fail and Pass), the built page
// served from 127.0.0.1, a browser engine that opens it (Chromium or Firefox through puppeteer-core,
// WebKit through its WebDriver), and readings of the page's own state (window.problemas) and of its
// 720 x 400 picture. Nothing here loads puppeteer-core until a browser is launched, so that a test
// without it can say so and be skipped.

import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { chmodSync, existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { execFileSync, spawn } from 'node:child_process';
import { tmpdir } from 'node:os';
import path from 'node:path';

export const kEngines = ['chromium', 'firefox', 'webkit'];

// What the tests can make each engine do beyond keys, clicks and sizes: hide a tab by showing another
// (`hides`), change the device pixel ratio and focus through Chromium's own protocol (`devtools`), run a
// script before the page's own (`preload`), and give the page's audio an output (`sound`; Firefox's is
// the test's own sound server, StartSoundServer), or launch it with none (`silent`), where the page
// must say so and play silent.
export const kEngineCan = {
  chromium: { hides: true, devtools: true, preload: true, sound: true, silent: false },
  firefox: { hides: true, devtools: false, preload: true, sound: true, silent: true },
  webkit: { hides: false, devtools: false, preload: false, sound: true, silent: false },
};

// The opening of a page test: `node SCRIPT ARGUMENTS... [--engine=NAME]`. Prints the usage and exits 2
// without the arguments; exits 77 (skipped) without the built page or puppeteer-core, except on CI
// (CI=true), where what is missing fails the test. Returns the arguments (optional ones may be
// undefined), the engine, Fail, Pass, Expect (its failed message the passed one when it has none), Sleep
// and Finish, which prints the verdict and exits.
export async function Opening(script, required, optional = []) {
  const engineArgument = process.argv.find((argument) => argument.startsWith('--engine='));
  const engine = engineArgument ? engineArgument.slice('--engine='.length) : 'chromium';
  const args = process.argv.slice(2).filter((argument) => !argument.startsWith('--engine='));
  const usage = `usage: node ${script} ${[...required, ...optional.map((name) => `[${name}]`)].join(' ')} ` +
                `[--engine=${kEngines.join('|')}]`;
  if (args.length < required.length || !kEngines.includes(engine)) {
    console.error(usage);
    process.exit(2);
  }
  const onCi = process.env.CI === 'true';
  const skip = (why) => {
    console.log(onCi ? `FAIL: ${why} (on CI nothing is skipped)` : `${why}: skipped`);
    process.exit(onCi ? 1 : 77);
  };
  const pageFolder = args[0];
  if (!existsSync(path.join(pageFolder, 'index.html'))) skip(`no page in ${pageFolder} (bash scripts/web.sh builds it)`);
  try {
    await import('puppeteer-core');
  } catch (error) {
    if (error.code !== 'ERR_MODULE_NOT_FOUND') throw error;
    skip(`${error.message}\n(npm ci in the source folder installs puppeteer-core)`);
  }
  let failures = 0;
  const Fail = (message) => {
    console.log(`FAIL: ${message}`);
    failures += 1;
  };
  const Pass = (message) => console.log(`ok: ${message}`);
  const Expect = (condition, passed, failed) => (condition ? Pass(passed) : Fail(failed ?? passed));
  const Sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  const Finish = (verdict) => {
    console.log(failures === 0 ? `${verdict} (${engine})` : `${failures} failure(s) (${engine})`);
    process.exit(failures === 0 ? 0 : 1);
  };
  return { args, engine, can: kEngineCan[engine], Fail, Pass, Expect, Sleep, Finish, failures: () => failures };
}

// Runs a test's steps, then closes what they opened, however they ended: an error that stopped them is a
// failure. `opened` says what there is to close at that moment ({browser, servers, work}: a browser, the
// page's servers, a work folder), as the steps may have opened another browser or server meanwhile.
export async function RunSteps(Fail, steps, opened) {
  try {
    await steps();
  } catch (error) {
    Fail(error.message);
  } finally {
    const { browser = null, servers = [], work = null } = opened();
    if (browser) await browser.close();
    for (const server of servers) await server.close();
    if (work) rmSync(work, { recursive: true, force: true });
  }
}

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.webmanifest': 'application/manifest+json',
};

// What a test adds to the page's address: the page keeps its logs of key reads and speaker changes
// (window.problemas.reads and .tones) only when asked.
export const kTestLogQuery = '?testlog';

// Serves the folder's files as any static host would, on the port given or any free one; resolves to
// {url, pageUrl, port, failed, close}: pageUrl is the page with its test logs on; failed lists the
// requests answered with an error (but /favicon.ico, which a browser asks every host for by itself).
// Closing drops the open connections too, as a server that stops does.
export async function ServeFolder(folder, port = 0) {
  const root = path.resolve(folder);
  const failed = [];
  const server = createServer(async (request, response) => {
    const wanted = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = path.resolve(root, '.' + (wanted.endsWith('/') ? wanted + 'index.html' : wanted));
    if (file !== root && !file.startsWith(root + path.sep)) {
      failed.push(`${wanted}: HTTP 403`);
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, {
        'Content-Type': kTypes[path.extname(file)] ?? 'application/octet-stream',
        'Content-Length': body.length,
        'Cache-Control': 'no-store',
      });
      response.end(body);
    } catch {
      if (wanted !== '/favicon.ico') failed.push(`${wanted}: HTTP 404`);
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    pageUrl: `http://127.0.0.1:${server.address().port}/${kTestLogQuery}`,
    port: server.address().port,
    failed,
    close: () => new Promise((resolve) => {
      server.close(resolve);
      server.closeAllConnections();
    }),
  };
}

// The browser: PROBLEMAS_CHROMIUM, or chromium on PATH. Never a downloaded one.
export function ChromiumPath() {
  if (process.env.PROBLEMAS_CHROMIUM) return process.env.PROBLEMAS_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {}
  }
  for (const known of ['/usr/bin/chromium', '/usr/bin/chromium-browser']) if (existsSync(known)) return known;
  return null;
}

// headless false opens a real window (on DISPLAY: run it under xvfb-run).
export async function LaunchChromium({ headless = true } = {}) {
  const executablePath = ChromiumPath();
  if (!executablePath) throw new Error('no chromium on PATH (apt-get install chromium, or set PROBLEMAS_CHROMIUM)');
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--window-size=1024,768'];
  // Chromium refuses to start as root with its sandbox on; the players' browsers keep theirs.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const { default: puppeteer } = await import('puppeteer-core');
  return puppeteer.launch({ executablePath, headless, args, defaultViewport: { width: 1024, height: 768 } });
}

// Firefox ESR headless over WebDriver BiDi: PROBLEMAS_FIREFOX, or firefox-esr or firefox on PATH.
export function FirefoxPath() {
  if (process.env.PROBLEMAS_FIREFOX) return process.env.PROBLEMAS_FIREFOX;
  for (const known of ['/usr/bin/firefox-esr', '/usr/bin/firefox']) if (existsSync(known)) return known;
  return null;
}

// A sound server of the test's own for Firefox: headless, Firefox plays only to a sound server, and
// without one its AudioContext never runs. PulseAudio with one null sink (it plays to nothing) in a
// fresh runtime folder, given to that Firefox alone; its socket there is where Firefox looks for it.
// A watcher shell holds it: when the test ends, however it ends (its pipe to the watcher closes), the
// server is stopped and the folder removed. Resolves to {runtimeDir, stop}.
export async function StartSoundServer() {
  const runtimeDir = mkdtempSync(path.join(tmpdir(), 'problemas-pulse-'));
  chmodSync(runtimeDir, 0o700);
  const log = path.join(runtimeDir, 'pulseaudio.log');
  const server = ['pulseaudio', '--daemonize=no', '--exit-idle-time=-1', '--disallow-exit', '-n',
    '--load=module-null-sink sink_name=null', '--load=module-native-protocol-unix', '--log-target=stderr'];
  const quoted = server.map((word) => `'${word}'`).join(' ');
  const watcher = spawn('sh', ['-c', `${quoted} 2>"$1" & server=$!; read ignored; kill $server; wait $server; ` +
                                     'rm -rf "$XDG_RUNTIME_DIR"', 'sh', log],
                        { env: { ...process.env, XDG_RUNTIME_DIR: runtimeDir }, stdio: ['pipe', 'ignore', 'ignore'] });
  const ended = new Promise((resolve) => watcher.once('exit', resolve));
  const stop = async () => {
    if (watcher.exitCode === null) watcher.stdin.end();
    await ended;
  };
  // Ready once its socket is there; a server that ends before says why in its log.
  const socket = path.join(runtimeDir, 'pulse', 'native');
  let gone = false;
  ended.then(() => { gone = true; });
  const deadline = Date.now() + 60000;
  while (!existsSync(socket)) {
    const why = existsSync(log) ? readFileSync(log, 'utf8').trim().split('\n').slice(-3).join(' / ') : '';
    if (gone || Date.now() > deadline) {
      await stop();
      throw new Error(`the sound server for Firefox did not start (apt-get install pulseaudio): ${why}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  return { runtimeDir, stop };
}

// With `silent`, no sound server: the page's audio has no output, as on a machine without one.
export async function LaunchFirefox({ headless = true, silent = false } = {}) {
  const executablePath = FirefoxPath();
  if (!executablePath) throw new Error('no firefox-esr (apt-get install firefox-esr, or set PROBLEMAS_FIREFOX)');
  const { default: puppeteer } = await import('puppeteer-core');
  const options = { browser: 'firefox', executablePath, headless, defaultViewport: { width: 1024, height: 768 } };
  if (silent) {
    // Nowhere to play: a runtime folder with no server in it, named as the server (so that none is
    // started on its behalf).
    const empty = mkdtempSync(path.join(tmpdir(), 'problemas-silent-'));
    const env = { ...process.env, XDG_RUNTIME_DIR: empty, PULSE_SERVER: `unix:${path.join(empty, 'none')}` };
    const browser = await puppeteer.launch({ ...options, env })
      .catch((error) => {
        rmSync(empty, { recursive: true, force: true });
        throw error;
      });
    const close = browser.close.bind(browser);
    browser.close = () => close().finally(() => rmSync(empty, { recursive: true, force: true }));
    return browser;
  }
  const sound = await StartSoundServer();
  let browser;
  try {
    browser = await puppeteer.launch({ ...options, env: { ...process.env, XDG_RUNTIME_DIR: sound.runtimeDir } });
  } catch (error) {
    await sound.stop();
    throw error;
  }
  // Closed, the browser takes its sound server with it.
  const close = browser.close.bind(browser);
  browser.close = async () => {
    try {
      await close();
    } finally {
      await sound.stop();
    }
  };
  return browser;
}

// The engine's browser, with puppeteer's calls for a page (for WebKit the few that webkit_driver.mjs
// gives). An engine that is not installed throws: the test fails, it is never skipped.
export async function LaunchEngine(engine, options = {}) {
  if (engine === 'chromium') return LaunchChromium(options);
  if (engine === 'firefox') return LaunchFirefox(options);
  if (engine === 'webkit') return (await import('./webkit_driver.mjs')).LaunchWebKit();
  throw new Error(`no engine ${engine}`);
}

// Collects what goes wrong in the page into `problems`: its uncaught errors, and the console's errors
// but those of resources that fail to load (`expected`, a pattern of the ones the test itself causes).
export function CollectPageProblems(page, problems, expected = /Failed to load resource/) {
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error' && !expected.test(message.text())) problems.push(`console error: ${message.text()}`);
  });
}

// The problem's moves in order as tests/solutions.txt writes them ("16", "12_", "5,10"): the shortest
// solutions that every test plays.
export function SolutionMoves(problem) {
  const text = readFileSync(new URL('../solutions.txt', import.meta.url), 'utf8');
  const line = text.split('\n').map((each) => each.trim().split(/ +/)).find((words) => words[0] === problem);
  if (!line || line.length < 2) throw new Error(`tests/solutions.txt has no line for ${problem}`);
  return line.slice(1);
}

// The keys that play them: one after the other, "_" typed as Space.
export const SolutionKeys = (problem) => SolutionMoves(problem).join('').replaceAll('_', ' ');

// The moves of two numbers ("a,b") as [a, b].
export const SolutionPairs = (problem) => SolutionMoves(problem).map((move) => move.split(',').map(Number));

// The cell's middle on the page, the picture's rect as the page reports it.
export async function CellPoint(page, row, column) {
  const rect = await page.evaluate(() => window.problemas.pictureRect());
  return { x: rect.left + ((column + 0.5) * rect.width) / 80, y: rect.top + ((row + 0.5) * rect.height) / 25 };
}

// Polls the page until the function (evaluated in the page) returns a truthy value; that value, or an
// Error naming what was awaited after the deadline.
export async function WaitInPage(page, what, fn, timeoutMs = 30000, ...args) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const state = await page.evaluate(() => window.problemas && window.problemas.state);
    if (state === 'error') {
      const message = await page.evaluate(() => window.problemas.message);
      throw new Error(`the page reported an error while waiting for ${what}: ${message}`);
    }
    const value = await page.evaluate(fn, ...args);
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`gave up after ${timeoutMs} ms waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// Waits until the program has taken `typed` keys and is blocked reading the next; returns that read.
export function WaitUntilKeysTaken(page, typed, what, timeoutMs = 60000) {
  return WaitInPage(page, what, (n) => {
    const reads = window.problemas.reads;
    if (!reads) throw new Error(`the page keeps no log of key reads: open it with ${'?testlog'}`);
    const answered = reads.filter((read) => read.answered !== null).length;
    return answered === n && reads.length === n + 1 ? reads[n] : null;
  }, timeoutMs, typed);
}

// Types the keys one by one, each waited for until the program has taken it; gives the keys typed so far.
export async function TypeKeys(page, keys, typedBefore, what) {
  let typed = typedBefore;
  for (const key of keys) {
    await page.keyboard.press(key);
    typed += 1;
    await WaitUntilKeysTaken(page, typed, `${what}: key ${typed}`, 120000);
  }
  return typed;
}

// A new document at the page's address (a click that navigates, or a goto), waited for until its program
// reads its first key: the old document's state is gone from window.problemas by then.
export async function FirstRead(page, what) {
  const deadline = Date.now() + 120000;
  for (;;) {
    try {
      const read = await page.evaluate(() => (window.problemas && window.problemas.reads &&
                                              window.problemas.reads.length === 1 &&
                                              window.problemas.reads[0].answered === null)
        ? { clock: window.problemas.reads[0].clockAsked, search: location.search } : null);
      if (read) return read;
    } catch {}  // the document changes under the look
    if (Date.now() > deadline) throw new Error(`gave up waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// The 720 x 400 picture as the page holds it: RGB bytes, row by row.
export async function CanvasPicture(page) {
  const base64 = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const rgb = new Uint8Array((rgba.length / 4) * 3);
    for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) {
      rgb[j] = rgba[i];
      rgb[j + 1] = rgba[i + 1];
      rgb[j + 2] = rgba[i + 2];
    }
    let text = '';
    for (let i = 0; i < rgb.length; i += 0x8000) text += String.fromCharCode(...rgb.subarray(i, i + 0x8000));
    return { width: canvas.width, height: canvas.height, data: btoa(text) };
  });
  return { width: base64.width, height: base64.height, rgb: Buffer.from(base64.data, 'base64') };
}

// A binary PPM's pixels.
export async function ReadPpm(file) {
  const bytes = await readFile(file);
  const header = bytes.toString('latin1', 0, 64).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  if (!header) throw new Error(`${file} is not a binary PPM`);
  return { width: Number(header[1]), height: Number(header[2]), rgb: bytes.subarray(header[0].length) };
}

// The page's picture against the headless PC's where the keys run out, as page_reference draws it into
// `file` (the game played in `language`, Portuguese if none), every pixel but the cursor's cell (it
// blinks): the number of pixels that differ, or a reason when the page's picture is not 720 x 400.
export async function PixelsDifferingFromReference(page, referenceTool, keys, file, language = null) {
  const [row, column] = execFileSync(referenceTool,
    ['picture', Buffer.from(keys, 'latin1').toString('hex'), file, ...(language ? [language] : [])],
    { encoding: 'utf8' }).trim().split(/\s+/).map(Number);
  const expected = await ReadPpm(file);
  const shown = await CanvasPicture(page);
  if (shown.width !== 720 || shown.height !== 400) return `the page's picture is ${shown.width} x ${shown.height}`;
  let differing = 0;
  for (let y = 0; y < 400; ++y) {
    for (let x = 0; x < 720; ++x) {
      if (Math.floor(x / 9) === column && Math.floor(y / 16) === row) continue;
      const at = (y * 720 + x) * 3;
      if (shown.rgb[at] !== expected.rgb[at] || shown.rgb[at + 1] !== expected.rgb[at + 1] ||
          shown.rgb[at + 2] !== expected.rgb[at + 2]) ++differing;
    }
  }
  return differing;
}
