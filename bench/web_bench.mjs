// The page in headless Chromium, served from 127.0.0.1 as any static host would: the time from navigation
// to the first frame drawn, the title sequence's measured over nominal duration (from the answer to the
// colour question to the title's key read; the nominal is the headless PC's program time between the
// two), the frames drawn during it, and what the page weighs (problemas.wasm and problemas.js, plain and
// gzip -9). Then what the page costs at rest and in the title, for the title, the menu waiting for a key
// and a problem's prompt (Travessia's), at 1280 x 800 and at 1920 x 1080 with a device scale of 2, each
// over PROBLEMAS_BENCH_SECONDS (20 s): the main thread's task time (Chrome's own TaskDuration), the CPU
// time of the renderer and GPU processes (from /proc), the program's wake-ups and the pictures it drew a
// second; beside them a minimal page that only blinks a cursor, measured in the same browser.
//
// Then the page at rest in each engine beside Chromium's (PROBLEMAS_BENCH_ENGINES, by default chromium
// firefox webkit), sound on: the menu waiting for a key at 1280 x 800, measured once the page has let its
// audio rest (or, a page that never rests, after as long), against the blinking page in the same engine
// and against one that blinks every 550 ms: every process of the browser's own counted (WebKit's
// MiniBrowser on its X server, compositing off where there is no GPU), their CPU and their wake-ups (the
// time their threads ran and the times the kernel put one on a core, from each thread's schedstat), over
// the same seconds, the page and the blinking page by turns PROBLEMAS_BENCH_REST_ROUNDS (3) times, and
// the ratios with their median. Then, in each engine, the memory of all its processes (their resident set,
// and its anonymous part), each measurement in a browser of its own: from the start (the menu after the
// first title play, PROBLEMAS_BENCH_SETTLE_SECONDS (60 s) later) at rest over PROBLEMAS_BENCH_MEMORY_SECONDS
// (180 s; 0: not measured), read every minute, and after three more title plays (the page reloaded and
// played up to the menu), each read once settled; beside each, the blinking page put through the same
// steps (loaded again as often), so that what the engine keeps of itself is told apart from the page's.
//
// With --sound, also the page's sound as the speaker's node gives it (recorded inside the page, against the
// headless PC's rendering): the onset errors of the title's changes relative to its first (median, p99,
// max) over 5 runs, unloaded and loaded (three `yes` per core), and the first click's length over 20 loads.
//
// Usage: node bench/web_bench.mjs PAGE_FOLDER PAGE_REFERENCE [runs] [--sound]
//   (after scripts/test.sh: node bench/web_bench.mjs dist/web build/test/tests/page_reference 3)
// PROBLEMAS_BENCH_HEADFUL=1 opens a real browser window instead of headless (under xvfb-run: headless
// Chromium's software compositor costs a page more than a real window's); PROBLEMAS_BENCH_SECONDS=0
// skips the CPU figures (the memory's are taken still), PROBLEMAS_BENCH_CPU=0 only Chromium's phase by phase.

import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { brotliCompressSync, constants as zlibConstants, gzipSync } from 'node:zlib';
import { LaunchChromium, LaunchEngine, ServeFolder, WaitInPage, WaitUntilKeysTaken } from '../tests/web/page_harness.mjs';

const kTargetRatio = 1.001;
const kTargetFirstFrameMs = 300;
const kTargetGzipBytes = 200 * 1024;
// The game's cursor blink: 8.75 edges a second.
const kGameBlinkMs = 8000 / 70;
// The slow blinker the first figures were taken against: an edge every 550 ms.
const kSlowBlinkMs = 550;
// At rest, the page's CPU and wake-ups over the blinking page's at the game's rate, at most.
const kTargetRestRatio = 1.1;
// The memory: each reading is the median of so many samples a second apart; the title played so many
// times after the start.
const kMemorySamplesEach = 5;
const kPlaysAgain = 3;

