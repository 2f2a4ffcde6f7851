// The built page pointed at in a real headless Chromium:
//   1. on an emulated phone (390 x 844 CSS pixels, scale 3, touch), the picture's size in portrait and in
//      landscape, where the touch keys stand beside it and the footer folds away;
//   2. on the phone, taps alone (touch events, at the cells page_reference's tap plan names) answer the
//      opening, pass the title, choose the entries and solve Cavalos, Rainhas and Permuta: every key the
//      program reads is the one the typed solution has, and the screen at the end is the headless PC's;
//      the touch keys ? (F1: the rules over the board, given back by a tap) and Menu (F2, then S: the
//      menu again); a held touch arrow repeats as a held key does, and stops when lifted;
//   3. on a desktop, mouse clicks choose the menu's entries (6, and 0, which ends the program); a click
//      on the black bar beside the picture does nothing;
//   4. a storm of key presses at Rainhas' board (23,000 in a second): at most 15 keystrokes wait unread,
//      and after the storm the game reads those and nothing more.
//
// Usage: node point_in_chromium.mjs PAGE_FOLDER PAGE_REFERENCE
// Exit 77 (skipped) when the page has not been built or puppeteer-core is not installed (not on CI).

import { execFileSync } from 'node:child_process';
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { LaunchChromium, Opening, PixelsDifferingFromReference, RunSteps, ServeFolder, SolutionKeys, SolutionPairs,
         WaitInPage, WaitUntilKeysTaken } from './page_harness.mjs';

const { args, Fail, Pass, Sleep, Finish } = await Opening('point_in_chromium.mjs', ['PAGE_FOLDER', 'PAGE_REFERENCE']);
const [pageFolder, referenceTool] = args;

const work = mkdtempSync(path.join(tmpdir(), 'problemas-point-'));
const Hex = (keys) => Buffer.from(keys, 'latin1').toString('hex');

const kPhone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const kUp = '\x00\x48';
const kDown = '\x00\x50';
const kLeft = '\x00\x4b';
const kRight = '\x00\x4d';

// The typed solutions, as the whole game's test types them.
const kCavalos = SolutionKeys('cavalos');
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
const kRainhas = Queens(SolutionPairs('rainhas'));
const kPermuta = Permuta(SolutionPairs('permuta'));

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
  const differing = await PixelsDifferingFromReference(page, referenceTool, keys, path.join(work, `${name}.ppm`));
  if (differing === 0) Pass(`${name}: the page's picture is the headless PC's`);
  else Fail(`${name}: ${typeof differing === 'number' ? `${differing} pixels differ from` : `${differing}, not`}` +
            " the headless PC's picture");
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

// The page laid out anew at the viewport's size: the picture follows the stage at its next measure.
function WaitForLayout(page, viewport) {
  return WaitInPage(page, `the page laid out at ${viewport.width} x ${viewport.height}`, (width, height) => {
    if (window.innerWidth !== width || window.innerHeight !== height) return false;
    const stage = document.getElementById('stage').getBoundingClientRect();
    const picture = window.problemas.pictureRect();
    return Math.abs(Math.min(stage.height, (stage.width * 3) / 4) - picture.height) <= 1;
  }, 60000, viewport.width, viewport.height);
}

async function OpenPage(browser, url, viewport) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await page.goto(url, { waitUntil: 'load' });
  await WaitUntilKeysTaken(page, 0, 'the sound question');
  return page;
}

