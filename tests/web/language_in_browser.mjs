// The page's language in a real browser engine:
//   1. a fresh page plays the original's Portuguese: lang "pt", the opening question with (S/N), the
//      control offering English;
//   2. the control's English opens the page again with ?lang=en: lang "en", the touch row's yes is Y, and
//      the game is English: the opening asks in English, N answers the sound's question and Y the
//      colour's (no answer in Portuguese), the menu reads in English, Cavalos' page asks to press a key in
//      English, and Cavalos is solved to its English banner, after which the menu lacks it; the menu, the
//      banner and the menu after it are the headless PC's pictures as it plays in English, pixel for pixel;
//   3. the page opened again without ?lang plays the language chosen last; ?lang=pt brings Portuguese back.
//
// Usage: node language_in_browser.mjs PAGE_FOLDER PAGE_REFERENCE [--engine=chromium|firefox|webkit]
// Exit 77 (skipped) when the page has not been built or puppeteer-core is not installed (not on CI).

import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { CollectPageProblems, FirstRead, LaunchEngine, Opening, PixelsDifferingFromReference, ServeFolder,
         SolutionKeys, TypeKeys } from './page_harness.mjs';

const { args, engine, Fail, Expect, Finish } =
  await Opening('language_in_browser.mjs', ['PAGE_FOLDER', 'PAGE_REFERENCE']);
const [pageFolder, referenceTool] = args;
const work = mkdtempSync(path.join(tmpdir(), 'problemas-language-'));

const Rows = (page) => page.evaluate(() => Array.from(document.querySelectorAll('#mirror > div'),
                                                      (row) => row.textContent.trim()).filter((row) => row !== ''));
const Shown = (page) => page.evaluate(() => ({
  lang: document.documentElement.lang,
  kept: localStorage.getItem('problemas.language'),
  // The control offers the other language only.
  offered: Array.from(document.querySelectorAll('#language [data-language]'))
    .filter((link) => !link.hidden && link.getBoundingClientRect().width > 0).map((link) => link.dataset.language),
  yes: document.querySelector('#touch [data-code=KeyS], #touch [data-code=KeyY]').dataset.key,
}));

// The page's picture is the headless PC's after the same keys, played in English.
async function ExpectEnglishPicture(page, keys, name) {
  const differing = await PixelsDifferingFromReference(page, referenceTool, keys,
                                                       path.join(work, `${name.replaceAll(/\W/g, '-')}.ppm`), 'en');
  Expect(differing === 0, `${name}: the page's 720 x 400 pixels are the headless PC's in English`,
    `${name}: ${typeof differing === 'number' ? `${differing} pixels differ from` : `${differing}, not`}` +
    ' the headless PC\'s picture in English');
}

// The menu's rows, as the mirror holds them.
const kEnglishMenu = ['AVAILABLE PROBLEMS:', '1 - Travessia2 (river crossing)', '2 - Divisao2 (split the milk)',
                      '3 - Cavalos (knights)', '4 - Rainhas (queens)', '5 - Permuta (swap the blocks)',
                      '6 - Ratoeira (mousetrap)', '0 - quit', 'YOUR CHOICE?'];

// The page in Portuguese, at its opening question.
async function ExpectPortuguese(page, what) {
  const shown = await Shown(page);
  Expect(shown.lang === 'pt' && shown.offered.join() === 'en' && shown.yes === 's',
    `${what}: the page is Portuguese`, `${what}: the page shows ${JSON.stringify(shown)}`);
  const question = (await Rows(page)).pop();
  Expect(/QUERES SOM\? \(S\/N\)$/.test(question), `${what}: the opening question is Portuguese`,
    `${what}: the opening question is ${JSON.stringify(question)}`);
}

