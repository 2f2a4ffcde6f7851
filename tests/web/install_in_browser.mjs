// The built page as an installed web app, in a real browser engine (headless Chromium, headless Firefox,
// or WebKit's MiniBrowser on an X server of its own):
//   1. the manifest parses and names its icons, each fetched and of the size it says, as are the favicon
//      and the apple-touch-icon the page links; the loading line counted the .wasm's bytes;
//   2. the service worker is active after the first load, its cache named for the build and holding
//      every file of the page;
//   3. measured at the speaker node's output (a tap in the page's audio graph) while the title plays:
//      the volume slider scales the sound, the mute toggle silences it; the answer "S" stays the game's
//      (Firefox's output is a sound server of the test's own);
//   4. the settings survive a reload, and still act on the sound;
//   5. with the server stopped, a reload plays to the menu;
//   6. a new build served at the same address runs at the next load, and its worker drops the old cache;
//   7. in full screen Esc reaches the game and full screen stays (the Keyboard Lock, in Chromium); without
//      the lock the page says once how full screen is left; a control reached by the focus takes the keys,
//      Esc gives them back to the game;
//   8. full screen offered only where the page can have it: with only the prefixed call, the button uses
//      it; with none, on an iPhone's Safari the button's place says how to have the whole screen; a
//      refused request is told once (where the test can run a script before the page's);
//   9. served from a sub-path, the worker's scope and the manifest's start are that folder.
//
// Usage: node install_in_browser.mjs PAGE_FOLDER [SCREENSHOT.png] [--engine=chromium|firefox|webkit]
// Exit 77 (skipped) when the page has not been built or puppeteer-core is not installed (not on CI).

import { cpSync, mkdtempSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { CollectPageProblems, kTestLogQuery, LaunchEngine, Opening, RunSteps, ServeFolder, WaitInPage,
         WaitUntilKeysTaken } from './page_harness.mjs';

const { args, engine, can, Fail, Pass, Expect, Finish } = await Opening('install_in_browser.mjs', ['PAGE_FOLDER'],
                                                                        ['SCREENSHOT.png']);
const [pageFolder, screenshotPath] = args;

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
    () => window.problemas.audio !== 'waiting' && window.problemas.audio, 60000);
  if (audio !== 'running') throw new Error(`the page's sound is '${audio}', not running: nothing to measure`);
}

const Peak = (page, ms) => page.evaluate((duration) => window.problemas.speakerPeak(duration), ms);

// Waits until the output shows a change of volume: a window of a second (longer than the title's
// longest silence, 847 ms, so that it always holds sound unless muted) whose loudest sample is as the
// change makes it. The wave glides to a new volume (no click), and an engine may apply the change only
// at its next run of rendering.
async function UntilOutput(page, what, holds) {
  const deadline = Date.now() + 60000;
  for (;;) {
    const peak = await Peak(page, 1000);
    if (holds(peak)) return;
    if (Date.now() > deadline) throw new Error(`gave up after 60 s waiting for ${what} (the last second peaked at ${peak})`);
  }
}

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

// 3 and 4: volume and mute measured at the speaker node, then after a reload.
async function VolumeAndMute(page) {
  const full = await Peak(page, 2000);
  await page.$eval('#volume', (slider) => {
    slider.value = '50';
    slider.dispatchEvent(new Event('input', { bubbles: true }));
  });
  await UntilOutput(page, 'the output to come down to 50 %', (peak) => peak > 0 && peak <= 0.75 * full);
  const half = await Peak(page, 2000);
  await page.click('#mute');
  await UntilOutput(page, 'the output to go silent', (peak) => peak === 0);
  const muted = await Peak(page, 2000);
  console.log(`speaker output, loudest sample over 2 s: ${full.toFixed(4)} at 100 %, ${half.toFixed(4)} at 50 %, ` +
              `${muted} muted`);
  Expect(full > 0.1, `at full volume the title sounds (${full.toFixed(4)})`,
    `at full volume the output peaks at ${full}`);
  Expect(Math.abs(half / full - 0.5) < 0.02, `at 50 % the output is ${(half / full).toFixed(3)} of full`,
    `at 50 % the output is ${(half / full).toFixed(3)} of full`);
  Expect(muted === 0, 'muted, the speaker node gives exactly 0', `muted, the output peaks at ${muted}`);
  const focus = await page.evaluate(() => document.activeElement === document.getElementById('stage'));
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
}