const server = await ServeFolder(pageFolder);
let browser = null;
await RunSteps(Fail, async () => {
  browser = await LaunchChromium();
  // 1. The phone's picture, portrait and landscape.
  const phone = await OpenPage(browser, `${server.pageUrl}&touch`, kPhone);
  const sizes = {};
  for (const [name, viewport] of [['portrait', kPhone], ['landscape', { ...kPhone, width: 844, height: 390, isLandscape: true }]]) {
    await phone.setViewport(viewport);
    await WaitForLayout(phone, viewport);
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
  await WaitForLayout(phone, kPhone);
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

  // The touch row's "?" types F1: the rules of the problem at hand over its board, which a tap gives
  // back; its "Menu" types F2, whose question "S" answers with the menu.
  const tapKey = async (label, keys) => {
    const point = await phone.evaluate((text) => {
      const button = Array.from(document.querySelectorAll('#touch button')).find((b) => b.textContent === text);
      const box = button.getBoundingClientRect();
      return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
    }, label);
    await tap(point.x, point.y);
    typed += keys;
    await WaitUntilKeysTaken(phone, typed.length, `the touch key ${label}`, 60000);
  };
  await tapKey('3', '3');
  await tapKey('Espaço', ' ');
  await tapKey('?', '\x00\x3b');
  await ExpectPicture(phone, typed, "Cavalos' rules shown by the touch key ?");
  await tapKey('Espaço', ' ');
  await ExpectPicture(phone, typed, "Cavalos' board given back after its rules");
  await tapKey('Menu', '\x00\x3c');
  await tapKey('S', 's');
  await ExpectBytesRead(phone, typed, 'the touch keys ?, Menu and S');
  await ExpectPicture(phone, typed, 'the menu again by the touch keys Menu and S');

  // A held arrow repeats: half a second, then about eleven a second; lifted, it stops. The menu reads
  // the arrows and ignores them. Judged on the page's own clock at the moments its handlers ran (a loaded
  // machine may run a repeat's timer before it gets to a lift that came earlier), and on what the program
  // read: each arrow's moment, and how many arrows there were once the lift had been handled.
  const arrow = await phone.evaluate(() => {
    const button = document.querySelector('#touch .arrows .right');
    window.heldArrow = {};
    const typed = () => window.problemas.reads.filter((read) => read.answered !== null).length +
                        2 * Module._problemas_keystrokes_waiting();
    button.addEventListener('pointerdown', () => { window.heldArrow.down = performance.now(); }, { once: true });
    button.addEventListener('pointerup', () => {
      window.heldArrow.up = performance.now();
      window.heldArrow.typedByTheLift = typed();
    }, { once: true });
    const box = button.getBoundingClientRect();
    return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
  });
  const heldFrom = (await BytesRead(phone)).length;
  await phone.touchscreen.touchStart(arrow.x, arrow.y);
  await Sleep(1500);
  await phone.touchscreen.touchEnd();
  // Once lifted, a repeat the button had still set would come within its interval: look after three of
  // them, once the program has read all that was typed.
  await Sleep(300);
  await WaitInPage(phone, 'the program to read the held arrow\'s keys',
    () => Module._problemas_keystrokes_waiting() === 0 && window.problemas.reads.at(-1).answered === null, 60000);
  const held = await phone.evaluate((from) => {
    const reads = window.problemas.reads.slice(from).filter((read) => read.answered !== null);
    return { ...window.heldArrow, arrows: reads.filter((read, i) => i % 2 === 0).map((read) => read.answered),
             bytes: reads.length, bytesBefore: from };
  }, heldFrom);
  const gaps = held.arrows.slice(1).map((at, i) => at - held.arrows[i]);
  const heldMs = held.up - held.down;
  const most = 2 + Math.floor((heldMs - 500) / 92);
  console.log(`held arrow: ${held.arrows.length} arrows in ${heldMs.toFixed(0)} ms held, the first ` +
              `${(held.arrows[0] - held.down).toFixed(0)} ms after the press, gaps ${Math.min(...gaps).toFixed(0)} to ${Math.max(...gaps).toFixed(0)} ms`);
  // The press types one at once; the repeats come half a second later, then one every 92 ms at most. The
  // moments are the program's reads, each a little after its press: a gap may look a few ms short.
  const kReadJitterMs = 5;
  if (held.arrows.length >= 4 && held.arrows.length <= most && gaps[0] >= 500 - kReadJitterMs &&
      gaps.slice(1).every((gap) => gap >= 92 - kReadJitterMs)) {
    Pass(`a held arrow repeats as a held key does (${held.arrows.length} in ${heldMs.toFixed(0)} ms: ` +
         'one at the press, the next half a second later, then one every 92 ms at most)');
  } else {
    Fail(`a held arrow gave ${held.arrows.length} arrows in ${heldMs.toFixed(0)} ms (at most ${most}), the first ` +
         `${(held.arrows[0] - held.down).toFixed(0)} ms after the press, gaps ${gaps.map((gap) => gap.toFixed(0)).join(' ')}`);
  }
  // An arrow half read at the lift (its 0 read, its scan code still waiting) counts once.
  const arrowsByTheLift = Math.floor((held.typedByTheLift - held.bytesBefore) / 2);
  if (held.bytes === held.arrows.length * 2 && held.arrows.length === arrowsByTheLift) Pass('a lifted arrow stops');
  else Fail(`the arrow went on after it was lifted: ${held.bytes / 2} arrows read, ${arrowsByTheLift} typed by the lift`);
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
    // Whatever it typed would stand before the keys of the clicks after it.
    await desktop.mouse.click(rect.x / 2, bar.y);
  }
  typed += '6 ';
  await PlayByPointing(desktop, typed, typed.length - 2, click, 'entry 6 and its page');
  await ExpectBytesRead(desktop, typed, 'a click on the bar beside the picture, then entry 6 and its page clicked');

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
  // The game reads what waits and then nothing more: the keys it read after the storm's end are the
  // ones that waited at its end.
  const drained = await WaitInPage(stormy, 'the storm read to its end', (end) => {
    const reads = window.problemas.reads;
    const last = reads[reads.length - 1];
    if (Module._problemas_keystrokes_waiting() !== 0 || last.answered !== null) return null;
    return { after: reads.filter((read) => read.answered !== null && read.answered > end).length, at: last.asked };
  }, 60000, storm.endedAt);
  console.log(`storm: the game read its last keystroke ${Math.max(0, drained.at - storm.endedAt).toFixed(0)} ms after the storm's end`);
  // An arrow is two bytes read; the game may have read the first of one as the storm ended.
  if (drained.after <= 2 * storm.waiting) {
    Pass(`after the storm the game read only the ${storm.waiting} keystrokes that waited (${drained.after} bytes)`);
  } else {
    Fail(`after the storm the game read ${drained.after} bytes, for the ${storm.waiting} keystrokes that waited`);
  }
}, () => ({ browser, servers: [server], work }));
Finish('the page plays by pointing');
