// The page heard through a real screen reader: Orca on an X server of the test's own, in a D-Bus session of
// its own (so that it meets no other Orca's bus and no other desktop's), speaking to a speech-dispatcher of
// the test's own (tests/window/fake_speechd.py), so that what Orca sends to be said is the transcript. The
// page is opened in a real browser window (Chromium or Firefox); the keys are typed into the page, and for
// each read the headless PC's narration (page_reference narration) is what Orca must say: every line, in
// order, a verdict first. The screens: the opening question, the colour question, the title's line as it
// starts and its end, the menu, Cavalos' page and board, its rules (F1), a refused move, 16 moves and the
// PARABENS. Cavalos is solved as a blind player would solve it, from what Orca said alone: the knights'
// places from the board's reading (and Alt+Shift+J's), the jumps from the rules page, the shortest swap
// planned from those, and after each move the places taken again from what Orca told of that move; a move
// told wrongly or not told stops the solve.
//
// Orca's own check that it is not running twice looks for any process named orca of the same user on the
// machine (pgrep); the test's Orca runs under python3's name, so that no other Orca sees it, and finds a
// pgrep of the test's own that sees none, so that it starts beside a player's or another test's.
//
// Usage: node orca_in_browser.mjs PAGE_FOLDER PAGE_REFERENCE [--engine=chromium|firefox]
// Exit 77 (skipped, with the reason) without the built page, puppeteer-core, Orca with its Python modules,
// Xvfb or dbus-daemon (not on CI). PROBLEMAS_ORCA_WAIT_MS: how long to wait for what a read must be said
// before counting it as not said (90 s by default: a last guard on a loaded machine, never a pace).

import { execFileSync, spawn } from 'node:child_process';
import { chmodSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { CollectPageProblems, LaunchEngine, Opening, RunSteps, ServeFolder,
         WaitUntilKeysTaken } from './page_harness.mjs';

const { args, engine, Fail, Pass, Expect, Finish } =
  await Opening('orca_in_browser.mjs', ['PAGE_FOLDER', 'PAGE_REFERENCE']);
const [pageFolder, referenceTool] = args;
const kWaitMs = Number(process.env.PROBLEMAS_ORCA_WAIT_MS ?? 90000);
const here = path.dirname(fileURLToPath(import.meta.url));

function Skip(why) {
  const onCi = process.env.CI === 'true';
  console.log(onCi ? `FAIL: ${why} (on CI nothing is skipped)` : `${why}: skipped`);
  process.exit(onCi ? 1 : 77);
}
if (engine !== 'chromium' && engine !== 'firefox') Skip(`Orca reads ${engine} through no accessibility bridge here`);
const kPython = '/usr/bin/python3';
const kOrca = '/usr/bin/orca';
const Has = (command) => {
  try {
    execFileSync('sh', ['-c', `command -v ${command}`], { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
};
if (!existsSync(kOrca) || !existsSync(kPython)) Skip('no Orca (apt-get install orca)');
try {
  execFileSync(kPython, ['-c', 'import pyatspi, speechd, gi'], { stdio: 'ignore' });
} catch {
  Skip("Orca's Python modules do not load (apt-get install orca python3-speechd)");
}
for (const command of ['Xvfb', 'dbus-daemon']) if (!Has(command)) Skip(`no ${command} (scripts/install-deps.sh web)`);

// Processes of the test's own, stopped at its end however it ends.
const started = [];
function Start(command, commandArgs, options = {}) {
  const child = spawn(command, commandArgs, { stdio: ['ignore', 'ignore', 'ignore'], ...options });
  started.push(child);
  return child;
}
function StopAll() {
  for (const child of started.reverse()) if (child.exitCode === null && child.signalCode === null) child.kill();
}
process.on('exit', StopAll);

// The first line a process writes on one of its outputs, or an Error when it ends or the deadline passes.
function FirstLine(stream, child, what) {
  return new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error(`${what}: nothing after ${kWaitMs} ms`)), kWaitMs);
    stream.on('data', (data) => {
      text += data.toString();
      if (text.includes('\n')) {
        clearTimeout(timer);
        resolve(text.split('\n')[0].trim());
      }
    });
    child.once('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`${what}: ended (${code}) before saying anything`));
    });
  });
}

