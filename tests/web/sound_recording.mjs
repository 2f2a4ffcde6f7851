// The page's sound as it leaves the speaker's node: a tap installed before the page's scripts run records
// every frame the node gives the audio output (a recorder worklet beside it, fed by the node), and the
// recording is compared with the headless PC's rendering of the same keys (page_reference wave): every
// change present and in order, each at its frame relative to the first change, no step larger than the
// wave's own. Shared by the page's sound test and the benchmark.

import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';

// Runs in the page before its own scripts.
function InstallTap() {
  const recorder = `registerProcessor('problemas-tap', class extends AudioWorkletProcessor {
    constructor() {
      super();
      this.block = new Float32Array(128);
      this.count = 0;
      this.first = -1;
      // Asked, it sends what it holds, then says so: every block before the answer has arrived by then.
      this.port.onmessage = (event) => {
        this.send();
        this.port.postMessage({flushed: event.data});
      };
    }
    send() {
      if (this.count > 0) this.port.postMessage({first: this.first, samples: this.block.slice(0, this.count)});
      this.count = 0;
      this.first = -1;
    }
    process(inputs) {
      const channel = inputs[0] && inputs[0][0];
      if (this.first < 0) this.first = currentFrame;
      for (let i = 0; i < 128; ++i) this.block[this.count + i] = channel ? channel[i] : 0;
      this.count += 128;
      if (this.count === this.block.length) this.send();
      return true;
    }
  });`;
  // chunks: what the taps recorded; holds: the hold messages the page sent its speaker, in order;
  // anchors: each time the speaker's schedule started afresh, with the moment of the call that made it.
  const tap = { chunks: [], nodes: [], holds: [], anchors: [], asked: 0 };
  window.problemasTap = tap;
  tap.end = () => {
    let end = 0;
    for (const chunk of tap.chunks) end = Math.max(end, chunk.first + chunk.samples.length);
    return end;
  };
  // Resolves once every tap has handed over all it recorded. Only a running context answers: one not
  // started yet has recorded nothing, and a closed one's recording is whole once it reaches the frame
  // where the speaker said it had played everything.
  tap.flush = () => {
    const id = ++tap.asked;
    return Promise.all(tap.nodes.map((node) => new Promise((resolve) => {
      const look = () => {
        const state = node.context.state;
        if (node.flushed >= id || (state !== 'running' && state !== 'closed')) return resolve();
        if (state === 'closed' && !(tap.end() < node.quietAt)) return resolve();
        setTimeout(look, 5);
      };
      if (node.context.state === 'running') node.port.postMessage(id);
      look();
    })));
  };
  const addModule = AudioWorklet.prototype.addModule;
  AudioWorklet.prototype.addModule = function (url, options) {
    const tapUrl = URL.createObjectURL(new Blob([recorder], { type: 'text/javascript' }));
    return addModule.call(this, tapUrl).then(() => addModule.call(this, url, options));
  };
  const RealNode = window.AudioWorkletNode;
  window.AudioWorkletNode = class extends RealNode {
    constructor(context, name, options) {
      super(context, name, options);
      if (name !== 'problemas-speaker') return;
      const recorderNode = new RealNode(context, 'problemas-tap', { numberOfInputs: 1, numberOfOutputs: 1, outputChannelCount: [1] });
      recorderNode.flushed = 0;
      recorderNode.quietAt = null;
      recorderNode.port.onmessage = (event) => {
        if ('flushed' in event.data) recorderNode.flushed = event.data.flushed;
        else tap.chunks.push(event.data);
      };
      const speakerPort = this.port;
      speakerPort.addEventListener('message', (event) => {
        if (event.data.type === 'quiet') recorderNode.quietAt = event.data.frame;
        if (event.data.type === 'anchored') {
          tap.anchors.push({ moment: event.data.moment, frame: event.data.frame, rested: event.data.rested });
        }
      });
      const post = speakerPort.postMessage.bind(speakerPort);
      // The page hands its speaker a run of calls a message.
      speakerPort.postMessage = (messages, transfer) => {
        for (const message of messages) if (message.type === 'hold') tap.holds.push({ held: message.held, moment: message.moment });
        return post(messages, transfer);
      };
      const gain = context.createGain();
      gain.gain.value = 0;
      this.connect(recorderNode);
      recorderNode.connect(gain);
      gain.connect(context.destination);
      tap.nodes.push(recorderNode);
    }
  };
}

export async function InstallSoundTap(page) {
  await page.evaluateOnNewDocument(InstallTap);
}

