// The browser tests' harness: the web build served on 127.0.0.1 by node's
// own http server, Debian's Chromium driven by playwright-core with a fresh
// profile, and the game's canvas read back from WebGL right after a frame
// is drawn.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = fileURLToPath(new URL('.', import.meta.url));
export const webBuild = resolve(process.env.BRAKKEL_WEB_BUILD || join(here, '../../build-web'));
// The published site the build makes, which the tests serve.
export const siteFolder = join(webBuild, 'site');
export const ChromiumPath = process.env.BRAKKEL_CHROMIUM || '/usr/bin/chromium';
const ChromiumArgs = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  // WebGL on the CPU: Chromium no longer falls back to it by itself.
  '--enable-unsafe-swiftshader', '--use-angle=swiftshader',
  // Sound waits for the player's first key or click, as in a browser with a screen.
  '--autoplay-policy=user-gesture-required'];
// How long a screen or a state may take to appear.
export const ScreenWait = 20000;
// How long a page that is playing may go without drawing a frame.
const FrameWait = 10000;

const ContentTypes = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// How long a page may take to answer at all: a page that gives no answer
// fails the test, naming what was asked, instead of holding it forever.
const AnswerWait = ScreenWait + 10000;

// page.evaluate(script, arg), failing when the page gives no answer within `wait` ms.
export async function answered(page, what, script, arg, wait = AnswerWait) {
  let late;
  const timer = new Promise((_, fail) => {
    late = setTimeout(() => fail(new Error(`the page gave no answer within ${wait} ms ${what}`)), wait);
  });
  try {
    return await Promise.race([page.evaluate(script, arg), timer]);
  } finally {
    clearTimeout(late);
  }
}

// Serves the web build's files on 127.0.0.1 at a free port.
export async function serve(folder = siteFolder) {
  for (const file of ['index.html', 'brakkel.js', 'brakkel.wasm', 'brakkel.data', 'sw.js']) {
    try { statSync(join(folder, file)); } catch { assert.fail(`${folder} has no ${file}: run tools/web/build.sh`); }
  }
  const server = createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const path = normalize(join(folder, name === '/' ? 'index.html' : name));
    let body;
    try {
      if (!path.startsWith(folder) || !statSync(path).isFile()) throw new Error('not served');
      body = readFileSync(path);
    } catch {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': ContentTypes[extname(path)] || 'application/octet-stream' });
    response.end(body);
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((done) => server.close(done)) };
}

// One player's browser: a fresh profile kept across its pages and restarts.
export class Browser {
  constructor() { this.profile = mkdtempSync(join(tmpdir(), 'brakkel-web-')); }

  // options: playwright's, and args: more of Chromium's own.
  async open({ args = [], ...options } = {}) {
    this.context = await chromium.launchPersistentContext(this.profile, {
      viewport: { width: 800, height: 640 },
      ...options,
      executablePath: ChromiumPath, headless: true, args: [...ChromiumArgs, ...args],
      ignoreDefaultArgs: ['--autoplay-policy=no-user-gesture-required'],
      acceptDownloads: true,
    });
    return this.context;
  }

  async close() { if (this.context) await this.context.close(); this.context = null; }

  async dispose() { await this.close(); rmSync(this.profile, { recursive: true, force: true }); }
}

// The messages of a page's console and its uncaught errors.
export function watchConsole(page) {
  const messages = [];
  page.on('console', (message) => messages.push({ type: message.type(), text: message.text() }));
  page.on('pageerror', (error) => messages.push({ type: 'pageerror', text: String(error) }));
  return messages;
}

// The game's canvas as the last drawn frame left it, rows top to bottom.
export class View {
  constructor(width, height, rgba) { Object.assign(this, { width, height, rgba }); }

  at(x, y) {
    const row = this.height - 1 - Math.floor(y);  // WebGL's rows run bottom to top
    const i = (row * this.width + Math.floor(x)) * 4;
    return [this.rgba[i], this.rgba[i + 1], this.rgba[i + 2]];
  }

  points(x0, y0, w, h, test) {
    const found = [];
    for (let y = y0; y < y0 + h; ++y) for (let x = x0; x < x0 + w; ++x) if (test(this.at(x, y))) found.push([x, y]);
    return found;
  }

  count(x0, y0, w, h, test) { return this.points(x0, y0, w, h, test).length; }
}

export const near = (colour, tolerance) => (p) => p.every((c, i) => Math.abs(c - colour[i]) <= tolerance);

// The page of the game, driven as a player drives it.
export class GamePage {
  constructor(page) { this.page = page; }

  static async open(context, url) {
    const game = new GamePage(await context.newPage());
    game.console = watchConsole(game.page);
    await game.page.goto(url);
    await game.loaded();
    return game;
  }

  // The data is loaded and the game has started: after it read the saved
  // files from the browser's storage, it opened its window.
  async loaded() {
    await this.page.waitForFunction(() => document.getElementById('loading').hidden && Module.ctx, null,
      { timeout: ScreenWait });
  }

