// The page around the program: the canvases, the keys, the sound, the messages, and window.problemas,
// what the page shows of the program to whoever looks (a test, a benchmark). The program calls
// Module.page (see web_page.cpp, page_sound.cpp, web_main.cpp).

var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  'use strict';

  const kScreenWidth = 720;
  const kScreenHeight = 400;
  // How long the browser has to start the sound once it was asked.
  const kSoundStartMs = 3000;

  const problemas = {
    state: 'loading',
    message: '',
    frames: 0,
    firstFrameAt: null,
    clockMs: () => (Module['_problemas_clock_ms'] ? Module['_problemas_clock_ms']() : 0),
    reads: [],
    tones: [],
    audio: 'waiting',
    hidden: document.visibilityState === 'hidden',
  };
  window.problemas = problemas;

  // Opened from disk, the browser refuses to fetch the program.
  const servedHint = 'Esta página tem de ser servida por HTTP / this page has to be served over HTTP:\n' +
                     'python3 -m http.server -d dist/web  →  http://127.0.0.1:8000';

  const byId = (id) => document.getElementById(id);
  let screenCanvas = null;
  let screenContext = null;
  let viewCanvas = null;
  let viewContext = null;
  let screenImage = null;
  let viewImage = null;

  // The wait the program is in, if any: a key, a resize, the page shown again end it early.
  let wakeUp = null;
  const channel = new MessageChannel();
  let turnTaken = null;
  channel.port1.onmessage = () => {
    const taken = turnTaken;
    turnTaken = null;
    if (taken) taken();
  };

  // Keys pressed before the program is there to take them.
  let attached = false;
  const earlyKeys = [];

  let sound = null;  // {context, node} once the audio runs
  let soundAsked = false;

  function wake() {
    const waiting = wakeUp;
    wakeUp = null;
    if (waiting) waiting();
  }

  function note(text) {
    const element = byId('note');
    if (element) {
      element.textContent = text;
      element.hidden = false;
    }
  }

  function showMessage(text, kind) {
    const element = byId('message');
    if (!element) return;
    element.textContent = '';
    for (const line of text.split('\n')) {
      const paragraph = document.createElement('p');
      paragraph.textContent = line;
      element.appendChild(paragraph);
    }
    element.className = kind;
    element.hidden = false;
  }

  function fail(text) {
    if (problemas.state === 'error') return;
    problemas.state = 'error';
    problemas.message = 'O jogo parou com um erro / the game stopped on an error: ' + text;
    silence();
    showMessage(problemas.message + '\n' + (location.protocol === 'file:' ? servedHint :
                'Recarregue a página para jogar de novo / reload the page to play again.'), 'error');
  }

  function silence() {
    soundPost({type: 'silence'});
    closeSound();
  }

  // The picture's place: the page less the bars under it, in device pixels for a sharp picture.
  function layout() {
    const stage = byId('stage');
    if (!stage || !viewCanvas) return;
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(1, Math.round(stage.clientWidth * ratio));
    const height = Math.max(1, Math.round(stage.clientHeight * ratio));
    if (width !== page.viewWidth || height !== page.viewHeight) {
      page.viewWidth = width;
      page.viewHeight = height;
      wake();
    }
  }

  function modifiers(event) {
    const altGraph = event.getModifierState && event.getModifierState('AltGraph');
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) | (event.metaKey ? 8 : 0) |
           (altGraph ? 16 : 0);
  }

  // 0: the browser's key; 1: the game's; 2: the game asks for full screen.
  function feedKey(key, code, mods) {
    const buffer = Module['_problemas_key_buffer']() >> 2;
    const keyPoints = Array.from(key).slice(0, 32);
    const codePoints = Array.from(code).slice(0, 32);
    keyPoints.forEach((c, i) => { HEAPU32[buffer + i] = c.codePointAt(0); });
    codePoints.forEach((c, i) => { HEAPU32[buffer + 32 + i] = c.codePointAt(0); });
    return Module['_problemas_key_down'](keyPoints.length, codePoints.length, mods);
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(() => {});
    }
  }

  // A key of the game, from the keyboard or from a touch key.
  function press(key, code, mods, event) {
    if (problemas.state !== 'running' && problemas.state !== 'loading') return false;
    if (!attached) {
      earlyKeys.push({key, code, mods});
      return key.length === 1 || /^(Arrow|F[0-9]|Tab|Backspace|Enter|Escape|Home|End|Page)/.test(key);
    }
    const use = feedKey(key, code, mods);
    if (use === 2) toggleFullScreen();
    if (use !== 0) wake();
    return use !== 0;
  }

  // Keys whose press went to the game: their release must not act either (Space on a focused button
  // clicks it when it comes up).
  const gameKeysDown = new Set();

  function onKeyDown(event) {
    if (pageControlHasKeys(event)) return;
    if (event.isTrusted) startSound();
    if (press(event.key, event.code, modifiers(event), event)) {
      event.preventDefault();
      gameKeysDown.add(event.code);
    }
  }

  function onKeyUp(event) {
    if (gameKeysDown.delete(event.code)) event.preventDefault();
  }

  // The sound starts on the player's first key: browsers start audio only after a gesture. The context,
  // the wave's module and the worklet are made ready as the page loads (a context made then waits,
  // suspended), so that the first key has only to resume it. The program's calls (tone changes with their
  // moments, holds) go to the worklet as messages, in order, kept until its node is there; the worklet
  // stamps them on its own frames, so however late the output starts, the first click is whole.
  const kMostSoundMessages = 4096;
  const kMostFinishMs = 1000;
  let soundReady = null;  // a promise of {context, node}, or null where the browser has no AudioWorklet
  let soundNode = null;
  let soundContext = null;
  let soundVolume = 1;
  const soundMessages = [];
  let soundOnQuiet = null;  // what to do once the worklet has played everything stamped
  let soundQuietTimer = 0;

  function waveModuleBytes() {
    const hex = problemasPageWaveHex;
    const bytes = new Uint8Array(hex.length / 2);
    for (let i = 0; i < bytes.length; ++i) bytes[i] = parseInt(hex.substr(2 * i, 2), 16);
    return bytes;
  }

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
    const wave = waveModuleBytes();
    soundReady = context.audioWorklet.addModule(url)
      .then(() => {
        URL.revokeObjectURL(url);
        const node = new AudioWorkletNode(context, 'problemas-speaker',
                                          {numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [1],
                                           processorOptions: {wave, volume: soundVolume}});
        node.connect(context.destination);
        node.port.onmessage = (event) => {
          if (event.data.type !== 'quiet') return;
          problemas.soundLate = event.data.late;
          if (soundOnQuiet) soundOnQuiet();
        };
        soundNode = node;
        if (soundAsked) for (const message of soundMessages.splice(0)) node.port.postMessage(message);
        return {context, node};
      }, (error) => {
        URL.revokeObjectURL(url);
        closeSound();
        throw error;
      });
    soundReady.catch(() => {});
  }

  // The program's calls before the player's first key are dropped: nothing could play them.
  function soundPost(message) {
    if (!soundAsked || !soundContext) return;
    if (soundNode) {
      soundNode.port.postMessage(message);
    } else if (soundMessages.length < kMostSoundMessages) {
      soundMessages.push(message);
    }
  }

  // No audio graph stays: the context is closed for good.
  function closeSound() {
    soundOnQuiet = null;
    clearTimeout(soundQuietTimer);
    if (soundContext) soundContext.close().catch(() => {});
    soundContext = null;
    soundNode = null;
    sound = null;
    soundMessages.length = 0;
    if (problemas.audio === 'running') problemas.audio = 'ended';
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
      note('Sem som: ' + why + ' / no sound: the game plays silent.');
    };
    if (!soundReady) {
      unavailable('este navegador não tem AudioWorklet');
      return;
    }
    // Within the key's own handler, while the browser counts it as the player's gesture.
    soundContext.resume().catch(() => {});
    if (soundNode) for (const message of soundMessages.splice(0)) soundNode.port.postMessage(message);
    const timeout = new Promise((resolve, reject) => setTimeout(() => reject(new Error('o som não arrancou')), kSoundStartMs));
    Promise.race([
      soundReady.then(({context, node}) => context.resume().then(() => ({context, node}))),
      timeout,
    ]).then(({context, node}) => {
      if (context !== soundContext) return;
      if (context.state !== 'running') throw new Error('o navegador não deixou arrancar o som');
      sound = {context, node};
      problemas.audio = 'running';
      if (document.visibilityState === 'hidden') context.suspend().catch(() => {});
      wake();
    }).catch((error) => {
      if (problemas.audio === 'ended') return;
      unavailable(error && error.message ? error.message : String(error));
    });
  }

  function onVisibility() {
    problemas.hidden = document.visibilityState === 'hidden';
    // Hidden, the program holds its speaker (its wave stops as an edge the synth draws) and the context
    // rests once that is heard (soundHold); shown, the context runs again before the program goes on.
    if (!problemas.hidden && soundContext && problemas.state === 'running') soundContext.resume().catch(() => {});
    wake();
  }

  // The page's volume control: the wave's gain, 0 (mute) to 1.
  window.SetSpeakerVolume = (fraction) => {
    soundVolume = Math.min(1, Math.max(0, Number(fraction) || 0));
    if (soundNode) soundNode.port.postMessage({type: 'volume', value: soundVolume});
  };

  // A closing tab ends silent at once.
  window.addEventListener('pagehide', () => closeSound());

  // What the program calls.
  const page = {
    viewWidth: 0,
    viewHeight: 0,

    attach() {
      attached = true;
      problemas.state = 'running';
      for (const early of earlyKeys.splice(0)) feedKey(early.key, early.code, early.mods);
    },

    // A timer of ms milliseconds, or a bare turn of the event loop for 0; both start from a message, not
    // from a timer, so that the browser does not hold a chain of them to 4 ms each.
    wait(ms) {
      return new Promise((resolve) => {
        let done = false;
        const finish = () => {
          if (done) return;
          done = true;
          if (wakeUp === finish) wakeUp = null;
          resolve();
        };
        wakeUp = finish;
        turnTaken = ms > 0 ? () => setTimeout(finish, ms) : finish;
        channel.port2.postMessage(0);
      });
    },

    hidden() { return document.visibilityState === 'hidden'; },

    drawScreen(pixels, x, y, width, height) {
      if (!screenImage || screenImage.data.buffer !== HEAPU8.buffer || screenImage.pixels !== pixels) {
        screenImage = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, kScreenWidth * kScreenHeight * 4),
                                    kScreenWidth, kScreenHeight);
        screenImage.pixels = pixels;
      }
      screenContext.putImageData(screenImage, 0, 0, x, y, width, height);
      problemas.frames += 1;
      if (problemas.firstFrameAt === null) problemas.firstFrameAt = performance.now();
    },

    drawView(pixels, viewWidth, viewHeight, x, y, width, height) {
      if (viewCanvas.width !== viewWidth || viewCanvas.height !== viewHeight) {
        viewCanvas.width = viewWidth;
        viewCanvas.height = viewHeight;
      }
      if (!viewImage || viewImage.data.buffer !== HEAPU8.buffer || viewImage.pixels !== pixels ||
          viewImage.width !== viewWidth || viewImage.height !== viewHeight) {
        viewImage = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, viewWidth * viewHeight * 4),
                                  viewWidth, viewHeight);
        viewImage.pixels = pixels;
      }
      viewContext.putImageData(viewImage, 0, 0, x, y, width, height);
    },

    // Beside the contract's fields, the program's clock at both ends: a run of waits between two reads
    // lasted its nominal time when the clocks' differences agree.
    readBegins() {
      describeScreen();
      problemas.reads.push({asked: performance.now(), answered: null, byte: null, clockAsked: problemas.clockMs(),
                            clockAnswered: null});
    },

    readEnds(byte) {
      const read = problemas.reads[problemas.reads.length - 1];
      read.answered = performance.now();
      read.byte = byte;
      read.clockAnswered = problemas.clockMs();
    },

    soundTone(divisor, due) { soundPost({type: 'tone', divisor, due}); },

    soundHold(held, moment) {
      soundPost({type: 'hold', held, moment});
      if (held) {
        afterQuiet(() => {
          if (soundContext && document.visibilityState === 'hidden') soundContext.suspend().catch(() => {});
        });
      } else {
        soundOnQuiet = null;
        clearTimeout(soundQuietTimer);
      }
    },

    // The program's sound ended (the run is over, or the player chose no sound): the last click is
    // heard, then no audio graph is left.
    soundFinish() {
      if (!soundAsked || !soundContext) {
        closeSound();
        return;
      }
      soundPost({type: 'finish'});
      afterQuiet(closeSound);
    },

    soundSilence() { silence(); },

    soundTold(clockMs, hz) { problemas.tones.push([clockMs, hz]); },

    ended() {
      problemas.state = 'ended';
      showMessage('O jogo terminou. / The game has ended.\n' +
                  'Para jogar de novo, recarregue a página (F5). / To play again, reload the page.', 'ended');
    },

    failed(text) { fail(text); },
  };
  Module['page'] = page;

  Module['onAbort'] = (what) => fail(String(what));
  window.addEventListener('error', (event) => fail(event.message || String(event.error)));
  window.addEventListener('unhandledrejection', (event) => fail(String(event.reason)));

  // Pointing: a press of the mouse, a finger or a pen on the picture clicks the cell under it, through
  // the picture's place in the element that shows it (4:3 in its middle, as the program draws it).
  function shownPictureRect() {
    for (const element of [viewCanvas, screenCanvas]) {
      if (!element) continue;
      const rect = element.getBoundingClientRect();
      if (rect.width > 0 && rect.height > 0) return rect;
    }
    return null;
  }

  // Browsers count a mouse's press as the player's gesture, but a finger's or a pen's only as it lifts.
  function startSoundOnGesture(event, lifted) {
    if ((event.pointerType === 'mouse') !== lifted) startSound();
  }

  function onPicturePointerDown(event) {
    if (!event.isPrimary || event.button !== 0) return;
    event.preventDefault();
    startSoundOnGesture(event, false);
    if (!attached || problemas.state !== 'running') return;
    const rect = shownPictureRect();
    if (!rect) return;
    if (Module['_problemas_point'](event.clientX - rect.left, event.clientY - rect.top, rect.width, rect.height)) {
      wake();
    }
  }

  function pointing() {
    const stage = byId('stage');
    if (!stage) return;
    stage.addEventListener('pointerdown', onPicturePointerDown);
    stage.addEventListener('pointerup', (event) => startSoundOnGesture(event, true));
    stage.addEventListener('contextmenu', (event) => event.preventDefault());
  }

  // A held arrow of the touch keys repeats as a held key does: the PC's keyboard waited half a second,
  // then gave about eleven a second (what the program has not read by then waits in its 15 places).
  const kRepeatDelayMs = 500;
  const kRepeatEveryMs = 92;
  function repeatWhileHeld(button) {
    let timer = null;
    const stop = () => {
      clearTimeout(timer);
      timer = null;
    };
    button.addEventListener('pointerdown', (event) => {
      stop();
      if (button.setPointerCapture) button.setPointerCapture(event.pointerId);
      const again = () => {
        press(button.dataset.key, button.dataset.code || '', 0, event);
        timer = setTimeout(again, kRepeatEveryMs);
      };
      timer = setTimeout(again, kRepeatDelayMs);
    });
    for (const end of ['pointerup', 'pointercancel', 'lostpointercapture']) button.addEventListener(end, stop);
  }

  function touchKeys() {
    const row = byId('touch');
    if (!row) return;
    const coarse = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
    const forced = /[?&]touch\b/.test(location.search);
    if (!coarse && !forced) return;
    row.hidden = false;
    document.body.classList.add('touch');
    for (const button of row.querySelectorAll('[data-repeat]')) repeatWhileHeld(button);
    for (const button of row.querySelectorAll('button')) {
      button.addEventListener('pointerdown', (event) => {
        event.preventDefault();
        startSound();
        press(button.dataset.key, button.dataset.code || '', 0, event);
      });
    }
  }

  // ---- The page as an app: loading, the player's controls, full screen's Esc, the label, offline. ----

  // The program's download, shown as it goes: a page on a slow line is otherwise black for seconds. The
  // .wasm is fetched here rather than by the loader, to count its bytes against the response's length,
  // and still compiled as it streams in.
  const wasmUrl =
      new URL('problemas.wasm', (document.currentScript && document.currentScript.src) || location.href).href;

  function showLoading(loaded, total) {
    const line = byId('loading');
    if (!line) return;
    const amount = (bytes) =>
      (bytes < 1048576 ? Math.round(bytes / 1024) + ' kB' : (bytes / 1048576).toFixed(1) + ' MB');
    const known = total > 0 && loaded <= total;
    const share = known ? ' / ' + amount(total) + ' (' + Math.floor(100 * loaded / total) + ' %)' : '';
    line.firstChild.textContent = 'A carregar o jogo / loading the game: ' + amount(loaded) + share;
    const bar = line.querySelector('progress');
    if (bar) {
      if (known) bar.value = loaded / total;
      else bar.removeAttribute('value');
    }
    problemas.loaded = {loaded, total};
  }

  function hideLoading() {
    const line = byId('loading');
    if (line) line.hidden = true;
  }

  async function fetchProgram(imports) {
    const response = await fetch(wasmUrl, {credentials: 'same-origin'});
    if (!response.ok) throw new Error('problemas.wasm: HTTP ' + response.status);
    const total = Number(response.headers.get('Content-Length')) || 0;
    let loaded = 0;
    showLoading(0, total);
    const reader = response.body.getReader();
    const counted = new ReadableStream({
      async pull(controller) {
        const {done, value} = await reader.read();
        if (done) {
          controller.close();
          return;
        }
        loaded += value.byteLength;
        showLoading(loaded, total);
        controller.enqueue(value);
      },
    });
    const program = new Response(counted, {headers: {'Content-Type': 'application/wasm'}});
    if (WebAssembly.instantiateStreaming) return WebAssembly.instantiateStreaming(program, imports);
    return WebAssembly.instantiate(await program.arrayBuffer(), imports);
  }

  Module['instantiateWasm'] = (imports, receiveInstance) => {
    fetchProgram(imports).then(({instance, module}) => {
      hideLoading();
      receiveInstance(instance, module);
    }, (error) => {
      hideLoading();
      fail(error && error.message ? error.message : String(error));
    });
    return {};
  };

  // The volume and mute controls: the page's, not the game's. They take keys only while one of them has
  // the focus (reached by Tab, or by a pointer until it lets go); Esc gives the keys back to the game.
  const kVolumeKey = 'problemas.volume';
  const kMutedKey = 'problemas.muted';

  function remembered(key) {
    try {
      return localStorage.getItem(key);
    } catch (error) {
      return null;  // storage refused (a private window): the controls start as new each time
    }
  }

  function remember(key, value) {
    try {
      localStorage.setItem(key, value);
    } catch (error) {}
  }

  // The game has the keys while the focus is on the page itself (or its picture); a control, a link or a
  // touch key that has it (reached by Tab from the browser's bar, say) takes them, Esc excepted.
  function pageControlHasKeys(event) {
    const target = event.target;
    if (!(target instanceof Element) || target === document.body || target === document.documentElement) return false;
    const stage = byId('stage');
    if (stage && stage.contains(target)) return false;
    if (event.key === 'Escape') {
      event.preventDefault();
      event.target.blur();
    }
    return true;
  }

  function pageControls() {
    const controls = byId('page-controls');
    const mute = byId('mute');
    const volume = byId('volume');
    if (!controls || !mute || !volume) return;
    const percent = Number(remembered(kVolumeKey));
    if (remembered(kVolumeKey) !== null && percent >= 0 && percent <= 100) volume.value = String(percent);
    mute.setAttribute('aria-pressed', remembered(kMutedKey) === '1' ? 'true' : 'false');
    const apply = () => {
      const muted = mute.getAttribute('aria-pressed') === 'true';
      mute.textContent = muted ? 'Com som / unmute' : 'Mudo / mute';
      volume.setAttribute('aria-valuetext', volume.value + ' %');
      SetSpeakerVolume(muted ? 0 : Number(volume.value) / 100);
    };
    mute.addEventListener('click', () => {
      const muted = mute.getAttribute('aria-pressed') !== 'true';
      mute.setAttribute('aria-pressed', muted ? 'true' : 'false');
      remember(kMutedKey, muted ? '1' : '0');
      apply();
    });
    volume.addEventListener('input', () => {
      remember(kVolumeKey, volume.value);
      apply();
    });
    // A control used with a pointer gives the keys back to the game as soon as it is let go.
    controls.addEventListener('pointerup', () => {
      setTimeout(() => {
        if (controls.contains(document.activeElement)) document.activeElement.blur();
      }, 0);
    });
    apply();
  }

  // Esc belongs to the game ("ESC - ABORTAR"). In full screen the browser takes it to leave, unless the
  // page locks it (Chromium's Keyboard Lock: a held Esc still leaves, and the browser says so); where it
  // cannot, the page says once how full screen is left.
  let fullScreenHintShown = false;
  function onFullScreenChange() {
    const keyboard = navigator.keyboard;
    if (!document.fullscreenElement) {
      if (keyboard && keyboard.unlock) keyboard.unlock();
      problemas.escapeLocked = false;
      return;
    }
    const hint = () => {
      if (fullScreenHintShown) return;
      fullScreenHintShown = true;
      const element = byId('full-screen-hint');
      if (!element) return;
      element.textContent = 'Esc sai do ecrã inteiro e não chega ao jogo / Esc leaves full screen and does not ' +
                            'reach the game';
      element.hidden = false;
      setTimeout(() => { element.hidden = true; }, 8000);
    };
    if (keyboard && keyboard.lock) {
      keyboard.lock(['Escape']).then(() => { problemas.escapeLocked = true; }, hint);
    } else {
      hint();
    }
  }

  // The canvas's text alternative, at each key wait (the screen then stands still): the game's name and
  // the screen's text, line by line, without the frames drawn in box characters.
  function describeScreen() {
    const view = byId('view');
    if (!view || !Module['_problemas_screen_text']) return;
    const text = UTF8ToString(Module['_problemas_screen_text']());
    const lines = text.split('\n')
      .map((line) => line.replace(/[\u2500-\u259f\u25a0-\u25ff]+/g, ' ').replace(/\s+/g, ' ').trim())
      .filter((line) => line.length > 0);
    view.setAttribute('aria-label', ['problemas'].concat(lines).join('. '));
  }

  // For a look from outside (a test): the loudest sample at the speaker node's output over the next ms,
  // through a tap made only when asked; null without a running sound.
  problemas.speakerPeak = (ms) => new Promise((resolve) => {
    if (!sound || problemas.audio !== 'running') {
      resolve(null);
      return;
    }
    const tap = sound.context.createAnalyser();
    tap.fftSize = 2048;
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

  // Installable and offline: the service worker keeps the page's files. Where none can run (a page from
  // disk, a browser without them) the page plays as it always did.
  function installable() {
    if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
    const register = () => navigator.serviceWorker.register('sw.js').catch(() => {});
    // After the page's own downloads, which it must not slow down.
    if (document.readyState === 'complete') register();
    else window.addEventListener('load', register);
  }

  function start() {
    screenCanvas = byId('screen');
    viewCanvas = byId('view');
    screenContext = screenCanvas.getContext('2d');
    viewContext = viewCanvas.getContext('2d');
    screenContext.fillStyle = '#000';
    screenContext.fillRect(0, 0, kScreenWidth, kScreenHeight);
    touchKeys();
    pointing();
    prepareSound();
    pageControls();
    installable();
    const button = byId('full-screen');
    if (button) button.addEventListener('click', () => { toggleFullScreen(); button.blur(); });
    layout();
    window.addEventListener('resize', layout);
    document.addEventListener('fullscreenchange', layout);
    document.addEventListener('fullscreenchange', onFullScreenChange);
    if (location.protocol === 'file:') showMessage(servedHint, 'error');
  }

  document.addEventListener('keydown', onKeyDown);
  document.addEventListener('keyup', onKeyUp);
  document.addEventListener('visibilitychange', onVisibility);
  // The page loads this script after its own elements.
  if (byId('screen')) {
    start();
  } else {
    document.addEventListener('DOMContentLoaded', start);
  }
})();
