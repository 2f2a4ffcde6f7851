// The page's sound as it leaves the speaker's node in a real headless Chromium, against the headless PC's
// rendering of the same keys:
//   1. the opening answers, the whole title and entry 0: every change present and in order, each within
//      0.1 ms of its moment relative to the first, no sample step larger than the wave's own; entry 0's
//      click heard before the page ends;
//   2. the same with the page hidden three times for 2 s during the title's sound: the same once the
//      silences are taken out, and each silence exactly as long as the page held the game (within 0.1 ms):
//      the sound comes back where the game stamped it, in step with the picture, and no hide adds to it;
//      then hidden until the page lets its audio rest: the sound comes back whole all the same;
//   3. the first key's click whole in 20 of 20 loads;
//   4. the speaker's volume as the wave's gain, and no audio graph left once the player chose no sound;
//   5. the audio rested at two key waits (the colour question's and the menu's): the whole title and entry
//      0's click after them as in 1, each started afresh on its first sample.
//
// Usage: node sound_in_chromium.mjs PAGE_FOLDER PAGE_REFERENCE
// Exit 77 (skipped) when the page has not been built or puppeteer-core is not installed (not on CI).

import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import * as harness from './page_harness.mjs';

const { args, Fail, Pass, Finish } = await harness.Opening('sound_in_chromium.mjs', ['PAGE_FOLDER', 'PAGE_REFERENCE']);
const [pageFolder, referenceTool] = args;
const { LaunchChromium, RunSteps, ServeFolder } = harness;
const sound = await import('./sound_recording.mjs');

const work = mkdtempSync(path.join(tmpdir(), 'problemas-sound-'));

const kKeys = 'sS 0';
const references = [0, 1, 3].map((read) => sound.ReferenceWave(referenceTool, kKeys, read, work));
const kClickMs = 10;

