// The built page as a player who hears it meets it, in a real headless Chromium, read through the
// browser's accessibility tree (CDP), against what the headless PC's narration holds for the same keys
// (page_reference narration):
//   1. on load the game's application region has the focus (not the body), and the canvas is out of the
//      tree;
//   2. the mirror's rows are the headless PC's at the opening questions, the menu, Cavalos' page and its
//      board; the polite log holds each read's utterances;
//   3. 3 on the menu puts the Cavalos page's first line in the live log;
//   4. the board is a grid of 9 cells named by square and content;
//   5. the re-reading keys tell the screen, the board and the last utterance in the log, and the game
//      reads none of them;
//   6. Cavalos solved by a script that decides every move only from the grid's names and the live log,
//      pressing the grid's cells (by Enter and by click); after each move the names are the headless
//      PC's, and the verdict comes first in the move's one entry of the log.
//   7. each read adds exactly one entry to the log, its lines in one element, the verdict at its head.
//
// Usage: node accessible_in_chromium.mjs PAGE_FOLDER PAGE_REFERENCE
// Exit 77 (skipped) when the page has not been built or puppeteer-core is not installed (not on CI).

import { execFileSync } from 'node:child_process';
import { CollectPageProblems, LaunchChromium, Opening, RunSteps, ServeFolder, WaitInPage,
         WaitUntilKeysTaken } from './page_harness.mjs';

const { args, Fail, Expect, Finish } = await Opening('accessible_in_chromium.mjs', ['PAGE_FOLDER', 'PAGE_REFERENCE']);
const [pageFolder, referenceTool] = args;
const Hex = (keys) => Buffer.from(keys, 'latin1').toString('hex');
const Same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

// What the headless PC's narration holds where the keys run out: {told, rows, grid}.
function Reference(keys) {
  return JSON.parse(execFileSync(referenceTool, ['narration', Hex(keys)], { encoding: 'utf8' }));
}
const NonEmpty = (lines) => lines.filter((line) => line.length > 0);
// The log's lines for a read's utterances: each line of each, blank ones being no text at all.
// The log's last entry for a read's utterances: each line of each, the verdicts' first.
const ToldLines = (told) => NonEmpty(told.flatMap((u) => u.text.split('\n')));
const VerdictLines = (told) => NonEmpty(told.filter((u) => u.verdict).flatMap((u) => u.text.split('\n')));
// The log's entries, each as its lines.
const LogEntries = (page) => page.evaluate(() => Array.from(document.getElementById('told').children,
  (entry) => entry.textContent.split('\n').filter((line) => line.length > 0)));

// The accessibility tree as a reader gets it, and the parts of the page it names.
class Tree {
  static async Read(session, page) {
    const { nodes } = await session.send('Accessibility.getFullAXTree');
    const { root } = await session.send('DOM.getDocument', { depth: 0 });
    const backend = {};
    for (const id of ['stage', 'view', 'told', 'mirror', 'board']) {
      const { nodeId } = await session.send('DOM.querySelector', { nodeId: root.nodeId, selector: `#${id}` });
      const { node } = await session.send('DOM.describeNode', { nodeId });
      backend[id] = node.backendNodeId;
    }
    return new Tree(nodes, backend);
  }

  constructor(nodes, backend) {
    this.byId = new Map(nodes.map((node) => [node.nodeId, node]));
    this.nodes = nodes;
    this.backend = backend;
  }

  // The element's node, or null where it is out of the tree.
  Of(id) {
    const node = this.nodes.find((n) => n.backendDOMNodeId === this.backend[id]);
    return node && !node.ignored ? node : null;
  }

  Property(node, name) {
    const property = (node?.properties ?? []).find((p) => p.name === name);
    return property ? property.value.value : undefined;
  }

  // The nodes under one, in reading order, that are not ignored.
  Below(node) {
    const found = [];
    const walk = (n) => {
      for (const child of n.childIds ?? []) {
        const c = this.byId.get(child);
        if (!c) continue;
        if (!c.ignored) found.push(c);
        walk(c);
      }
    };
    if (node) walk(node);
    return found;
  }

  // The text lines under an element, as a reader reads them: its static texts in order.
  Lines(id) {
    return this.Below(this.Of(id)).filter((n) => n.role?.value === 'StaticText').map((n) => n.name.value);
  }

  // The grid's rows of cells' names; none where no board is shown (the grid is out of the tree).
  Grid() {
    const grid = this.Of('board');
    if (!grid) return [];
    if (grid.role?.value !== 'grid') return null;
    return this.Below(grid).filter((n) => n.role?.value === 'row')
      .map((row) => this.Below(row).filter((n) => n.role?.value === 'gridcell').map((n) => n.name.value));
  }
}

