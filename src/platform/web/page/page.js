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

  let sound = null;  // {context, node, origin, originAt}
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
    if (sound) {
      sound.node.port.postMessage({clear: true});
      sound.context.suspend().catch(() => {});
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
    if (event.isTrusted) startSound();
    if (press(event.key, event.code, modifiers(event), event)) {
      event.preventDefault();
      gameKeysDown.add(event.code);
    }
  }

  function onKeyUp(event) {
    if (gameKeysDown.delete(event.code)) event.preventDefault();
  }

  // The sound starts on the player's first key: browsers start audio only after a gesture. The context
  // and its worklet are made ready as the page loads (a context made then waits, suspended), so that the
  // first key has only to resume it and its own click is heard.
  let soundReady = null;  // a promise of {context, node}, or null where the browser has no AudioWorklet
  function prepareSound() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context || typeof AudioWorkletNode === 'undefined') return;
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
    const source = '(' + problemasSpeakerWorklet.toString() + ')();';
    const url = URL.createObjectURL(new Blob([source], {type: 'text/javascript'}));
    soundReady = context.audioWorklet.addModule(url).then(() => {
      URL.revokeObjectURL(url);
      const node = new AudioWorkletNode(context, 'problemas-speaker',
                                        {numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [1]});
      node.connect(context.destination);
      return {context, node};
    }, (error) => {
      URL.revokeObjectURL(url);
      context.close().catch(() => {});
      throw error;
    });
    soundReady.catch(() => {});
    soundReady.context = context;
  }

  function startSound() {
    if (soundAsked) return;
    soundAsked = true;
    const unavailable = (why) => {
      problemas.audio = 'unavailable';
      if (sound) {
        sound.context.close().catch(() => {});
        sound = null;
      }
      note('Sem som: ' + why + ' / no sound: the game plays silent.');
    };
    if (!soundReady) {
      unavailable('este navegador não tem AudioWorklet');
      return;
    }
    // Within the key's own handler, while the browser counts it as the player's gesture.
    if (soundReady.context) soundReady.context.resume().catch(() => {});
    const timeout = new Promise((resolve, reject) => setTimeout(() => reject(new Error('o som não arrancou')), kSoundStartMs));
    Promise.race([
      soundReady.then(({context, node}) => context.resume().then(() => ({context, node}))),
      timeout,
    ]).then(({context, node}) => {
      if (context.state !== 'running') throw new Error('o navegador não deixou arrancar o som');
      sound = {context, node, origin: null, originAt: 0, framesSent: 0, lateFrames: 0};
      node.port.onmessage = (event) => { sound.lateFrames = event.data.lateFrames; };
      problemas.audio = 'running';
      if (document.visibilityState === 'hidden') context.suspend().catch(() => {});
      wake();
    }).catch((error) => {
      if (soundReady.context) sound = {context: soundReady.context, node: {port: {postMessage() {}}}};
      unavailable(error && error.message ? error.message : String(error));
    });
  }

  function onVisibility() {
    problemas.hidden = document.visibilityState === 'hidden';
    if (sound && problemas.audio === 'running') {
      if (problemas.hidden) {
        sound.node.port.postMessage({clear: true});
        sound.context.suspend().catch(() => {});
      } else if (problemas.state === 'running') {
        sound.origin = null;
        sound.context.resume().catch(() => {});
      }
    }
    keepAwake(wakeLock.wanted);
    wake();
  }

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

    hidden() { return document.visibilityState === 'hidden'; },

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

    soundRate() { return sound && problemas.audio === 'running' ? sound.context.sampleRate : 0; },

    // The frame the audio output is at: the context's clock moves in bursts, so the moment is placed on
    // the highest of its readings, let down slowly to follow the two clocks' drift.
    soundFrameAt(moment) {
      const rate = sound.context.sampleRate;
      const now = performance.now();
      const reading = sound.context.currentTime * rate - now * rate / 1000;
      if (sound.origin === null) {
        sound.origin = reading;
      } else {
        sound.origin = Math.max(reading, sound.origin - (now - sound.originAt) * rate * 1e-6);
      }
      sound.originAt = now;
      return sound.origin + moment * rate / 1000;
    },

    soundPlay(first, samples, count) {
      const block = HEAPF32.slice(samples >> 2, (samples >> 2) + count);
      sound.node.port.postMessage({first, samples: block}, [block.buffer]);
      sound.framesSent += count;
      sound.sentUntil = first + count;
    },

    // How the sound has fared, for a look from outside.
    soundFigures() {
      if (!sound || !sound.context) return null;
      const context = sound.context;
      return {rate: context.sampleRate, frame: Math.round(context.currentTime * context.sampleRate),
              framesSent: sound.framesSent, sentUntil: sound.sentUntil,
              estimate: Math.round(page.soundFrameAt(performance.now())), lateFrames: sound.lateFrames,
              state: context.state, baseLatency: context.baseLatency, outputLatency: context.outputLatency};
    },

    soundTold(clockMs, hz) { if (problemas.tones) problemas.tones.push([clockMs, hz]); },

    ended() {
      problemas.state = 'ended';
      keepAwake(false);
      silence();
      showMessage('O jogo terminou. / The game has ended.\n' +
                  'Para jogar de novo, recarregue a página (F5). / To play again, reload the page.', 'ended');
    },

    failed(text) { fail(text); },
  };
  Module['page'] = page;

  Module['onAbort'] = (what) => fail(String(what));
  window.addEventListener('error', (event) => fail(event.message || String(event.error)));
  window.addEventListener('unhandledrejection', (event) => fail(String(event.reason)));

  function touchKeys() {
    const row = byId('touch');
    if (!row) return;
    const coarse = window.matchMedia && window.matchMedia('(pointer: coarse)').matches;
    const forced = /[?&]touch\b/.test(location.search);
    if (!coarse && !forced) return;
    row.hidden = false;
    for (const button of row.querySelectorAll('button')) {
      button.addEventListener('pointerdown', (event) => {
        event.preventDefault();
        startSound();
        press(button.dataset.key, button.dataset.code || '', 0, event);
      });
    }
  }

  function start() {
    screenCanvas = byId('screen');
    // Never shown, only read (by a test) and copied from: kept in memory, not on the GPU.
    screenContext = screenCanvas.getContext('2d', {willReadFrequently: true});
    screenContext.fillStyle = '#000';
    screenContext.fillRect(0, 0, kScreenWidth, kScreenHeight);
    view.start(byId('view'), byId('stage'));
    touchKeys();
    prepareSound();
    const button = byId('full-screen');
    if (button) button.addEventListener('click', () => { toggleFullScreen(); button.blur(); });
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