const server = await ServeFolder(pageFolder);
const problems = [];
let browser = null;
try {
  browser = await LaunchEngine(engine);
  const page = await browser.newPage();
  CollectPageProblems(page, problems);

  // 1. Nothing chosen yet.
  await page.goto(server.pageUrl, { waitUntil: 'load' });
  await FirstRead(page, 'the fresh page');
  await ExpectPortuguese(page, 'a fresh page');

  // 2. English chosen with the control.
  await page.click('#language [data-language=en]');
  const opened = await FirstRead(page, 'the English page');
  Expect(/[?&]lang=en\b/.test(opened.search) && /[?&]testlog\b/.test(opened.search),
    `the control opens the page's own address with ?lang=en (${opened.search})`, `the control opened ${opened.search}`);
  const shown = await Shown(page);
  Expect(shown.lang === 'en' && shown.kept === 'en' && shown.offered.join() === 'pt' && shown.yes === 'y',
    'the English page: lang "en", remembered, the control offers Portuguese, the touch row\'s yes is Y',
    `the English page shows ${JSON.stringify(shown)}`);
  // The opening's questions in English; N to the sound, Y to the colour (Portuguese takes S, not Y).
  const soundQuestion = (await Rows(page)).pop();
  Expect(/WANT SOUND\? +\(Y\/N\)$/.test(soundQuestion), 'the opening asks for sound in English',
    `the opening's first question is ${JSON.stringify(soundQuestion)}`);
  let typed = await TypeKeys(page, 'n', 0, 'the sound question');
  const colourQuestion = (await Rows(page)).pop();
  Expect(/WANT COLOUR\? +\(Y\/N\)$/.test(colourQuestion), 'then for colour in English',
    `the opening's second question is ${JSON.stringify(colourQuestion)}`);
  typed = await TypeKeys(page, 'y ', typed, 'Y, then the title\'s key');
  const menu = await Rows(page);
  Expect(JSON.stringify(menu) === JSON.stringify(kEnglishMenu), 'Y answered: the menu reads in English',
    `the menu reads ${JSON.stringify(menu)}`);
  await ExpectEnglishPicture(page, 'ny ', 'the English menu');
  typed = await TypeKeys(page, '3', typed, 'to Cavalos');
  const rows = await Rows(page);
  Expect(rows.some((row) => row.includes('PRESS A KEY')) && !rows.some((row) => row.includes('PRIME UMA TECLA')),
    'the game plays in English: Cavalos\' page asks to press a key', `Cavalos' page shows ${JSON.stringify(rows)}`);
  const solution = ' ' + SolutionKeys('cavalos');
  typed = await TypeKeys(page, solution, typed, 'Cavalos solved');
  const banner = await Rows(page);
  Expect(banner.some((row) => row.includes('WELL DONE!')), 'Cavalos solved: the banner says WELL DONE!',
    `Cavalos solved shows ${JSON.stringify(banner)}`);
  await ExpectEnglishPicture(page, `ny 3${solution}`, "Cavalos' English banner");
  await TypeKeys(page, ' ', typed, 'back to the menu');
  await ExpectEnglishPicture(page, `ny 3${solution} `, 'the English menu without Cavalos');

  // 3. Opened again: the language chosen last, until ?lang says otherwise.
  await page.goto(server.pageUrl, { waitUntil: 'load' });
  await FirstRead(page, 'the page opened again');
  const again = await Shown(page);
  Expect(again.lang === 'en' && again.offered.join() === 'pt', 'opened again, the page remembers English',
    `opened again, the page shows ${JSON.stringify(again)}`);
  await page.goto(server.pageUrl + '&lang=pt', { waitUntil: 'load' });
  await FirstRead(page, 'the page with ?lang=pt');
  await ExpectPortuguese(page, '?lang=pt');
} catch (error) {
  Fail(error.stack || String(error));
} finally {
  if (browser) await browser.close();
  await server.close();
  rmSync(work, { recursive: true, force: true });
}
for (const problem of problems) Fail(problem);
Finish('the page\'s language: all checks passed');