const kUpper = 'cavalo de cima';
const kLower = 'cavalo de baixo';
const kEmpty = 'vazia';

// The board as its grid names it: the cell at each grid place, its square's number and what is there.
function ParseBoard(grid) {
  const cells = [];
  grid.forEach((row, r) => row.forEach((name, c) => {
    const match = /^casa (\d), (.+)$/.exec(name);
    cells.push(match ? { r, c, square: Number(match[1]), content: match[2] } : { r, c, square: null, content: name });
  }));
  return cells;
}

// The fewest knight's moves, onto empty cells, from the board the grid names to the goal: each side's
// knights where the other side's stood at the start. A move is [from, to] by square number.
function PlanMoves(cells, goal) {
  const key = (contents) => contents.join('|');
  const start = cells.map((cell) => cell.content);
  const target = key(goal);
  const reach = cells.map((a) => cells.map((b, j) => [j, Math.abs(a.r - b.r), Math.abs(a.c - b.c)])
    .filter(([, dr, dc]) => (dr === 1 && dc === 2) || (dr === 2 && dc === 1)).map(([j]) => j));
  const previous = new Map([[key(start), null]]);
  const queue = [start];
  while (queue.length > 0) {
    const state = queue.shift();
    if (key(state) === target) {
      const moves = [];
      for (let at = key(state); previous.get(at); at = previous.get(at).from) moves.unshift(previous.get(at).move);
      return moves;
    }
    state.forEach((content, i) => {
      if (content === kEmpty) return;
      for (const j of reach[i]) {
        if (state[j] !== kEmpty) continue;
        const next = state.slice();
        next[j] = content;
        next[i] = kEmpty;
        if (previous.has(key(next))) continue;
        previous.set(key(next), { from: key(state), move: [cells[i].square, cells[j].square] });
        queue.push(next);
      }
    });
  }
  return null;
}

