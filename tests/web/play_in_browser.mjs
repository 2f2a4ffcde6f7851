// The built page played in a real browser engine (headless Chromium, headless Firefox, or WebKit's
// MiniBrowser on an X server of its own), as a player plays it, and compared with the headless PC played
// with the same keys:
//   1. the opening questions answered with real key presses; the first one starts the sound;
//   2. where the test can hide the tab (Chromium, Firefox): hidden in the middle of the title, the game's
//      clock stands still and no tone is sent until it is shown again; then the title goes on to its end;
//   3. the menu's 720 x 400 pixels equal the renderer's picture of the headless PC's menu (the cursor's cell
//      aside), and every speaker change up to it arrived in order, at the same program times;
//   4. resized (1, 2 and 3 times the picture, and narrower than it), the picture stays the largest 4:3
//      that fits, centred, enlarged by whole multiples pixel for pixel; F1, F5, the arrows, Home, End and
//      Backspace reach the game as its bytes; at 640 x 480 the footer stays on one line and the picture
//      takes the rest of the height;
//   5. Travessia solved by keys typed in bursts (as far ahead as the PC's 15 keystrokes hold) while the
//      page is resized (and, where the test can, hidden, shown, and loses and regains focus): no key lost,
//      the menu after it exactly the headless PC's;
//   6. entry 6 chosen by a mouse click on it, its page pixel for pixel; entry 0 ends the program, silent,
//      and the page says so;
//   7. where the test can launch the engine with no audio output (Firefox without its sound server), the
//      page says so and plays silent;
//   and along the way: the screen kept awake in the title and let go at the menu (where the engine has no
//   wake lock, the page's fallback), in Chromium the picture enlarged pixel for pixel again at once when
//   the device pixel ratio changes, the program's memory the same through every window size, and no logs
//   kept by a page opened without ?testlog.
//
// Usage: node play_in_browser.mjs PAGE_FOLDER PAGE_REFERENCE [SCREENSHOT.png] [--engine=chromium|firefox|webkit]
// Exit 77 (skipped) when the page has not been built or puppeteer-core is not installed (not on CI).

import { execFileSync } from 'node:child_process';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { CellPoint, CollectPageProblems, LaunchEngine, Opening, PixelsDifferingFromReference, RunSteps, ServeFolder,
         SolutionKeys, WaitInPage, WaitUntilKeysTaken } from './page_harness.mjs';

const { args, engine, can, Fail, Pass, Expect, Sleep, Finish } =
  await Opening('play_in_browser.mjs', ['PAGE_FOLDER', 'PAGE_REFERENCE'], ['SCREENSHOT.png']);
const [pageFolder, referenceTool, screenshotPath] = args;

const work = mkdtempSync(path.join(tmpdir(), 'problemas-page-'));
const Hex = (keys) => Buffer.from(keys, 'latin1').toString('hex');

// Every pixel of the page's picture against the headless PC's, but the cursor's cell (it blinks).
async function ExpectPicture(page, keys, name) {
  const differing = await PixelsDifferingFromReference(page, referenceTool, keys, path.join(work, `${name}.ppm`));
  if (differing === 0) Pass(`${name}: the page's 720 x 400 pixels are the headless PC's`);
  else if (typeof differing === 'number') Fail(`${name}: ${differing} pixels differ from the headless PC's picture`);
  else Fail(`${name}: ${differing}, not 720 x 400`);
}

// At a key wait the page draws the cursor's blink itself: the cursor's cell shows and hides, edge after
// edge, while the program sleeps until a key (it wakes at most for something else the page announces).
async function ExpectBlinkWithoutWaking(page, keys) {
  const [row, column] = execFileSync(referenceTool, ['picture', Hex(keys), path.join(work, 'blink.ppm')],
    { encoding: 'utf8' }).trim().split(/\s+/).map(Number);
  const kEdges = 6;
  const seen = await WaitInPage(page, `${kEdges} edges of the cursor's blink`, (x, y, edges) => {
    const state = window.blinkWatch ??= { frames: window.problemas.frames, wakes: window.problemas.wakes, shades: [] };
    const pixel = document.getElementById('screen').getContext('2d').getImageData(x, y, 1, 1).data.join(',');
    if (state.shades[state.shades.length - 1] !== pixel) state.shades.push(pixel);
    return state.shades.length > edges &&
      { shades: new Set(state.shades).size, edges: state.shades.length - 1,
        frames: window.problemas.frames - state.frames, wakes: window.problemas.wakes - state.wakes };
  }, 60000, column * 9 + 1, row * 16 + 13, kEdges);
  Expect(seen.shades === 2, `the cursor's cell blinks between two pictures (${seen.edges} edges)`,
    `the cursor's cell went through ${seen.shades} pictures`);
  Expect(seen.wakes <= 1, `the page drew ${seen.frames} pictures of the blink, the program woke ${seen.wakes} times`,
    `the program woke ${seen.wakes} times for ${seen.frames} pictures of the blink`);
}

