// The picture on the screen (the page's part as web_page.cpp's drawing is the program's). The program
// draws the 720 x 400 picture (only what changed) into #screen; the page enlarges it as the window does,
// by whole multiples, pixel for pixel, then smoothed to its 4:3 rect, black around it. The whole multiple
// is a canvas (#view) the changed part is copied into, enlarged, by the browser's own drawing (the GPU's
// where there is one); the smoothing to the rect is the compositor's, which stretches #view to its place
// on the page. Nothing the size of the screen is drawn by the program or per frame, and a resize or a
// change of device pixel ratio redraws from #screen, without the program.

const PagePicture = (() => {
  'use strict';

  const problemas = Page.problemas;
  const kScreenWidth = 720;
  const kScreenHeight = 400;

  let screenCanvas = null;
  let screenContext = null;
  let screenImage = null;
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


  function start() {
    screenCanvas = Page.byId('screen');
    // Never shown, only read (by a test) and copied from: kept in memory, not on the GPU.
    screenContext = screenCanvas.getContext('2d', {willReadFrequently: true});
    screenContext.fillStyle = '#000';
    screenContext.fillRect(0, 0, kScreenWidth, kScreenHeight);
    view.start(Page.byId('view'), Page.byId('stage'));
  }

  // A rect of the 720 x 400 picture changed (its pixels at `pixels`, RGBA, the whole picture).
  Page.page.drawScreen = (pixels, x, y, width, height) => {
    if (!screenImage || screenImage.data.buffer !== HEAPU8.buffer || screenImage.pixels !== pixels) {
      screenImage = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, kScreenWidth * kScreenHeight * 4),
                                  kScreenWidth, kScreenHeight);
      screenImage.pixels = pixels;
    }
    screenContext.putImageData(screenImage, 0, 0, x, y, width, height);
    shown(x, y, width, height);
    if (problemas.firstFrameAt === null) problemas.firstFrameAt = performance.now();
  };

  // A rect of #screen drawn: the page shows it.
  function shown(x, y, width, height) {
    view.checkRatio();
    view.update(x, y, width, height);
    problemas.frames += 1;
  }

  // Something changed: it is drawn at the display's next refresh, once however often it changes till then.
  Page.page.askFrame = () => {
    if (frameAsked) return;
    frameAsked = true;
    requestAnimationFrame(() => {
      frameAsked = false;
      Page.frameShown(Boolean(Module['_problemas_draw_frame'] && Module['_problemas_draw_frame']()));
    });
  };

  // The cursor's blink at a key wait, drawn by the page so that the program sleeps until the read ends: the
  // rect's pixels at the four phases of the card's blink (`phases`, RGBA, one rect after the other), the
  // moment of the first edge still to come and the edges' spacing on the page's clock, and which of the
  // four that first edge shows. Each edge is drawn at its moment, as the program would draw it.
  let blinking = null;

  Page.page.blink = (phases, x, y, width, height, firstEdgeMs, edgeMs, firstPhase) => {
    blinking = {phases, x, y, width, height, firstEdgeMs, edgeMs, firstPhase, drawn: 0, timer: null, image: null};
    if (width > 0 && height > 0) blinkAtNextEdge(blinking);
  };

  // The edges drawn since the blink was handed over; the blink stops.
  Page.page.blinkEnds = () => {
    const ended = blinking;
    blinking = null;
    if (!ended) return 0;
    clearTimeout(ended.timer);
    return ended.drawn;
  };

  function blinkAtNextEdge(blink) {
    const due = blink.firstEdgeMs + blink.drawn * blink.edgeMs;
    blink.timer = setTimeout(() => {
      if (blinking !== blink) return;
      // A timer a hair early draws its edge all the same (as the program does); a late one the last edge due.
      const now = performance.now() + 1;
      blink.drawn = Math.max(blink.drawn + 1, Math.floor((now - blink.firstEdgeMs) / blink.edgeMs) + 1);
      drawBlinkPhase(blink, (blink.firstPhase + blink.drawn - 1) % 4);
      blinkAtNextEdge(blink);
    }, Math.max(0, Math.ceil(due - performance.now())));
  }

  function drawBlinkPhase(blink, phase) {
    const length = blink.width * blink.height * 4;
    if (!blink.image) blink.image = new ImageData(blink.width, blink.height);
    blink.image.data.set(HEAPU8.subarray(blink.phases + phase * length, blink.phases + (phase + 1) * length));
    screenContext.putImageData(blink.image, blink.x, blink.y);
    shown(blink.x, blink.y, blink.width, blink.height);
  }

  return {
    start,
    pictureRect,
    frameAsked: () => frameAsked,
  };
})();