const server = await ServeFolder(pageFolder);
const problems = [];
let browser = null;
await RunSteps(Fail, async () => {
  browser = await LaunchChromium();
  const page = await browser.newPage();
  CollectPageProblems(page, problems);
  await page.goto(server.pageUrl, { waitUntil: 'load' });
  const session = await page.createCDPSession();
  await session.send('Accessibility.enable');
  await session.send('DOM.enable');
  let typed = '';
  const Type = async (key) => {
    await page.keyboard.press(key === ' ' ? 'Space' : key);
    typed += key;
    return WaitUntilKeysTaken(page, typed.length, `the read after ${JSON.stringify(typed)}`, 90000);
  };

  // 1. The focus and the canvas.
  await WaitUntilKeysTaken(page, 0, 'the sound question');
  let tree = await Tree.Read(session, page);
  const region = tree.Of('stage');
  Expect(region && region.role.value === 'application' && tree.Property(region, 'focused') === true,
    `on load the application region "${region?.name?.value}" has the focus`,
    `on load the game's area is ${JSON.stringify(region?.role)}, focused ${tree.Property(region, 'focused')}`);
  const active = await page.evaluate(() => document.activeElement && document.activeElement.id);
  Expect(active === 'stage', 'the focused element is the game\'s area, not the body',
    `the focused element is #${active}`);
  Expect(tree.Of('view') === null && !tree.nodes.some((n) => !n.ignored && n.role?.value === 'image'),
    'the canvas is out of the accessibility tree, and nothing there is an image');
  const lang = await page.evaluate(() => document.documentElement.lang);
  Expect(lang === 'pt', 'the page is in Portuguese (lang="pt")', `the page's lang is "${lang}"`);
  const log = tree.Of('told');
  const liveRegions = await page.evaluate(() => document.querySelectorAll('[aria-live]').length);
  Expect(log?.role?.value === 'log' && tree.Property(log, 'live') === 'polite' && liveRegions === 1,
    'the log is polite, and the only live region',
    `the log: ${JSON.stringify(log?.role)} live ${tree.Property(log, 'live')}; ${liveRegions} live regions`);
  const help = tree.Property(region, 'describedby') ?? region?.description?.value;
  Expect(/Alt\+Shift\+L/.test(region?.description?.value ?? '') &&
         /Alt\+Shift\+J/.test(region.description.value) && /Alt\+Shift\+U/.test(region.description.value),
    'the application region is described by the re-reading keys', `its description: ${JSON.stringify(help)}`);

  Expect(/Tab/.test(region?.description?.value ?? ''), "the region's description says Tab reaches the page's controls",
    `its description: ${JSON.stringify(region?.description?.value)}`);

  // Tab is the browser's: from the game's region it reaches the volume control, the game reading nothing,
  // and Esc there gives the keys back to the game.
  const readsAtTab = await page.evaluate(() => window.problemas.reads.length);
  const passed = [];
  for (let i = 0; i < 10 && passed.at(-1) !== 'volume'; i += 1) {
    await page.keyboard.press('Tab');
    passed.push(await page.evaluate(() => document.activeElement?.id || document.activeElement?.tagName));
  }
  await page.keyboard.press('Escape');
  const back = await page.evaluate(() => [document.activeElement?.id, window.problemas.reads.length,
    Module._problemas_keystrokes_waiting()]);
  Expect(passed.at(-1) === 'volume' && back[0] === 'stage' && back[1] === readsAtTab && back[2] === 0,
    `Tab from the game's region reaches the volume control (${passed.join(', ')}), Esc gives the keys back, the game read nothing`,
    `Tab went through ${JSON.stringify(passed)}; after Esc the focus is on #${back[0]}, ${back[1] - readsAtTab} reads, ${back[2]} keys waiting`);

  // 2 and 3. The mirror and the log, screen by screen, against the headless PC's.
  let logEntries = 0;
  const ExpectScreen = async (name) => {
    const expected = Reference(typed);
    tree = await Tree.Read(session, page);
    const rows = await page.evaluate(() => Array.from(document.getElementById('mirror').children, (row) => row.textContent));
    Expect(Same(rows, expected.rows) && Same(tree.Lines('mirror'), NonEmpty(expected.rows)),
      `${name}: the mirror's ${NonEmpty(rows).length} rows are the headless PC's`,
      `${name}: the mirror reads ${JSON.stringify(tree.Lines('mirror'))}, not ${JSON.stringify(NonEmpty(expected.rows))}`);
    const entries = await LogEntries(page);
    const last = entries.at(-1) ?? [];
    Expect(Same(last, ToldLines(expected.told)) && entries.length === logEntries + 1 &&
           tree.Lines('told').join('\n').endsWith(last.join('\n')),
      `${name}: the read added one entry to the live log, what the headless PC's narration told (${last.length} lines)`,
      `${name}: the log's ${entries.length - logEntries} new entries, the last ${JSON.stringify(last)}, not ` +
      `one of ${JSON.stringify(ToldLines(expected.told))}`);
    logEntries = entries.length;
    return expected;
  };
  await ExpectScreen('the sound question');
  await Type('s');
  await ExpectScreen('the colour question');
  await page.keyboard.press('S');
  typed += 'S';
  await WaitUntilKeysTaken(page, typed.length, 'the title to end', 90000);
  // The title's end told its slogans in an entry of its own.
  logEntries = (await LogEntries(page)).length;
  await Type(' ');
  await ExpectScreen('the menu');
  await Type('3');
  const cavalosPage = await ExpectScreen("Cavalos' page");
  const firstLine = NonEmpty(cavalosPage.rows)[0];
  Expect(firstLine && (await LogEntries(page)).at(-1).includes(firstLine),
    `3 on the menu puts the Cavalos page's first line in the live log: "${firstLine}"`,
    `after 3 the log lacks "${firstLine}": ${JSON.stringify(tree.Lines('told'))}`);
  await Type(' ');
  const atBoard = await ExpectScreen("Cavalos' board");

  // 4. The grid.
  const grid = tree.Grid();
  const cells = grid ? ParseBoard(grid) : [];
  const squares = cells.map((cell) => cell.square).sort();
  Expect(grid && grid.length === 3 && cells.length === 9 && Same(squares, [1, 2, 3, 4, 5, 6, 7, 8, 9]) &&
         cells.every((cell) => [kUpper, kLower, kEmpty].includes(cell.content)),
    `the board is a grid of 9 cells named by square and content: ${grid?.flat().join('; ')}`,
    `the board's grid: ${JSON.stringify(grid)}`);
  Expect(Same(grid, atBoard.grid), "the grid's names are the headless PC's",
    `the grid ${JSON.stringify(grid)}, the headless PC's ${JSON.stringify(atBoard.grid)}`);

  // 5. The re-reading keys: told in the log, and never the game's.
  const readsBefore = await page.evaluate(() => window.problemas.reads.length);
  const LogText = async () => ((await LogEntries(page)).at(-1) ?? []).join('\n');
  const rereads = [
    ['KeyL', 'the whole screen', NonEmpty(atBoard.rows).concat(atBoard.grid.flat().join('; ')).join('\n')],
    ['KeyJ', 'the board', atBoard.grid.flat().join('; ')],
    ['KeyU', 'the last utterance', NonEmpty(atBoard.told.flatMap((u) => u.text.split('\n'))).join('\n')],
  ];
  for (const [key, what, expected] of rereads) {
    // Something else in the log first, so that each re-read is seen to arrive.
    if ((await LogText()) === expected) {
      await page.evaluate(() => document.getElementById('told').replaceChildren());
    }
    await page.keyboard.down('Alt');
    await page.keyboard.down('Shift');
    await page.keyboard.press(key);
    await page.keyboard.up('Shift');
    await page.keyboard.up('Alt');
    const said = await WaitInPage(page, `Alt+Shift+${key.slice(3)} to tell ${what}`, (text) => {
      const entry = document.getElementById('told').lastElementChild;
      const lines = entry ? entry.textContent.split('\n').filter((l) => l.length > 0) : [];
      return lines.length > 0 && lines.join('\n') === text ? lines.length : null;
    }, 60000, expected);
    Expect(Same(await LogText(), expected),
      `Alt+Shift+${key.slice(3)} tells ${what} in the live log (${said} lines)`,
      `Alt+Shift+${key.slice(3)}: the log's last entry reads ${JSON.stringify(await LogText())}`);
  }
  const after = await page.evaluate(() => [window.problemas.reads.length, Module._problemas_keystrokes_waiting()]);
  Expect(after[0] === readsBefore && after[1] === 0,
    'the re-reading keys gave the game no key: no read answered, none waiting',
    `after the re-reading keys: ${after[0] - readsBefore} reads more, ${after[1]} keystrokes waiting`);

  // 6. Cavalos from the grid's names and the live log alone.
  const goal = cells.map((cell) => (cell.content === kUpper ? kLower : cell.content === kLower ? kUpper : kEmpty));
  let moves = 0;
  let solved = false;
  let agreeing = 0;
  const Press = async (square, byEnter) => {
    const selector = await page.evaluate((n) => {
      const cell = Array.from(document.querySelectorAll('#board [role=gridcell]'))
        .find((element) => element.textContent.startsWith(`casa ${n},`));
      return cell ? `#board [data-row="${cell.dataset.row}"][data-column="${cell.dataset.column}"]` : null;
    }, square);
    if (!selector) throw new Error(`no cell of the grid is named for square ${square}`);
    if (byEnter) {
      await page.focus(selector);
      await page.keyboard.press('Enter');
    } else {
      // What a reader's activation of the cell does: the element's own click.
      await page.$eval(selector, (cell) => cell.click());
    }
    typed += String(square);
    return WaitUntilKeysTaken(page, typed.length, `the read after pressing square ${square}`, 60000);
  };
  while (!solved && moves < 20) {
    tree = await Tree.Read(session, page);
    const now = ParseBoard(tree.Grid() ?? []);
    const plan = now.length === 9 ? PlanMoves(now, goal) : null;
    if (!plan || plan.length === 0) break;
    const [from, to] = plan[0];
    const read = await Press(from, moves % 2 === 0);
    const taken = String.fromCharCode(read ? (await page.evaluate(() => window.problemas.reads.at(-2).byte)) : 0);
    await Press(to, moves % 2 === 1);
    moves += 1;
    tree = await Tree.Read(session, page);
    const toldNow = await LogText();
    const expected = Reference(typed);
    const names = tree.Grid();
    solved = /^PARABENS/.test(toldNow);
    // The move is told, but the last: its read is the verdict's, whose screen offers no board.
    const moveTold = toldNow.includes(`de casa ${from} para casa ${to}`);
    if (Same(names, expected.grid) && (moveTold || solved) && taken === String(from)) {
      agreeing += 1;
    } else {
      Fail(`move ${moves} (${from} to ${to}): the grid ${JSON.stringify(names)}, the headless PC's ` +
        `${JSON.stringify(expected.grid)}; the log ${JSON.stringify(toldNow)}; the game read "${taken}"`);
    }
  }
  Expect(agreeing === moves, `after each of the ${moves} moves the grid's names were the headless PC's and the log told the move`);
  const told = Reference(typed).told;
  const lastEntry = (await LogText()).split('\n');
  Expect(solved && moves === 16 && Same(lastEntry.slice(0, VerdictLines(told).length), VerdictLines(told)),
    `Cavalos solved in ${moves} moves chosen from the grid's names; the last entry opens with "${lastEntry[0]}"`,
    `after ${moves} moves: solved ${solved}, the last entry ${JSON.stringify(lastEntry)}`);
}, () => ({ browser, servers: [server] }));
for (const problem of [...problems, ...server.failed]) Fail(problem);
Finish('the page reads aloud as it shows');