// How late the program's clock may fall before it gives up on the lost time (RealClock's kMaxLag).
const kMaxLagMs = 100;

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
  let stalls = 0;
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
    // A program that wakes more than kMaxLag late (the page stalled by a loaded machine) gives up on the
    // lost time: its interval is then longer by what its clock gave up on between the two changes.
    const dropped = received[i][3] - received[i - 1][3];
    const stalled = dropped > kMaxLagMs && Math.abs(interval - (expectedInterval + dropped)) <= 1;
    if (stalled) ++stalls;
    const right = expected[i].afterRead || stalled ? interval >= expectedInterval : interval === expectedInterval;
    if (!right) {
      Fail(`${name}: change ${i} came ${interval} ms after the one before, expected ${expectedInterval} ms` +
           (expected[i].afterRead ? ' or more' : ''));
      ++wrong;
    }
  }
  if (wrong === 0 && received.length === expected.length) {
    Pass(`${name}: ${received.length} speaker changes in order, at the headless PC's program times` +
         (stalls > 0 ? ` (but ${stalls} after the page was stalled past the clock's 100 ms of catching up)` : ''));
  }
}

// The picture enlarged by whole multiples at 4:3, pixel for pixel: once the page has measured its stage
// anew (at the ratio given), the picture's rect is the largest 4:3 that fits the stage, centred; #view,
// stretched over it, is the picture enlarged by the whole multiple that rect holds, each of its pixels a
// square of that many device pixels.
async function ExpectWholeMultiple(page, when, ratio) {
  const size = await WaitInPage(page, `${when}: the picture to follow the stage`, (wanted) => {
    const stage = document.getElementById('stage');
    const size = window.problemas.viewSize();
    return size.ratio === wanted && size.width === Math.round(stage.clientWidth * wanted) &&
           size.height === Math.round(stage.clientHeight * wanted) &&
           document.getElementById('view').width === 720 * size.multiple && size;
  }, 60000, ratio);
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
    const stage = document.getElementById('stage').getBoundingClientRect();
    return { m, height: view.height, differing, picture: window.problemas.pictureRect(),
             rect: { left: rect.left, top: rect.top, width: rect.width, height: rect.height },
             stage: { left: stage.left, top: stage.top, width: stage.width, height: stage.height } };
  });
  // The test's own fit, in device pixels.
  const [W, H] = [size.width, size.height];
  const fitWidth = Math.min(W, (H * 4) / 3);
  const fitHeight = Math.min(H, (W * 3) / 4);
  const expectedMultiple = Math.max(1, Math.min(Math.floor(fitWidth / 720), Math.floor(fitHeight / 400)));
  const device = Object.fromEntries(Object.entries(look.rect).map(([key, value]) => [key, value * ratio]));
  const stageLeft = look.stage.left * ratio;
  const stageTop = look.stage.top * ratio;
  const fits = Math.abs(device.width - fitWidth) <= 1 && Math.abs(device.height - fitHeight) <= 1 &&
               Math.abs(device.left - stageLeft - (W - device.width) / 2) <= 1 &&
               Math.abs(device.top - stageTop - (H - device.height) / 2) <= 1;
  // Where the page maps a point to a cell is that rect.
  const mapped = ['left', 'top', 'width', 'height'].every((key) => Math.abs(look.picture[key] - look.rect[key]) < 0.01);
  const shown = `${device.width.toFixed(0)} x ${device.height.toFixed(0)} device pixels of a ${W} x ${H} stage`;
  if (fits && mapped && look.m === expectedMultiple && look.height === 400 * look.m && look.differing === 0) {
    Pass(`${when}: the picture ${shown}, 4:3 and centred, enlarged ${look.m} times pixel for pixel`);
  } else {
    Fail(`${when}: the picture ${shown} at (${(device.left - stageLeft).toFixed(1)}, ` +
         `${(device.top - stageTop).toFixed(1)}), expected ${fitWidth.toFixed(0)} x ${fitHeight.toFixed(0)} centred; ` +
         `enlarged ${look.m} x (${look.height} high), expected ${expectedMultiple}; ${look.differing} pixels not the picture's; ` +
         `the page maps points through ${JSON.stringify(look.picture)}`);
  }
}

