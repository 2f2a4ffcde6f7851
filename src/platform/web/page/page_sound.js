// The sound (the page's part as page_sound.cpp is the program's). It starts on the player's first key:
// browsers start audio only after a gesture. The context and the worklet are made ready as the page
// loads (a context made then waits, suspended), and its node once the program hands over the wave's
// module, so that the first key has only to resume it. The program's calls (tone changes with their
// moments, holds) go to the worklet in order, gathered into one message for each of the program's runs
// between two waits, and kept until its node is there; the worklet stamps them on its own frames, so
// however late the output starts, the first click is whole.
//
// At a key wait, once everything stamped has been heard and a while has passed, the audio rests (its
// context suspended: no audio thread wakes while the player thinks); a key then wakes it the way the page
// shown again does, and the program goes on only once it runs, so that its first tone is stamped on a
// running output and starts on its sample.

const PageSound = (() => {
  'use strict';

  const problemas = Page.problemas;
  // How long the browser has to start the sound once it was asked.
  const kSoundStartMs = 3000;
  const kMostSoundMessages = 4096;
  const kMostFinishMs = 1000;
  // Hidden this long, the page lets its audio rest (a phone's battery); shown again, the game goes on only
  // once the audio runs again, or after kMostWakeMs if the browser does not let it.
  const kRestHiddenMs = 30000;
  const kMostWakeMs = 1000;
  // Silent this long at a key wait, with everything stamped heard, the audio rests. Long enough that a
  // player's answer or a test's next key within it finds the sound running; a browser's audio thread
  // costs a phone's battery at every block it renders.
  const kRestSilentMs = 1500;

  let sound = null;  // {context, node} once the audio runs
  let soundAsked = false;
  let soundReady = null;  // a promise of {context, node}, or null where the browser has no AudioWorklet
  let soundNode = null;
  let soundContext = null;
  let soundVolume = 1;
  let giveWave = null;  // hands the wave module's bytes to the node's making, once the program has them
  const soundMessages = [];  // waiting for the node
  let batch = null;  // the program's calls of its run under way
  let soundOnQuiet = null;  // what to do once the worklet has played everything stamped
  let soundQuietTimer = 0;
  let restHiddenTimer = 0;
  let waking = false;
  // The rest at a key wait: the worklet is asked to say when it has played everything (restAsk names
  // the ask; any call of the program since makes it stale), then, kRestSilentMs later, the context rests.
  let restAsk = 0;
  let restAsked = false;
  let restTimer = 0;
  let resting = false;

  function prepareSound() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context || typeof AudioWorkletNode === 'undefined' || typeof WebAssembly === 'undefined') return;
    let context;
    try {
      try {
        context = new Context({sampleRate: 48000, latencyHint: 'interactive'});
      } catch (error) {
        context = new Context({latencyHint: 'interactive'});
      }
    } catch (error) {
      soundReady = Promise.reject(error);
      soundReady.catch(() => {});
      return;
    }
    soundContext = context;
    const source = '(' + problemasSpeakerWorklet.toString() + ')();';
    const url = URL.createObjectURL(new Blob([source], {type: 'text/javascript'}));
    // The module's bytes, not a compiled module: every browser can hand bytes to its audio thread.
    const wave = new Promise((resolve) => { giveWave = resolve; });
    soundReady = Promise.all([context.audioWorklet.addModule(url), wave])
      .then(([, waveBytes]) => {
        URL.revokeObjectURL(url);
        const node = new AudioWorkletNode(context, 'problemas-speaker',
                                          {numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [1],
                                           processorOptions: {wave: waveBytes, volume: soundVolume}});
        node.connect(context.destination);
        node.port.onmessage = (event) => heard(event.data);
        soundNode = node;
        if (soundAsked && soundMessages.length > 0) node.port.postMessage(soundMessages.splice(0));
        return {context, node};
      }, (error) => {
        URL.revokeObjectURL(url);
        closeSound();
        throw error;
      });
    soundReady.catch(() => {});
  }

  // What the worklet says.
  function heard(message) {
    if (message.type === 'quiet') {
      problemas.soundLate = message.late;
      if (soundOnQuiet) soundOnQuiet();
    } else if (message.type === 'still' && restAsked && message.ask === restAsk) {
      clearTimeout(restTimer);
      restTimer = setTimeout(rest, kRestSilentMs);
    }
  }

  // The program's calls before the player's first key are dropped: nothing could play them. The calls of
  // one run of the program go together, once it waits (a microtask runs only once it has given the
  // browser back its thread).
  function post(message) {
    if (!soundAsked || !soundContext) return;
    if (message.type !== 'rest') staleRest();
    if (!batch) {
      batch = [];
      queueMicrotask(flush);
    }
    batch.push(message);
  }

  function flush() {
    const messages = batch;
    batch = null;
    if (!messages || !soundContext) return;
    if (soundNode) {
      soundNode.port.postMessage(messages);
    } else if (soundMessages.length + messages.length <= kMostSoundMessages) {
      soundMessages.push(...messages);
    }
  }

  // No audio graph stays: the context is closed for good.
  function closeSound() {
    soundOnQuiet = null;
    clearTimeout(soundQuietTimer);
    staleRest();
    resting = false;
    problemas.soundResting = false;
    if (soundContext) soundContext.close().catch(() => {});
    soundContext = null;
    soundNode = null;
    sound = null;
    soundMessages.length = 0;
    batch = null;
    if (problemas.audio === 'running') problemas.audio = 'ended';
  }

  function silence() {
    post({type: 'silence'});
    flush();
    closeSound();
  }

  // Once everything stamped has been heard (at most kMostFinishMs), then.
  function afterQuiet(then) {
    if (!soundNode) {
      then();
      return;
    }
    clearTimeout(soundQuietTimer);
    const once = () => {
      clearTimeout(soundQuietTimer);
      if (soundOnQuiet !== once) return;
      soundOnQuiet = null;
      then();
    };
    soundOnQuiet = once;
    soundQuietTimer = setTimeout(once, kMostFinishMs);
  }

  function startSound() {
    if (soundAsked) return;
    soundAsked = true;
    const unavailable = (why) => {
      problemas.audio = 'unavailable';
      closeSound();
      PageApp.note('Sem som: ' + why + ' / no sound: the game plays silent.');
    };
    if (!soundReady) {
      unavailable('este navegador não tem AudioWorklet');
      return;
    }
    // The program closed the sound before the player's first key: a continued run without sound.
    if (!soundContext) return;
    // Within the key's own handler, while the browser counts it as the player's gesture.
    soundContext.resume().catch(() => {});
    if (soundNode && soundMessages.length > 0) soundNode.port.postMessage(soundMessages.splice(0));
    const timeout = new Promise((resolve, reject) => setTimeout(() => reject(new Error('o som não arrancou')), kSoundStartMs));
    Promise.race([
      soundReady.then(({context, node}) => context.resume().then(() => ({context, node}))),
      timeout,
    ]).then(({context, node}) => {
      if (context !== soundContext) return;
      if (context.state !== 'running') throw new Error('o navegador não deixou arrancar o som');
      sound = {context, node};
      problemas.audio = 'running';
      Page.wake();
    }).catch((error) => {
      if (problemas.audio === 'ended') return;
      unavailable(error && error.message ? error.message : String(error));
    });
  }

  // ---- Rest and wake ----

  function staleRest() {
    restAsked = false;
    clearTimeout(restTimer);
  }

  // The program reads a key: once the worklet has played everything, the rest's while begins.
  function atKeyWait() {
    if (!sound || resting || problemas.hidden) return;
    restAsk += 1;
    post({type: 'rest', ask: restAsk});
    restAsked = true;
  }

  function rest() {
    if (!restAsked || !sound || resting || waking || problemas.hidden || problemas.animating) return;
    restAsked = false;
    resting = true;
    problemas.soundResting = true;
    problemas.soundRests += 1;
    sound.context.suspend().catch(() => {});
  }

  // The context runs again (or the browser has had kMostWakeMs to let it), then the program goes on: after
  // a rest at a key wait, and when the page is shown again with its context stopped.
  function wakeSound() {
    waking = true;
    const context = soundContext;
    const awake = () => {
      if (!waking) return;
      waking = false;
      Page.wake();
    };
    context.resume().then(awake, awake);
    setTimeout(awake, kMostWakeMs);
  }

  // Whether the program's wait, which something has just ended, must go on until the audio runs: while
  // it wakes, and when it rests and a key has come (which wakes it; the worklet is told first, so that
  // its schedule's new start says it was a rest's).
  function holdsProgram() {
    if (waking) return true;
    if (!resting || !(Module['_problemas_keystrokes_waiting'] && Module['_problemas_keystrokes_waiting']() > 0)) {
      return false;
    }
    resting = false;
    problemas.soundResting = false;
    post({type: 'rested'});
    wakeSound();
    return true;
  }

  function onVisibility() {
    // Hidden, the program holds its speaker: its wave stops as an edge the synth draws, and the context
    // runs on, silent, so that its frames keep counting the time the program's clock leaves out; the
    // sound then comes back on the same schedule, exactly the hidden time later, in step with the picture.
    // Hidden for long, the context rests; and a phone's browser may stop it by itself in the background.
    // Either way, shown again, the program goes on only once the context runs again: the wave then finds
    // that the output lost the time, and starts its schedule afresh where the output is. A context that
    // rests at a key wait rests on: the next key wakes it.
    clearTimeout(restHiddenTimer);
    if (problemas.hidden) {
      staleRest();
      if (sound) {
        restHiddenTimer = setTimeout(() => {
          if (sound && document.visibilityState === 'hidden') sound.context.suspend().catch(() => {});
        }, kRestHiddenMs);
      }
    } else if (soundContext && problemas.state === 'running' && soundContext.state !== 'running' &&
               problemas.audio === 'running' && !resting) {
      wakeSound();
    }
  }

  // The page's volume control: the wave's gain, 0 (mute) to 1.
  window.SetSpeakerVolume = (fraction) => {
    soundVolume = Math.min(1, Math.max(0, Number(fraction) || 0));
    if (soundNode) soundNode.port.postMessage([{type: 'volume', value: soundVolume}]);
  };

  // For a look from outside (a test): the loudest sample at the speaker node's output over the next ms,
  // through a tap made only when asked; null without a running sound. The tap holds the last 0.68 s, so
  // that looks delayed by a loaded machine still see every sample.
  problemas.speakerPeak = (ms) => new Promise((resolve) => {
    if (!sound || problemas.audio !== 'running') {
      resolve(null);
      return;
    }
    const tap = sound.context.createAnalyser();
    tap.fftSize = 32768;
    sound.node.connect(tap);
    const samples = new Float32Array(tap.fftSize);
    let peak = 0;
    const until = performance.now() + ms;
    const look = () => {
      tap.getFloatTimeDomainData(samples);
      for (const sample of samples) peak = Math.max(peak, Math.abs(sample));
      if (performance.now() < until) {
        setTimeout(look, 10);
        return;
      }
      sound.node.disconnect(tap);
      resolve(peak);
    };
    look();
  });

  // A closing tab ends silent at once.
  window.addEventListener('pagehide', () => closeSound());

  // ---- What the program calls ----
  const page = Page.page;

  // The wave module's bytes, copied out of the program's memory. The audio thread readies its wave with
  // them (its tables built), which the page's thread waits for: once the first picture is up, so that the
  // page shows it as soon as it can, and before the player's first key.
  page.soundModule = (bytes, size) => {
    const wave = HEAPU8.slice(bytes, bytes + size);
    const give = () => {
      if (problemas.firstFrameAt === null) requestAnimationFrame(give);
      else if (giveWave) setTimeout(() => giveWave(wave), 0);
    };
    give();
  };

  page.soundTone = (divisor, due) => post({type: 'tone', divisor, due});

  page.soundHold = (held, moment) => post({type: 'hold', held, moment});

  // The program's sound ended (the run is over, or the player chose no sound): the last click is heard,
  // then no audio graph is left.
  page.soundFinish = () => {
    if (!soundAsked || !soundContext) {
      closeSound();
      return;
    }
    post({type: 'finish'});
    flush();
    afterQuiet(closeSound);
  };

  page.soundSilence = () => silence();

  // The tone log (?testlog): the program's moment, the pitch, the page's moment, and the lag the
  // program's clock had given up on by then (a page stalled by a loaded machine).
  page.soundTold = (clockMs, hz) => {
    if (problemas.tones) problemas.tones.push([clockMs, hz, performance.now(), Module._problemas_clock_dropped_ms()]);
  };

  return {
    prepareSound,
    startSound,
    silence,
    atKeyWait,
    holdsProgram,
    onVisibility,
    waking: () => waking,
  };
})();
