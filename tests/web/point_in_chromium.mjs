// The built page pointed at in a real headless Chromium:
//   1. on an emulated phone (390 x 844 CSS pixels, scale 3, touch), the picture's size in portrait and in
//      landscape, where the touch keys stand beside it and the footer folds away;
//   2. on the phone, taps alone (touch events, at the cells page_reference's tap plan names) answer the
//      opening, pass the title, choose the entries and solve Cavalos, Rainhas and Permuta: every key the
//      program reads is the one the typed solution has, and the screen at the end is the headless PC's;
//      a held touch arrow repeats as a held key does, and stops when lifted;
//   3. on a desktop, mouse clicks choose the menu's entries (6, and 0, which ends the program); a click
//      on the black bar beside the picture does nothing;
//   4. a storm of key presses at Rainhas' board (23,000 in a second): at most 15 keystrokes wait unread, and the game has
//      read the last of them within a second of the storm's end.
//
// Usage: node point_in_chromium.mjs PAGE_FOLDER PAGE_REFERENCE
// Exit 77 (skipped) when the page has not been built.

import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

const [pageFolder, referenceTool] = process.argv.slice(2);
if (!pageFolder || !referenceTool) {
  console.error('usage: node point_in_chromium.mjs PAGE_FOLDER PAGE_REFERENCE');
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

const work = mkdtempSync(path.join(tmpdir(), 'problemas-point-'));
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

const kPhone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const kUp = '\x00\x48';
const kDown = '\x00\x50';
const kLeft = '\x00\x4b';
const kRight = '\x00\x4d';

// The typed solutions, as the whole game's test types them.
const kCavalos = '16387267811694294338726781942943';
function Queens(squares) {
  let row = 1;
  let column = 1;
  let keys = '';
  for (const [r, c] of squares) {
    for (; row < r; ++row) keys += kDown;
    for (; column < c; ++column) keys += kRight;
    for (; column > c; --column) keys += kLeft;
    keys += ' ';
  }
  return keys;
}
function Permuta(moves) {
  let cursor = 2;
  let keys = '';
  const travel = (place) => {
    for (; cursor < place; ++cursor) keys += kRight;
    for (; cursor > place; --cursor) keys += kLeft;
  };
  for (const [grab, lower] of moves) {
    travel(grab);
    keys += ' ' + kUp;
    travel(lower);
    keys += kDown + ' ';
  }
  return keys;
}
const kRainhas = Queens([[1, 3], [3, 9], [5, 5], [7, 1], [9, 7]]);
const kPermuta = Permuta([[5, 10], [9, 5], [3, 13], [6, 16], [12, 19], [15, 22], [19, 25], [23, 19], [18, 23]]);

// The picture's place in the page: 4:3 in the middle of the element that shows it, as the program draws.
async function PictureRect(page) {
  return page.evaluate(() => {
    for (const id of ['view', 'screen']) {
      const element = document.getElementById(id);
      const box = element && element.getBoundingClientRect();
      if (!box || box.width <= 0 || box.height <= 0) continue;
      const width = Math.min(box.width, (box.height * 4) / 3);
      const height = Math.min(box.height, (box.width * 3) / 4);
      return { x: box.left + (box.width - width) / 2, y: box.top + (box.height - height) / 2, width, height };
    }
    return null;
  });
}

// The page's point at the middle of a cell.
function CellPoint(rect, row, column) {
  return { x: rect.x + ((column + 0.5) * rect.width) / 80, y: rect.y + ((row + 0.5) * rect.height) / 25 };
}

// The bytes the program has read so far.
async function BytesRead(page) {
  return page.evaluate(() => window.problemas.reads.filter((read) => read.answered !== null).map((read) => read.byte));
}

async function ExpectBytesRead(page, keys, name) {
  const read = await BytesRead(page);
  const expected = Array.from(Buffer.from(keys, 'latin1'));
  const first = expected.findIndex((byte, i) => read[i] !== byte);
  if (first < 0 && read.length === expected.length) Pass(`${name}: the program read the ${expected.length} keys typing gives`);
  else Fail(`${name}: read ${read.length} keys, ${first < 0 ? 'the last ones extra' : `the ${first}th is ${read[first]}, not ${expected[first]}`}`);
}

// The headless PC's picture where the keys run out against the page's, but the cursor's cell.
async function ExpectPicture(page, keys, name) {
  const file = path.join(work, `${name}.ppm`);
  const [row, column] = execFileSync(referenceTool, ['picture', Hex(keys), file], { encoding: 'utf8' })
    .trim().split(/\s+/).map(Number);
  const expected = await ReadPpm(file);
  const shown = await CanvasPicture(page);
  let differing = 0;
  for (let y = 0; y < 400; ++y) {
    for (let x = 0; x < 720; ++x) {
      if (Math.floor(x / 9) === column && Math.floor(y / 16) === row) continue;
      const at = (y * 720 + x) * 3;
      if (shown.rgb[at] !== expected.rgb[at] || shown.rgb[at + 1] !== expected.rgb[at + 1] ||
          shown.rgb[at + 2] !== expected.rgb[at + 2]) ++differing;
    }
  }
  if (differing === 0) Pass(`${name}: the page's picture is the headless PC's`);
  else Fail(`${name}: ${differing} pixels differ from the headless PC's picture`);
}

// Plays `keys` from key `from` on by taps (or clicks): page_reference names, at each read that begins a
// step of the whole play, the cell whose target gives the longest run of the keys to come. Each tap waits
// for the program to wait for it. Returns the number of taps.
async function PlayByPointing(page, keys, from, tap, name) {
  const plan = execFileSync(referenceTool, ['taps', Hex(keys)], { encoding: 'utf8' }).trim().split('\n');
  let taken = 0;
  let taps = 0;
  for (const line of plan) {
    const [kind, ...rest] = line.split(' ');
    if (kind !== 'tap') {
      // Typed before `from`; a key to tap after it that no target gives is a fault.
      if (taken >= from) throw new Error(`${name}: no target gives the key ${rest.join(' ')} at key ${taken}`);
      taken += rest.length;
      continue;
    }
    const [row, column, count] = rest.map(Number);
    if (taken >= from) {
      await WaitUntilKeysTaken(page, taken, `${name}: the read before tap ${taps + 1}`, 60000);
      const point = CellPoint(await PictureRect(page), row, column);
      await tap(point.x, point.y);
      taps += 1;
    }
    taken += count;
  }
  await WaitUntilKeysTaken(page, taken, `${name}: the read after the last tap`, 90000);
  return taps;
}

async function OpenPage(browser, url, viewport) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await page.goto(url, { waitUntil: 'load' });
  await WaitUntilKeysTaken(page, 0, 'the sound question');
  return page;
}