// The device pixel ratio changes with the window's size the same (the window dragged to another
// screen, a zoom): at once, the picture is enlarged by the new whole multiple and placed at its new rect
// in device pixels; resized at that ratio, the browser measures the page anew (its own device pixels).
async function ExpectSharpAfterRatioChange(page) {
  const session = await page.createCDPSession();
  const viewport = page.viewport();
  await session.send('Emulation.setDeviceMetricsOverride',
                     { width: viewport.width, height: viewport.height, deviceScaleFactor: 2, mobile: false });
  try {
    await ExpectWholeMultiple(page, 'the device pixel ratio changed to 2', 2);
    await page.setViewport({ width: viewport.width - 100, height: viewport.height - 50, deviceScaleFactor: 2 });
    await ExpectWholeMultiple(page, 'then resized at ratio 2', 2);
  } finally {
    await session.send('Emulation.clearDeviceMetricsOverride');
    await page.setViewport(viewport);
  }
}

// Window sizes for the whole multiples: 1, 2 and 3 times, a portrait one the picture shrinks in.
const kResizes = [[800, 600], [1600, 1200], [500, 900], [2200, 1700], [1024, 768]];

// Keys beyond the letters that must reach the game (not the browser's help, reload or scrolling), with
// the bytes the program reads for each.
const kGameKeys = [['F1', '\x00\x3b'], ['F5', '\x00\x3f'], ['ArrowUp', '\x00\x48'], ['ArrowDown', '\x00\x50'],
                   ['ArrowLeft', '\x00\x4b'], ['ArrowRight', '\x00\x4d'], ['Home', '\x00\x47'], ['End', '\x00\x4f'],
                   ['Backspace', '\x08']];

const kTravessia = '1' + ' ' + SolutionKeys('travessia') + ' ';

// The tap plan's cell whose target gives the keys typed after `before` (page_reference taps).
function CellFor(before, keys) {
  const plan = execFileSync(referenceTool, ['taps', Hex(before + keys)], { encoding: 'utf8' }).trim().split('\n');
  let taken = 0;
  for (const line of plan) {
    const [kind, ...rest] = line.split(' ');
    if (kind === 'tap' && taken === before.length && Number(rest[2]) === keys.length) {
      return { row: Number(rest[0]), column: Number(rest[1]) };
    }
    taken += kind === 'tap' ? Number(rest[2]) : rest.length;
  }
  throw new Error(`no cell of the screen gives ${JSON.stringify(keys)} after ${before.length} keys`);
}

// At 640 x 480 the footer is one line, and the picture takes the height it leaves.
async function ExpectFooterOnOneLine(page) {
  await page.setViewport({ width: 640, height: 480 });
  const look = await WaitInPage(page, 'the page laid out at 640 x 480', () => {
    if (window.innerWidth !== 640 || window.innerHeight !== 480) return null;
    const footer = document.querySelector('footer');
    // What the page says for a while stands above the line, not in it.
    const shown = Array.from(footer.querySelectorAll('span:not(#note):not(#full-screen-hint), button, input, a'))
      .map((element) => element.getBoundingClientRect()).filter((box) => box.width > 0 && box.height > 0);
    const line = footer.getBoundingClientRect();
    const picture = window.problemas.pictureRect();
    const stage = document.getElementById('stage').getBoundingClientRect();
    // The picture follows the stage at its next measure.
    if (Math.abs(Math.min(stage.height, (stage.width * 3) / 4) - picture.height) > 1) return null;
    return { footer: line.height, top: Math.min(...shown.map((box) => box.top)),
             bottom: Math.max(...shown.map((box) => box.bottom)),
             tallest: Math.max(...shown.map((box) => box.height)), right: footer.scrollWidth, picture };
  }, 60000);
  const oneLine = look.bottom - look.top <= look.tallest + 1 && look.right <= 640;
  Expect(oneLine && look.picture.height >= 480 - look.footer - 1,
    `at 640 x 480 the footer is one line (${look.footer.toFixed(1)} px) and the picture ` +
    `${look.picture.width.toFixed(0)} x ${look.picture.height.toFixed(0)}`,
    `at 640 x 480 the footer spans ${(look.bottom - look.top).toFixed(1)} px (its tallest item ` +
    `${look.tallest.toFixed(1)}), ${look.right} px wide; the picture ${look.picture.width.toFixed(0)} x ` +
    `${look.picture.height.toFixed(0)}`);
}

