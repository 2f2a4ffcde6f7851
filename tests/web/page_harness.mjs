// What the page's test and benchmark share: the built page served from 127.0.0.1, a headless Chromium that
// opens it, and readings of the page's own state (window.problemas) and of its 720 x 400 picture.

import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { existsSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.webmanifest': 'application/manifest+json',
};

// What a test adds to the page's address: the page keeps its logs of key reads and speaker changes
// (window.problemas.reads and .tones) only when asked.
export const kTestLogQuery = '?testlog';

// Serves the folder's files as any static host would, on the port given or any free one; resolves to
// {url, pageUrl, port, close}: pageUrl is the page with its test logs on. Closing drops the open
// connections too, as a server that stops does.
export async function ServeFolder(folder, port = 0) {
  const root = path.resolve(folder);
  const server = createServer(async (request, response) => {
    const wanted = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = path.resolve(root, '.' + (wanted.endsWith('/') ? wanted + 'index.html' : wanted));
    if (file !== root && !file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, {
        'Content-Type': kTypes[path.extname(file)] ?? 'application/octet-stream',
        'Content-Length': body.length,
        'Cache-Control': 'no-store',
      });
      response.end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(port, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    pageUrl: `http://127.0.0.1:${server.address().port}/${kTestLogQuery}`,
    port: server.address().port,
    close: () => new Promise((resolve) => {
      server.close(resolve);
      server.closeAllConnections();
    }),
  };
}

// The browser: PROBLEMAS_CHROMIUM, or chromium on PATH. Never a downloaded one.
export function ChromiumPath() {
  if (process.env.PROBLEMAS_CHROMIUM) return process.env.PROBLEMAS_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {}
  }
  for (const known of ['/usr/bin/chromium', '/usr/bin/chromium-browser']) if (existsSync(known)) return known;
  return null;
}

// headless false opens a real window (on DISPLAY: run it under xvfb-run).
export async function LaunchChromium({ headless = true } = {}) {
  const executablePath = ChromiumPath();
  if (!executablePath) throw new Error('no chromium on PATH (apt-get install chromium, or set PROBLEMAS_CHROMIUM)');
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--window-size=1024,768'];
  // Chromium refuses to start as root with its sandbox on; the players' browsers keep theirs.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath, headless, args, defaultViewport: { width: 1024, height: 768 } });
}

// Polls the page until the function (evaluated in the page) returns a truthy value; that value, or an
// Error naming what was awaited after the deadline.
export async function WaitInPage(page, what, fn, timeoutMs = 30000, ...args) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const state = await page.evaluate(() => window.problemas && window.problemas.state);
    if (state === 'error') {
      const message = await page.evaluate(() => window.problemas.message);
      throw new Error(`the page reported an error while waiting for ${what}: ${message}`);
    }
    const value = await page.evaluate(fn, ...args);
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`gave up after ${timeoutMs} ms waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// Waits until the program has taken `typed` keys and is blocked reading the next; returns that read.
export function WaitUntilKeysTaken(page, typed, what, timeoutMs = 60000) {
  return WaitInPage(page, what, (n) => {
    const reads = window.problemas.reads;
    if (!reads) throw new Error(`the page keeps no log of key reads: open it with ${'?testlog'}`);
    const answered = reads.filter((read) => read.answered !== null).length;
    return answered === n && reads.length === n + 1 ? reads[n] : null;
  }, timeoutMs, typed);
}

// The 720 x 400 picture as the page holds it: RGB bytes, row by row.
export async function CanvasPicture(page) {
  const base64 = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const rgb = new Uint8Array((rgba.length / 4) * 3);
    for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) {
      rgb[j] = rgba[i];
      rgb[j + 1] = rgba[i + 1];
      rgb[j + 2] = rgba[i + 2];
    }
    let text = '';
    for (let i = 0; i < rgb.length; i += 0x8000) text += String.fromCharCode(...rgb.subarray(i, i + 0x8000));
    return { width: canvas.width, height: canvas.height, data: btoa(text) };
  });
  return { width: base64.width, height: base64.height, rgb: Buffer.from(base64.data, 'base64') };
}

// A binary PPM's pixels.
export async function ReadPpm(file) {
  const bytes = await readFile(file);
  const header = bytes.toString('latin1', 0, 64).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  if (!header) throw new Error(`${file} is not a binary PPM`);
  return { width: Number(header[1]), height: Number(header[2]), rgb: bytes.subarray(header[0].length) };
}
