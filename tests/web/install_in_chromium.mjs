// The built page as an installed web app, in a real headless Chromium:
//   1. the manifest parses and names its icons, each fetched and of the size it says, as are the favicon
//      and the apple-touch-icon the page links; the loading line counted the .wasm's bytes;
//   2. the service worker is active after the first load, its cache named for the build and holding
//      every file of the page;
//   3. measured at the speaker node's output (a tap in the page's audio graph) while the title plays:
//      the volume slider scales the sound, the mute toggle silences it; the answer "S" stays the game's;
//   4. the settings survive a reload, and still act on the sound;
//   5. with the server stopped, a reload plays to the menu;
//   6. a new build served at the same address runs at the next load, and its worker drops the old cache;
//   7. in full screen Esc reaches the game and full screen stays (the Keyboard Lock); without the lock the
//      page says once how full screen is left; a control reached by the focus takes the keys, Esc gives
//      them back to the game;
//   8. served from a sub-path, the worker's scope and the manifest's start are that folder.
//
// Usage: node install_in_chromium.mjs PAGE_FOLDER [SCREENSHOT.png]
// Exit 77 (skipped) when the page has not been built.

import { cpSync, existsSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

const [pageFolder, screenshotPath] = process.argv.slice(2);
if (!pageFolder) {
  console.error('usage: node install_in_chromium.mjs PAGE_FOLDER [SCREENSHOT.png]');
  process.exit(2);
}
if (!existsSync(path.join(pageFolder, 'index.html'))) {
  console.log(`no page in ${pageFolder} (bash scripts/web.sh builds it): skipped`);
  process.exit(77);
}

let harness;
try {
  harness = await import('./page_harness.mjs');
} catch (error) {
  if (error.code !== 'ERR_MODULE_NOT_FOUND') throw error;
  console.log(`${error.message}\n(npm ci in the source folder installs puppeteer-core): skipped`);
  process.exit(77);
}
const { LaunchChromium, ServeFolder, WaitInPage, WaitUntilKeysTaken } = harness;

let failures = 0;
function Fail(message) {
  console.log(`FAIL: ${message}`);
  failures += 1;
}
function Pass(message) {
  console.log(`ok: ${message}`);
}
function Expect(condition, passed, failed) {
  if (condition) Pass(passed);
  else Fail(failed);
}

// A PNG's width and height, from its header.
function PngSize(bytes) {
  const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  if (bytes.length < 24 || !bytes.subarray(0, 8).equals(signature)) return null;
  return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) };
}

async function FetchBytes(url) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url}: HTTP ${response.status}`);
  return Buffer.from(await response.arrayBuffer());
}

// The build's name as its worker has it written.
function BuildOf(folder) {
  const match = readFileSync(path.join(folder, 'sw.js'), 'utf8').match(/const kBuild = '([^']+)';/);
  if (!match) throw new Error(`${folder}/sw.js names no build`);
  return match[1];
}

// The caches the page's origin holds, and the worker in charge of the page.
function Offline(page) {
  return page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    return {
      caches: await caches.keys(),
      active: registration && registration.active ? registration.active.state : null,
      controlled: navigator.serviceWorker.controller !== null,
    };
  });
}

async function KeptFiles(page, cacheName) {
  return page.evaluate(async (name) => {
    const cache = await caches.open(name);
    return (await cache.keys()).map((request) => new URL(request.url).pathname);
  }, cacheName);
}

// The opening answered ("S" to sound, the first key starting it) and the title under way.
async function AnswerOpening(page) {
  await WaitUntilKeysTaken(page, 0, 'the sound question');
  await page.keyboard.press('s');
  await WaitUntilKeysTaken(page, 1, 'the colour question');
  await page.keyboard.press('S');
  const audio = await WaitInPage(page, 'the sound to start or give up',
    () => window.problemas.audio !== 'waiting' && window.problemas.audio, 5000);
  if (audio !== 'running') throw new Error(`the page's sound is '${audio}', not running: nothing to measure`);
}

const Peak = (page, ms) => page.evaluate((duration) => window.problemas.speakerPeak(duration), ms);

const work = mkdtempSync(path.join(tmpdir(), 'problemas-install-'));
// The same page as a new build: another build name in its worker and a mark in its page.
const newBuild = path.join(work, 'new-build');
cpSync(pageFolder, newBuild, { recursive: true });
const oldName = BuildOf(pageFolder);
const newName = `${oldName}-new`;
writeFileSync(path.join(newBuild, 'sw.js'),
  readFileSync(path.join(newBuild, 'sw.js'), 'utf8').replace(`'${oldName}'`, `'${newName}'`));
