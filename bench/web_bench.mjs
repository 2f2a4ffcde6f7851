// The page in headless Chromium, served from 127.0.0.1 as any static host would: the time from navigation
// to the first frame drawn, the title sequence's measured over nominal duration (from the answer to the
// colour question to the title's key read; the nominal is the headless PC's program time between the
// two), the frames drawn during it, and what the page weighs (problemas.wasm and problemas.js, plain and
// gzip -9).
//
// Usage: node bench/web_bench.mjs PAGE_FOLDER PAGE_REFERENCE [runs]
//   (after scripts/test.sh: node bench/web_bench.mjs dist/web build/test/tests/page_reference 3)

import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { LaunchChromium, ServeFolder, WaitInPage, WaitUntilKeysTaken } from '../tests/web/page_harness.mjs';

const kTargetRatio = 1.001;
const kTargetFirstFrameMs = 300;
const kTargetGzipBytes = 200 * 1024;

const [pageFolder, referenceTool, runsText] = process.argv.slice(2);
const runs = Number(runsText ?? 1);
if (!pageFolder || !referenceTool || !(runs >= 1)) {
  console.error('usage: node bench/web_bench.mjs PAGE_FOLDER PAGE_REFERENCE [runs]');
  process.exit(2);
}

// The program time from the colour question's key read to the title's, on the headless PC.
function NominalTitleMs() {
  const reads = execFileSync(referenceTool, ['tones', Buffer.from('sS').toString('hex')], { encoding: 'utf8' })
    .split('\n').filter((line) => line.startsWith('read ')).map((line) => Number(line.split(' ')[1]));
  if (reads.length < 3) throw new Error(`the headless PC read ${reads.length} keys, not 3`);
  return reads[2] - reads[1];
}

function Weights() {
  let plain = 0;
  let gzip = 0;
  const rows = [];
  for (const name of readdirSync(pageFolder).sort()) {
    const bytes = readFileSync(path.join(pageFolder, name));
    const packed = gzipSync(bytes, { level: 9 }).length;
    plain += bytes.length;
    gzip += packed;
    rows.push(`  ${name.padEnd(16)} ${String(bytes.length).padStart(9)} B  gzip ${String(packed).padStart(8)} B`);
  }
  return { plain, gzip, rows };
}

const nominalMs = NominalTitleMs();
const weights = Weights();
console.log(`page ${pageFolder}:`);
for (const row of weights.rows) console.log(row);
console.log(`  in all            ${String(weights.plain).padStart(9)} B  gzip ${String(weights.gzip).padStart(8)} B`);
console.log(`title sequence in headless Chromium, nominal ${nominalMs} ms from the answer to the key read`);
console.log(`${'run'.padStart(3)} ${'first frame ms'.padStart(14)} ${'measured ms'.padStart(11)} ` +
            `${'ratio'.padStart(9)} ${'frames'.padStart(6)} ${'frames/s'.padStart(8)} sound`);

const server = await ServeFolder(pageFolder);
const browser = await LaunchChromium();
let worstRatio = 0;
let worstFirstFrame = 0;
try {
  for (let run = 1; run <= runs; ++run) {
    const page = await browser.newPage();
    await page.goto(server.pageUrl, { waitUntil: 'load' });
    await WaitInPage(page, 'the first frame', () => window.problemas.firstFrameAt !== null, 30000);
    const firstFrame = await page.evaluate(() => window.problemas.firstFrameAt);
    await WaitUntilKeysTaken(page, 0, 'the sound question');
    await page.keyboard.press('s');
    await WaitUntilKeysTaken(page, 1, 'the colour question');
    await page.keyboard.press('S');
    await WaitInPage(page, 'the title to start', () => window.problemas.reads[1].answered !== null, 30000);
    const framesAtStart = await page.evaluate(() => window.problemas.frames);
    const titleRead = await WaitUntilKeysTaken(page, 2, 'the title to end');
    const [answered, framesAtEnd, audio] = await page.evaluate(
      () => [window.problemas.reads[1].answered, window.problemas.frames, window.problemas.audio]);
    const measured = titleRead.asked - answered;
    const ratio = measured / nominalMs;
    const frames = framesAtEnd - framesAtStart;
    worstRatio = Math.max(worstRatio, ratio);
    worstFirstFrame = Math.max(worstFirstFrame, firstFrame);
    console.log(`${String(run).padStart(3)} ${firstFrame.toFixed(1).padStart(14)} ${measured.toFixed(2).padStart(11)} ` +
                `${ratio.toFixed(6).padStart(9)} ${String(frames).padStart(6)} ` +
                `${(frames / (measured / 1000)).toFixed(1).padStart(8)} ${audio}`);
    await page.close();
  }
} finally {
  await browser.close();
  await server.close();
}
const verdict = (met) => (met ? 'met' : 'MISSED');
console.log(`worst measured / nominal: ${worstRatio.toFixed(6)} (target <= ${kTargetRatio}): ${verdict(worstRatio <= kTargetRatio)}`);
console.log(`worst first frame: ${worstFirstFrame.toFixed(1)} ms (target <= ${kTargetFirstFrameMs}): ` +
            verdict(worstFirstFrame <= kTargetFirstFrameMs));
console.log(`page gzip: ${weights.gzip} B (target < ${kTargetGzipBytes}): ${verdict(weights.gzip < kTargetGzipBytes)}`);
process.exit(worstRatio <= kTargetRatio && worstFirstFrame <= kTargetFirstFrameMs && weights.gzip < kTargetGzipBytes ? 0 : 1);
