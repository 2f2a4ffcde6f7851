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

  // The logs of every key read and speaker change grow with play: kept only when a test asks for them
  // (?testlog in the address).
  const testLog = /[?&]testlog\b/.test(location.search);

  const problemas = {
    state: 'loading',
    message: '',
    frames: 0,       // pictures drawn
    wakes: 0,        // times the program woke from a wait
    firstFrameAt: null,
    clockMs: () => (Module['_problemas_clock_ms'] ? Module['_problemas_clock_ms']() : 0),
    reads: testLog ? [] : null,
    tones: testLog ? [] : null,
    audio: 'waiting',
    hidden: document.visibilityState === 'hidden',
    animating: false,      // the game waits on its clock (title, fanfares), not for a key
    awake: 'released',     // the screen wake lock: 'held', 'released', 'asking', 'refused', 'unsupported'
    pictureRect: () => pictureRect(),
    memoryBytes: () => (typeof HEAPU8 !== 'undefined' ? HEAPU8.buffer.byteLength : 0),
  };
  window.problemas = problemas;

  // Opened from disk, the browser refuses to fetch the program.
  const servedHint = 'Esta página tem de ser servida por HTTP / this page has to be served over HTTP:\n' +
                     'python3 -m http.server -d dist/web  →  http://127.0.0.1:8000';

  const byId = (id) => document.getElementById(id);
  let screenCanvas = null;
  let screenContext = null;
  let screenImage = null;

  // The wait the program is in, if any: a key, the page shown again, a frame drawn end it early.
  let wakeUp = null;
  const channel = new MessageChannel();
  let turnTaken = null;
  channel.port1.onmessage = () => {
    const taken = turnTaken;
    turnTaken = null;
    if (taken) taken();
  };

  const postTask = window.scheduler && window.scheduler.postTask ? window.scheduler.postTask.bind(window.scheduler) : null;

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
    keepAwake(false);
    problemas.message = 'O jogo parou com um erro / the game stopped on an error: ' + text;
    silence();
    showMessage(problemas.message + '\n' + (location.protocol === 'file:' ? servedHint :
                'Recarregue a página para jogar de novo / reload the page to play again.'), 'error');
  }

  function silence() {
    soundPost({type: 'silence'});
    closeSound();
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

  // Full screen through the standard call, or the prefixed one of the Safaris before 16.4 (iPadOS among
  // them); an iPhone's Safari has neither for a page.
  function fullScreenElement() {
    return document.fullscreenElement || document.webkitFullscreenElement || null;
  }

  function fullScreenCall() {
    const root = document.documentElement;
    if (document.fullscreenEnabled && root.requestFullscreen) return 'standard';
    if (document.webkitFullscreenEnabled && root.webkitRequestFullscreen) return 'prefixed';
    return null;
  }

  // A refused request is told once; the next ones the player has been told about.
  let fullScreenRefusalShown = false;
  function fullScreenRefused() {
    problemas.fullScreenRefusals = (problemas.fullScreenRefusals || 0) + 1;
    if (fullScreenRefusalShown) return;
    fullScreenRefusalShown = true;
    const element = byId('full-screen-hint');
    if (!element) return;
    element.textContent = 'O browser recusou o ecrã inteiro / the browser refused full screen';
    element.hidden = false;
    setTimeout(() => { element.hidden = true; }, 8000);
  }

  function toggleFullScreen() {
    const root = document.documentElement;
    if (fullScreenElement()) {
      if (document.exitFullscreen) document.exitFullscreen().catch(() => {});
      else if (document.webkitExitFullscreen) document.webkitExitFullscreen();
      return;
    }
    const call = fullScreenCall();
    if (call === 'standard') {
      const asked = root.requestFullscreen();
      if (asked && asked.catch) asked.catch(fullScreenRefused);
    } else if (call === 'prefixed') {
      // The prefixed call answers a refusal with an event, not a promise.
      root.webkitRequestFullscreen();
    }
  }

  // The button where the page can go full screen; where it cannot but the device's Safari can put the
  // page on the home screen as an app (which takes the whole screen), how to do it; nothing where the
  // page already is that app.
  function offerFullScreen() {
    const button = byId('full-screen');
    if (!button) return;
    const call = fullScreenCall();
    problemas.fullScreen = call || 'none';
    const standalone = navigator.standalone === true ||
                       (window.matchMedia && window.matchMedia('(display-mode: standalone)').matches);
    button.hidden = call === null;
    const hint = byId('whole-screen-hint');
    if (hint) hint.hidden = call !== null || standalone || navigator.standalone === undefined;
    if (call === null) return;
    button.addEventListener('click', () => { toggleFullScreen(); focusGame(); });
    if (call === 'standard') {
      document.addEventListener('fullscreenchange', onFullScreenChange);
    } else {
      document.addEventListener('webkitfullscreenchange', onFullScreenChange);
      document.addEventListener('webkitfullscreenerror', fullScreenRefused);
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
    if (use >= 3) {
      reread(use);
      return true;
    }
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
  // Hidden this long, the page lets its audio rest (a phone's battery); shown again, the game goes on only
  // once the audio runs again, or after kMostWakeMs if the browser does not let it.
  const kRestHiddenMs = 30000;
  const kMostWakeMs = 1000;
  let soundRestTimer = 0;
  let soundWaking = false;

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
    // The program closed the sound before the player's first key: a continued run without sound.
    if (!soundContext) return;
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
      wake();
    }).catch((error) => {
      if (problemas.audio === 'ended') return;
      unavailable(error && error.message ? error.message : String(error));
    });
  }

  function onVisibility() {
    problemas.hidden = document.visibilityState === 'hidden';
    // Hidden, the program holds its speaker: its wave stops as an edge the synth draws, and the context
    // runs on, silent, so that its frames keep counting the time the program's clock leaves out; the
    // sound then comes back on the same schedule, exactly the hidden time later, in step with the picture.
    // Hidden for long, the context rests; and a phone's browser may stop it by itself in the background.
    // Either way, shown again, the program goes on only once the context runs again: the wave then finds
    // that the output lost the time, and starts its schedule afresh where the output is.
    clearTimeout(soundRestTimer);
    if (problemas.hidden) {
      if (sound) {
        soundRestTimer = setTimeout(() => {
          if (sound && document.visibilityState === 'hidden') sound.context.suspend().catch(() => {});
        }, kRestHiddenMs);
      }
    } else if (soundContext && problemas.state === 'running' && soundContext.state !== 'running' && problemas.audio === 'running') {
      soundWaking = true;
      const context = soundContext;
      const awake = () => {
        if (!soundWaking) return;
        soundWaking = false;
        wake();
      };
      context.resume().then(awake, awake);
      setTimeout(awake, kMostWakeMs);
    }
    keepAwake(wakeLock.wanted);
    wake();
  }

  // The page's volume control: the wave's gain, 0 (mute) to 1.
  window.SetSpeakerVolume = (fraction) => {
    soundVolume = Math.min(1, Math.max(0, Number(fraction) || 0));
    if (soundNode) soundNode.port.postMessage({type: 'volume', value: soundVolume});
  };

  // A closing tab ends silent at once.
  window.addEventListener('pagehide', () => closeSound());

  // ---- The picture on the screen ----
  // The program draws the 720 x 400 picture (only what changed) into #screen; the page enlarges it as
  // the window does, by whole multiples, pixel for pixel, then smoothed to its 4:3 rect, black around it.
  // The whole multiple is a canvas (#view) the changed part is copied into, enlarged, by the browser's
  // own drawing (the GPU's where there is one); the smoothing to the rect is the compositor's, which
  // stretches #view to its place on the page. Nothing the size of the screen is drawn by the program or
  // per frame, and a resize or a change of device pixel ratio redraws from #screen, without the program.

  let frameAsked = false;

  // The largest rect of 4:3 that fits, centred (as picture_geometry's PictureRect), and the whole
  // multiple the picture is enlarged by before it is smoothed to it (as its WholeMultiple).
  function fitPicture(width, height) {
    let w;
    let h;
    if (width * 3 <= height * 4) {
      w = width;
      h = Math.floor((width * 3 + 2) / 4);
    } else {
      h = height;
      w = Math.floor((height * 4 + 1) / 3);
    }
    w = Math.min(Math.max(w, 1), width);
    h = Math.min(Math.max(h, 1), height);
    const x = Math.floor((width - w) / 2);
    const y = Math.floor((height - h) / 2);
    const multiple = Math.max(1, Math.min(Math.floor(w / kScreenWidth), Math.floor(h / kScreenHeight)));
    return {x, y, width: w, height: h, multiple};
  }

  const view = {
    canvas: null,
    stage: null,
    context: null,
    fit: null,           // the picture's rect in the stage's device pixels, and its multiple
    deviceWidth: 0,      // the stage in device pixels
    deviceHeight: 0,
    ratio: 1,

    start(canvas, stage) {
      this.canvas = canvas;
      this.stage = stage;
      this.context = canvas.getContext('2d', {alpha: false});
      this.watchSize();
    },

    // The stage's size in device pixels, as the browser lays it out: exact where it says so
    // (device-pixel-content-box), else from the CSS size and the ratio. A change of ratio alone (the
    // window moved to another screen, the page zoomed) redraws at once, as a resize does.
    watchSize() {
      const measure = this.measure = (entry) => {
        const ratio = window.devicePixelRatio || 1;
        let width = Math.round(this.stage.clientWidth * ratio);
        let height = Math.round(this.stage.clientHeight * ratio);
        // Trusted only where it agrees with the ratio (an emulated ratio leaves it at the real one).
        const exact = entry && entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
        if (exact && Math.abs(exact.inlineSize - width) <= 1 && Math.abs(exact.blockSize - height) <= 1) {
          width = exact.inlineSize;
          height = exact.blockSize;
        }
        this.resize(Math.max(1, width), Math.max(1, height), ratio);
      };
      if (typeof ResizeObserver !== 'undefined') {
        const observer = new ResizeObserver((entries) => measure(entries[entries.length - 1]));
        try {
          observer.observe(this.stage, {box: 'device-pixel-content-box'});
        } catch (error) {
          observer.observe(this.stage);
        }
      }
      window.addEventListener('resize', () => measure(null));
      document.addEventListener('fullscreenchange', () => measure(null));
      const watchRatio = () => {
        if (!window.matchMedia) return;
        const query = window.matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
        query.addEventListener('change', () => {
          measure(null);
          watchRatio();
        }, {once: true});
      };
      watchRatio();
      measure(null);
    },

    // Every picture drawn looks at the ratio too: a browser that changes it without telling (an
    // emulated one) is followed at the next change of the picture, at the latest the cursor's blink.
    checkRatio() {
      if (this.measure && (window.devicePixelRatio || 1) !== this.ratio) this.measure(null);
    },

    resize(width, height, ratio) {
      if (width === this.deviceWidth && height === this.deviceHeight && ratio === this.ratio && this.fit) return;
      this.deviceWidth = width;
      this.deviceHeight = height;
      this.ratio = ratio;
      const fit = this.fit = fitPicture(width, height);
      const style = this.canvas.style;
      style.left = `${fit.x / ratio}px`;
      style.top = `${fit.y / ratio}px`;
      style.width = `${fit.width / ratio}px`;
      style.height = `${fit.height / ratio}px`;
      if (this.canvas.width !== kScreenWidth * fit.multiple || this.canvas.height !== kScreenHeight * fit.multiple) {
        this.canvas.width = kScreenWidth * fit.multiple;
        this.canvas.height = kScreenHeight * fit.multiple;
        this.update(0, 0, kScreenWidth, kScreenHeight);
      }
    },

    // A rect of #screen changed.
    update(x, y, width, height) {
      if (!this.context || !this.fit) return;
      const m = this.fit.multiple;
      this.context.imageSmoothingEnabled = false;
      this.context.drawImage(screenCanvas, x, y, width, height, x * m, y * m, width * m, height * m);
    },
  };

  // Where the picture is on the page, in CSS pixels of the viewport (as getBoundingClientRect gives
  // them), for whatever maps a point of the page to the picture: its 4:3 rect, without the black
  // around it. Null before the page is laid out.
  function pictureRect() {
    if (!view.stage || !view.fit) return null;
    const stage = view.stage.getBoundingClientRect();
    const scale = stage.width / view.deviceWidth;
    return {left: stage.left + view.fit.x * scale, top: stage.top + view.fit.y * scale,
            width: view.fit.width * scale, height: view.fit.height * scale};
  }
  problemas.viewSize = () => ({width: view.deviceWidth, height: view.deviceHeight, ratio: view.ratio,
                               multiple: view.fit ? view.fit.multiple : 0,
                               canvasWidth: view.canvas ? view.canvas.width : 0,
                               canvasHeight: view.canvas ? view.canvas.height : 0});

  // ---- The screen kept awake while the game animates ----
  // Held through the title and the fanfares (the program in timed waits), let go at a key wait and
  // when the page is hidden (the browser lets go by itself then), asked again when shown if the game
  // still animates. Where the browser has no wake lock, nothing.
  const wakeLock = {wanted: false, sentinel: null, asking: false};

  function keepAwake(wanted) {
    wakeLock.wanted = wanted;
    problemas.animating = wanted;
    if (!navigator.wakeLock) {
      problemas.awake = 'unsupported';
      return;
    }
    const want = wanted && document.visibilityState === 'visible' && problemas.state === 'running';
    if (want && !wakeLock.sentinel && !wakeLock.asking) {
      wakeLock.asking = true;
      problemas.awake = 'asking';
      navigator.wakeLock.request('screen').then((sentinel) => {
        wakeLock.asking = false;
        wakeLock.sentinel = sentinel;
        problemas.awake = 'held';
        sentinel.addEventListener('release', () => {
          if (wakeLock.sentinel !== sentinel) return;
          wakeLock.sentinel = null;
          problemas.awake = 'released';
        });
        keepAwake(wakeLock.wanted);
      }, () => {
        wakeLock.asking = false;
        problemas.awake = 'refused';
      });
    } else if (!want && wakeLock.sentinel) {
      const sentinel = wakeLock.sentinel;
      wakeLock.sentinel = null;
      problemas.awake = 'released';
      sentinel.release().catch(() => {});
    }
  }

  // What the program calls.
  const page = {
    attach() {
      attached = true;
      problemas.state = 'running';
      for (const early of earlyKeys.splice(0)) feedKey(early.key, early.code, early.mods);
    },

    // A timer of ms milliseconds, or a bare turn of the event loop for 0; without postTask both start
    // from a message, not from a timer, so that the browser does not hold a chain of them to 4 ms each.
    // ms < 0: no timer at all, only an event ends the wait.
    wait(ms) {
      return new Promise((resolve) => {
        let done = false;
        let timer = null;
        const finish = () => {
          if (done) return;
          done = true;
          if (wakeUp === finish) wakeUp = null;
          if (timer !== null) clearTimeout(timer);
          problemas.wakes += 1;
          resolve();
        };
        wakeUp = finish;
        if (ms < 0) return;
        // A task scheduled with a delay is one task, and the browser holds no chain of them to 4 ms.
        if (ms > 0 && postTask) {
          postTask(finish, {delay: ms}).catch(() => {});
          return;
        }
        turnTaken = ms > 0 ? () => { timer = setTimeout(finish, ms); } : finish;
        channel.port2.postMessage(0);
      });
    },

    // Hidden, or shown again while the sound is not running yet: the program stays held either way.
    hidden() { return document.visibilityState === 'hidden' || soundWaking; },

    // A rect of the 720 x 400 picture changed (its pixels at `pixels`, RGBA, the whole picture).
    drawScreen(pixels, x, y, width, height) {
      if (!screenImage || screenImage.data.buffer !== HEAPU8.buffer || screenImage.pixels !== pixels) {
        screenImage = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, kScreenWidth * kScreenHeight * 4),
                                    kScreenWidth, kScreenHeight);
        screenImage.pixels = pixels;
      }
      screenContext.putImageData(screenImage, 0, 0, x, y, width, height);
      view.checkRatio();
      view.update(x, y, width, height);
      problemas.frames += 1;
      if (problemas.firstFrameAt === null) problemas.firstFrameAt = performance.now();
    },

    // Something changed: it is drawn at the display's next refresh, once however often it changes till then.
    askFrame() {
      if (frameAsked) return;
      frameAsked = true;
      requestAnimationFrame(() => {
        frameAsked = false;
        if (Module['_problemas_draw_frame'] && Module['_problemas_draw_frame']()) wake();
      });
    },

    // The game animates (true) or waits for a key (false).
    animating(on) { keepAwake(on); },

    // Beside the contract's fields, the program's clock at both ends: a run of waits between two reads
    // lasted its nominal time when the clocks' differences agree.
    readBegins() {
      if (!problemas.reads) return;
      problemas.reads.push({asked: performance.now(), answered: null, byte: null, clockAsked: problemas.clockMs(),
                            clockAnswered: null});
    },

    readEnds(byte) {
      if (!problemas.reads) return;
      const read = problemas.reads[problemas.reads.length - 1];
      read.answered = performance.now();
      read.byte = byte;
      read.clockAnswered = problemas.clockMs();
    },

    soundTone(divisor, due) { soundPost({type: 'tone', divisor, due}); },

    soundHold(held, moment) { soundPost({type: 'hold', held, moment}); },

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

    // Each with the page's moment too: where the program woke too late to keep its schedule, a test sees
    // why its interval grew.
    // The tone log (?testlog): the program's moment, the pitch, the page's moment, and the lag the
    // program's clock had given up on by then (a page stalled by a loaded machine).
    soundTold(clockMs, hz) {
      if (problemas.tones) problemas.tones.push([clockMs, hz, performance.now(), Module._problemas_clock_dropped_ms()]);
    },

    ended() {
      problemas.state = 'ended';
      keepAwake(false);
      showMessage('O jogo terminou. / The game has ended.\n' +
                  'Para jogar de novo, recarregue a página (F5). / To play again, reload the page.', 'ended');
    },

    failed(text) { fail(text); },
  };
  Module['page'] = page;

  // ---- The run remembered: the program's state text in local storage, and "Continuar" ----
  // The program keeps what each run leaves through these calls (page_devices.cpp); each answers 0 when
  // done, and leaves the text read, or the reason it failed, in page.handed. Whenever something is kept,
  // the page offers to continue from it: the same page with ?continue in its address.
  const kStateKey = 'problemas.state';
  const kStateAsideKey = 'problemas.state.bad';
  const kContinueQuery = /[?&]continue\b/;

  function offerContinue() {
    const control = byId('continue');
    if (!control) return;
    const search = location.search;
    control.href = kContinueQuery.test(search) ? search : (search ? search + '&continue' : '?continue');
    control.hidden = remembered(kStateKey) === null;
  }

  // Storage refused (a private window, a full quota): the reason for the program.
  function storageCall(call) {
    try {
      return call();
    } catch (error) {
      page.handed = String((error && error.message) || error);
      return 2;
    } finally {
      offerContinue();
    }
  }

  Object.assign(page, {
    handed: '',
    continued() { return kContinueQuery.test(location.search); },
    keptRead() {
      return storageCall(() => {
        const text = localStorage.getItem(kStateKey);
        page.handed = text === null ? '' : text;
        return text === null ? 1 : 0;
      });
    },
    keptWrite(text) { return storageCall(() => { localStorage.setItem(kStateKey, text); return 0; }); },
    keptSetAside() {
      return storageCall(() => {
        const text = localStorage.getItem(kStateKey);
        if (text !== null) localStorage.setItem(kStateAsideKey, text);
        localStorage.removeItem(kStateKey);
        page.handed = kStateAsideKey;
        return 0;
      });
    },
    keptForget() { return storageCall(() => { localStorage.removeItem(kStateKey); return 0; }); },
    notice(text) { note('problemas: ' + text); },
  });

  // ---- Narration: what a player who hears the screen is told, in #narration ----
  // At each key read the program hands over what it tells, the screen's rows and the board's cells (see
  // page_narration.cpp); the page writes only what changed: the log anew, the rows and cells that differ.
  // At rest nothing here runs.
  const kMostToldEntries = 20;
  const narration = {rows: [], rowElements: [], names: [], cells: []};

  // The log holds one read's utterances, a paragraph each, each line a line of its own; verdicts go to the
  // assertive region, the rest to the polite log. Both are emptied first, so a reader hears only the new.
  function entry(text) {
    const element = document.createElement('div');
    for (const line of text.split('\n')) {
      const paragraph = document.createElement('p');
      paragraph.textContent = line;
      element.appendChild(paragraph);
    }
    return element;
  }

  function tell(utterances) {
    const log = byId('told');
    const alert = byId('verdict');
    if (!log || !alert) return;
    const verdicts = utterances.filter((utterance) => utterance.verdict);
    const others = utterances.filter((utterance) => !utterance.verdict).slice(0, kMostToldEntries);
    if (verdicts.length > 0 || alert.firstChild) alert.replaceChildren(...verdicts.map((u) => entry(u.text)));
    log.replaceChildren(...others.map((u) => entry(u.text)));
  }

  function mirror(rows) {
    const element = byId('mirror');
    if (!element) return;
    while (narration.rowElements.length < rows.length) {
      const row = document.createElement('div');
      element.appendChild(row);
      narration.rowElements.push(row);
      narration.rows.push('');
    }
    rows.forEach((text, i) => {
      if (narration.rows[i] === text) return;
      narration.rows[i] = text;
      narration.rowElements[i].textContent = text;
    });
  }

  // The board's cells by their names; the grid is made again only when its shape changes.
  function board(names) {
    const grid = byId('board');
    if (!grid) return;
    const shape = (rows) => rows.map((row) => row.length).join(',');
    if (shape(names) !== shape(narration.names)) {
      narration.cells = names.map((row, i) => row.map((name, j) => {
        const cell = document.createElement('div');
        cell.setAttribute('role', 'gridcell');
        cell.tabIndex = -1;
        cell.dataset.row = String(i);
        cell.dataset.column = String(j);
        cell.textContent = name;
        return cell;
      }));
      grid.replaceChildren(...narration.cells.map((cells) => {
        const row = document.createElement('div');
        row.setAttribute('role', 'row');
        row.append(...cells);
        return row;
      }));
      grid.hidden = names.length === 0;
    } else {
      names.forEach((row, i) => row.forEach((name, j) => {
        if (narration.names[i][j] !== name) narration.cells[i][j].textContent = name;
      }));
    }
    narration.names = names;
  }

  page.narrate = (json) => {
    const told = JSON.parse(json);
    tell(told.told);
    mirror(told.rows);
    board(told.grid);
  };

  // A re-reading key (problemas_key_down's 3, 4, 5): told in the log; the game gets nothing.
  function reread(use) {
    if (!Module['_problemas_reread']) return;
    tell([{text: UTF8ToString(Module['_problemas_reread'](use)), verdict: false}]);
  }

  // A click or Enter (or Space) on a cell types its keys, as a click on the picture would.
  function pressCell(cell) {
    if (!attached || problemas.state !== 'running') return;
    if (Module['_problemas_press_cell'](Number(cell.dataset.row), Number(cell.dataset.column))) wake();
  }

  function narrationControls() {
    const grid = byId('board');
    if (!grid) return;
    const cellOf = (event) => (event.target instanceof Element ? event.target.closest('[role=gridcell]') : null);
    grid.addEventListener('click', (event) => {
      const cell = cellOf(event);
      if (cell) pressCell(cell);
    });
    grid.addEventListener('keydown', (event) => {
      const cell = cellOf(event);
      if (!cell || (event.key !== 'Enter' && event.key !== ' ') || event.altKey || event.ctrlKey || event.metaKey) return;
      event.preventDefault();
      event.stopPropagation();
      pressCell(cell);
    });
  }

  // The keys are the game's while its area has the focus: on load, and whenever a page control lets go.
  function focusGame() {
    const stage = byId('stage');
    if (stage) stage.focus({preventScroll: true});
  }

  Module['onAbort'] = (what) => fail(String(what));
  window.addEventListener('error', (event) => fail(event.message || String(event.error)));
  window.addEventListener('unhandledrejection', (event) => fail(String(event.reason)));

  // Pointing: a press of the mouse, a finger or a pen on the picture clicks the cell under it, through
  // the picture's 4:3 rect on the page (pictureRect: the black around it is no cell).

  // Browsers count a mouse's press as the player's gesture, but a finger's or a pen's only as it lifts.
  function startSoundOnGesture(event, lifted) {
    if ((event.pointerType === 'mouse') !== lifted) startSound();
  }

  function onPicturePointerDown(event) {
    if (!event.isPrimary || event.button !== 0) return;
    // The narration's cells are pressed by their own click, not by where they lie.
    if (event.target instanceof Element && event.target.closest('#narration')) return;
    event.preventDefault();
    startSoundOnGesture(event, false);
    if (!attached || problemas.state !== 'running') return;
    const rect = pictureRect();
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
      focusGame();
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
      // The English half folds away in a narrow footer.
      const english = document.createElement('span');
      english.className = 'en';
      english.textContent = muted ? ' / unmute' : ' / mute';
      mute.replaceChildren(muted ? 'Com som' : 'Mudo', english);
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
        if (controls.contains(document.activeElement)) focusGame();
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
    if (!fullScreenElement()) {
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
    // Never shown, only read (by a test) and copied from: kept in memory, not on the GPU.
    screenContext = screenCanvas.getContext('2d', {willReadFrequently: true});
    screenContext.fillStyle = '#000';
    screenContext.fillRect(0, 0, kScreenWidth, kScreenHeight);
    view.start(byId('view'), byId('stage'));
    touchKeys();
    pointing();
    narrationControls();
    focusGame();
    prepareSound();
    pageControls();
    offerContinue();
    installable();
    offerFullScreen();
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
