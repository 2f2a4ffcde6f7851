// The remembered run in the page, in a real browser engine:
//   1. a fresh page offers no "Continuar"; the opening answers are kept in local storage as they are given,
//      and the control appears;
//   2. Travessia solved: its mark is kept; "Continuar" clicked: the same page with ?continue opens at the
//      menu without Travessia, asking nothing and playing no title (the first key read comes at once);
//   3. a broken kept text with ?continue: the opening page, one line on the page, the text set aside;
//   4. a newer program's text: the opening page, one line, and the text left as it was after the answers.
//
// Usage: node continue_in_browser.mjs PAGE_FOLDER [--engine=chromium|firefox|webkit]
// Exit 77 (skipped) when the page has not been built or puppeteer-core is not installed (not on CI).

import { CollectPageProblems, FirstRead, LaunchEngine, Opening, ServeFolder, TypeKeys, WaitInPage, WaitUntilKeysTaken } from './page_harness.mjs';

const { args, engine, Fail, Expect, Finish } = await Opening('continue_in_browser.mjs', ['PAGE_FOLDER']);
const [pageFolder] = args;

// From the menu: Travessia chosen, its page, the five crossings, the key after its banner.
const kTravessia = '1 12 1  23 31  212  ';
// The menu's rows as the page mirrors them for a screen reader: the text of each, without its margins.
const kMenuRows = ['PROBLEMAS DISPONIVEIS:', '2 - Divisao2', '3 - Cavalos', '4 - Rainhas', '5 - Permuta', '6 - Ratoeira',
  '0 - abandonar', 'QUE QUERES?'];

const Kept = (page) => page.evaluate(() => localStorage.getItem('problemas.state'));
const Rows = (page) => page.evaluate(() => Array.from(document.querySelectorAll('#mirror > div'),
                                                      (row) => row.textContent.trim()));
const Note = (page) => page.evaluate(() => {
  const note = document.getElementById('note');
  return note && !note.hidden ? note.textContent : '';
});
const ContinueShown = (page) => page.evaluate(() => {
  const control = document.getElementById('continue');
  return Boolean(control && !control.hidden && control.getBoundingClientRect().width > 0);
});

const server = await ServeFolder(pageFolder);
const problems = [];
let browser = null;
try {
  browser = await LaunchEngine(engine);
  const page = await browser.newPage();
  CollectPageProblems(page, problems);
  await page.goto(server.pageUrl, { waitUntil: 'load' });

  // 1. Nothing kept yet; the answers (no sound, no colour) kept as they are given.
  await WaitUntilKeysTaken(page, 0, 'the sound question');
  Expect(!(await ContinueShown(page)) && (await Kept(page)) === null, 'a fresh page keeps nothing and offers no Continuar',
    `a fresh page keeps ${JSON.stringify(await Kept(page))}, Continuar shown: ${await ContinueShown(page)}`);
  let typed = await TypeKeys(page, 'nn', 0, 'the opening answers');
  const answered = await Kept(page);
  Expect(answered === 'problemas-state 1\nsolved\nsound off\ncolour off\n', 'the answers are kept as given',
    `after the answers the page keeps ${JSON.stringify(answered)}`);
  Expect(await ContinueShown(page), 'Continuar is offered once something is kept', 'no Continuar after the answers');

  // 2. The title's key, Travessia solved, and its mark kept.
  typed = await TypeKeys(page, ' ', typed, 'the title');
  typed = await TypeKeys(page, kTravessia, typed, 'Travessia');
  const solved = await Kept(page);
  Expect(solved === 'problemas-state 1\nsolved 1\nsound off\ncolour off\n', 'Travessia solved is kept',
    `after Travessia the page keeps ${JSON.stringify(solved)}`);

  await page.click('#continue');
  const continued = await FirstRead(page, 'the continued page');
  Expect(/[?&]continue\b/.test(continued.search) && /[?&]testlog\b/.test(continued.search),
    `Continuar opens the page's own address with ?continue (${continued.search})`,
    `Continuar opened ${continued.search}`);
  const rows = (await Rows(page)).filter((row) => row !== '');
  Expect(JSON.stringify(rows) === JSON.stringify(kMenuRows), 'the continued page shows the menu without Travessia',
    `the continued page shows ${JSON.stringify(rows)}`);
  // The opening page alone types for seconds and the title plays for 21 s before their keys are read.
  Expect(continued.clock < 1000, `the menu's key is the first one read, ${continued.clock.toFixed(0)} ms in`,
    `the first key read came ${continued.clock} ms into the program: it asked or played something first`);
  await page.keyboard.press('0');
  await WaitInPage(page, 'the end', () => window.problemas.state === 'ended', 60000);
  Expect((await Kept(page)) === solved, 'the continued run keeps what it found', `after it: ${await Kept(page)}`);

  // 3 and 4. A text that is not one, and a newer program's.
  for (const [kept, said, after] of [
    ['problemas-state 1\nsolved 1\nsou', /is not a state this game wrote: .*set aside as problemas\.state\.bad/,
     'problemas-state 1\nsolved\nsound off\ncolour off\n'],
    ['problemas-state 2\nsolved 12\nmore\n', /was written by a newer problemas \(its state version 2\): left as it is/,
     'problemas-state 2\nsolved 12\nmore\n'],
  ]) {
    await page.evaluate((text) => localStorage.setItem('problemas.state', text), kept);
    await page.goto(server.pageUrl + '&continue', { waitUntil: 'load' });
    await FirstRead(page, 'the opening page');
    const question = (await Rows(page)).filter((row) => row !== '').pop();
    Expect(/^VER\. 96\.01\W+QUERES SOM\? \(S\/N\)$/.test(question), `nothing usable kept (${JSON.stringify(kept)}): the opening page`,
      `with ${JSON.stringify(kept)} kept, ?continue shows ${question}`);
    const note = await Note(page);
    Expect(said.test(note) && !note.includes('\n'), `the page says so in one line: ${note}`, `the page says ${JSON.stringify(note)}`);
    await TypeKeys(page, 'nn', 0, 'the opening answers');
    Expect((await Kept(page)) === after, `then the page keeps ${JSON.stringify(after)}`,
      `then the page keeps ${JSON.stringify(await Kept(page))}`);
  }
  const aside = await page.evaluate(() => localStorage.getItem('problemas.state.bad'));
  Expect(aside === 'problemas-state 1\nsolved 1\nsou', 'the broken text is kept aside', `set aside: ${JSON.stringify(aside)}`);
} catch (error) {
  Fail(error.stack || String(error));
} finally {
  if (browser) await browser.close();
  await server.close();
}
for (const problem of problems) Fail(problem);
Finish('the remembered run in the page: all checks passed');
