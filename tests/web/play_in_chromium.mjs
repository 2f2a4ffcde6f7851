// The built page played in a real headless Chromium, as a player plays it, and compared with the headless
// PC played with the same keys:
//   1. the opening questions answered with real key presses; the first one starts the sound;
//   2. the page hidden in the middle of the title: the game's clock stands still and no tone is sent until
//      it is shown again; then the title goes on to its end;
//   3. the menu's 720 x 400 pixels equal the renderer's picture of the headless PC's menu (the cursor's cell
//      aside), and every speaker change up to it arrived in order, at the same program times;
//   4. Travessia solved by keys typed in bursts (as far ahead as the PC's 15 keystrokes hold) while the
//      page is resized, hidden, shown and loses and regains focus: no key lost, the menu after it exactly
//      the headless PC's;
//   5. entry 6 pixel for pixel; entry 0 ends the program, silent, and the page says so;
//   and along the way: the screen kept awake in the title and let go at the menu, the picture enlarged
//   pixel for pixel again at once when the device pixel ratio changes, the program's memory the same
//   through every window size, and no logs kept by a page opened without ?testlog.
//
// Usage: node play_in_chromium.mjs PAGE_FOLDER PAGE_REFERENCE [SCREENSHOT.png]
// Exit 77 (skipped) when the page has not been built.

import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

