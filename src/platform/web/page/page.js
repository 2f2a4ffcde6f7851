// The page around the program, first of its parts (WebPage.cmake lists them; each is one constant): what
// the program calls (Module.page, see web_page.cpp, page_sound.cpp, page_narration.cpp), its waits and
// what wakes it, and window.problemas, what the page shows of the program to whoever looks (a test, a
// benchmark). The parts: PagePicture (page_picture.js), PageSound (page_sound.js, with the audio thread's
// speaker_worklet.js), PageKeys (page_keys.js: keys and pointing), PageNarration (page_narration.js) and
// PageApp (page_app.js: loading, the player's controls, full screen, offline), which starts the page.

var Module = typeof Module !== 'undefined' ? Module : {};

const Page = (() => {
  'use strict';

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
    soundResting: false,   // the audio rests at a key wait (its context suspended) until the next key
    soundRests: 0,         // how often it has
    hidden: document.visibilityState === 'hidden',
    animating: false,      // the game waits on its clock (title, fanfares), not for a key
    awake: 'released',     // the screen wake lock: 'held', 'released', 'asking', 'refused', 'unsupported'
    pictureRect: () => PagePicture.pictureRect(),
    memoryBytes: () => (typeof HEAPU8 !== 'undefined' ? HEAPU8.buffer.byteLength : 0),
  };
  window.problemas = problemas;

  const byId = (id) => document.getElementById(id);

  // The wait the program is in, if any: a key, the page shown again, a frame drawn end it early.
  let wakeUp = null;
  // The wait under way is a bare turn, which the display's next refresh gives.
  let turnAtFrame = false;
  // The program has been attached: its keys go to it, not into earlyKeys.
  let attached = false;

  const postTask = window.scheduler && window.scheduler.postTask ? window.scheduler.postTask.bind(window.scheduler) : null;

  function wake() {
    const waiting = wakeUp;
    wakeUp = null;
    turnAtFrame = false;
    if (waiting) waiting();
  }

  // The display refreshed: a bare turn the program waited for is over, and so is a wait the refresh
  // asks to plan again.
  function frameShown(replan) {
    if (replan || turnAtFrame) wake();
  }

  const page = {
    attach() {
      attached = true;
      problemas.state = 'running';
      PageKeys.feedEarlyKeys();
    },

    // A timer of ms milliseconds, or a bare turn of the browser for 0 (the display's next refresh where
    // a picture waits for it); ms < 0: no timer at all, only an event ends the wait. A timer is one task
    // (postTask's delay where there is one): a chain of plain timers that the browser holds to 4 ms each
    // only makes the program's clock catch up without a turn, which its schedule does anyway.
    wait(ms) {
      return new Promise((resolve) => {
        let done = false;
        let timer = null;
        const finish = () => {
          if (done) return;
          // The audio is waking for a key that came while it rested: the program goes on once it runs.
          if (PageSound.holdsProgram()) {
            wakeUp = finish;
            return;
          }
          done = true;
          if (wakeUp === finish) wakeUp = null;
          if (timer !== null) clearTimeout(timer);
          problemas.wakes += 1;
          resolve();
        };
        wakeUp = finish;
        if (ms < 0) return;
        if (ms === 0 && PagePicture.frameAsked()) {
          turnAtFrame = true;
          return;
        }
        if (postTask) {
          postTask(finish, {delay: ms}).catch(() => {});
          return;
        }
        timer = setTimeout(finish, ms);
      });
    },

    // Hidden, or shown again while the sound is not running yet: the program stays held either way.
    hidden() { return document.visibilityState === 'hidden' || PageSound.waking(); },

    // The game animates (true) or waits for a key (false).
    animating(on) { PageApp.keepAwake(on); },

    // Beside the contract's fields, the program's clock at both ends: a run of waits between two reads
    // lasted its nominal time when the clocks' differences agree.
    readBegins() {
      PageSound.atKeyWait();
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

    ended() {
      problemas.state = 'ended';
      PageApp.keepAwake(false);
      PageApp.showMessage('O jogo terminou. / The game has ended.\n' +
                          'Para jogar de novo, recarregue a página (F5). / To play again, reload the page.', 'ended');
    },

    failed(text) { PageApp.fail(text); },
  };
  Module['page'] = page;

  return {
    problemas,
    page,
    byId,
    wake,
    frameShown,
    attached: () => attached,
  };
})();