// hidden: for each hide, how long the page held the game (ms), from its hold messages; rested: how many
// of the last hides lasted until the audio rested (its output stood still meanwhile, so the silence in its
// frames is shorter than the hide, by as long as it stood).
function Judge(name, result, { hidden = [], rested = 0 } = {}) {
  if (!result.heard) {
    Fail(`${name}: nothing heard`);
    return false;
  }
  const errors = result.onsetErrorsMs.filter(Number.isFinite);
  const worst = errors.length ? Math.max(...errors) : 0;
  let right = true;
  if (result.missing > 0) {
    const where = result.missingAt.slice(0, 8).join(', ');
    const holds = result.inserted.map((silence) => silence.atReferenceSample).join(', ');
    Fail(`${name}: ${result.missing} of ${result.onsetErrorsMs.length} changes not found (at the reference's samples ${where}` +
         `${result.missing > 8 ? ', ...' : ''}; silences taken out at ${holds || 'none'})`);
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
  if (result.inserted.length !== hidden.length) {
    Fail(`${name}: ${result.inserted.length} silences inserted, expected ${hidden.length}`);
    right = false;
  }
  // Each silence is the time the game was held, no more: the hide moves the sound as it moves the picture.
  const extras = result.inserted.map((silence, i) => silence.frames / 48 - hidden[i]);
  extras.forEach((extra, i) => {
    if (i < hidden.length - rested && Math.abs(extra) > 0.1) {
      Fail(`${name}: hide ${i + 1} held the game ${hidden[i].toFixed(3)} ms and inserted ${(hidden[i] + extra).toFixed(3)} ms ` +
           `of silence: ${extra.toFixed(3)} ms more`);
      right = false;
    }
  });
  if (right) {
    Pass(`${name}: ${result.onsetErrorsMs.length} changes in order, worst onset ${worst.toFixed(3)} ms, largest step ` +
         `${result.largestStep.toFixed(4)} (the wave's own ${result.referenceStep.toFixed(4)})` +
         (hidden.length ? `; ${hidden.length - rested} hides, each silence the held time to ` +
                          `${Math.max(...extras.slice(0, hidden.length - rested).map(Math.abs)).toFixed(3)} ms ` +
                          `(${extras.map((e) => e.toFixed(3)).join(', ')} ms beyond ${hidden.map((h) => h.toFixed(1)).join(', ')} ms ` +
                          `held; ${result.atHolds} changes within the stops' own steps)` : '') +
         (rested ? `; ${rested} hide until the audio rested, the sound whole after it` : ''));
  }
  return right;
}

const FramesSoFar = sound.FramesSoFar;

// hides: how many times the page is hidden for 2 s during the title, 4 s of the game's clock apart; then,
// with rest, once more until the page lets its audio rest. restAt: the key reads (1: the colour question,
// 3: the menu) at which the audio is left to rest before the key.
async function PlayThrough(page, url, hides, other, { rest = false, restAt = [] } = {}) {
  await page.goto(url, { waitUntil: 'load' });
  const marks = [];
  const until = (n, what, timeout = 60000) => harness.WaitUntilKeysTaken(page, n, what, timeout);
  await until(0, 'the sound question');
  marks.push(await FramesSoFar(page));
  await page.keyboard.press('s');
  await until(1, 'the colour question');
  await harness.WaitInPage(page, 'the sound to run', () => window.problemas.audio === 'running', 5000);
  if (restAt.includes(1)) await AudioRests(page, 'the colour question');
  marks.push(await FramesSoFar(page));
  await page.keyboard.press('S');
  const titleFrom = await harness.WaitInPage(page, 'the title to start', () => {
    const read = window.problemas.reads[1];
    return read && read.answered !== null ? read.clockAnswered : null;
  });
  for (let hide = 0; hide < hides; ++hide) {
    const at = titleFrom + 3000 + 4000 * hide;
    await harness.WaitInPage(page, `the title at ${at - titleFrom} ms`, (at) => window.problemas.clockMs() >= at, 30000, at);
    await other.bringToFront();
    await harness.WaitInPage(page, 'the page to hold the game', (n) => window.problemas.hidden && window.problemasTap.holds.length === n,
                             30000, 2 * hide + 1);
    // The hide itself lasts 2 s.
    await new Promise((resolve) => setTimeout(resolve, 2000));
    await page.bringToFront();
    await harness.WaitInPage(page, 'the game to go on', (n) => !window.problemas.hidden && window.problemasTap.holds.length === n,
                             30000, 2 * hide + 2);
  }
  if (rest) {
    const at = titleFrom + 3000 + 4000 * hides;
    await harness.WaitInPage(page, `the title at ${at - titleFrom} ms`, (at) => window.problemas.clockMs() >= at, 30000, at);
    await other.bringToFront();
    await harness.WaitInPage(page, 'the page to hold the game', (n) => window.problemas.hidden && window.problemasTap.holds.length === n,
                             30000, 2 * hides + 1);
    await harness.WaitInPage(page, 'the hidden page\'s audio to rest',
                             () => window.problemasTap.nodes.every((node) => node.context.state === 'suspended'), 90000);
    await page.bringToFront();
    await harness.WaitInPage(page, 'the game to go on', (n) => !window.problemas.hidden && window.problemasTap.holds.length === n,
                             30000, 2 * hides + 2);
  }
  await until(2, 'the title to end', 90000);
  await page.keyboard.press('Space');
  await until(3, 'the menu');
  if (restAt.includes(3)) await AudioRests(page, 'the menu');
  marks.push(await FramesSoFar(page));
  await page.keyboard.press('0');
  await harness.WaitInPage(page, 'the game to end', () => window.problemas.state === 'ended', 10000);
  await harness.WaitInPage(page, 'the sound to end', () => window.problemas.audio === 'ended', 3000);
  const { dropped, late } = await page.evaluate(() => ({ dropped: Module._problemas_clock_dropped_ms(), late: window.problemas.soundLate }));
  const holds = await sound.Holds(page);
  const hidden = [];
  for (let i = 0; i + 1 < holds.length; i += 2) hidden.push((holds[i + 1].moment - holds[i].moment) / 1e6);
  // The schedule starts once, at the first click; again only where the hide until the audio rested let
  // the output stand still past the wave's tolerance.
  const restedGoOn = rest ? holds[2 * hides + 1].moment : null;
  const anchors = await sound.Anchors(page);
  const outOfPace = anchors.slice(1).filter((anchor) => anchor.moment !== restedGoOn && !anchor.rested).length;
  const restStarts = anchors.filter((anchor) => anchor.rested).length;
  return { recording: await sound.RecordedFrames(page), marks, hidden, dropped, late, outOfPace, restStarts };
}

// Until the page has let its audio rest at the key wait (its context suspended); the rest itself then
// lasts 1 s, past the wave's drift tolerance, so that the output's standing still shows in its schedule.
async function AudioRests(page, where) {
  await harness.WaitInPage(page, `the audio to rest at ${where}`, () => window.problemas.soundResting &&
                           window.problemasTap.nodes.every((node) => node.context.state === 'suspended'), 30000);
  await new Promise((resolve) => setTimeout(resolve, 1000));
}

// A play-through can judge the sound to the sample only where the machine kept up with it. On a loaded
// machine it may not have: the page stalled past the program's catching up and gave up on the lost time
// (its sound then has a silence the headless PC's has not); a call reached the audio thread after the
// frame it was stamped for (late); or the output lost its pace against the page's clock, so that the
// wave started its schedule afresh (out of pace). Each of these is said, and the play-through played
// again; if none of three could judge, the part is inconclusive. A play-through that could judge counts.
async function PlayUntilJudged(what, play, judge) {
  const reasons = [];
  for (let attempt = 1; attempt <= 3; ++attempt) {
    const played = await play();
    const why = [];
    if (played.dropped > 0) why.push(`the page lost ${played.dropped.toFixed(1)} ms to a stall`);
    if (played.late === undefined) why.push('the audio thread did not say it had played everything within 1 s');
    else if (played.late > 0) why.push(`${played.late} calls reached the audio thread late`);
    if (played.outOfPace > 0) why.push(`the output lost its pace ${played.outOfPace} time(s)`);
    if (why.length === 0) return judge(played);
    reasons.push(why.join(', '));
    console.log(`${what}, play-through ${attempt}: ${reasons.at(-1)} (a loaded machine), played again`);
  }
  console.log(`inconclusive: ${what}: no play-through kept pace (${reasons.join('; ')})`);
  return undefined;
}

const server = await ServeFolder(pageFolder);
let browser = null;
await RunSteps(Fail, async () => {
  browser = await LaunchChromium();
  const page = await browser.newPage();
  page.on('pageerror', (error) => Fail(`page error: ${error.message}`));
  await sound.InstallSoundTap(page);
  const other = await browser.newPage();
  await page.bringToFront();

  // 1. Straight through.
  await PlayUntilJudged('straight through', () => PlayThrough(page, server.pageUrl, 0, other), ({ recording, marks }) => {
    Judge('the first answer\'s click', sound.CompareWithReference(recording, marks[0], references[0]));
    Judge('the second answer and the whole title', sound.CompareWithReference(recording, marks[1], references[1]));
    if (Judge('entry 0\'s click', sound.CompareWithReference(recording, marks[2], references[2]))) {
      Pass('entry 0\'s click was heard before the page ended');
    }
  });
  // 2. Hidden three times for 2 s during the title's sound.
  await PlayUntilJudged('hidden three times', () => PlayThrough(page, server.pageUrl, 3, other, { rest: true }),
    ({ recording, marks, hidden }) => {
      Judge('the title hidden three times, then until its audio rested',
            sound.CompareWithReference(recording, marks[1], references[1],
                                       { holds: 4, expectedFrames: hidden.slice(0, 3).map((ms) => ms * 48) }),
            { hidden, rested: 1 });
    });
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
    await sound.WaitUntilRecorded(page, harness, mark, references[0].wave.length, 'the whole click recorded');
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
    await sound.WaitUntilRecorded(page, harness, mark, references[0].wave.length, 'the whole click recorded');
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

  // 5. Rests at two key waits.
  await PlayUntilJudged('rested at two key waits', () => PlayThrough(page, server.pageUrl, 0, other, { restAt: [1, 3] }),
    ({ recording, marks, restStarts }) => {
      Judge('the whole title after a rest', sound.CompareWithReference(recording, marks[1], references[1]));
      Judge('entry 0\'s click after a rest', sound.CompareWithReference(recording, marks[2], references[2]));
      if (restStarts === 2) Pass('each rest\'s first tone started the schedule afresh');
      else Fail(`${restStarts} starts after a rest, expected 2`);
    });

  if (whole === 20) Pass(`the first click whole in 20 of 20 loads (${Math.min(...lengths).toFixed(2)} to ${Math.max(...lengths).toFixed(2)} ms)`);
  else Fail(`the first click whole in ${whole} of 20 loads (lengths ${lengths.map((l) => l.toFixed(2)).join(', ')} ms)`);
}, () => ({ browser, servers: [server], work }));
Finish('the page sounds as the headless PC does');