let server = await ServeFolder(pageFolder);
const servers = [server];
const problems = [];
let browser = null;
await RunSteps(Fail, async () => {
  browser = await LaunchEngine(engine);
  const page = await browser.newPage();
  CollectPageProblems(page, problems, /Failed to load resource|ERR_CONNECTION_REFUSED/);
  await page.setViewport({ width: 1024, height: 768 });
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
  // The line goes once the program runs, which on a loaded machine can be after the page's load.
  const loading = await WaitInPage(page, 'the loading line to go', () => document.getElementById('loading').hidden &&
    { loaded: window.problemas.loaded, hidden: true }, 60000);
  Expect(loading.loaded && loading.loaded.loaded === wasmBytes && loading.loaded.total === wasmBytes && loading.hidden,
    `the loading line counted ${wasmBytes} of ${wasmBytes} bytes of the .wasm, and is gone`,
    `the loading line: ${JSON.stringify(loading)}, the .wasm has ${wasmBytes} bytes`);

  // 2. The worker, after the first load.
  await WaitInPage(page, 'the service worker to take the page',
    () => navigator.serviceWorker.controller !== null, 60000);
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
  await VolumeAndMute(page);
  if (screenshotPath) {
    await page.screenshot({ path: screenshotPath });
    console.log(`screenshot: ${screenshotPath}`);
  }

  // 5. Offline: the server stopped, a reload plays to the menu.
  await server.close();
  const before = Date.now();
  await page.reload({ waitUntil: 'load' });
  await WaitUntilKeysTaken(page, 0, 'the sound question, offline');
  await page.keyboard.press('s');
  await page.keyboard.press('S');
  await WaitUntilKeysTaken(page, 2, 'the title to end, offline', 60000);
  await page.keyboard.press(' ');
  await WaitUntilKeysTaken(page, 3, 'the menu, offline');
  Pass(`with the server stopped a reload played to the menu (${((Date.now() - before) / 1000).toFixed(1)} s)`);

  // 6. A new build at the same address.
  server = await ServeFolder(newBuild, server.port);
  servers.push(server);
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
  const InFullScreen = () => Boolean(document.fullscreenElement || document.webkitFullscreenElement);
  const FullScreenHint = (tab) => WaitInPage(tab, 'the full-screen hint', () => {
    const hint = document.getElementById('full-screen-hint');
    return !hint.hidden && hint.textContent;
  }, 60000);
  await page.reload({ waitUntil: 'load' });
  await WaitUntilKeysTaken(page, 0, 'the sound question');
  const offered = await page.evaluate(() => [window.problemas.fullScreen, !document.getElementById('full-screen').hidden]);
  Expect(offered[0] !== 'none' && offered[1], `the engine can go full screen (${offered[0]} call): the button is offered`,
    `the page's full screen: ${JSON.stringify(offered)}`);
  const lockable = await page.evaluate(() => Boolean(navigator.keyboard && navigator.keyboard.lock));
  await page.click('#full-screen');
  await WaitInPage(page, 'full screen', InFullScreen, 60000);
  if (lockable) {
    const locked = await WaitInPage(page, 'Esc locked', () => window.problemas.escapeLocked, 60000);
    await page.keyboard.press('Escape');
    await WaitUntilKeysTaken(page, 1, 'Esc to reach the game', 60000);
    const escaped = await Read(page);
    const stillFull = await page.evaluate(InFullScreen);
    Expect(locked && escaped[0] === 27 && stillFull,
      'in full screen Esc is locked to the game: it read 27 and full screen stayed',
      `in full screen: locked ${locked}, the game read ${JSON.stringify(escaped)}, full screen ${stillFull}`);
  } else {
    // The engine has no Keyboard Lock: the page's fallback, its hint.
    const hint = await FullScreenHint(page);
    Expect(/Esc/.test(hint), `without the Keyboard Lock the page says: "${hint}"`, `the hint: ${JSON.stringify(hint)}`);
  }
  await page.evaluate(() => (document.exitFullscreen ? document.exitFullscreen() : document.webkitExitFullscreen()));
  await WaitInPage(page, 'full screen left', () => !(document.fullscreenElement || document.webkitFullscreenElement), 60000);
  const readBefore = (await Read(page)).filter((byte) => byte !== null).length;
  await page.focus('#volume');
  const volumeBefore = await page.$eval('#volume', (slider) => Number(slider.value));
  await page.keyboard.press('ArrowLeft');
  await page.keyboard.press('Escape');
  await page.keyboard.press('s');
  await WaitUntilKeysTaken(page, readBefore + 1, 'the key after the control let go', 60000);
  const afterControl = { volume: await page.$eval('#volume', (slider) => Number(slider.value)),
                         reads: (await Read(page)).slice(readBefore),
                         focus: await page.evaluate(() => document.activeElement === document.getElementById('stage')) };
  Expect(afterControl.volume < volumeBefore && afterControl.focus && JSON.stringify(afterControl.reads) === '[115,null]',
    'the focused slider took the arrow, Esc gave the keys back, and the next key was the game\'s',
    `a focused control and the keys: ${JSON.stringify(afterControl)} (volume before ${volumeBefore})`);

  if (can.preload) {
    // Without the lock (Chromium's taken away): the hint, once.
    const unlocked = await browser.newPage();
    await unlocked.evaluateOnNewDocument(() => { if (window.Keyboard) delete Keyboard.prototype.lock; });
    await unlocked.goto(server.pageUrl, { waitUntil: 'load' });
    await WaitUntilKeysTaken(unlocked, 0, 'the sound question, without the lock');
    await unlocked.click('#full-screen');
    await WaitInPage(unlocked, 'full screen', InFullScreen, 60000);
    const firstHint = await FullScreenHint(unlocked);
    await unlocked.evaluate(async () => {
      await document.exitFullscreen();
      document.getElementById('full-screen-hint').hidden = true;
    });
    await unlocked.click('#full-screen');
    await WaitInPage(unlocked, 'full screen again', InFullScreen, 60000);
    // The hint would come with the change's event, which has come once the page has seen full screen
    // again and drawn a frame after it.
    await unlocked.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const secondHint = await unlocked.$eval('#full-screen-hint', (hint) => (hint.hidden ? '' : hint.textContent));
    Expect(/Esc/.test(firstHint) && secondHint === '', `without the lock the page says once: "${firstHint}"`,
      `without the lock the hints were ${JSON.stringify([firstHint, secondHint])}`);
    await unlocked.close();

    // 8. Full screen offered only where the page can have it.
    const kCases = [
      { name: 'only the prefixed call (an older iPad)', standalone: undefined, strip: 'standard' },
      { name: "no call, an iPhone's Safari", standalone: false, strip: 'all' },
      { name: 'no call, opened from the home screen', standalone: true, strip: 'all' },
      { name: 'no call, another browser', standalone: undefined, strip: 'all' },
    ];
    for (const { name, standalone, strip } of kCases) {
      const tab = await browser.newPage();
      await tab.evaluateOnNewDocument((how, alone) => {
        const gone = { get: () => false, configurable: true };
        Object.defineProperty(Document.prototype, 'fullscreenEnabled', gone);
        if (how === 'all') {
          Object.defineProperty(Document.prototype, 'webkitFullscreenEnabled', gone);
          delete Element.prototype.webkitRequestFullscreen;
        } else if (!Element.prototype.webkitRequestFullscreen) {
          // The prefixed call as the older Safaris have it: no promise, an event for each outcome.
          Object.defineProperty(Document.prototype, 'webkitFullscreenEnabled', { get: () => true, configurable: true });
          const request = Element.prototype.requestFullscreen;
          Element.prototype.webkitRequestFullscreen = function () { request.call(this).catch(() => {}); };
          document.addEventListener('fullscreenchange', () => document.dispatchEvent(new Event('webkitfullscreenchange')));
          Object.defineProperty(Document.prototype, 'webkitFullscreenElement',
                                { get() { return this.fullscreenElement; }, configurable: true });
        }
        delete Element.prototype.requestFullscreen;
        if (alone !== undefined) Object.defineProperty(Navigator.prototype, 'standalone', { get: () => alone });
      }, strip, standalone);
      await tab.goto(server.pageUrl, { waitUntil: 'load' });
      await WaitUntilKeysTaken(tab, 0, `${name}: the sound question`);
      const look = await tab.evaluate(() => ({
        button: !document.getElementById('full-screen').hidden,
        hint: document.getElementById('whole-screen-hint').hidden ? '' : document.getElementById('whole-screen-hint').textContent,
      }));
      if (strip === 'standard') {
        await tab.click('#full-screen');
        const full = await WaitInPage(tab, `${name}: full screen`, InFullScreen, 60000).catch(() => false);
        Expect(look.button && look.hint === '' && full, `${name}: the button is offered and goes full screen`,
          `${name}: button ${look.button}, hint ${JSON.stringify(look.hint)}, full screen ${full}`);
      } else if (standalone === false) {
        Expect(!look.button && /Partilhar/.test(look.hint) && /Add to Home Screen/.test(look.hint),
          `${name}: no button, its place says "${look.hint}"`,
          `${name}: button ${look.button}, hint ${JSON.stringify(look.hint)}`);
      } else {
        Expect(!look.button && look.hint === '', `${name}: neither the button nor the hint`,
          `${name}: button ${look.button}, hint ${JSON.stringify(look.hint)}`);
      }
      await tab.close();
    }

    // A refused request, told once for two refusals.
    const refused = await browser.newPage();
    await refused.evaluateOnNewDocument(() => {
      Element.prototype.requestFullscreen = () => Promise.reject(new TypeError('refused by the test'));
    });
    await refused.goto(server.pageUrl, { waitUntil: 'load' });
    await WaitUntilKeysTaken(refused, 0, 'the sound question, full screen refused');
    await refused.click('#full-screen');
    const told = await FullScreenHint(refused);
    await refused.evaluate(() => { document.getElementById('full-screen-hint').hidden = true; });
    await refused.click('#full-screen');
    await WaitInPage(refused, 'the second refusal', () => window.problemas.fullScreenRefusals === 2, 60000);
    const again = await refused.$eval('#full-screen-hint', (hint) => (hint.hidden ? '' : hint.textContent));
    Expect(/recusou/.test(told) && again === '', `a refused full screen is told once: "${told}"`,
      `refused twice, the page said ${JSON.stringify([told, again])}`);
    await refused.close();
  }

  // 9. From a sub-path of another host.
  const parent = await ServeFolder(work);
  try {
    const deep = await browser.newPage();
    await deep.goto(`${parent.url}new-build/${kTestLogQuery}`, { waitUntil: 'load' });
    await WaitUntilKeysTaken(deep, 0, 'the sound question, from a sub-path');
    await WaitInPage(deep, 'the worker, from a sub-path', () => navigator.serviceWorker.controller !== null, 60000);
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
}, () => ({ browser, servers: [server], work }));
for (const problem of [...problems, ...servers.flatMap((each) => each.failed)]) Fail(problem);
Finish('the page installs, keeps its settings and plays offline');
