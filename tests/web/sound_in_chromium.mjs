// The page's sound as it leaves the speaker's node in a real headless Chromium, against the headless PC's
// rendering of the same keys:
//   1. the opening answers, the whole title and entry 0: every change present and in order, each within
//      0.1 ms of its moment relative to the first, no sample step larger than the wave's own; entry 0's
//      click heard before the page ends;
//   2. the same with the page hidden for 2 s during the title's sound: the same once the silence it
//      inserted is taken out;
//   3. the first key's click whole in 20 of 20 loads;
//   4. the speaker's volume as the wave's gain, and no audio graph left once the player chose no sound.
//
// Usage: node sound_in_chromium.mjs PAGE_FOLDER PAGE_REFERENCE
// Exit 77 (skipped) when the page has not been built.

import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

const [pageFolder, referenceTool] = process.argv.slice(2);
if (!pageFolder || !referenceTool) {
  console.error('usage: node sound_in_chromium.mjs PAGE_FOLDER PAGE_REFERENCE');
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
const { LaunchChromium, ServeFolder } = harness;
const sound = await import('./sound_recording.mjs');

const work = mkdtempSync(path.join(tmpdir(), 'problemas-sound-'));
let failures = 0;
const Fail = (message) => { console.log(`FAIL: ${message}`); failures += 1; };
const Pass = (message) => console.log(`ok: ${message}`);

const kKeys = 'sS 0';
const references = [0, 1, 3].map((read) => sound.ReferenceWave(referenceTool, kKeys, read, work));
const kClickMs = 10;

function Judge(name, result, { holds = 0 } = {}) {
  if (!result.heard) {
    Fail(`${name}: nothing heard`);
    return false;
  }
  const errors = result.onsetErrorsMs.filter(Number.isFinite);
  const worst = errors.length ? Math.max(...errors) : 0;
  let right = true;
  if (result.missing > 0) {
    Fail(`${name}: ${result.missing} of ${result.onsetErrorsMs.length} changes not found`);
    right = false;
  }
  if (worst > 0.1) {
    Fail(`${name}: an onset ${worst.toFixed(3)} ms off its moment (${errors.filter((e) => e > 0.1).length} beyond 0.1 ms)`);
    right = false;
  }
  if (result.largestStep > result.referenceStep * 1.0001 + 1e-6) {
    Fail(`${name}: a sample step of ${result.largestStep.toFixed(4)}, the wave's own are at most ${result.referenceStep.toFixed(4)}`);
    right = false;
  }
  if (result.inserted.length !== holds) {
    Fail(`${name}: ${result.inserted.length} silences inserted, expected ${holds}`);
    right = false;
  }
  if (right) {
    Pass(`${name}: ${result.onsetErrorsMs.length} changes in order, worst onset ${worst.toFixed(3)} ms, largest step ` +
         `${result.largestStep.toFixed(4)} (the wave's own ${result.referenceStep.toFixed(4)})` +
         (holds ? `, ${(result.inserted[0].frames / 48).toFixed(1)} ms of silence taken out (${result.atHolds} ` +
                   'changes within the stop\'s own step)' : ''));
  }
  return right;
}

const FramesSoFar = sound.FramesSoFar;

async function PlayThrough(page, url, hide, other) {
  await page.goto(url, { waitUntil: 'load' });
  const marks = [];
  const until = (n, what, timeout = 60000) => harness.WaitUntilKeysTaken(page, n, what, timeout);
  await until(0, 'the sound question');
  marks.push(await FramesSoFar(page));
  await page.keyboard.press('s');
  await until(1, 'the colour question');
  await harness.WaitInPage(page, 'the sound to run', () => window.problemas.audio === 'running', 5000);
  marks.push(await FramesSoFar(page));
  await page.keyboard.press('S');
  if (hide) {
    await new Promise((resolve) => setTimeout(resolve, 4000));
    await other.bringToFront();
    await harness.WaitInPage(page, 'the page to count as hidden', () => window.problemas.hidden, 5000);
    await new Promise((resolve) => setTimeout(resolve, 2000));
    await page.bringToFront();
    await harness.WaitInPage(page, 'the page to count as shown', () => !window.problemas.hidden, 5000);
  }
  await until(2, 'the title to end', 90000);
  await page.keyboard.press('Space');
  await until(3, 'the menu');
  marks.push(await FramesSoFar(page));
  await page.keyboard.press('0');
  await harness.WaitInPage(page, 'the game to end', () => window.problemas.state === 'ended', 10000);
  await harness.WaitInPage(page, 'the sound to end', () => window.problemas.audio === 'ended', 3000);
  return { recording: await sound.RecordedFrames(page), marks };
}

const server = await ServeFolder(pageFolder);
const browser = await LaunchChromium();
try {
  const page = await browser.newPage();
  page.on('pageerror', (error) => Fail(`page error: ${error.message}`));
  await sound.InstallSoundTap(page);
  const other = await browser.newPage();
  await page.bringToFront();

  // 1. Straight through.
  {
    const { recording, marks } = await PlayThrough(page, server.pageUrl, false, other);
    Judge('the first answer\'s click', sound.CompareWithReference(recording, marks[0], references[0]));
    Judge('the second answer and the whole title', sound.CompareWithReference(recording, marks[1], references[1]));
    if (Judge('entry 0\'s click', sound.CompareWithReference(recording, marks[2], references[2]))) {
      Pass('entry 0\'s click was heard before the page ended');
    }
  }
  // 2. Hidden for 2 s during the title's sound.
  {
    const { recording, marks } = await PlayThrough(page, server.pageUrl, true, other);
    Judge('the title hidden for 2 s', sound.CompareWithReference(recording, marks[1], references[1], { holds: 1 }), { holds: 1 });
  }
  // 3. The first click, load after load.
  let whole = 0;
  const lengths = [];
  for (let load = 0; load < 20; ++load) {
    await page.goto(server.pageUrl, { waitUntil: 'load' });
    await harness.WaitUntilKeysTaken(page, 0, 'the sound question');
    const mark = await FramesSoFar(page);
    await page.keyboard.press('s');
    await harness.WaitUntilKeysTaken(page, 1, 'the colour question');
    await harness.WaitInPage(page, 'the sound to run', () => window.problemas.audio === 'running', 5000);
    await new Promise((resolve) => setTimeout(resolve, 250));
    const recording = await sound.RecordedFrames(page);
    const result = sound.CompareWithReference(recording, mark, references[0]);
    const length = sound.SoundLengthMs(recording, mark, 0.25);
    lengths.push(length);
    if (result.heard && result.missing === 0 && result.onsetErrorsMs.every((e) => e === 0) && Math.abs(length - kClickMs) < 0.1) ++whole;
  }
  // 4. The volume: half, set before the first key, halves the wave; the answer "no sound" leaves no
  //    audio graph running once its click is heard.
  {
    await page.goto(server.pageUrl, { waitUntil: 'load' });
    await page.evaluate(() => window.SetSpeakerVolume(0.5));
    await harness.WaitUntilKeysTaken(page, 0, 'the sound question');
    const mark = await FramesSoFar(page);
    await page.keyboard.press('s');
    await harness.WaitUntilKeysTaken(page, 1, 'the colour question');
    await new Promise((resolve) => setTimeout(resolve, 250));
    const halved = { wave: references[0].wave.map((sample) => sample * 0.5), changes: references[0].changes };
    const result = sound.CompareWithReference(await sound.RecordedFrames(page), mark, halved);
    if (result.heard && result.missing === 0 && result.onsetErrorsMs.every((e) => e === 0)) {
      Pass('SetSpeakerVolume(0.5): the first click is the wave at half its height, sample for sample');
    } else {
      Fail(`SetSpeakerVolume(0.5): the click is not the halved wave (${JSON.stringify(result.onsetErrorsMs)})`);
    }
  }
  {
    await page.goto(server.pageUrl, { waitUntil: 'load' });
    await harness.WaitUntilKeysTaken(page, 0, 'the sound question');
    const mark = await FramesSoFar(page);
    await page.keyboard.press('n');
    await harness.WaitUntilKeysTaken(page, 1, 'the colour question');
    await harness.WaitInPage(page, 'the audio to close', () => window.problemas.audio === 'ended', 3000)
      .then(() => Pass('answered "no sound", the page\'s audio closed'), (error) => Fail(error.message));
    const recording = await sound.RecordedFrames(page);
    const result = sound.CompareWithReference(recording, mark, references[0]);
    if (result.heard && result.missing === 0) Pass('answered "no sound", its own click was heard first');
    else Fail('answered "no sound", its click was not heard');
  }

  if (whole === 20) Pass(`the first click whole in 20 of 20 loads (${Math.min(...lengths).toFixed(2)} to ${Math.max(...lengths).toFixed(2)} ms)`);
  else Fail(`the first click whole in ${whole} of 20 loads (lengths ${lengths.map((l) => l.toFixed(2)).join(', ')} ms)`);
} finally {
  await browser.close();
  await server.close();
  rmSync(work, { recursive: true, force: true });
}
if (failures > 0) {
  console.log(`${failures} failure(s)`);
  process.exit(1);
}
console.log('the page sounds as the headless PC does');