  // Reads the frame the game has just drawn, in the same task, before the
  // browser shows and clears it: the first pass of the loop that clears the
  // canvas (the start of every frame the game draws). A page that draws no
  // frame for FrameWait ms (hidden, or its run over) fails, saying so.
  async view() {
    const drawn = await answered(this.page, 'awaiting a frame', (frameWait) => new Promise((done) => {
      const gl = Module.ctx;
      const late = setTimeout(() => {
        Module.postMainLoop = null;
        done({ late: `no frame was drawn within ${frameWait} ms (the page ${document.hidden ? 'hidden' : 'shown'}` +
          `, ${Module.brakkelEnded ? 'its run over' : 'its run going on'})` });
      }, frameWait);
      if (!gl.brakkelClear) {
        gl.brakkelClear = gl.clear;
        gl.clear = (mask) => { Module.brakkelDrew = true; gl.brakkelClear.call(gl, mask); };
      }
      Module.preMainLoop = () => { Module.brakkelDrew = false; };
      Module.postMainLoop = () => {
        if (!Module.brakkelDrew) return;
        Module.postMainLoop = null;
        const width = gl.drawingBufferWidth;
        const height = gl.drawingBufferHeight;
        const rgba = new Uint8Array(width * height * 4);
        gl.readPixels(0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, rgba);
        let text = '';
        for (let i = 0; i < rgba.length; i += 0x8000) text += String.fromCharCode(...rgba.subarray(i, i + 0x8000));
        clearTimeout(late);
        done({ width, height, pixels: btoa(text) });
      };
    }), FrameWait);
    if (drawn.late) assert.fail(drawn.late);
    return new View(drawn.width, drawn.height, Buffer.from(drawn.pixels, 'base64'));
  }

  // Waits until the drawn frame passes the test; fails naming what was awaited.
  async waitView(what, test, timeout = ScreenWait) {
    const end = Date.now() + timeout;
    for (;;) {
      const view = await this.view();
      if (view.width > 0 && test(view)) return view;
      if (Date.now() > end) assert.fail(`${what} did not appear within ${timeout} ms`);
      await this.page.waitForTimeout(100);
    }
  }

  async key(name, holdMs = 0) {
    await this.page.keyboard.down(name);
    await this.page.waitForTimeout(Math.max(holdMs, 60));
    await this.page.keyboard.up(name);
    await this.page.waitForTimeout(60);
  }

  // The click on the start that gives the game the keyboard and sound.
  async start() {
    await this.page.mouse.click(10, 10);
    await this.page.waitForFunction(() => document.getElementById('start').hidden);
  }

  // The bytes of a file in the page's file system, or null.
  async file(path) {
    const text = await answered(this.page, `reading its ${path}`, (path) => {
      let bytes;
      try { bytes = FS.readFile(path); } catch { return null; }
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
      return btoa(text);
    }, path);
    return text === null ? null : Buffer.from(text, 'base64');
  }

  // Writes a file (a string or bytes) into the page's files and waits until
  // the browser's storage holds it.
  async keep(path, contents) {
    const kept = await answered(this.page, `storing ${path}`, ([path, data, wait]) => new Promise((done) => {
      FS.writeFile(path, Uint8Array.from(atob(data), (c) => c.charCodeAt(0)));
      const late = setTimeout(() => done(false), wait);
      Module.brakkelStore.flush(() => { clearTimeout(late); done(true); });
    }), [path, Buffer.from(contents).toString('base64'), ScreenWait]);
    assert.ok(kept, `${path} was not stored within ${ScreenWait} ms`);
  }

  // The saved files reach the browser's storage after each save.
  async stored() {
    await this.page.waitForFunction(() => !Module.brakkelStoreDirty && !Module.brakkelSyncing, null,
      { timeout: ScreenWait });
  }
}

// The saved state: 98 '|'-terminated numbers; each game mode's block holds
// its best ten and last ten scores interleaved.
export function stateScores(text, mode) {
  const fields = text.split('|');
  assert.equal(fields.length, 99, `the state has ${fields.length - 1} fields, not 98`);
  const block = fields.slice(35 + 21 * (mode - 1), 35 + 21 * mode).map(Number);
  return { best: block.filter((_, i) => i < 20 && i % 2 === 0), last: block.filter((_, i) => i < 20 && i % 2 === 1) };
}

// A valid state text with these last ten scores of game mode 1 and the
// settings the game starts with: the checksums as the game computes them.
export function stateWithLastTen(last) {
  const wrap = (value) => value | 0;
  const settings = Array(25).fill(0);
  [settings[5], settings[10], settings[11], settings[12], settings[14]] = [1, 64, 64, 10, 1];
  const fields = [...settings, wrap(settings.reduce((sum, v, k) => sum + k * v, 0)), ...Array(9).fill(0)];
  for (let mode = 0; mode < 3; ++mode) {
    const lastOfMode = mode === 0 ? [...last, ...Array(10).fill(0)].slice(0, 10) : Array(10).fill(0);
    const block = lastOfMode.flatMap((score) => [0, score]);
    let total = 0;
    for (let i = 0; i < 10; ++i) total += (i + 4) * block[2 * i] + (mode + i + 3) * block[2 * i + 1];
    fields.push(...block, wrap(total));
  }
  return fields.map((field) => field + '|').join('');
}
