// The page's language in a real browser engine:
//   1. a fresh page plays the original's Portuguese: lang "pt", the opening question with (S/N), the
//      control offering English;
//   2. the control's English opens the page again with ?lang=en: lang "en", the touch row's yes is Y, and
//      the game is English (Cavalos' instruction page asks to press a key in English);
//   3. the page opened again without ?lang plays the language chosen last; ?lang=pt brings Portuguese back.
//
// Usage: node language_in_browser.mjs PAGE_FOLDER [--engine=chromium|firefox|webkit]
// Exit 77 (skipped) when the page has not been built or puppeteer-core is not installed (not on CI).

import { CollectPageProblems, FirstRead, LaunchEngine, Opening, ServeFolder, TypeKeys } from './page_harness.mjs';

const { args, engine, Fail, Expect, Finish } = await Opening('language_in_browser.mjs', ['PAGE_FOLDER']);
const [pageFolder] = args;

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
  // No to both questions (N in either language), the title's key, Cavalos from the menu.
  await TypeKeys(page, 'nn 3', 0, 'to Cavalos');
  const rows = await Rows(page);
  Expect(rows.some((row) => row.includes('PRESS A KEY')) && !rows.some((row) => row.includes('PRIME UMA TECLA')),
    'the game plays in English: Cavalos\' page asks to press a key', `Cavalos' page shows ${JSON.stringify(rows)}`);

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
}
for (const problem of problems) Fail(problem);
Finish('the page\'s language: all checks passed');