// The place in the recording where what comes next begins: past every change the page has stamped by
// now (at most the wave's latency and its drift tolerance, 50 + 30 ms, ahead of the output), and before
// any it stamps after (never less than 20 ms ahead). Waits until the recording reaches it.
export async function FramesSoFar(page) {
  return page.evaluate(async () => {
    const tap = window.problemasTap;
    await tap.flush();
    if (!tap.nodes.some((node) => node.context.state === 'running')) return tap.end();
    const mark = tap.end() + 80 * 48;
    while (tap.end() < mark) {
      await new Promise((resolve) => setTimeout(resolve, 5));
      await tap.flush();
    }
    return mark;
  });
}

// Waits until the recording holds `frames` frames from its first sound at or after frame `from`: the
// whole of what a reference of that length compares. Returns the frames recorded by then.
export function WaitUntilRecorded(page, harness, from, frames, what, timeoutMs = 30000) {
  return harness.WaitInPage(page, what, async (from, frames) => {
    const tap = window.problemasTap;
    await tap.flush();
    let first = -1;
    for (const chunk of tap.chunks) {
      if (chunk.first + chunk.samples.length <= from) continue;
      for (let i = Math.max(0, from - chunk.first); i < chunk.samples.length; ++i) {
        if (Math.abs(chunk.samples[i]) > 1e-4) {
          if (first < 0 || chunk.first + i < first) first = chunk.first + i;
          break;
        }
      }
    }
    return first >= 0 && tap.end() >= first + frames ? tap.end() : 0;
  }, timeoutMs, from, frames);
}

// The hold messages the page sent its speaker since the last load, with their moments (ns).
export function Holds(page) {
  return page.evaluate(() => window.problemasTap.holds);
}

// Each time the speaker's schedule started afresh since the last load: the moment (ns) of the call that
// made it, the output's frame, and whether it was the start after the audio rested at a key wait.
export function Anchors(page) {
  return page.evaluate(() => window.problemasTap.anchors);
}

// Every frame the tap has recorded so far, from the output's frame 0 (frames before the first block and
// any gap are zero).
export async function RecordedFrames(page) {
  const base64 = await page.evaluate(async () => {
    await window.problemasTap.flush();
    const chunks = window.problemasTap.chunks;
    const all = new Float32Array(window.problemasTap.end());
    for (const chunk of chunks) all.set(chunk.samples, chunk.first);
    const bytes = new Uint8Array(all.buffer);
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(text);
  });
  const bytes = Buffer.from(base64, 'base64');
  return new Float32Array(bytes.buffer, bytes.byteOffset, bytes.length / 4);
}

// The headless PC's wave of the changes after the read-th key read, and the changes' samples in it.
export function ReferenceWave(referenceTool, keys, read, work) {
  const file = path.join(work, `wave-${read}.f32`);
  const lines = execFileSync(referenceTool, ['wave', Buffer.from(keys, 'latin1').toString('hex'), String(read), file],
                             { encoding: 'utf8' }).trim().split('\n');
  const changes = lines.map((line) => {
    const [, sample, hz] = line.split(' ');
    return { sample: Number(sample), hz: Number(hz) };
  });
  const bytes = readFileSync(file);
  const wave = new Float32Array(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.length));
  return { wave, changes };
}

const kAudible = 1e-4;
const kSame = 2e-4;  // a float's rounding in the ring of steps

function FirstAudible(samples, from) {
  for (let i = from; i < samples.length; ++i) if (Math.abs(samples[i]) > kAudible) return i;
  return -1;
}

function LargestError(recording, offset, reference, from, to) {
  let largest = 0;
  for (let j = Math.max(0, from); j < Math.min(to, reference.length); ++j) {
    const at = offset + j;
    const heard = at >= 0 && at < recording.length ? recording[at] : 0;
    largest = Math.max(largest, Math.abs(heard - reference[j]));
  }
  return largest;
}

function LargestStep(samples, from, to) {
  let largest = 0;
  for (let i = Math.max(1, from); i < Math.min(to, samples.length); ++i) largest = Math.max(largest, Math.abs(samples[i] - samples[i - 1]));
  return largest;
}