function Sleep(ms) {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

const soundFigures = process.argv.includes('--sound');
const [pageFolder, referenceTool, runsText] = process.argv.slice(2).filter((argument) => argument !== '--sound');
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
  let brotli = 0;
  const rows = [];
  for (const name of readdirSync(pageFolder).sort()) {
    const bytes = readFileSync(path.join(pageFolder, name));
    const packed = gzipSync(bytes, { level: 9 }).length;
    const squeezed = brotliCompressSync(bytes, { params: { [zlibConstants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    plain += bytes.length;
    gzip += packed;
    brotli += squeezed;
    rows.push(`  ${name.padEnd(16)} ${String(bytes.length).padStart(9)} B  gzip ${String(packed).padStart(8)} B  ` +
              `brotli ${String(squeezed).padStart(8)} B`);
  }
  return { plain, gzip, brotli, rows };
}

const nominalMs = NominalTitleMs();
const weights = Weights();
console.log(`page ${pageFolder}:`);
for (const row of weights.rows) console.log(row);
console.log(`  in all            ${String(weights.plain).padStart(9)} B  gzip ${String(weights.gzip).padStart(8)} B  ` +
            `brotli ${String(weights.brotli).padStart(8)} B`);
console.log(`title sequence in headless Chromium, nominal ${nominalMs} ms from the answer to the key read`);
console.log(`${'run'.padStart(3)} ${'first frame ms'.padStart(14)} ${'measured ms'.padStart(11)} ` +
            `${'ratio'.padStart(9)} ${'frames'.padStart(6)} ${'frames/s'.padStart(8)} sound`);

const headful = process.env.PROBLEMAS_BENCH_HEADFUL === '1';
const phaseSeconds = Number(process.env.PROBLEMAS_BENCH_SECONDS ?? 20);
const server = await ServeFolder(pageFolder);
const browser = await LaunchChromium({ headless: !headful });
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
  if (phaseSeconds > 0 && process.env.PROBLEMAS_BENCH_CPU !== '0') await CpuFigures();
  if (phaseSeconds > 0) await EngineRestFigures();
  await MemoryFigures();
} finally {
  await browser.close();
  await server.close();
}
// ---- What the page costs, phase by phase ----

// The cumulative CPU seconds (user and system) of a process, from its own accounting.
function ProcessCpuSeconds(pid) {
  try {
    const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').replace(/^.*\) /, '').split(' ');
    // After the command: state is field 3, utime 14 and stime 15 (counted from 1).
    return (Number(fields[11]) + Number(fields[12])) / 100;
  } catch {
    return 0;
  }
}

// The browser's renderer and GPU processes, as the browser names them.
async function ChromiumProcesses(browserSession) {
  const { processInfo } = await browserSession.send('SystemInfo.getProcessInfo');
  return {
    renderer: processInfo.filter((info) => info.type === 'renderer').map((info) => info.id),
    gpu: processInfo.filter((info) => info.type === 'GPU').map((info) => info.id),
  };
}

async function Sample(page, session, browserSession, withProgram) {
  const { metrics } = await session.send('Performance.getMetrics');
  const task = metrics.find((metric) => metric.name === 'TaskDuration').value;
  const processes = await ChromiumProcesses(browserSession);
  const each = (pids) => new Map(pids.map((pid) => [pid, ProcessCpuSeconds(pid)]));
  const counts = withProgram ? await page.evaluate(() => [window.problemas.wakes, window.problemas.frames]) : [0, 0];
  return { at: performance.now(), task, renderer: each(processes.renderer), gpu: each(processes.gpu),
           wakes: counts[0], frames: counts[1] };
}

// The CPU seconds that the processes alive at both samples spent between them: a process that ended or
// began in between (an earlier page's renderer) would count its whole life.
function CpuBetween(before, after) {
  let seconds = 0;
  for (const [pid, cpu] of after) if (before.has(pid)) seconds += cpu - before.get(pid);
  return seconds;
}

async function MeasurePhase(page, session, browserSession, withProgram) {
  const before = await Sample(page, session, browserSession, withProgram);
  await Sleep(phaseSeconds * 1000);
  const after = await Sample(page, session, browserSession, withProgram);
  const seconds = (after.at - before.at) / 1000;
  const percent = (key) => (100 * (after[key] - before[key])) / seconds;
  const cpuPercent = (key) => (100 * CpuBetween(before[key], after[key])) / seconds;
  return { seconds, task: percent('task'), renderer: cpuPercent('renderer'), gpu: cpuPercent('gpu'),
           wakes: (after.wakes - before.wakes) / seconds, frames: (after.frames - before.frames) / seconds };
}

// A page that only blinks a cursor (by default the way the game's does) on a canvas the compositor
// enlarges: what a page costs this browser at the least.
function BlinkPage(edgeMs = kGameBlinkMs) {
  return `<!DOCTYPE html><html><head><meta charset="utf-8"><style>
html, body { margin: 0; height: 100%; background: #000; overflow: hidden; }
canvas { width: 100%; height: 100%; display: block; object-fit: contain; }
</style></head><body><canvas width="720" height="400"></canvas><script>
const context = document.querySelector('canvas').getContext('2d');
let on = false;
setInterval(() => {
  on = !on;
  context.fillStyle = on ? '#aaa' : '#000';
  context.fillRect(9, 13, 9, 2);
}, ${edgeMs});
</script></body></html>`;
}

async function CpuFigures() {
  const blinkFolder = mkdtempSync(path.join(tmpdir(), 'problemas-blink-'));
  writeFileSync(path.join(blinkFolder, 'index.html'), BlinkPage());
  const blinkServer = await ServeFolder(blinkFolder);
  const browserSession = await browser.target().createCDPSession();
  const configurations = [
    { name: '1280 x 800', width: 1280, height: 800, deviceScaleFactor: 1 },
    { name: '1920 x 1080 at 2', width: 1920, height: 1080, deviceScaleFactor: 2 },
  ];
  console.log(`\nCPU of one core, ${headful ? 'a real browser window' : 'headless'}, ${phaseSeconds} s a phase ` +
              '(task: the main thread\'s; renderer, GPU: the processes\')');
  console.log(`${'size'.padEnd(18)} ${'phase'.padEnd(16)} ${'task %'.padStart(7)} ${'renderer %'.padStart(10)} ` +
              `${'GPU %'.padStart(6)} ${'wakes/s'.padStart(8)} ${'frames/s'.padStart(8)}`);
  const row = (configuration, phase, figures) => console.log(
    `${configuration.name.padEnd(18)} ${phase.padEnd(16)} ${figures.task.toFixed(2).padStart(7)} ` +
    `${figures.renderer.toFixed(2).padStart(10)} ${figures.gpu.toFixed(2).padStart(6)} ` +
    `${figures.wakes.toFixed(1).padStart(8)} ${figures.frames.toFixed(1).padStart(8)}`);
  try {
    for (const configuration of configurations) {
      const viewport = { width: configuration.width, height: configuration.height,
                         deviceScaleFactor: configuration.deviceScaleFactor };
      const blink = await browser.newPage();
      await blink.setViewport(viewport);
      await blink.goto(blinkServer.url, { waitUntil: 'load' });
      const blinkSession = await blink.createCDPSession();
      await blinkSession.send('Performance.enable');
      row(configuration, 'blinking page', await MeasurePhase(blink, blinkSession, browserSession, false));
      await blink.close();

      const page = await browser.newPage();
      await page.setViewport(viewport);
      await page.goto(server.pageUrl, { waitUntil: 'load' });
      const session = await page.createCDPSession();
      await session.send('Performance.enable');
      await WaitUntilKeysTaken(page, 0, 'the sound question');
      await page.keyboard.press('s');
      await WaitUntilKeysTaken(page, 1, 'the colour question');
      await page.keyboard.press('S');
      await WaitInPage(page, 'the title to start', () => window.problemas.reads[1].answered !== null, 30000);
      row(configuration, 'title', await MeasurePhase(page, session, browserSession, true));
      await WaitUntilKeysTaken(page, 2, 'the title to end');
      await page.keyboard.press('Space');
      await WaitUntilKeysTaken(page, 3, 'the menu');
      row(configuration, 'menu, key wait', await MeasurePhase(page, session, browserSession, true));
      await page.keyboard.press('1');
      await WaitUntilKeysTaken(page, 4, "Travessia's page");
      await page.keyboard.press('Space');
      await WaitUntilKeysTaken(page, 5, "Travessia's prompt");
      row(configuration, 'problem prompt', await MeasurePhase(page, session, browserSession, true));
      const memory = await page.evaluate(() => (window.problemas.memoryBytes ? window.problemas.memoryBytes() : 0));
      if (memory) console.log(`${''.padEnd(18)} the program's memory: ${(memory / 1048576).toFixed(1)} MB`);
      await page.close();
    }
  } finally {
    await blinkServer.close();
    rmSync(blinkFolder, { recursive: true, force: true });
  }
}

const verdict = (met) => (met ? 'met' : 'MISSED');
console.log(`worst measured / nominal: ${worstRatio.toFixed(6)} (target <= ${kTargetRatio}): ${verdict(worstRatio <= kTargetRatio)}`);
console.log(`worst first frame: ${worstFirstFrame.toFixed(1)} ms (target <= ${kTargetFirstFrameMs}): ` +
            verdict(worstFirstFrame <= kTargetFirstFrameMs));
console.log(`page gzip: ${weights.gzip} B (target < ${kTargetGzipBytes}): ${verdict(weights.gzip < kTargetGzipBytes)}`);
if (soundFigures) await SoundFigures();

// Every process under pid (pid too), from /proc.
function ProcessTree(pid) {
  const children = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const parent = Number(readFileSync(`/proc/${name}/stat`, 'utf8').replace(/^.*\) /, '').split(' ')[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(name));
    } catch {}
  }
  const tree = [];
  for (const queue = [pid]; queue.length > 0;) {
    const next = queue.pop();
    tree.push(next);
    queue.push(...(children.get(next) ?? []));
  }
  return tree;
}

// Each thread of a process, from its schedstat: the time it has run on a core (nanoseconds, so that a
// phase of a few percent of a core is not counted in 10 ms ticks) and the times the kernel has put it on a
// core (each a wake-up, or a thread's turn after another's).
function ThreadSchedule(pid) {
  const threads = new Map();
  try {
    for (const thread of readdirSync(`/proc/${pid}/task`)) {
      try {
        const fields = readFileSync(`/proc/${pid}/task/${thread}/schedstat`, 'utf8').trim().split(' ');
        threads.set(`${pid}/${thread}`, { seconds: Number(fields[0]) / 1e9, wakes: Number(fields[2]) });
      } catch {}
    }
  } catch {}
  return threads;
}

// The CPU (percent of one core) and the wake-ups a second of every process under root, over the phase:
// its threads alive at both samples (one that ended would count its whole life, as a process would).
async function MeasureTree(root) {
  const threads = () => new Map(ProcessTree(root).flatMap((pid) => [...ThreadSchedule(pid)]));
  const before = { at: performance.now(), threads: threads() };
  await Sleep(phaseSeconds * 1000);
  const after = { at: performance.now(), threads: threads() };
  const seconds = (after.at - before.at) / 1000;
  let cpu = 0;
  let wakes = 0;
  for (const [thread, schedule] of after.threads) {
    const earlier = before.threads.get(thread);
    if (!earlier) continue;
    cpu += schedule.seconds - earlier.seconds;
    wakes += schedule.wakes - earlier.wakes;
  }
  return { cpu: (100 * cpu) / seconds, wakes: wakes / seconds };
}

// The page from its start to the menu: both questions answered, the title played, the menu waiting for a
// key, and the audio rested (or, a page that never rests it, as long as the page takes to). Played again,
// the page is reloaded: a navigation would leave the page before in the engine's back-forward cache
// (WebKit keeps it there, its program and memory whole), which a player who reloads never has.
async function PlayToMenu(page, again = false) {
  if (again) await page.reload({ waitUntil: 'load' });
  else await page.goto(server.pageUrl, { waitUntil: 'load' });
  await WaitUntilKeysTaken(page, 0, 'the sound question');
  await page.keyboard.press('s');
  await WaitUntilKeysTaken(page, 1, 'the colour question');
  await page.keyboard.press('S');
  await WaitUntilKeysTaken(page, 2, 'the title to end', 120000);
  await page.keyboard.press(' ');
  await WaitUntilKeysTaken(page, 3, 'the menu');
  const restDeadline = performance.now() + 5000;
  while (performance.now() < restDeadline && !(await page.evaluate(() => window.problemas.soundResting === true))) {
    await Sleep(100);
  }
}

// The page at rest at the menu, sound on, against the blinking pages (the game's rate and 550 ms), in each
// engine.
async function EngineRestFigures() {
  const engines = (process.env.PROBLEMAS_BENCH_ENGINES ?? 'chromium firefox webkit').split(/\s+/).filter(Boolean);
  const restRounds = Math.max(1, Number(process.env.PROBLEMAS_BENCH_REST_ROUNDS ?? 3));
  console.log(`\nAt rest (the menu waiting for a key, sound on, 1280 x 800), every process of the browser, ` +
              `${phaseSeconds} s a phase: CPU of one core and wake-ups a second, the page's over the blinking pages' ` +
              `(the game's ${(1000 / kGameBlinkMs).toFixed(2)} edges a second, and one every ${kSlowBlinkMs} ms)`);
  const blinkFolder = mkdtempSync(path.join(tmpdir(), 'problemas-blink-'));
  writeFileSync(path.join(blinkFolder, 'index.html'), BlinkPage());
  writeFileSync(path.join(blinkFolder, 'slow.html'), BlinkPage(kSlowBlinkMs));
  const blinkServer = await ServeFolder(blinkFolder);
  const figures = (figure) => `${figure.cpu.toFixed(2).padStart(6)} % ${figure.wakes.toFixed(0).padStart(6)} wake-ups/s`;
  const ratios = (figure, against) =>
    `CPU ${(figure.cpu / against.cpu).toFixed(2)}, wake-ups ${(figure.wakes / against.wakes).toFixed(2)}`;
  try {
    for (const engine of engines) {
      let engineBrowser = null;
      try {
        engineBrowser = await LaunchEngine(engine);
        const root = engine === 'webkit' ? engineBrowser.driver.pid : engineBrowser.process().pid;
        // One page (WebKit's driver gives one window), once the browser has settled from its start; the
        // blinking page and the game by turns, PROBLEMAS_BENCH_REST_ROUNDS times, so that what the machine's
        // other work costs a phase falls on both alike, and the ratios' median.
        const page = await engineBrowser.newPage();
        await page.setViewport({ width: 1280, height: 800 });
        await page.goto(blinkServer.url, { waitUntil: 'load' });
        await Sleep(5000);
        const cpuRatios = [];
        const wakeRatios = [];
        for (let round = 1; round <= restRounds; ++round) {
          if (round > 1) {
            await page.goto(blinkServer.url, { waitUntil: 'load' });
            await Sleep(2000);
          }
          const blinking = await MeasureTree(root);
          await PlayToMenu(page);
          const counts = await page.evaluate(() => [window.problemas.wakes, window.problemas.frames]);
          const at = performance.now();
          const resting = await MeasureTree(root);
          const seconds = (performance.now() - at) / 1000;
          const [audio, rested, countsAfter] = await page.evaluate(
            () => [window.problemas.audio, window.problemas.soundResting === true, [window.problemas.wakes, window.problemas.frames]]);
          cpuRatios.push(resting.cpu / blinking.cpu);
          wakeRatios.push(resting.wakes / blinking.wakes);
          console.log(`  ${engine.padEnd(9)} blinking page ${figures(blinking)}; the page ${figures(resting)}; ` +
                      `ratios ${ratios(resting, blinking)}; the program woke ` +
                      `${((countsAfter[0] - counts[0]) / seconds).toFixed(1)}/s, drew ` +
                      `${((countsAfter[1] - counts[1]) / seconds).toFixed(1)}/s, audio '${audio}'${rested ? ' resting' : ''}`);
          if (round === 1) {
            await page.goto(new URL('slow.html', blinkServer.url).href, { waitUntil: 'load' });
            await Sleep(2000);
            const slow = await MeasureTree(root);
            console.log(`  ${''.padEnd(9)} ${kSlowBlinkMs} ms blinking page ${figures(slow)}; ratios ${ratios(resting, slow)}`);
          }
        }
        const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
        const cpuMedian = median(cpuRatios);
        const wakeMedian = median(wakeRatios);
        console.log(`  ${engine.padEnd(9)} over ${restRounds} rounds, the page over the blinking page: CPU median ` +
                    `${cpuMedian.toFixed(2)} (${cpuRatios.map((ratio) => ratio.toFixed(2)).join(' ')}), wake-ups median ` +
                    `${wakeMedian.toFixed(2)} (${wakeRatios.map((ratio) => ratio.toFixed(2)).join(' ')}), target <= ` +
                    `${kTargetRestRatio}: ${cpuMedian <= kTargetRestRatio && wakeMedian <= kTargetRestRatio ? 'met' : 'MISSED'}`);
      } catch (error) {
        console.log(`  ${engine.padEnd(9)} not measured: ${error.message}`);
      } finally {
        if (engineBrowser) await engineBrowser.close();
      }
    }
  } finally {
    await blinkServer.close();
    rmSync(blinkFolder, { recursive: true, force: true });
  }
}

// ---- The memory of every engine's processes, at rest and over title plays ----

// A change in bytes as signed MB.
function Megabytes(bytes) {
  const text = (bytes / 1048576).toFixed(2);
  return `${text.startsWith('-') ? '' : '+'}${text}`;
}

// A process's name and memory in bytes, resident and anonymous (what it allocated, not the files it maps:
// unlike the proportional or private sets, it does not move as other processes that share its libraries,
// the other browsers measured at the same time, come and go); null once it has ended.
function ProcessMemory(pid) {
  try {
    const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
    const field = (name) => Number((rollup.match(new RegExp(`^${name}:\\s+(\\d+) kB`, 'm')) ?? [0, 0])[1]) * 1024;
    return { name: readFileSync(`/proc/${pid}/comm`, 'utf8').trim(), rss: field('Rss'), anon: field('Anonymous') };
  } catch {
    return null;
  }
}

function TreeMemory(root) {
  const total = { rss: 0, anon: 0, byName: new Map() };
  for (const pid of ProcessTree(root)) {
    const memory = ProcessMemory(pid);
    if (!memory) continue;
    total.rss += memory.rss;
    total.anon += memory.anon;
    total.byName.set(memory.name, (total.byName.get(memory.name) ?? 0) + memory.rss);
  }
  return total;
}

// What the page holds, as far as the engine lets a page or its driver look: the wasm memory, the
// document's elements, the narration log's entries, the audio's state; in Chromium (through its own
// protocol) the JS heap once collected, the DOM nodes and the event listeners.
async function InsideFigures(page, session) {
  const inside = await page.evaluate(() => ({
    wasm: window.problemas && window.problemas.memoryBytes ? window.problemas.memoryBytes() : 0,
    elements: document.getElementsByTagName('*').length,
    told: document.getElementById('told') ? document.getElementById('told').childElementCount : 0,
    audio: window.problemas ? `${window.problemas.audio}${window.problemas.soundResting ? ' resting' : ''}` : '',
  }));
  if (session) {
    await session.send('HeapProfiler.collectGarbage');
    const { metrics } = await session.send('Performance.getMetrics');
    const metric = (name) => (metrics.find((each) => each.name === name) ?? { value: 0 }).value;
    Object.assign(inside, { heap: metric('JSHeapUsedSize'), nodes: metric('Nodes'), listeners: metric('JSEventListeners') });
  }
  return inside;
}

// One reading: kMemorySamplesEach samples a second apart, the median's figures (by resident set) and the
// spread of the resident set among them; then what the page holds.
async function MemoryReading(root, page, session) {
  const samples = [];
  for (let i = 0; i < kMemorySamplesEach; ++i) {
    if (i > 0) await Sleep(1000);
    samples.push(TreeMemory(root));
  }
  samples.sort((a, b) => a.rss - b.rss);
  const median = samples[Math.floor(samples.length / 2)];
  return { ...median, at: performance.now(), spread: samples.at(-1).rss - samples[0].rss,
           inside: await InsideFigures(page, session) };
}

// One measurement in a browser of its own: the subject loaded, let settle, read (the start), then either
// read at every minute of memorySeconds at rest, or loaded again kPlaysAgain times, each read once settled.
async function MeasureMemory(engine, subject, kind, memorySeconds, settleSeconds) {
  const browser = await LaunchEngine(engine);
  try {
    const root = engine === 'webkit' ? browser.driver.pid : browser.process().pid;
    const page = await browser.newPage();
    await page.setViewport({ width: 1280, height: 800 });
    const session = engine === 'chromium' ? await page.createCDPSession() : null;
    if (session) await session.send('Performance.enable');
    await subject.arrive(page);
    await Sleep(settleSeconds * 1000);
    const start = await MemoryReading(root, page, session);
    const readings = [];
    if (kind === 'rest') {
      const minutes = Math.max(1, Math.round(memorySeconds / 60));
      for (let minute = 1; minute <= minutes; ++minute) {
        await Sleep((memorySeconds * 1000) / minutes);
        readings.push(await MemoryReading(root, page, session));
      }
    } else {
      for (let play = 1; play <= kPlaysAgain; ++play) {
        await subject.again(page);
        await Sleep(settleSeconds * 1000);
        readings.push(await MemoryReading(root, page, session));
      }
    }
    return { start, readings };
  } finally {
    await browser.close();
  }
}

// The least-squares slope of a measurement's resident set over its readings, in bytes a second.
function Trend(result) {
  const points = [result.start, ...result.readings].map((reading) => [(reading.at - result.start.at) / 1000, reading.rss]);
  const meanX = points.reduce((sum, [x]) => sum + x, 0) / points.length;
  const meanY = points.reduce((sum, [, y]) => sum + y, 0) / points.length;
  const covariance = points.reduce((sum, [x, y]) => sum + (x - meanX) * (y - meanY), 0);
  const variance = points.reduce((sum, [x]) => sum + (x - meanX) ** 2, 0);
  return variance > 0 ? covariance / variance : 0;
}

// The memory of every process of each engine's browser (PROBLEMAS_BENCH_ENGINES), the page's against a
// trivial page's put through the same steps (the blinking page, loaded again as often and left as long as a
// play takes): what the engine itself keeps per load is told apart from what the page keeps. The start is
// the menu after the first title play and PROBLEMAS_BENCH_SETTLE_SECONDS (60 s); from there, at rest over
// PROBLEMAS_BENCH_MEMORY_SECONDS (180 s; 0: not measured), read each minute, and after each of three more
// title plays (the page reloaded and played to the menu), read once settled. Each measurement has a fresh
// browser, and all of them run at once (memory is each browser's own; the machine's load only slows them).
async function MemoryFigures() {
  const memorySeconds = Number(process.env.PROBLEMAS_BENCH_MEMORY_SECONDS ?? 180);
  const settleSeconds = Number(process.env.PROBLEMAS_BENCH_SETTLE_SECONDS ?? 60);
  if (!(memorySeconds > 0)) return;
  const engines = (process.env.PROBLEMAS_BENCH_ENGINES ?? 'chromium firefox webkit').split(/\s+/).filter(Boolean);
  const blinkFolder = mkdtempSync(path.join(tmpdir(), 'problemas-blink-'));
  writeFileSync(path.join(blinkFolder, 'index.html'), BlinkPage());
  const blinkServer = await ServeFolder(blinkFolder);
  // As long as the program takes from its load to the menu (its time to the title's key read, and a margin
  // for the page's load and the keys).
  const playMs = nominalMs + 5000;
  const subjects = {
    page: { arrive: (page) => PlayToMenu(page), again: (page) => PlayToMenu(page, true) },
    blink: {
      arrive: async (page) => { await page.goto(blinkServer.url, { waitUntil: 'load' }); await Sleep(playMs); },
      again: async (page) => { await page.reload({ waitUntil: 'load' }); await Sleep(playMs); },
    },
  };
  console.log(`\nMemory of every process of the browser (resident set; its anonymous part beside it), MB from the start ` +
              `(the menu after the first title play and ${settleSeconds} s), each reading the median of ` +
              `${kMemorySamplesEach} samples a second apart (± their spread); the page against the blinking page ` +
              `put through the same steps; a fresh browser for each`);
  const jobs = engines.flatMap((engine) => ['rest', 'plays'].flatMap((kind) => ['page', 'blink'].map((name) => ({
    engine, kind, name,
    result: MeasureMemory(engine, subjects[name], kind, memorySeconds, settleSeconds).catch((error) => ({ error })),
  }))));
  try {
    for (const job of jobs) job.result = await job.result;
  } finally {
    await blinkServer.close();
    rmSync(blinkFolder, { recursive: true, force: true });
  }
  const minutes = Math.max(1, Math.round(memorySeconds / 60));
  for (const engine of engines) {
    for (const kind of ['rest', 'plays']) {
      const [mine, blink] = ['page', 'blink'].map((name) => jobs.find((job) => job.engine === engine && job.kind === kind &&
                                                                         job.name === name).result);
      const what = kind === 'rest' ? `at rest ${memorySeconds} s` : `${kPlaysAgain} plays again`;
      if (mine.error || blink.error) {
        console.log(`  ${engine.padEnd(9)} ${what}: not measured: ${(mine.error ?? blink.error).message}`);
        continue;
      }
      const label = (i) => (kind === 'rest' ? `${(((i + 1) * memorySeconds) / minutes / 60).toFixed(1)} min` : `play ${i + 2}`);
      const series = (result) => result.readings.map((reading, i) =>
        `${label(i)} ${Megabytes(reading.rss - result.start.rss)}±${(reading.spread / 1048576).toFixed(2)} ` +
        `(${Megabytes(reading.anon - result.start.anon)})`).join(', ');
      const last = (result) => result.readings.at(-1);
      // The most the page grew from its start, on its own and over the blinking page's at the same reading.
      const most = Math.max(...mine.readings.map((reading) => reading.rss - mine.start.rss));
      const mostOver = Math.max(...mine.readings.map((reading, i) =>
        reading.rss - mine.start.rss - (blink.readings[i].rss - blink.start.rss)));
      console.log(`  ${engine.padEnd(9)} ${what}, the page from ${(mine.start.rss / 1048576).toFixed(1)} MB ` +
                  `(${(mine.start.anon / 1048576).toFixed(1)}): ${series(mine)}`);
      console.log(`  ${''.padEnd(9)} ${what}, the blinking page from ${(blink.start.rss / 1048576).toFixed(1)} MB ` +
                  `(${(blink.start.anon / 1048576).toFixed(1)}): ${series(blink)}`);
      if (kind === 'rest') {
        console.log(`  ${''.padEnd(9)} at rest, the resident set's trend: the page ${Megabytes(Trend(mine) * 60)} MB a minute, ` +
                    `the blinking page ${Megabytes(Trend(blink) * 60)}`);
      }
      console.log(`  ${''.padEnd(9)} the page over the blinking page at the end: ` +
                  `${Megabytes(last(mine).rss - mine.start.rss - (last(blink).rss - blink.start.rss))} MB ` +
                  `(${Megabytes(last(mine).anon - mine.start.anon - (last(blink).anon - blink.start.anon))}); ` +
                  `at most ${Megabytes(most)} MB over its start, ${Megabytes(mostOver)} over the blinking page's ` +
                  `growth (at most 1 MB: ${mostOver <= 1048576 ? 'met' : 'MISSED'})`);
      const byName = [...last(mine).byName].map(([name, rss]) =>
        `${name} ${Megabytes(rss - (mine.start.byName.get(name) ?? 0))}`).join(', ');
      const inside = (reading) => {
        const figures = reading.inside;
        return [`wasm ${(figures.wasm / 1048576).toFixed(1)} MB`, `${figures.elements} elements`, `log ${figures.told}`,
                figures.heap !== undefined ? `JS heap ${(figures.heap / 1048576).toFixed(2)} MB` : '',
                figures.nodes !== undefined ? `${figures.nodes} nodes, ${figures.listeners} listeners` : '',
                `audio ${figures.audio}`].filter(Boolean).join(', ');
      };
      console.log(`  ${''.padEnd(9)} the page's processes by name (resident set) at the end: ${byName}`);
      console.log(`  ${''.padEnd(9)} inside the page at the start: ${inside(mine.start)}; at the end: ${inside(last(mine))}`);
    }
  }
}

// The first frame from `from` on that sounds, or -1.
function Audible(frames, from) {
  for (let i = from; i < frames.length; ++i) if (Math.abs(frames[i]) > 1e-4) return i;
  return -1;
}

// Whether the first sound from `from` on (samples past half the height) has been followed by the 20 ms of
// silence that end it.
function FirstSoundOver(frames, from, height) {
  let last = -1;
  for (let i = from; i < frames.length; ++i) {
    if (Math.abs(frames[i]) > height / 2) last = i;
    else if (last >= 0 && i - last > 960) return true;
  }
  return false;
}

// The tap's recording once it holds what is awaited (a deadline guards against a hang).
async function Recorded(page, what, holds) {
  const sound = await import('../tests/web/sound_recording.mjs');
  const deadline = Date.now() + 60000;
  for (;;) {
    const frames = await sound.RecordedFrames(page);
    if (holds(frames)) return frames;
    if (Date.now() > deadline) throw new Error(`gave up after 60 s waiting for the recording of ${what}`);
  }
}

// The sound: the title's onsets over 5 runs, unloaded and then under three `yes` per core; the first
// click's length over 20 loads.
async function SoundFigures() {
  const { spawn } = await import('node:child_process');
  const { mkdtempSync, rmSync } = await import('node:fs');
  const { tmpdir, cpus } = await import('node:os');
  const sound = await import('../tests/web/sound_recording.mjs');
  const work = mkdtempSync(path.join(tmpdir(), 'problemas-bench-sound-'));
  const keys = 'sS';
  const title = sound.ReferenceWave(referenceTool, keys, 1, work);
  const soundServer = await ServeFolder(pageFolder);
  const soundBrowser = await LaunchChromium();
  const format = (d) => `median ${d.median.toFixed(3)} ms, p99 ${d.p99.toFixed(3)} ms, max ${d.max.toFixed(3)} ms`;
  try {
    const page = await soundBrowser.newPage();
    await sound.InstallSoundTap(page);
    const titleRun = async () => {
      await page.goto(soundServer.pageUrl, { waitUntil: 'load' });
      await WaitUntilKeysTaken(page, 0, 'the sound question');
      await page.keyboard.press('s');
      await WaitUntilKeysTaken(page, 1, 'the colour question');
      await WaitInPage(page, 'the sound to run', () => window.problemas.audio === 'running', 5000);
      const mark = await sound.FramesSoFar(page);
      await page.keyboard.press('S');
      await WaitUntilKeysTaken(page, 2, 'the title to end', 120000);
      // Compared once the tap has recorded the whole of the title's wave from its first sound.
      const recording = await Recorded(page, 'the whole title', (frames) => {
        const first = Audible(frames, mark);
        return first >= 0 && frames.length >= first - Audible(title.wave, 0) + title.wave.length;
      });
      return sound.CompareWithReference(recording, mark, title);
    };
    for (const loaded of [false, true]) {
      const load = [];
      if (loaded) for (let i = 0; i < 3 * cpus().length; ++i) load.push(spawn('yes', [], { stdio: ['ignore', 'ignore', 'ignore'] }));
      try {
        const errors = [];
        let missing = 0;
        for (let run = 0; run < 5; ++run) {
          const result = await titleRun();
          missing += result.missing;
          errors.push(...result.onsetErrorsMs.filter(Number.isFinite));
        }
        console.log(`sound, title onsets ${loaded ? `loaded (${load.length} yes)` : 'unloaded'}, 5 runs, ` +
                    `${errors.length} changes, ${missing} not found: ${format(sound.Distribution(errors))}`);
      } finally {
        for (const child of load) child.kill();
      }
    }
    const lengths = [];
    for (let run = 0; run < 20; ++run) {
      await page.goto(soundServer.pageUrl, { waitUntil: 'load' });
      await WaitUntilKeysTaken(page, 0, 'the sound question');
      const mark = await sound.FramesSoFar(page);
      await page.keyboard.press('s');
      await WaitUntilKeysTaken(page, 1, 'the colour question');
      await WaitInPage(page, 'the sound to run', () => window.problemas.audio === 'running', 5000);
      // Measured once the tap has recorded the click and the silence after it.
      const recording = await Recorded(page, 'the first click and the silence after it',
                                       (frames) => FirstSoundOver(frames, mark, 0.25));
      lengths.push(sound.SoundLengthMs(recording, mark, 0.25));
    }
    const d = sound.Distribution(lengths);
    console.log(`sound, the first click over 20 loads (10 ms whole): min ${Math.min(...lengths).toFixed(2)} ms, ` +
                `median ${d.median.toFixed(2)} ms, max ${d.max.toFixed(2)} ms, whole in ` +
                `${lengths.filter((l) => Math.abs(l - 10) < 0.1).length} of 20`);
  } finally {
    await soundBrowser.close();
    await soundServer.close();
    rmSync(work, { recursive: true, force: true });
  }
}

process.exit(worstRatio <= kTargetRatio && worstFirstFrame <= kTargetFirstFrameMs && weights.gzip < kTargetGzipBytes ? 0 : 1);