const server = await ServeFolder(pageFolder);
const browser = await LaunchChromium();
try {
  // 1. The phone's picture, portrait and landscape.
  const phone = await OpenPage(browser, `${server.pageUrl}&touch`, kPhone);
  const sizes = {};
  for (const [name, viewport] of [['portrait', kPhone], ['landscape', { ...kPhone, width: 844, height: 390, isLandscape: true }]]) {
    await phone.setViewport(viewport);
    await Sleep(300);
    const rect = await PictureRect(phone);
    const footer = await phone.evaluate(() => {
      const element = document.querySelector('footer');
      return element ? element.getBoundingClientRect().height : 0;
    });
    sizes[name] = rect;
    console.log(`${name} ${viewport.width} x ${viewport.height}: the picture ${rect.width.toFixed(1)} x ${rect.height.toFixed(1)} ` +
                `CSS pixels (a cell ${(rect.width / 80).toFixed(2)} x ${(rect.height / 25).toFixed(2)}), footer ${footer.toFixed(0)} px`);
  }
  if (sizes.landscape.height >= 390 - 0.5) Pass('in landscape the picture takes the whole height');
  else Fail(`in landscape the picture is ${sizes.landscape.height.toFixed(1)} high, not the whole 390`);
  if (sizes.portrait.width >= 390 - 0.5) Pass('in portrait the picture takes the whole width');
  else Fail(`in portrait the picture is ${sizes.portrait.width.toFixed(1)} wide, not the whole 390`);
  const keypad = await phone.evaluate(() =>
    Array.from(document.querySelectorAll('#touch .keypad button')).map((button) => button.textContent).join(''));
  if (keypad === '7894561230') Pass('the touch digits stand as the keypad: 7 8 9 / 4 5 6 / 1 2 3 / 0');
  else Fail(`the touch digits are in the order ${keypad}`);

  // 2. Taps alone, in portrait: the opening, the title, Cavalos, Rainhas and Permuta.
  await phone.setViewport(kPhone);
  await Sleep(300);
  const tap = (x, y) => phone.touchscreen.tap(x, y);
  let typed = 'SS ';
  const opening = await PlayByPointing(phone, typed, 0, tap, 'the opening and the title');
  Pass(`the opening and the title by ${opening} taps`);
  for (const [name, keys] of [['Cavalos', '3 ' + kCavalos + ' '], ['Rainhas', '4 ' + kRainhas + ' '],
                              ['Permuta', '5 ' + kPermuta + ' ']]) {
    const from = typed.length;
    typed += keys;
    const taps = await PlayByPointing(phone, typed, from, tap, name);
    Pass(`${name} solved by ${taps} taps (the menu's entry, the page and the banner included)`);
  }
  await ExpectBytesRead(phone, typed, 'the taps');
  await ExpectPicture(phone, typed, 'the menu after the three problems');

  // A held arrow repeats: half a second, then about eleven a second; lifted, it stops. The menu reads
  // the arrows and ignores them.
  const arrow = await phone.evaluate(() => {
    const box = document.querySelector('#touch .arrows .right').getBoundingClientRect();
    return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
  });
  const heldFrom = (await BytesRead(phone)).length;
  await phone.touchscreen.touchStart(arrow.x, arrow.y);
  await Sleep(1500);
  await phone.touchscreen.touchEnd();
  await Sleep(300);
  const heldRead = ((await BytesRead(phone)).length - heldFrom) / 2;
  await Sleep(700);
  const afterLift = ((await BytesRead(phone)).length - heldFrom) / 2;
  console.log(`held arrow: ${heldRead} arrows from 1.5 s held`);
  if (heldRead >= 8 && heldRead <= 14) Pass(`a held arrow repeats as a held key does (${heldRead} in 1.5 s)`);
  else Fail(`a held arrow gave ${heldRead} arrows in 1.5 s, not the 1 + about 11 of a held key`);
  if (afterLift === heldRead) Pass('a lifted arrow stops');
  else Fail(`the arrow went on after it was lifted (${afterLift - heldRead} more)`);
  await phone.close();

  // 3. Mouse clicks on a desktop: entry 6, its page passed by a click, entry 0. A click on the bar first.
  const desktop = await OpenPage(browser, server.pageUrl, { width: 1024, height: 768 });
  await desktop.keyboard.press('s');
  await desktop.keyboard.press('s');
  typed = 'ss';
  const click = (x, y) => desktop.mouse.click(x, y);
  await WaitUntilKeysTaken(desktop, 2, 'the title');
  typed += ' ';
  await PlayByPointing(desktop, typed, 2, click, 'the title');
  const rect = await PictureRect(desktop);
  if (rect.x >= 4) {
    const bar = CellPoint(rect, 21, 0);
    await desktop.mouse.click(rect.x / 2, bar.y);
    await Sleep(500);
    if ((await BytesRead(desktop)).length === typed.length) Pass('a click on the bar beside the picture does nothing');
    else Fail('a click on the bar beside the picture typed a key');
  }
  typed += '6 ';
  await PlayByPointing(desktop, typed, typed.length - 2, click, 'entry 6 and its page');
  Pass('a mouse click chose entry 6, another passed its page');

  const menu = await PictureRect(desktop);
  const zero = CellPoint(menu, 22, 10);
  await desktop.mouse.click(zero.x, zero.y);
  await WaitInPage(desktop, 'the program to end by entry 0', () => window.problemas.state === 'ended', 15000);
  Pass('a mouse click on "0 - abandonar" ended the program');
  await desktop.close();

  // 4. The storm, at Rainhas' board, reached by keys.
  const stormy = await OpenPage(browser, server.pageUrl, { width: 1024, height: 768 });
  typed = '';
  for (const [key, name] of [['s', 's'], ['s', 's'], [' ', 'Space'], ['4', '4'], [' ', 'Space']]) {
    await WaitUntilKeysTaken(stormy, typed.length, `the read of key ${typed.length + 1}`, 60000);
    await stormy.keyboard.press(name);
    typed += key;
  }
  await WaitUntilKeysTaken(stormy, typed.length, "Rainhas' board", 30000);
  const storm = await stormy.evaluate(async () => {
    const started = performance.now();
    let pressed = 0;
    // Arrows as fast as the page takes them, for a second: a held key's repeat a hundred times over.
    while (performance.now() - started < 1000) {
      for (let i = 0; i < 50; ++i) {
        for (const key of ['ArrowRight', 'ArrowLeft']) {
          document.dispatchEvent(new KeyboardEvent('keydown', { key, code: key, bubbles: true, cancelable: true }));
          ++pressed;
        }
      }
      await new Promise((resolve) => setTimeout(resolve, 0));
    }
    return { pressed, waiting: Module._problemas_keystrokes_waiting(), endedAt: performance.now() };
  });
  console.log(`storm: ${storm.pressed} key presses in a second, ${storm.waiting} keystrokes waiting unread at its end`);
  if (storm.waiting <= 15) Pass(`at most 15 keystrokes wait unread after the storm (${storm.waiting})`);
  else Fail(`${storm.waiting} keystrokes wait unread after the storm`);
  const drained = await WaitInPage(stormy, 'the storm read to its end', () => {
    const reads = window.problemas.reads;
    const last = reads[reads.length - 1];
    return Module._problemas_keystrokes_waiting() === 0 && last.answered === null ? last.asked : null;
  }, 10000);
  const late = drained - storm.endedAt;
  console.log(`storm: the game read the last keystroke ${Math.max(0, late).toFixed(0)} ms after the storm's end`);
  if (late <= 1000) Pass('the game answered the last key within a second of the storm');
  else Fail(`the game answered the last key ${late.toFixed(0)} ms after the storm`);

} catch (error) {
  Fail(error.message);
} finally {
  await browser.close();
  await server.close();
  rmSync(work, { recursive: true, force: true });
}
console.log(failures === 0 ? 'the page plays by pointing' : `${failures} failure(s)`);
process.exit(failures === 0 ? 0 : 1);