// What Orca sent to be said, record by record (fake_speechd.py's "PRIORITY LANGUAGE", lines, "."), as
// plain text: its SSML marks dropped, entities decoded, runs of blanks one space.
function Transcript(file) {
  if (!existsSync(file)) return [];
  const records = [];
  let current = null;
  for (const line of readFileSync(file, 'utf8').split('\n')) {
    if (current === null) {
      if (line.length > 0) current = { head: line, lines: [] };
    } else if (line === '.') {
      records.push({ cancel: current.head === 'cancel', text: current.lines.join('\n') });
      current = null;
    } else {
      current.lines.push(line);
    }
  }
  return records.map((record) => ({
    ...record,
    lines: record.text.replace(/<[^>]*>/g, '').replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&quot;/g, '"')
      .replace(/&apos;/g, "'").replace(/&amp;/g, '&').split('\n').map(Plain).filter((l) => l.length > 0),
  }));
}
const Plain = (text) => text.replace(/\s+/g, ' ').trim();

const Hex = (keys) => Buffer.from(keys, 'latin1').toString('hex');
const Reference = (keys) => JSON.parse(execFileSync(referenceTool, ['narration', Hex(keys)], { encoding: 'utf8' }));
// A read's lines as the headless PC tells them, the verdicts' first.
const ReadLines = (told) => told.flatMap((u) => u.text.split('\n')).map(Plain).filter((l) => l.length > 0);

// Cavalos as a player hears it. The knights' places: nine squares (square n at n - 1), each 'c' (a knight
// of the top row's, "cavalo de cima"), 'b' (the bottom row's, "cavalo de baixo") or '.' (empty).
const kKnights = { 'cavalo de cima': 'c', 'cavalo de baixo': 'b' };
const kEmptySquare = 'vazia';
const kFewestMoves = 16;
// More moves than the attempt allows: a plan that has not ended by then never will.
const kMovesAllowed = 20;
const Places = (places) => Object.entries(kKnights).map(([name, mark]) => `${name}: ` +
  [...places].flatMap((at, i) => (at === mark ? [i + 1] : [])).join(', ')).join('; ');
const Swapped = (places) => places.replace(/[cb]/g, (mark) => (mark === 'c' ? 'b' : 'c'));
// The board's reading: "cavalo de cima: 7, 9; cavalo de baixo: 1, 3" (every knight named once).
function HeardPlaces(line) {
  const places = Array(9).fill('.');
  const groups = line.split('; ').map((group) => /^(.+): (\d(?:, \d)*)$/.exec(group));
  if (groups.length !== Object.keys(kKnights).length || groups.some((g) => !g || !(g[1] in kKnights))) return null;
  for (const [, name, squares] of groups) {
    for (const square of squares.split(', ').map(Number)) {
      if (square < 1 || places[square - 1] !== '.') return null;
      places[square - 1] = kKnights[name];
    }
  }
  return places.join('');
}
// Alt+Shift+J's reading: "casa 7, cavalo de cima; casa 8, vazia; ..." (all nine squares).
function HeardSquares(line) {
  const places = Array(9).fill(null);
  for (const square of line.split('; ')) {
    const found = /^casa (\d), (.+)$/.exec(square);
    const mark = found && (found[2] === kEmptySquare ? '.' : kKnights[found[2]]);
    if (!mark || Number(found[1]) < 1 || places[found[1] - 1] !== null) return null;
    places[found[1] - 1] = mark;
  }
  return places.includes(null) ? null : places.join('');
}
// The rules page's jumps: "Saltos: 1>6,8 2>7,9 ...; o 5 nao salta." as the squares each square reaches.
function HeardJumps(line) {
  const found = /^Saltos: ((?:\d>\d,\d ?)+); o (\d) nao salta\.$/.exec(line);
  if (!found) return null;
  const jumps = Array.from({ length: 10 }, () => []);
  for (const entry of found[1].trim().split(' ')) {
    const [from, to] = entry.split('>');
    jumps[Number(from)] = to.split(',').map(Number);
  }
  return jumps;
}
// A square chosen to move from: "DE 1 PARA 6,8".
function HeardOffer(line) {
  const found = /^DE (\d) PARA (\d(?:,\d)*)$/.exec(line);
  return found && { from: Number(found[1]), to: found[2].split(',').map(Number) };
}
// A move made: "cavalo de baixo de casa 1 para casa 6".
function HeardJump(line) {
  const found = /^(.+) de casa (\d) para casa (\d)$/.exec(line);
  return found && found[1] in kKnights ? { mark: kKnights[found[1]], from: Number(found[2]), to: Number(found[3]) } : null;
}
// The places after a heard move, which must be one the places allow.
function Jumped(places, jump, what) {
  if (places[jump.from - 1] !== jump.mark || places[jump.to - 1] !== '.') {
    throw new Error(`${what}: Orca told a move that the knights told before cannot make (${Places(places)})`);
  }
  const after = [...places];
  after[jump.from - 1] = '.';
  after[jump.to - 1] = jump.mark;
  return after.join('');
}
// The fewest moves from `places` to `goal` by the jumps (breadth first), as [from, to] pairs; null if none.
function ShortestSwap(places, goal, jumps) {
  const cameFrom = new Map([[places, null]]);
  for (let queue = [places]; queue.length > 0;) {
    const next = [];
    for (const at of queue) {
      if (at === goal) {
        const path = [];
        for (let step = cameFrom.get(at); step !== null; step = cameFrom.get(step.before)) path.unshift(step.move);
        return path;
      }
      for (let from = 1; from <= 9; from += 1) {
        if (at[from - 1] === '.') continue;
        for (const to of jumps[from]) {
          if (at[to - 1] !== '.') continue;
          const after = Jumped(at, { mark: at[from - 1], from, to }, 'the plan');
          if (cameFrom.has(after)) continue;
          cameFrom.set(after, { before: at, move: [from, to] });
          next.push(after);
        }
      }
    }
    queue = next;
  }
  return null;
}