// Where the browser gives the page no audio output: the page says so and plays silent.
async function ExpectSilent(page, audio) {
  const note = await page.evaluate(() => document.getElementById('note').textContent);
  Expect(audio === 'unavailable' && /^Sem som/.test(note),
    `without an audio output the page says so and plays silent: "${note}"`,
    `without an audio output the sound is '${audio}' and the page says ${JSON.stringify(note)}`);
}

const server = await ServeFolder(pageFolder);
const problems = [];
let browser = null;
await RunSteps(Fail, async () => {
  browser = await LaunchEngine(engine);
  const page = await browser.newPage();
  CollectPageProblems(page, problems);
  const other = await browser.newPage();
  await page.bringToFront();
  await page.setViewport({ width: 1024, height: 768 });
  await page.goto(server.pageUrl, { waitUntil: 'load' });
  const features = await page.evaluate(() => ({
    postTask: Boolean(window.scheduler && window.scheduler.postTask), wakeLock: Boolean(navigator.wakeLock),
    keyboardLock: Boolean(navigator.keyboard && navigator.keyboard.lock),
  }));
  console.log(`${engine}: ${await page.evaluate(() => navigator.userAgent)}; ` +
              `timers by ${features.postTask ? 'scheduler.postTask' : 'setTimeout'}, ` +
              `wake lock ${features.wakeLock ? 'present' : 'absent'}, keyboard lock ${features.keyboardLock ? 'present' : 'absent'}`);

  // 1. The opening questions; the sound waits for the first key.
  let typed = '';
  await WaitUntilKeysTaken(page, 0, 'the sound question');
  const audioBefore = await page.evaluate(() => window.problemas.audio);
  Expect(audioBefore === 'waiting', 'the sound waits for the first key',
    `before any key the sound is '${audioBefore}', not 'waiting'`);
  await page.keyboard.press('s');
  typed += 's';
  await WaitUntilKeysTaken(page, typed.length, 'the colour question');
  const audioAfter = await WaitInPage(page, 'the sound to start or give up',
    () => window.problemas.audio !== 'waiting' && window.problemas.audio, 60000);
  if (can.sound) {
    Expect(audioAfter === 'running', "the first key started the sound: 'running'",
      `after the first key the sound is '${audioAfter}'`);
  } else {
    await ExpectSilent(page, audioAfter);
  }
  await page.keyboard.press('S');
  typed += 'S';

  // 2. The title; hidden in its middle where the test can hide a tab.
  await WaitInPage(page, 'the title to sound', () => window.problemas.tones.length > 0, 60000);
  const titleAwake = await page.evaluate(() => [window.problemas.animating, window.problemas.awake]);
  Expect(titleAwake[0] && titleAwake[1] !== 'released',
    `the title animates and the page asked to keep the screen awake ('${titleAwake[1]}')`,
    `in the title the page is animating: ${titleAwake[0]}, its wake lock '${titleAwake[1]}'`);
  const memoryAtStart = await page.evaluate(() => window.problemas.memoryBytes());
  let hiddenMs = 0;
  if (can.hides) {
    // Hidden once the title has sounded for a while (its program clock past 4 s).
    await WaitInPage(page, 'the title 4 s in',
      () => window.problemas.clockMs() - window.problemas.reads[1].clockAnswered >= 4000, 60000);
    await other.bringToFront();
    await WaitInPage(page, 'the page to count as hidden', () => window.problemas.hidden, 60000);
    const hiddenAt = Date.now();
    // The page has stopped its clock when it says it is hidden: what it reads now must hold.
    const held = await page.evaluate(() => [window.problemas.clockMs(), window.problemas.tones.length]);
    await Sleep(2000);
    const stillHeld = await page.evaluate(() => [window.problemas.clockMs(), window.problemas.tones.length]);
    Expect(held[0] === stillHeld[0], `hidden for 2 s, the clock stood still at ${held[0]} ms`,
      `hidden, the clock went on from ${held[0]} ms to ${stillHeld[0]} ms`);
    Expect(held[1] === stillHeld[1], 'hidden, no tone was sent', `hidden, ${stillHeld[1] - held[1]} tones were sent`);
    await page.bringToFront();
    await WaitInPage(page, 'the page to count as shown', () => !window.problemas.hidden, 60000);
    hiddenMs = Date.now() - hiddenAt;
    const resumed = await WaitInPage(page, 'the clock to go on', (at) => window.problemas.clockMs() > at &&
      window.problemas.clockMs(), 60000, stillHeld[0]);
    Pass(`shown again, the clock goes on (${stillHeld[0]} -> ${resumed} ms)`);
  }

  // 3. The title to its end, then the menu.
  const titleRead = await WaitUntilKeysTaken(page, typed.length, 'the title to end', 120000);
  const colourRead = await page.evaluate(() => window.problemas.reads[1]);
  console.log(`title: ${(titleRead.clockAsked - colourRead.clockAnswered).toFixed(0)} ms on the program's clock, ` +
              `${(titleRead.asked - colourRead.answered).toFixed(0)} ms on the page's` +
              (hiddenMs > 0 ? `, hidden ${(hiddenMs / 1000).toFixed(1)} s of it` : ''));
  await page.keyboard.press(' ');
  typed += ' ';
  await WaitUntilKeysTaken(page, typed.length, 'the menu');
  await ExpectPicture(page, typed, 'menu');
  await ExpectBlinkWithoutWaking(page, typed);
  const menuAwake = await page.evaluate(() => [window.problemas.animating, window.problemas.awake]);
  Expect(!menuAwake[0] && menuAwake[1] !== 'held' && menuAwake[1] !== 'asking', 'at the menu the screen may sleep again',
    `at the menu the page is animating: ${menuAwake[0]}, its wake lock '${menuAwake[1]}'`);
  if (can.devtools) await ExpectSharpAfterRatioChange(page);
  for (const [width, height] of kResizes) {
    await page.setViewport({ width, height });
    await WaitInPage(page, `the page at ${width} x ${height}`,
      (w, h) => window.innerWidth === w && window.innerHeight === h, 60000, width, height);
    await ExpectWholeMultiple(page, `resized to ${width} x ${height}`, 1);
  }

  // The keys the browser would take for itself, each read by the game as its bytes.
  const keysFrom = typed.length;
  for (const [name, bytes] of kGameKeys) {
    await page.keyboard.press(name);
    typed += bytes;
    await WaitUntilKeysTaken(page, typed.length, `${name} to reach the game`);
  }
  const keysRead = await page.evaluate((from) => window.problemas.reads.slice(from)
    .filter((read) => read.answered !== null).map((read) => read.byte), keysFrom);
  const keysExpected = Array.from(Buffer.from(typed.slice(keysFrom), 'latin1'));
  Expect(JSON.stringify(keysRead) === JSON.stringify(keysExpected),
    `${kGameKeys.map(([name]) => name).join(', ')} reached the game: it read ${keysRead.join(' ')}`,
    `for ${kGameKeys.map(([name]) => name).join(', ')} the game read ${keysRead.join(' ')}, not ${keysExpected.join(' ')}`);
  await ExpectPicture(page, typed, 'the menu after those keys');
  ExpectTones(await page.evaluate(() => window.problemas.tones), typed, 'opening, title, menu and its keys');
  if (screenshotPath) {
    await page.setViewport({ width: 1024, height: 768 });
    await WaitInPage(page, 'the page at 1024 x 768', () => window.innerWidth === 1024, 60000);
    await page.screenshot({ path: screenshotPath });
    console.log(`screenshot: ${screenshotPath}`);
  }

  // 4. The footer at 640 x 480.
  await ExpectFooterOnOneLine(page);

  // 5. Travessia typed in bursts through resizes, hidings and focus changes.
  const session = can.devtools ? await page.createCDPSession() : null;
  const sizes = [[800, 600], [1366, 768], [500, 900], [1920, 1080], [640, 480], [1024, 768]];
  for (let at = 0, burst = 0; at < kTravessia.length; ++burst) {
    const keys = kTravessia.slice(at, at + 3);
    at += keys.length;
    // Typed ahead as far as the PC's 15 keystrokes hold: what comes while they are all unread is lost.
    await WaitInPage(page, 'room for a burst', (n) => Module._problemas_keystrokes_waiting() + n <= 15, 60000,
                     keys.length);
    for (const key of keys) await page.keyboard.press(key);
    typed += keys;
    const [width, height] = sizes[burst % sizes.length];
    await page.setViewport({ width, height });
    if (burst % 3 === 1 && can.hides) {
      await other.bringToFront();
      await page.bringToFront();
    } else if (burst % 3 === 2) {
      if (session) await session.send('Emulation.setFocusEmulationEnabled', { enabled: false });
      await page.evaluate(() => window.dispatchEvent(new Event('blur')));
      await page.evaluate(() => window.dispatchEvent(new Event('focus')));
    }
  }
  await page.setViewport({ width: 1024, height: 768 });
  await WaitUntilKeysTaken(page, typed.length, 'Travessia solved and the menu back', 120000);
  await ExpectPicture(page, typed, 'menu after Travessia');
  const memoryAfterResizes = await page.evaluate(() => window.problemas.memoryBytes());
  Expect(memoryAfterResizes === memoryAtStart,
    `the program's memory stayed ${(memoryAtStart / 1048576).toFixed(1)} MB through every window size`,
    `the program's memory grew from ${memoryAtStart} to ${memoryAfterResizes} bytes through the resizes`);

  // 6. Entry 6 by a click on it, then the end.
  await WaitInPage(page, 'the page at 1024 x 768', () => window.innerWidth === 1024, 60000);
  const entry6 = CellFor(typed, '6');
  const point = await CellPoint(page, entry6.row, entry6.column);
  await page.mouse.click(point.x, point.y);
  typed += '6';
  await WaitUntilKeysTaken(page, typed.length, "entry 6's page, chosen by a click");
  await ExpectPicture(page, typed, "entry 6's page, chosen by a click");
  await page.keyboard.press(' ');
  typed += ' ';
  await WaitUntilKeysTaken(page, typed.length, 'the menu after entry 6');
  await page.keyboard.press('0');
  await WaitInPage(page, 'the program to end', () => window.problemas.state === 'ended', 60000);
  const ending = await page.evaluate(() => {
    const tones = window.problemas.tones;
    return { silent: tones.length > 0 && tones[tones.length - 1][1] === 0, text: document.body.innerText };
  });
  Expect(ending.silent, 'the program ended with the speaker silent', 'the program ended with a tone still sounding');
  Expect(/end|termin|acab/i.test(ending.text), 'the page says that the game has ended',
    `the page does not say that the game has ended: ${JSON.stringify(ending.text.slice(0, 200))}`);

  // A player's page keeps no logs.
  await other.bringToFront();
  await other.goto(server.url, { waitUntil: 'load' });
  await WaitInPage(other, "the player's page to draw", () => window.problemas.frames > 0, 60000);
  await other.keyboard.press('s');
  await WaitInPage(other, "the player's first key to start the sound", () => window.problemas.audio !== 'waiting', 60000);
  const logs = await other.evaluate(() => [window.problemas.state, window.problemas.reads, window.problemas.tones]);
  Expect(logs[0] === 'running' && logs[1] === null && logs[2] === null, 'opened without ?testlog, the page keeps no logs',
    `opened without ?testlog the page is '${logs[0]}' with logs ${JSON.stringify(logs.slice(1)).slice(0, 100)}`);

  // Where the test can launch the engine with no audio output: the page's fallback.
  if (can.silent) {
    await browser.close();
    browser = await LaunchEngine(engine, { silent: true });
    const silent = await browser.newPage();
    await silent.goto(server.pageUrl, { waitUntil: 'load' });
    await WaitUntilKeysTaken(silent, 0, 'the sound question, without an audio output');
    await silent.keyboard.press('s');
    await ExpectSilent(silent, await WaitInPage(silent, 'the sound to start or give up',
      () => window.problemas.audio !== 'waiting' && window.problemas.audio, 60000));
  }
}, () => ({ browser, servers: [server], work }));
for (const problem of [...problems, ...server.failed]) Fail(problem);
Finish('the page plays as the headless PC does');
