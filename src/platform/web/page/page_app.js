// The page as an app around the program, last of the page's parts: its messages and errors, the
// program's download shown as it goes, the player's controls (volume, mute, full screen and its Esc), the
// screen kept awake while the game animates, the page shown and hidden, offline; and the page's start.

const PageApp = (() => {
  'use strict';

  const problemas = Page.problemas;
  const byId = Page.byId;

  // Opened from disk, the browser refuses to fetch the program.
  const servedHint = 'Esta página tem de ser servida por HTTP / this page has to be served over HTTP:\n' +
                     'python3 -m http.server -d dist/web  →  http://127.0.0.1:8000';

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
    PageSound.silence();
    showMessage(problemas.message + '\n' + (location.protocol === 'file:' ? servedHint :
                'Recarregue a página para jogar de novo / reload the page to play again.'), 'error');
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

  // The keys are the game's while its area has the focus: on load, and whenever a page control lets go.
  function focusGame() {
    const stage = byId('stage');
    if (stage) stage.focus({preventScroll: true});
  }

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
    line.firstChild.textContent =
        (english ? 'Loading the game: ' : 'A carregar o jogo / loading the game: ') + amount(loaded) + share;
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
    } catch (error) {
      // storage refused: the setting lasts as long as the page
    }
  }

  // ---- The language: ?lang= in the address, else the one last chosen, else the original's ----
  // The program starts in it (page.language(), before it runs); the control beside the picture, a link to
  // the other language, opens the page again in it, a fresh start whose Continuar still offers the kept run.
  const kLanguageKey = 'problemas.language';
  const kLanguages = ['pt', 'en'];
  const language = (() => {
    const asked = new URLSearchParams(location.search).get('lang');
    if (kLanguages.includes(asked)) {
      remember(kLanguageKey, asked);
      return asked;
    }
    const kept = remembered(kLanguageKey);
    return kLanguages.includes(kept) ? kept : 'pt';
  })();
  problemas.language = language;
  const english = language === 'en';

  // The page's own Portuguese labels, in English: what each element's attribute (none: its text) becomes.
  const kEnglishLabels = [
    {selector: '#mirror', attribute: 'aria-label', text: 'screen'},
    {selector: '#board', attribute: 'aria-label', text: 'board'},
    {selector: '#touch .up', attribute: 'aria-label', text: 'up'},
    {selector: '#touch .left', attribute: 'aria-label', text: 'left'},
    {selector: '#touch .down', attribute: 'aria-label', text: 'down'},
    {selector: '#touch .right', attribute: 'aria-label', text: 'right'},
    {selector: '#touch [data-key=F1]', attribute: 'aria-label', text: 'rules (F1)'},
    {selector: '#touch [data-key=F2]', attribute: 'aria-label', text: 'back to the menu (F2)'},
    {selector: '#touch .space', attribute: '', text: 'Space'},
    {selector: '#continue', attribute: 'aria-label', text: 'Continue'},
    {selector: '#continue', attribute: 'title', text: 'Continue the kept game, at the menu'},
    {selector: '#continue .wide', attribute: '', text: 'Continue'},
    {selector: '#mute', attribute: 'title', text: 'Mute'},
    {selector: '#full-screen', attribute: 'title', text: 'Full screen'},
    {selector: '#full-screen', attribute: '', text: 'Full screen'},
    {selector: '#whole-screen-hint', attribute: '', text: 'Full screen: Share \u2192 Add to Home Screen'},
  ];

  function showLanguage() {
    document.documentElement.lang = language;
    for (const link of document.querySelectorAll('#language [data-language]')) {
      const params = new URLSearchParams(location.search);
      params.set('lang', link.dataset.language);
      params.delete('continue');
      link.href = '?' + params.toString();
      // Only the other language is offered: the footer has room for one more word.
      link.hidden = link.dataset.language === language;
    }
    if (!english) return;
    for (const label of kEnglishLabels) {
      const element = document.querySelector(label.selector);
      if (!element) continue;
      if (label.attribute) element.setAttribute(label.attribute, label.text);
      else element.textContent = label.text;
    }
    const help = byId('reread-help');
    const helpInEnglish = help && help.querySelector('[lang=en]');
    if (helpInEnglish) help.textContent = helpInEnglish.textContent.replace(/\s+/g, ' ').trim();
    // The touch row's yes is English's answer letter.
    const yes = document.querySelector('#touch [data-key=s]');
    if (yes) {
      Object.assign(yes.dataset, {key: 'y', code: 'KeyY'});
      yes.textContent = 'Y';
    }
    const loading = byId('loading');
    if (loading) loading.firstChild.textContent = 'Loading the game\u2026';
  }

  // ---- The run remembered: the program's state text in local storage, and "Continuar" ----
  // The program keeps what each run leaves through these calls (page_devices.cpp); each answers 0 when
  // done, and leaves the text read, or the reason it failed, in page.handed. Whenever something is kept,
  // the page offers to continue from it: the same page with ?continue in its address.
  const kStateKey = 'problemas.state';
  const kStateAsideKey = 'problemas.state.bad';
  const kContinueQuery = /[?&]continue\b/;
  const page = Page.page;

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
    language() { return language; },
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
      if (english) {
        mute.replaceChildren(muted ? 'Sound on' : 'Mute');
      } else {
        const half = document.createElement('span');
        half.className = 'en';
        half.textContent = muted ? ' / unmute' : ' / mute';
        mute.replaceChildren(muted ? 'Com som' : 'Mudo', half);
      }
      volume.setAttribute('aria-valuetext', volume.value + ' %');
      window.SetSpeakerVolume(muted ? 0 : Number(volume.value) / 100);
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

  // Installable and offline: the service worker keeps the page's files. Where none can run (a page from
  // disk, a browser without them) the page plays as it always did.
  function installable() {
    if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
    const register = () => navigator.serviceWorker.register('sw.js').catch(() => {});
    // After the page's own downloads, which it must not slow down.
    if (document.readyState === 'complete') register();
    else window.addEventListener('load', register);
  }

  function onVisibility() {
    problemas.hidden = document.visibilityState === 'hidden';
    PageSound.onVisibility();
    keepAwake(wakeLock.wanted);
    Page.wake();
  }

  function start() {
    showLanguage();
    PagePicture.start();
    PageKeys.start();
    PageNarration.start();
    focusGame();
    PageSound.prepareSound();
    pageControls();
    offerContinue();
    installable();
    offerFullScreen();
    if (location.protocol === 'file:') showMessage(servedHint, 'error');
  }

  Module['onAbort'] = (what) => fail(String(what));
  window.addEventListener('error', (event) => fail(event.message || String(event.error)));
  window.addEventListener('unhandledrejection', (event) => fail(String(event.reason)));
  document.addEventListener('visibilitychange', onVisibility);
  // The page loads its script after its own elements.
  if (byId('screen')) {
    start();
  } else {
    document.addEventListener('DOMContentLoaded', start);
  }

  return {
    note,
    showMessage,
    fail,
    keepAwake,
    focusGame,
    toggleFullScreen,
  };
})();
