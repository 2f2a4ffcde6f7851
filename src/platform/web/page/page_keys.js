// The keys and pointing (the page's part as page_keys.cpp is the program's): the keyboard's keys, the
// touch keys and presses on the picture become the PC's key stream inside the program.

const PageKeys = (() => {
  'use strict';

  const problemas = Page.problemas;
  const byId = Page.byId;
  // Keys pressed before the program is there to take them.
  const earlyKeys = [];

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

  // A key of the game, from the keyboard or from a touch key.
  function press(key, code, mods) {
    if (problemas.state !== 'running' && problemas.state !== 'loading') return false;
    if (!Page.attached()) {
      earlyKeys.push({key, code, mods});
      return key.length === 1 || /^(Arrow|F[0-9]|Backspace|Enter|Escape|Home|End|Page)/.test(key);
    }
    const use = feedKey(key, code, mods);
    if (use === 2) PageApp.toggleFullScreen();
    if (use >= 3) {
      PageNarration.reread(use);
      return true;
    }
    if (use !== 0) Page.wake();
    return use !== 0;
  }

  // Keys whose press went to the game: their release must not act either (Space on a focused button
  // clicks it when it comes up).
  const gameKeysDown = new Set();

  function onKeyDown(event) {
    if (pageControlHasKeys(event)) return;
    if (event.isTrusted) PageSound.startSound();
    if (press(event.key, event.code, modifiers(event))) {
      event.preventDefault();
      gameKeysDown.add(event.code);
    }
  }

  function onKeyUp(event) {
    if (gameKeysDown.delete(event.code)) event.preventDefault();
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
      PageApp.focusGame();
    }
    return true;
  }

  // Pointing: a press of the mouse, a finger or a pen on the picture clicks the cell under it, through
  // the picture's 4:3 rect on the page (pictureRect: the black around it is no cell).

  // Browsers count a mouse's press as the player's gesture, but a finger's or a pen's only as it lifts.
  function startSoundOnGesture(event, lifted) {
    if ((event.pointerType === 'mouse') !== lifted) PageSound.startSound();
  }

  function onPicturePointerDown(event) {
    if (!event.isPrimary || event.button !== 0) return;
    // The narration's cells are pressed by their own click, not by where they lie.
    if (event.target instanceof Element && event.target.closest('#narration')) return;
    event.preventDefault();
    startSoundOnGesture(event, false);
    if (!Page.attached() || problemas.state !== 'running') return;
    const rect = PagePicture.pictureRect();
    if (!rect) return;
    if (Module['_problemas_point'](event.clientX - rect.left, event.clientY - rect.top, rect.width, rect.height)) {
      Page.wake();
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
        press(button.dataset.key, button.dataset.code || '', 0);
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
        PageSound.startSound();
        press(button.dataset.key, button.dataset.code || '', 0);
      });
    }
  }

  function feedEarlyKeys() {
    for (const early of earlyKeys.splice(0)) feedKey(early.key, early.code, early.mods);
  }

  function start() {
    touchKeys();
    pointing();
    document.addEventListener('keydown', onKeyDown);
    document.addEventListener('keyup', onKeyUp);
  }

  return {
    start,
    press,
    feedEarlyKeys,
  };
})();