// The recording from frame `from` on against the reference. With `holds`, a silence the page inserted
// (a hidden tab) is found and taken out: the recording either side must then be the reference's. Where
// the tone after a silence matches at more than one place (a steady tone, period after period), the one
// nearest `expectedFrames[hold]` is taken: every change's onset then says whether it was the right one.
// Gives the onset error of every change (ms, relative to the first change), the changes not found (and
// their samples in the reference), the silences taken out, and the largest sample steps of both.
export function CompareWithReference(recording, from, reference, { holds = 0, expectedFrames = [] } = {}) {
  const { wave, changes } = reference;
  const refFirst = FirstAudible(wave, 0);
  const recFirst = FirstAudible(recording, from);
  if (recFirst < 0) return { heard: false, onsetErrorsMs: [], missing: changes.length, inserted: [] };
  let offset = recFirst - refFirst;
  // Pieces of the reference and where each lies in the recording: one, or more where silences were taken out.
  const pieces = [{ from: 0, offset, searchFrom: 0 }];
  const inserted = [];
  for (let hold = 0; hold < holds; ++hold) {
    let diverges = -1;
    for (let j = pieces[pieces.length - 1].searchFrom; j < wave.length; ++j) {
      const at = offset + j;
      if (Math.abs((at < recording.length ? recording[at] : 0) - wave[j]) > 1e-3) {
        diverges = j;
        break;
      }
    }
    if (diverges < 0) break;
    // The window to match after the hold: the reference's next sound past the stop's step.
    const windowFrom = Math.max(FirstAudible(wave, diverges + 40), diverges + 40);
    if (windowFrom < 0 || windowFrom >= wave.length) break;
    const windowTo = Math.min(wave.length, windowFrom + 960);
    const searchFrom = offset;
    const searchTo = Math.min(recording.length - (windowTo - windowFrom), offset + 48000 * 60);
    const wanted = hold < expectedFrames.length ? offset + expectedFrames[hold] : searchFrom;
    // A schedule started afresh after the silence may put a change a frame off the reference's grid: the
    // window still matches with that edge's samples apart.
    const kStray = 48;
    let best = null;
    for (let candidate = searchFrom; candidate < searchTo; ++candidate) {
      let stray = 0;
      for (let j = windowFrom; j < windowTo && stray <= kStray; ++j) {
        if (Math.abs(recording[candidate + j] - wave[j]) > 1e-3) ++stray;
      }
      if (stray > kStray) continue;
      if (best === null || Math.abs(candidate - wanted) < Math.abs(best - wanted)) best = candidate;
      if (candidate > wanted) break;
    }
    if (best === null) break;
    inserted.push({ atReferenceSample: diverges, frames: best - offset });
    offset = best;
    // The stop's step reaches half its width before it shows, and the step that goes on as far after:
    // from `cut` to `stepsEnd` (the reference's samples) the recording is the hold's own.
    pieces.push({ from: diverges + 17, cut: diverges - 16, stepsEnd: diverges + 40, offset, searchFrom: diverges + 64 });
  }
  const offsetAt = (j) => {
    let found = pieces[0].offset;
    for (const piece of pieces) if (j >= piece.from) found = piece.offset;
    return found;
  };
  const onsetErrorsMs = [];
  let missing = 0;
  const missingAt = [];
  let atHolds = 0;
  for (let i = 0; i < changes.length; ++i) {
    const at = changes[i].sample;
    const next = i + 1 < changes.length ? changes[i + 1].sample : at + 480;
    // The samples that show this change: from half a step before it to the next change or so, short of
    // a hold's own steps either side.
    let from = at - 16;
    let to = at + Math.max(32, Math.min(96, next - at));
    for (const piece of pieces.slice(1)) {
      if (to <= piece.cut || from >= piece.stepsEnd) continue;
      if (at < piece.cut) to = piece.cut;
      else if (at >= piece.stepsEnd) from = piece.stepsEnd;
      else to = from;
    }
    if (to - from < 8 || at >= to) {
      // Within a hold's steps: only the hold's own samples are left of it.
      ++atHolds;
      onsetErrorsMs.push(0);
      continue;
    }
    const base = offsetAt(at);
    if (LargestError(recording, base, wave, from, to) < kSame) {
      onsetErrorsMs.push(0);
      continue;
    }
    let bestShift = null;
    let bestError = Infinity;
    for (let shift = -96; shift <= 96; ++shift) {
      const error = LargestError(recording, base + shift, wave, from, to);
      if (error < bestError) {
        bestError = error;
        bestShift = shift;
      }
    }
    if (bestError > 0.02) {
      ++missing;
      missingAt.push(at);
      onsetErrorsMs.push(Infinity);
    } else {
      onsetErrorsMs.push(Math.abs(bestShift) / 48);
    }
  }
  const end = offsetAt(wave.length) + wave.length;
  return {
    heard: true,
    onsetErrorsMs,
    atHolds,
    missing,
    missingAt,
    inserted,
    firstFrame: recFirst,
    largestStep: LargestStep(recording, recFirst, end),
    referenceStep: LargestStep(wave, 0, wave.length),
  };
}

// The length of the first sound from frame `from` on, in ms: from its first sample at half the wave's
// height to its last, before a silence of 20 ms.
export function SoundLengthMs(recording, from, height) {
  const threshold = height / 2;
  let first = -1;
  let last = -1;
  for (let i = from; i < recording.length; ++i) {
    if (Math.abs(recording[i]) > threshold) {
      if (first < 0) first = i;
      last = i;
    } else if (first >= 0 && i - last > 960) {
      break;
    }
  }
  return first < 0 ? 0 : (last - first + 1) / 48;
}

export function Distribution(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return { count: sorted.length, median: at(0.5), p99: at(0.99), max: sorted[sorted.length - 1] };
}
