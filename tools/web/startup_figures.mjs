// The web build's start-up in headless Chromium, measured in the page's own
// clock from the start of its navigation: to the first frame the game draws
// and to the first frame of the main menu, the page clicked at its first
// frame as a player starts it. The menu's first frame is found as the
// desktop's start-up probe finds it (bench/startup_bench.cpp): the first
// frame after the loading screen's whose bottom-left pixel is not the
// loading screen's colour; the menu's score lists must then show, or the
// load fails. Each load is a fresh browser
// with a new profile (nothing cached, no saved state), served on 127.0.0.1.
// Also sums what the page fetched before the menu, as a static host sends
// it pre-compressed: each file's .gz beside it in the site, or the file.
// Prints "first_frame_ms=<median> menu_ms=<median> menu_after_click_ms=<median>
// menu_fetch_gzip_bytes=<median> loads=<n>".
//
//   node tools/web/startup_figures.mjs [loads]
import { statSync } from 'node:fs';
import { join } from 'node:path';
import { Browser, GamePage, View, serve, siteFolder } from '../../tests/web/harness.mjs';
import { menuScreen } from '../../tests/web/screens.mjs';

const Loads = Number(process.argv[2] || 5);
const Width = 640, Height = 480;
// The part of the canvas that proves the menu (its two score lists): read
// back after every frame the game draws, in WebGL's rows (bottom up).
const Region = { x: 520, y: 60, width: 110, height: 360 };
const MenuWait = 30000;
// The loading screen's colour (the game's vt_assets::LoaderBackground), read at
// the probe's pixel (2, 2) from the bottom left.
const LoaderColour = [40, 40, 80];
const ProbePixel = 2;

// Runs in the page before its scripts: after every animation frame in which
// the game cleared the canvas, notes the time and reads the probe's pixel
// back in the same task, before the browser shows and clears the frame, and
// the region too once the loading screen has gone (reading it back costs
// every frame a wait for the drawing).
function recordFrames({ region, probe, loaderColour }) {
  const frames = [];
  window.brakkelFrames = frames;
  // When the page heard the click.
  window.addEventListener('mousedown', () => { window.brakkelClickedAt ??= performance.now(); }, true);
  let gl = null;
  let drew = false;
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
    const context = getContext.call(this, kind, ...rest);
    if (context && !gl && this.id === 'canvas' && /webgl/.test(kind)) {
      gl = context;
      const clear = context.clear;
      context.clear = function (mask) { drew = true; return clear.call(this, mask); };
    }
    return context;
  };
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((time) => {
    drew = false;
    callback(time);
    if (!drew || !gl) return;
    const at = performance.now();
    const corner = new Uint8Array(4);
    gl.readPixels(probe, probe, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, corner);
    const loaderScreen = loaderColour.every((value, i) => value === corner[i]);
    const pixels = new Uint8Array(loaderScreen ? 0 : region.width * region.height * 4);
    const bottom = gl.drawingBufferHeight - region.y - region.height;
    if (!loaderScreen) gl.readPixels(region.x, bottom, region.width, region.height, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
    frames.push({ at, pixels, loaderScreen });
  });
}

// A whole canvas holding only the region read back, for the screens' tests.
function viewOf(regionPixels) {
  const rgba = new Uint8Array(Width * Height * 4);
  const bottom = Height - Region.y - Region.height;
  for (let row = 0; row < Region.height; ++row) {
    const from = row * Region.width * 4;
    rgba.set(regionPixels.subarray(from, from + Region.width * 4), ((bottom + row) * Width + Region.x) * 4);
  }
  return new View(Width, Height, rgba);
}

async function oneLoad(url) {
  const browser = new Browser();
  try {
    const context = await browser.open();
    await context.addInitScript(recordFrames, { region: Region, probe: ProbePixel, loaderColour: LoaderColour });
    const game = await GamePage.open(context, url);
    await game.page.waitForFunction(() => window.brakkelFrames.length > 0, null, { timeout: MenuWait });
    const first = await game.page.evaluate(() => window.brakkelFrames[0].at);
    // The game loads behind the start card; the click that takes the card
    // away comes as soon as the first frame is drawn, as an eager player's.
    await game.start();
    const clicked = await game.page.evaluate(() => window.brakkelClickedAt);
    const end = Date.now() + MenuWait;
    let loading = false;
    let menu = null;
    while (Date.now() < end) {
      const frames = await game.page.evaluate(() => window.brakkelFrames.splice(0).map(({ at, pixels, loaderScreen }) => {
        let text = '';
        for (let i = 0; i < pixels.length; i += 0x8000) text += String.fromCharCode(...pixels.subarray(i, i + 0x8000));
        return { at, loaderScreen, pixels: btoa(text) };
      }));
      for (const frame of frames) {
        if (frame.loaderScreen) loading = true;
        else if (loading && menu === null) menu = frame.at;
        if (menu !== null && menuScreen(viewOf(Buffer.from(frame.pixels, 'base64')))) {
          const fetched = await game.page.evaluate((menu) => performance.getEntriesByType('resource')
            .filter((entry) => entry.startTime <= menu).map((entry) => new URL(entry.name).pathname), menu);
          return { first, clicked, menu, bytes: sentBytes(['/', ...fetched]) };
        }
      }
      await game.page.waitForTimeout(100);
    }
    throw new Error(`the menu was not drawn within ${MenuWait} ms`);
  } finally {
    await browser.dispose();
  }
}

// The bytes a static host sends for these paths of the site.
function sentBytes(paths) {
  let total = 0;
  for (const path of paths) {
    const file = join(siteFolder, path === '/' ? 'index.html' : decodeURIComponent(path));
    try {
      total += statSync(file + '.gz').size;
    } catch {
      try { total += statSync(file).size; } catch { /* not a file of the site */ }
    }
  }
  return total;
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const server = await serve();
try {
  const runs = [];
  for (let i = 0; i < Loads; ++i) runs.push(await oneLoad(server.url));
  const firstFrame = median(runs.map((run) => run.first));
  const menu = median(runs.map((run) => run.menu));
  const afterClick = median(runs.map((run) => run.menu - run.clicked));
  console.log(`first_frame_ms=${firstFrame.toFixed(0)} menu_ms=${menu.toFixed(0)} ` +
    `menu_after_click_ms=${afterClick.toFixed(0)} menu_fetch_gzip_bytes=${median(runs.map((run) => run.bytes))} ` +
    `loads=${Loads}`);
} finally {
  await server.close();
}