const [pageFolder, referenceTool, screenshotPath] = process.argv.slice(2);
if (!pageFolder || !referenceTool) {
  console.error('usage: node play_in_chromium.mjs PAGE_FOLDER PAGE_REFERENCE [SCREENSHOT.png]');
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
const { CanvasPicture, LaunchChromium, ReadPpm, ServeFolder, WaitInPage, WaitUntilKeysTaken } = harness;

const work = mkdtempSync(path.join(tmpdir(), 'problemas-page-'));
let failures = 0;
function Fail(message) {
  console.log(`FAIL: ${message}`);
  failures += 1;
}
function Pass(message) {
  console.log(`ok: ${message}`);
}
const Sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const Hex = (keys) => Buffer.from(keys, 'latin1').toString('hex');

// The headless PC's picture where the keys run out, and its cursor's cell.
async function Reference(keys, name) {
  const file = path.join(work, `${name}.ppm`);
  const [row, column] = execFileSync(referenceTool, ['picture', Hex(keys), file], { encoding: 'utf8' })
    .trim().split(/\s+/).map(Number);
  return { picture: await ReadPpm(file), row, column };
}

// Every pixel of the page's picture against the reference's, but the cursor's cell (it blinks).
async function ExpectPicture(page, keys, name) {
  const expected = await Reference(keys, name);
  const shown = await CanvasPicture(page);
  if (shown.width !== 720 || shown.height !== 400) {
    Fail(`${name}: the page's picture is ${shown.width} x ${shown.height}, not 720 x 400`);
    return;
  }
  let differing = 0;
  for (let y = 0; y < 400; ++y) {
    for (let x = 0; x < 720; ++x) {
      if (Math.floor(x / 9) === expected.column && Math.floor(y / 16) === expected.row) continue;
      const at = (y * 720 + x) * 3;
      if (shown.rgb[at] !== expected.picture.rgb[at] || shown.rgb[at + 1] !== expected.picture.rgb[at + 1] ||
          shown.rgb[at + 2] !== expected.picture.rgb[at + 2]) ++differing;
    }
  }
  if (differing === 0) Pass(`${name}: the page's 720 x 400 pixels are the headless PC's`);
  else Fail(`${name}: ${differing} pixels differ from the headless PC's picture`);
}

// The tones the page's sound path received against the headless PC's log for the same keys. Within a run
// of waits the program times are the same; across a key read the page's clock restarts from the moment
// the key came, so there its interval may only be longer.
function ExpectTones(received, keys, name) {
  const lines = execFileSync(referenceTool, ['tones', Hex(keys)], { encoding: 'utf8' }).trim().split('\n');
  const expected = [];
  let readBefore = false;
  for (const line of lines) {
    const [kind, ms, hz] = line.split(' ');
    if (kind === 'read') readBefore = true;
    else {
      expected.push({ ms: Number(ms), hz: Number(hz), afterRead: readBefore });
      readBefore = false;
    }
  }
  if (received.length !== expected.length) {
    Fail(`${name}: the sound path received ${received.length} speaker changes, the headless PC made ${expected.length}`);
  }
  const count = Math.min(received.length, expected.length);
  let wrong = 0;
  for (let i = 0; i < count && wrong < 5; ++i) {
    const [ms, hz] = received[i];
    if (hz !== expected[i].hz) {
      Fail(`${name}: change ${i} is ${hz} Hz, expected ${expected[i].hz} Hz`);
      ++wrong;
      continue;
    }
    if (i === 0) continue;
    const interval = ms - received[i - 1][0];
    const expectedInterval = expected[i].ms - expected[i - 1].ms;
    const right = expected[i].afterRead ? interval >= expectedInterval : interval === expectedInterval;
    if (!right) {
      Fail(`${name}: change ${i} came ${interval} ms after the one before, expected ${expectedInterval} ms` +
           (expected[i].afterRead ? ' or more' : ''));
      ++wrong;
    }
  }
  if (wrong === 0 && received.length === expected.length) {
    Pass(`${name}: ${received.length} speaker changes in order, at the headless PC's program times`);
  }
}

// The device pixel ratio changes with the window's size the same (the window dragged to another
// screen, a zoom): at once, the picture is enlarged by the new whole multiple, each of its pixels a
// square of the multiple's device pixels, and placed on the page at its new rect in device pixels.
async function ExpectSharpAfterRatioChange(page) {
  const session = await page.createCDPSession();
  const viewport = page.viewport();
  await session.send('Emulation.setDeviceMetricsOverride',
                     { width: viewport.width, height: viewport.height, deviceScaleFactor: 2, mobile: false });
  try {
    await ExpectSharpAtRatio2(page, 'the device pixel ratio changed');
    // Resized at that ratio, the browser measures the page anew (its own device pixels).
    await page.setViewport({ width: viewport.width - 100, height: viewport.height - 50, deviceScaleFactor: 2 });
    await Sleep(300);
    await ExpectSharpAtRatio2(page, 'then resized');
  } finally {
    await session.send('Emulation.clearDeviceMetricsOverride');
    await page.setViewport(viewport);
  }
}

async function ExpectSharpAtRatio2(page, when) {
  {
    const size = await WaitInPage(page, 'the picture to follow the new ratio',
      () => window.problemas.viewSize().ratio === 2 && window.problemas.viewSize(), 1000);
    const look = await page.evaluate(() => {
      const view = document.getElementById('view');
      const screen = document.getElementById('screen');
      const m = view.width / 720;
      const enlarged = view.getContext('2d').getImageData(0, 0, view.width, view.height).data;
      const picture = screen.getContext('2d').getImageData(0, 0, 720, 400).data;
      let differing = 0;
      for (let y = 0; y < view.height; ++y) {
        for (let x = 0; x < view.width; ++x) {
          const at = (y * view.width + x) * 4;
          const from = (Math.floor(y / m) * 720 + Math.floor(x / m)) * 4;
          if (enlarged[at] !== picture[from] || enlarged[at + 1] !== picture[from + 1] ||
              enlarged[at + 2] !== picture[from + 2]) ++differing;
        }
      }
      const rect = view.getBoundingClientRect();
      return { m, differing, cssWidth: rect.width, stageWidth: document.getElementById('stage').clientWidth,
               picture: window.problemas.pictureRect() };
    });
    const deviceWidth = Math.round(look.cssWidth * 2);
    const expectedMultiple = Math.max(1, Math.min(Math.floor(deviceWidth / 720), Math.floor(Math.round(look.picture.height * 2) / 400)));
    if (size.width === look.stageWidth * 2 && look.m === expectedMultiple && look.m === size.multiple && look.differing === 0 &&
        Math.abs(look.picture.width - look.cssWidth) < 0.01) {
      Pass(`${when}: at device pixel ratio 2 the picture is enlarged ${look.m} times pixel for pixel into its ` +
           `${deviceWidth} device pixels wide rect, within a second`);
    } else {
      Fail(`${when}: at device pixel ratio 2: stage ${size.width} device pixels for ${look.stageWidth} CSS, ` +
           `multiple ${look.m} (expected ${expectedMultiple}), ${look.differing} pixels not the picture's`);
    }
  }
}

const kTravessia = '1' + ' ' + '12 1  23 31  212 ' + ' ';

const server = await ServeFolder(pageFolder);
const browser = await LaunchChromium();
const problems = [];
try {
  const page = await browser.newPage();
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error' && !/Failed to load resource/.test(message.text())) {
      problems.push(`console error: ${message.text()}`);
    }
  });
  // A browser asks every host for /favicon.ico by itself; anything else the page asks for must be there.
  page.on('response', (response) => {
    if (response.status() >= 400 && !response.url().endsWith('/favicon.ico')) {
      problems.push(`${response.url()}: HTTP ${response.status()}`);
    }
  });
  const other = await browser.newPage();
  await page.bringToFront();
  await page.goto(server.pageUrl, { waitUntil: 'load' });

  // 1. The opening questions; the sound waits for the first key.
  let typed = '';
  await WaitUntilKeysTaken(page, 0, 'the sound question');
  const audioBefore = await page.evaluate(() => window.problemas.audio);
  if (audioBefore === 'waiting') Pass('the sound waits for the first key');
  else Fail(`before any key the sound is '${audioBefore}', not 'waiting'`);
  await page.keyboard.press('s');
  typed += 's';
  await WaitUntilKeysTaken(page, typed.length, 'the colour question');
  const audioAfter = await WaitInPage(page, 'the sound to start or give up',
    () => window.problemas.audio !== 'waiting' && window.problemas.audio, 5000);
  Pass(`the first key started the sound: '${audioAfter}'`);
  await page.keyboard.press('S');
  typed += 'S';

  // 2. Hidden in the middle of the title.
  await Sleep(4000);
  const titleAwake = await page.evaluate(() => [window.problemas.animating, window.problemas.awake]);
  if (titleAwake[0] && titleAwake[1] !== 'released') {
    Pass(`the title animates and the page asked to keep the screen awake ('${titleAwake[1]}')`);
  } else {
    Fail(`in the title the page is animating: ${titleAwake[0]}, its wake lock '${titleAwake[1]}'`);
  }
  const memoryAtStart = await page.evaluate(() => window.problemas.memoryBytes());
  const tonesBeforeHiding = await page.evaluate(() => window.problemas.tones.length);
  await other.bringToFront();
  await WaitInPage(page, 'the page to count as hidden', () => window.problemas.hidden, 5000);
  await Sleep(300);
  const held = await page.evaluate(() => [window.problemas.clockMs(), window.problemas.tones.length]);
  await Sleep(2000);
  const stillHeld = await page.evaluate(() => [window.problemas.clockMs(), window.problemas.tones.length]);
  if (held[0] === stillHeld[0]) Pass(`hidden for 2 s, the clock stood still at ${held[0]} ms`);
  else Fail(`hidden, the clock went on from ${held[0]} ms to ${stillHeld[0]} ms`);
  if (held[1] === stillHeld[1]) Pass('hidden, no tone was sent');
  else Fail(`hidden, ${stillHeld[1] - held[1]} tones were sent`);
  await page.bringToFront();
  await WaitInPage(page, 'the page to count as shown', () => !window.problemas.hidden, 5000);
  await Sleep(500);
  const resumed = await page.evaluate(() => window.problemas.clockMs());
  if (resumed > stillHeld[0]) Pass(`shown again, the clock goes on (${stillHeld[0]} -> ${resumed} ms)`);
  else Fail(`shown again, the clock stays at ${resumed} ms`);
  if (tonesBeforeHiding === 0) Fail('the title had sent no tone before it was hidden');

  // 3. The title to its end, then the menu.
  const titleRead = await WaitUntilKeysTaken(page, typed.length, 'the title to end', 60000);
  const colourRead = await page.evaluate(() => window.problemas.reads[1]);
  console.log(`title: ${(titleRead.asked - colourRead.answered).toFixed(0)} ms from the answer to its key read, ` +
              'hidden 2.3 s of it');
  await page.keyboard.press('Space');
  typed += ' ';
  await WaitUntilKeysTaken(page, typed.length, 'the menu');
  await ExpectPicture(page, typed, 'menu');
  const menuAwake = await page.evaluate(() => [window.problemas.animating, window.problemas.awake]);
  if (!menuAwake[0] && menuAwake[1] !== 'held' && menuAwake[1] !== 'asking') Pass('at the menu the screen may sleep again');
  else Fail(`at the menu the page is animating: ${menuAwake[0]}, its wake lock '${menuAwake[1]}'`);
  await ExpectSharpAfterRatioChange(page);
  ExpectTones(await page.evaluate(() => window.problemas.tones), typed, 'opening, title and menu');
  if (screenshotPath) {
    await page.setViewport({ width: 1024, height: 768 });
    await Sleep(300);
    await page.screenshot({ path: screenshotPath });
    console.log(`screenshot: ${screenshotPath}`);
  }

  // 4. Travessia typed in bursts through resizes, hidings and focus changes.
  const session = await page.createCDPSession();
  const sizes = [[800, 600], [1366, 768], [500, 900], [1920, 1080], [640, 480], [1024, 768]];
  for (let at = 0, burst = 0; at < kTravessia.length; ++burst) {
    const keys = kTravessia.slice(at, at + 3);
    at += keys.length;
    // Typed ahead as far as the PC's 15 keystrokes hold: what comes while they are all unread is lost.
    await WaitInPage(page, 'room for a burst', (n) => Module._problemas_keystrokes_waiting() + n <= 15, 60000,
                     keys.length);
    for (const key of keys) await page.keyboard.press(key === ' ' ? 'Space' : key);
    typed += keys;
    const [width, height] = sizes[burst % sizes.length];
    await page.setViewport({ width, height });
    if (burst % 3 === 1) {
      await other.bringToFront();
      await Sleep(50);
      await page.bringToFront();
    } else if (burst % 3 === 2) {
      await session.send('Emulation.setFocusEmulationEnabled', { enabled: false });
      await page.evaluate(() => window.dispatchEvent(new Event('blur')));
      await page.evaluate(() => window.dispatchEvent(new Event('focus')));
    }
  }
  await page.setViewport({ width: 1024, height: 768 });
  await WaitUntilKeysTaken(page, typed.length, 'Travessia solved and the menu back', 90000);
  await ExpectPicture(page, typed, 'menu after Travessia');
  const memoryAfterResizes = await page.evaluate(() => window.problemas.memoryBytes());
  if (memoryAfterResizes === memoryAtStart) {
    Pass(`the program's memory stayed ${(memoryAtStart / 1048576).toFixed(1)} MB through every window size`);
  } else {
    Fail(`the program's memory grew from ${memoryAtStart} to ${memoryAfterResizes} bytes through the resizes`);
  }

  // 5. Entry 6, then the end.
  await page.keyboard.press('6');
  typed += '6';
  await WaitUntilKeysTaken(page, typed.length, "entry 6's page");
  await ExpectPicture(page, typed, "entry 6's page");
  await page.keyboard.press('Space');
  typed += ' ';
  await WaitUntilKeysTaken(page, typed.length, 'the menu after entry 6');
  await page.keyboard.press('0');
  await WaitInPage(page, 'the program to end', () => window.problemas.state === 'ended', 10000);
  const ending = await page.evaluate(() => {
    const tones = window.problemas.tones;
    return { silent: tones.length > 0 && tones[tones.length - 1][1] === 0, text: document.body.innerText };
  });
  if (ending.silent) Pass('the program ended with the speaker silent');
  else Fail('the program ended with a tone still sounding');
  if (/end|termin|acab/i.test(ending.text)) Pass('the page says that the game has ended');
  else Fail(`the page does not say that the game has ended: ${JSON.stringify(ending.text.slice(0, 200))}`);

  // A player's page keeps no logs.
  await other.goto(server.url, { waitUntil: 'load' });
  await other.bringToFront();
  await other.keyboard.press('s');
  await other.keyboard.press('S');
  await Sleep(1000);
  const logs = await other.evaluate(() => [window.problemas.state, window.problemas.reads, window.problemas.tones]);
  if (logs[0] === 'running' && logs[1] === null && logs[2] === null) Pass('opened without ?testlog, the page keeps no logs');
  else Fail(`opened without ?testlog the page is '${logs[0]}' with logs ${JSON.stringify(logs.slice(1)).slice(0, 100)}`);
} catch (error) {
  Fail(error.message);
} finally {
  await browser.close();
  await server.close();
  rmSync(work, { recursive: true, force: true });
}
for (const problem of problems) Fail(problem);
console.log(failures === 0 ? 'the page plays as the headless PC does' : `${failures} failure(s)`);
process.exit(failures === 0 ? 0 : 1);