writeFileSync(path.join(newBuild, 'index.html'),
  readFileSync(path.join(newBuild, 'index.html'), 'utf8')
    .replace('<title>', '<meta name="test-build" content="new">\n<title>'));

let server = await ServeFolder(pageFolder);
const browser = await LaunchChromium();
const problems = [];
try {
  const page = await browser.newPage();
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  let offline = false;
  page.on('console', (message) => {
    if (message.type() === 'error' && !/Failed to load resource|ERR_CONNECTION_REFUSED/.test(message.text())) {
      problems.push(`console error: ${message.text()}`);
    }
  });
  page.on('response', (response) => {
    if (!offline && response.status() >= 400) problems.push(`${response.url()}: HTTP ${response.status()}`);
  });
  await page.goto(server.pageUrl, { waitUntil: 'load' });

  // 1. The manifest and the icons; the loading line.
  const links = await page.evaluate(() => Object.fromEntries(
    ['manifest', 'icon', 'apple-touch-icon'].map((rel) => [rel, document.querySelector(`link[rel="${rel}"]`)?.href])));
  const manifest = JSON.parse((await FetchBytes(links.manifest)).toString('utf8'));
  Expect(manifest.name && manifest.short_name && manifest.display === 'standalone' && manifest.start_url === './' &&
         manifest.theme_color === '#000000' && manifest.background_color === '#000000',
  `the manifest parses: '${manifest.short_name}', ${manifest.display}, start './', black`,
  `the manifest lacks a field: ${JSON.stringify(manifest)}`);
  const icons = [...manifest.icons.map((icon) => ({ url: new URL(icon.src, links.manifest).href, sizes: icon.sizes,
                                                    purpose: icon.purpose })),
                 { url: links.icon, sizes: '32x32', purpose: 'favicon' },
                 { url: links['apple-touch-icon'], sizes: '180x180', purpose: 'apple-touch-icon' }];
  for (const icon of icons) {
    const size = PngSize(await FetchBytes(icon.url));
    const shown = size ? `${size.width}x${size.height}` : 'no PNG';
    Expect(shown === icon.sizes, `${path.basename(icon.url)} (${icon.purpose}) is a ${icon.sizes} PNG`,
      `${icon.url} (${icon.purpose}) is ${shown}, the manifest says ${icon.sizes}`);
  }
  for (const size of ['192x192', '512x512']) {
    Expect(manifest.icons.some((icon) => icon.sizes === size && (icon.purpose ?? 'any').includes('any')),
      `the manifest has a ${size} icon`, `the manifest has no ${size} icon`);
  }
  Expect(manifest.icons.some((icon) => icon.purpose === 'maskable'), 'the manifest has a maskable icon',
    'the manifest has no maskable icon');
  const wasmBytes = statSync(path.join(pageFolder, 'problemas.wasm')).size;
  const loading = await page.evaluate(() => ({ loaded: window.problemas.loaded,
                                               hidden: document.getElementById('loading').hidden }));
  Expect(loading.loaded && loading.loaded.loaded === wasmBytes && loading.loaded.total === wasmBytes && loading.hidden,
    `the loading line counted ${wasmBytes} of ${wasmBytes} bytes of the .wasm, and is gone`,
    `the loading line: ${JSON.stringify(loading)}, the .wasm has ${wasmBytes} bytes`);

  // 2. The worker, after the first load.
  await WaitInPage(page, 'the service worker to take the page',
    () => navigator.serviceWorker.controller !== null, 15000);
  let state = await Offline(page);
  Expect(state.active === 'activated' && state.caches.length === 1 && state.caches[0] === `problemas-${oldName}`,
    `after the first load the worker is active, its cache 'problemas-${oldName}'`,
    `after the first load: ${JSON.stringify(state)}`);
  const kept = await KeptFiles(page, `problemas-${oldName}`);
  const expectedKept = ['/', '/index.html', '/problemas.js', '/problemas.wasm', '/manifest.webmanifest',
    ...manifest.icons.map((icon) => '/' + icon.src), '/favicon.png', '/apple-touch-icon.png'];
  const missing = expectedKept.filter((file) => !kept.includes(file));
  Expect(missing.length === 0, `the cache keeps the page's ${kept.length} files`,
    `the cache lacks ${missing.join(', ')}`);

  // 3. Volume and mute, measured at the speaker node's output while the title plays.
  await AnswerOpening(page);
  const label = await page.$eval('#view', (view) => [view.getAttribute('role'), view.getAttribute('aria-label')]);
  Expect(label[0] === 'img' && /^problemas\b/.test(label[1]) && label[1].length > 'problemas'.length,
    `the canvas is an image labelled with the game and its screen: "${label[1].slice(0, 60)}..."`,
    `the canvas's label: ${JSON.stringify(label)}`);
  const full = await Peak(page, 2000);
  await page.$eval('#volume', (slider) => {
    slider.value = '50';
    slider.dispatchEvent(new Event('input', { bubbles: true }));
  });
  // The wave glides to a new volume in 10 ms (no click); the tap is made after it.
  const kVolumeGlideMs = 100;
  await new Promise((resolve) => setTimeout(resolve, kVolumeGlideMs));
  const half = await Peak(page, 2000);
  await page.click('#mute');
  await new Promise((resolve) => setTimeout(resolve, kVolumeGlideMs));
  const muted = await Peak(page, 2000);
  console.log(`speaker output, loudest sample over 2 s: ${full.toFixed(4)} at 100 %, ${half.toFixed(4)} at 50 %, ` +
              `${muted} muted`);
  Expect(full > 0.1, `at full volume the title sounds (${full.toFixed(4)})`,
    `at full volume the output peaks at ${full}`);
  Expect(Math.abs(half / full - 0.5) < 0.02, `at 50 % the output is ${(half / full).toFixed(3)} of full`,
    `at 50 % the output is ${(half / full).toFixed(3)} of full`);
  Expect(muted === 0, 'muted, the speaker node gives exactly 0', `muted, the output peaks at ${muted}`);
  const focus = await page.evaluate(() => document.activeElement === document.body);
  Expect(focus, 'after the pointer let go of the controls the keys are the game\'s again',
    'a control kept the focus after the pointer let go');

  // 4. The settings after a reload, and on the sound.
  await page.reload({ waitUntil: 'load' });
  const settings = await page.evaluate(() => [document.getElementById('volume').value,
                                               document.getElementById('mute').getAttribute('aria-pressed')]);
  Expect(settings[0] === '50' && settings[1] === 'true', 'after a reload the volume is 50 % and muted',
    `after a reload: volume ${settings[0]}, muted ${settings[1]}`);
  await AnswerOpening(page);
  const stillMuted = await Peak(page, 1500);
  await page.click('#mute');
  const unmuted = await Peak(page, 2000);
  Expect(stillMuted === 0 && Math.abs(unmuted / full - 0.5) < 0.02,
    `after the reload the mute holds (${stillMuted}) and unmuted the sound is ${(unmuted / full).toFixed(3)} of full`,
    `after the reload: ${stillMuted} muted, ${unmuted} unmuted (full ${full})`);
  if (screenshotPath) {
    await page.screenshot({ path: screenshotPath });
    console.log(`screenshot: ${screenshotPath}`);
  }

  // 5. Offline: the server stopped, a reload plays to the menu.
  await server.close();
  offline = true;
  const before = Date.now();
  await page.reload({ waitUntil: 'load' });
  await WaitUntilKeysTaken(page, 0, 'the sound question, offline');
  await page.keyboard.press('s');
  await page.keyboard.press('S');
  await WaitUntilKeysTaken(page, 2, 'the title to end, offline', 60000);
  await page.keyboard.press('Space');
  await WaitUntilKeysTaken(page, 3, 'the menu, offline');
  Pass(`with the server stopped a reload played to the menu (${((Date.now() - before) / 1000).toFixed(1)} s)`);

  // 6. A new build at the same address.
  server = await ServeFolder(newBuild, server.port);
  offline = false;
  await page.reload({ waitUntil: 'load' });
  const mark = await page.evaluate(() => document.querySelector('meta[name="test-build"]')?.content ?? null);
  Expect(mark === 'new', 'the next load after a new build runs the new build', 'the next load ran the old build');
  await WaitUntilKeysTaken(page, 0, "the new build's sound question");
  state = await WaitInPage(page, "the new build's worker to drop the old cache", async () => {
    const caches_ = await caches.keys();
    return caches_.length === 1 && caches_[0].endsWith('-new') ? caches_ : null;
  }, 15000);
  Pass(`the new build's worker keeps only its own cache (${state[0]})`);
  const controller = await WaitInPage(page, 'the new worker to say its build', () => new Promise((resolve) => {
    if (!navigator.serviceWorker.controller) return resolve(null);
    navigator.serviceWorker.addEventListener('message', (event) => resolve(event.data.build), { once: true });
    navigator.serviceWorker.controller.postMessage('build');
    setTimeout(() => resolve(null), 1000);
  }), 15000);
  Expect(controller === newName, `the page is in the new worker's hands (${controller})`,
    `the page's worker is build ${controller}`);

  // 7. Esc in full screen, and the keys of a focused control.
  const Read = (tab) => tab.evaluate(() => window.problemas.reads.map((read) => read.byte));
  await page.reload({ waitUntil: 'load' });
  await WaitUntilKeysTaken(page, 0, 'the sound question');
  await page.click('#full-screen');
  await WaitInPage(page, 'full screen', () => document.fullscreenElement !== null, 5000);
  const locked = await WaitInPage(page, 'Esc locked', () => window.problemas.escapeLocked, 5000);
  await page.keyboard.press('Escape');
  await WaitUntilKeysTaken(page, 1, 'Esc to reach the game', 5000).catch(() => {});
  const escaped = await Read(page);
  const stillFull = await page.evaluate(() => document.fullscreenElement !== null);
  Expect(locked && escaped[0] === 27 && stillFull,
    'in full screen Esc is locked to the game: it read 27 and full screen stayed',
    `in full screen: locked ${locked}, the game read ${JSON.stringify(escaped)}, full screen ${stillFull}`);
  await page.evaluate(() => document.exitFullscreen());
  await page.focus('#volume');
  const volumeBefore = await page.$eval('#volume', (slider) => Number(slider.value));
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('Escape');
  await page.keyboard.press('s');
  await WaitUntilKeysTaken(page, 2, 'the key after the control let go', 5000).catch(() => {});
  const afterControl = { volume: await page.$eval('#volume', (slider) => Number(slider.value)), reads: await Read(page),
                         focus: await page.evaluate(() => document.activeElement === document.body) };
  Expect(afterControl.volume < volumeBefore && afterControl.focus &&
         JSON.stringify(afterControl.reads) === '[27,115,null]',
    'the focused slider took the arrow, Esc gave the keys back, and the next key was the game\'s',
    `a focused control and the keys: ${JSON.stringify(afterControl)} (volume before ${volumeBefore})`);

  const unlocked = await browser.newPage();
  await unlocked.evaluateOnNewDocument(() => { if (window.Keyboard) delete Keyboard.prototype.lock; });
  await unlocked.goto(server.pageUrl, { waitUntil: 'load' });
  await WaitUntilKeysTaken(unlocked, 0, 'the sound question, without the lock');
  const Hint = () => unlocked.$eval('#full-screen-hint', (hint) => (hint.hidden ? '' : hint.textContent));
  await unlocked.click('#full-screen');
  await WaitInPage(unlocked, 'full screen', () => document.fullscreenElement !== null, 5000);
  // The hint comes with the full-screen change's event, a moment after the element.
  const firstHint = await WaitInPage(unlocked, 'the hint', () => {
    const hint = document.getElementById('full-screen-hint');
    return !hint.hidden && hint.textContent;
  }, 3000).catch(() => Hint());
  await unlocked.evaluate(async () => {
    await document.exitFullscreen();
    document.getElementById('full-screen-hint').hidden = true;
  });
  await unlocked.click('#full-screen');
  await WaitInPage(unlocked, 'full screen again', () => document.fullscreenElement !== null, 5000);
  await new Promise((resolve) => setTimeout(resolve, 500));
  const secondHint = await Hint();
  Expect(/Esc/.test(firstHint) && secondHint === '', `without the lock the page says once: "${firstHint}"`,
    `without the lock the hints were ${JSON.stringify([firstHint, secondHint])}`);
  await unlocked.close();

  // 8. From a sub-path of another host.
  const parent = await ServeFolder(work);
  try {
    const deep = await browser.newPage();
    await deep.goto(`${parent.url}new-build/${harness.kTestLogQuery}`, { waitUntil: 'load' });
    await WaitUntilKeysTaken(deep, 0, 'the sound question, from a sub-path');
    await WaitInPage(deep, 'the worker, from a sub-path', () => navigator.serviceWorker.controller !== null, 15000);
    const where = await deep.evaluate(async () => {
      const manifest = await (await fetch(document.querySelector('link[rel="manifest"]').href)).json();
      return { scope: (await navigator.serviceWorker.getRegistration()).scope,
               start: new URL(manifest.start_url, document.querySelector('link[rel="manifest"]').href).href };
    });
    const folder = `${parent.url}new-build/`;
    Expect(where.scope === folder && where.start === folder,
      `from ${folder} the worker's scope and the start are there`,
      `from ${folder}: ${JSON.stringify(where)}`);
    await deep.close();
  } finally {
    await parent.close();
  }
} catch (error) {
  Fail(error.message);
} finally {
  await browser.close();
  await server.close();
  rmSync(work, { recursive: true, force: true });
}
for (const problem of problems) Fail(problem);
console.log(failures === 0 ? 'the page installs, keeps its settings and plays offline' : `${failures} failure(s)`);
process.exit(failures === 0 ? 0 : 1);