const work = mkdtempSync(path.join(tmpdir(), 'problemas-orca-'));
const server = await ServeFolder(pageFolder);
const problems = [];
const results = [];
let browser = null;
await RunSteps(Fail, async () => {
  // The X server, on the first free display.
  const xvfb = Start('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp', '-noreset'],
                     { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  const display = `:${await FirstLine(xvfb.stdio[3], xvfb, 'Xvfb')}`;
  const home = path.join(work, 'home');
  const runtime = path.join(work, 'runtime');
  const bin = path.join(work, 'bin');
  for (const folder of [home, runtime, bin]) mkdirSync(folder, { recursive: true });
  chmodSync(runtime, 0o700);
  // The D-Bus session: the accessibility bus is started on it by activation, with the session's runtime
  // folder for its socket, so that two tests at once never share one (without it, ~/.cache/at-spi/bus).
  const bus = Start('dbus-daemon', ['--session', '--nofork', '--print-address=1'],
                    { stdio: ['ignore', 'pipe', 'ignore'], env: { ...process.env, DISPLAY: display, XDG_RUNTIME_DIR: runtime } });
  const busAddress = await FirstLine(bus.stdout, bus, 'dbus-daemon');
  const spoken = path.join(work, 'spoken');
  const socket = path.join(work, 'ssip');
  Start(kPython, [path.join(here, '..', 'window', 'fake_speechd.py'), socket, spoken]);
  writeFileSync(path.join(bin, 'pgrep'), '#!/bin/sh\nexit 1\n');
  chmodSync(path.join(bin, 'pgrep'), 0o755);
  const session = {
    DISPLAY: display, DBUS_SESSION_BUS_ADDRESS: busAddress, XDG_RUNTIME_DIR: runtime,
    SPEECHD_ADDRESS: `unix_socket:${socket}`, SPEECHD_CMD: 'false', GTK_MODULES: 'gail:atk-bridge',
    NO_AT_BRIDGE: '0', ACCESSIBILITY_ENABLED: '1',
  };
  for (const [name, value] of Object.entries(session)) process.env[name] = value;
  // Orca reads its settings from this home, which holds none: its defaults, as a first run. On a loaded
  // machine the accessibility bus, started on demand, can answer Orca's first calls later than Orca's own
  // watchdog allows, and Orca ends; it is started again, as a player would, until it speaks.
  let orca = null;
  let orcaSaid = '';
  const StartOrca = () => {
    orca = Start(kPython, [kOrca], {
      env: { ...process.env, HOME: home, XDG_CONFIG_HOME: path.join(home, '.config'),
             XDG_DATA_HOME: path.join(home, '.local', 'share'), XDG_CACHE_HOME: path.join(home, '.cache'),
             PATH: `${bin}:${process.env.PATH}` },
      stdio: ['ignore', 'ignore', 'pipe'],
    });
    orca.stderr.on('data', (data) => { orcaSaid = (orcaSaid + data.toString()).slice(-2000); });
  };
  const WaitSaid = async (what, test) => {
    const deadline = Date.now() + kWaitMs;
    for (;;) {
      const found = test(Transcript(spoken));
      if (found) return found;
      if (orca.exitCode !== null) throw new Error(`Orca ended (${orca.exitCode}) waiting for ${what}: ${orcaSaid}`);
      if (Date.now() > deadline) return null;
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  };
  for (let attempt = 1; ; attempt += 1) {
    StartOrca();
    const ready = await WaitSaid('Orca to start', (records) => records.length > 0).catch((error) => {
      if (attempt >= 3) throw error;
      return null;
    });
    if (ready) break;
    if (orca.exitCode === null) throw new Error(`Orca said nothing in ${kWaitMs} ms: ${orcaSaid}`);
    console.log(`Orca ended before it spoke (start ${attempt}), started again`);
  }

  browser = await LaunchEngine(engine, { headless: false });
  const page = await browser.newPage();
  CollectPageProblems(page, problems);
  const heardFrom = Transcript(spoken).length;
  await page.goto(server.pageUrl, { waitUntil: 'load' });

  // Each read: what the headless PC tells for the keys typed so far, waited for in what Orca said since
  // the key went in; said / expected, in order or not, the verdict first or not.
  let typed = '';
  let toldBefore = null;
  const Heard = async (screen, since) => {
    const expected = Reference(typed);
    const told = JSON.stringify(expected.told);
    if (told === toldBefore) return null;
    toldBefore = told;
    const lines = ReadLines(expected.told);
    const verdictLines = ReadLines(expected.told.filter((u) => u.verdict));
    const heard = (records) => records.slice(since).filter((r) => !r.cancel).flatMap((r) => r.lines);
    const all = await WaitSaid(screen, (records) => {
      const now = heard(records);
      return lines.every((line) => now.includes(line)) ? now : null;
    });
    const now = all ?? heard(Transcript(spoken));
    const said = lines.filter((line) => now.includes(line)).length;
    let at = 0;
    for (const line of now) if (at < lines.length && line === lines[at]) at += 1;
    const inOrder = at === lines.length;
    // Every verdict line heard before every other line of the read.
    const heardAt = (line) => now.indexOf(line);
    const others = lines.filter((line) => !verdictLines.includes(line));
    const verdictFirst = verdictLines.every((v) => heardAt(v) >= 0 && others.every((o) => heardAt(o) < 0 || heardAt(v) < heardAt(o)));
    const result = { screen, said, expected: lines.length, inOrder, verdictFirst, heard: now, lines };
    results.push(result);
    return result;
  };
  // A key as the page is given it (`name`) and as the program reads it (`bytes`: F1 is two).
  const Type = async (name, bytes = name) => {
    const since = Transcript(spoken).length;
    await page.keyboard.press(name);
    typed += bytes;
    await WaitUntilKeysTaken(page, typed.length, `the read after ${JSON.stringify(typed)}`, kWaitMs);
    return since;
  };
  // A re-reading key (Alt+Shift and a letter): the page tells, the program reads nothing; the first line
  // Orca says since that `wanted` finds a value in.
  const Reread = async (letter, what, wanted) => {
    const since = Transcript(spoken).length;
    await page.keyboard.down('Alt');
    await page.keyboard.down('Shift');
    await page.keyboard.press(`Key${letter}`);
    await page.keyboard.up('Shift');
    await page.keyboard.up('Alt');
    const found = await WaitSaid(what, (records) => records.slice(since).filter((r) => !r.cancel)
      .flatMap((r) => r.lines).map(wanted).find((value) => value !== null));
    if (!found) throw new Error(`Alt+Shift+${letter}: Orca said no ${what}`);
    return found;
  };
  // What a read told, as Orca said it: the one line of the read that `wanted` finds a value in.
  const Told = (result, what, wanted) => {
    const values = (result?.heard ?? []).map(wanted).filter((value) => value !== null);
    if (values.length !== 1) {
      throw new Error(`${result?.screen ?? what}: Orca told ${values.length === 0 ? 'no' : values.length} ${what}` +
                      `; it said ${JSON.stringify(result?.heard ?? [])}`);
    }
    return values[0];
  };

  await WaitUntilKeysTaken(page, 0, 'the sound question', kWaitMs);
  await Heard('the opening page', heardFrom);
  await Heard('the colour question', await Type('S'));
  await Heard("the title's line and its end", await Type('S'));
  await Heard('the menu', await Type(' '));
  await Heard("Cavalos' page", await Type('3'));
  // From here on the knights are played from Orca's words alone, as a player who cannot see the screen:
  // the places from the board's readings, the jumps from the rules page, each move's outcome from its
  // reading; the keys the solution file holds are never looked at.
  let places = Told(await Heard("Cavalos' board", await Type(' ')), "knights' places", HeardPlaces);
  const jumps = Told(await Heard('the rules over the board (F1)', await Type('F1', '\x00\x3b')), 'jumps', HeardJumps);
  const again = Told(await Heard('the board again, after the rules', await Type(' ')), "knights' places", HeardPlaces);
  Expect(again === places, `the board told again after the rules: ${Places(again)}`,
    `the board was told ${Places(places)} before the rules and ${Places(again)} after them`);
  places = again;
  const squares = await Reread('J', "board's squares", HeardSquares);
  Expect(squares === places, `Alt+Shift+J tells the board's nine squares as its reading: ${Places(squares)}`,
    `Alt+Shift+J told ${Places(squares)}, the board's reading ${Places(places)}`);
  await Heard('a refused move (5)', await Type('5'));
  await Heard('a refused move (5 then 1)', await Type('1'));
  const goal = Swapped(places);
  let solved = false;
  for (let move = 1; !solved && move <= kMovesAllowed; move += 1) {
    const plan = ShortestSwap(places, goal, jumps);
    if (plan === null) throw new Error(`no jumps lead from ${Places(places)} to ${Places(goal)}`);
    const [from, to] = plan[0];
    const offered = Told(await Heard(`move ${move}, from`, await Type(String(from))), 'squares to go to', HeardOffer);
    if (offered.from !== from || !offered.to.includes(to)) {
      throw new Error(`move ${move}: ${from} typed, Orca offered from ${offered.from} the squares ${offered.to}`);
    }
    const result = await Heard(`move ${move}, to`, await Type(String(to)));
    const jump = Told(result, 'jump', HeardJump);
    if (jump.from !== from || jump.to !== to) {
      throw new Error(`move ${move}: ${from} to ${to} typed, Orca told a knight from ${jump.from} to ${jump.to}`);
    }
    places = Jumped(places, jump, `move ${move}`);
    solved = result.heard.includes('PARABENS!');
  }
  const moves = results.filter((result) => result.screen.startsWith('move ')).length / 2;
  Expect(solved && places === goal && moves === kFewestMoves,
    `Cavalos solved from Orca's words in ${moves} moves: ${Places(places)}`,
    `after ${moves} moves chosen from Orca's words the knights are told ${Places(places)}` +
    `${solved ? '' : ', PARABENS! not said'}`);
}, () => ({ browser, servers: [server] }));
StopAll();

for (const result of results) {
  const figures = `${result.said}/${result.expected} lines, ${result.inOrder ? 'in order' : 'OUT OF ORDER'}` +
    (result.verdictFirst ? '' : ', the verdict NOT first');
  if (result.said === result.expected && result.inOrder && result.verdictFirst) {
    Pass(`${result.screen}: ${figures}`);
  } else {
    Fail(`${result.screen}: ${figures}; expected ${JSON.stringify(result.lines)}, Orca said ${JSON.stringify(result.heard)}`);
  }
}
const moves = results.filter((result) => result.screen.startsWith('move '));
const whole = moves.filter((result) => result.said === result.expected && result.inOrder).length;
Expect(moves.length === 2 * kFewestMoves && whole === moves.length, `the 16 moves' ${moves.length} reads each said whole and in order`,
  `of the moves' ${moves.length} reads ${whole} were said whole and in order`);
const solved = moves.at(-1);
Expect(solved && solved.lines[0]?.startsWith('PARABENS') && solved.verdictFirst && solved.said === solved.expected,
  'PARABENS! said first, before the board and the menu', `the last read: ${JSON.stringify(solved?.heard)}`);
for (const problem of [...problems, ...server.failed]) Fail(problem);
rmSync(work, { recursive: true, force: true });
Finish('Orca says every screen of the page, in order, the verdict first');
