// Every way the page can fail to play gets a sentence on it: a dropped file
// that is not a replay, a stored replay the game refuses, a browser without
// WebGL and one without JavaScript, images that cannot be fetched. None
// leaves a black or stuck page.
import assert from 'node:assert/strict';
import { randomBytes } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { after, before, test } from 'node:test';
import { Browser, GamePage, ScreenWait, serve, watchConsole } from './harness.mjs';
import { menuScreen, menuScreenAnyShape } from './screens.mjs';
import { desktopSim, startToMenu, storedFile, unexpectedConsole, withBrowser } from './steps.mjs';

const WatchedFile = '/brakkel/watched.brkr';

let server;
before(async () => { server = await serve(); });
after(async () => { await server.close(); });

// A real replay, recorded by the desktop's simulator.
function recordedReplay() {
  return desktopSim(['play', '--mode', '1', '--updates', '300', '--record', 'bot.brkr']).written['bot.brkr'];
}

async function drop(game, name, bytes) {
  await game.page.evaluate(([name, text]) => {
    const file = new File([Uint8Array.from(atob(text), (c) => c.charCodeAt(0))], name);
    const dropped = new DataTransfer();
    dropped.items.add(file);
    document.dispatchEvent(new DragEvent('drop', { dataTransfer: dropped, bubbles: true, cancelable: true }));
  }, [name, Buffer.from(bytes).toString('base64')]);
}

async function notice(game) {
  await game.page.waitForFunction(() => !document.getElementById('notice').hidden, null, { timeout: ScreenWait });
  return game.page.locator('#notice').textContent();
}

test('a dropped file the game would refuse is named with the game\'s reason, neither kept nor watched', async () => {
  const replay = recordedReplay();
  const cases = [
    ['empty.brkr', Buffer.alloc(0)],
    ['truncated.brkr', replay.subarray(0, replay.length >> 1)],
    ['renamed.brkr', readFileSync('../../data/icons/brakkel-64.png')],
    ['random.brkr', randomBytes(10 << 20)],
  ];
  await withBrowser(async (browser, context) => {
    const game = await GamePage.open(context, server.url);
    await startToMenu(game);
    for (const [name, bytes] of cases) {
      await game.page.evaluate(() => Module.brakkelNotice('replay', ''));
      await drop(game, name, bytes);
      const text = await notice(game);
      assert.match(text, new RegExp(`"${name}" cannot be watched: \\S`), name);
      await game.page.waitForTimeout(300);
      assert.equal(new URL(game.page.url()).search, '', `${name} reloaded the page to watch it`);
      assert.equal(await game.file(WatchedFile), null, `${name} was kept`);
      assert.equal(await storedFile(game, WatchedFile), null, `${name} was stored`);
    }
    await game.waitView('the menu after the refused files', menuScreen);
  });
});

test('a stored replay the game refuses is named on the page, ?watch goes, and a click plays', async () => {
  const replay = recordedReplay();
  await withBrowser(async (browser, context) => {
    const game = await GamePage.open(context, server.url);
    // Kept without the page's check, as by an older page.
    await game.keep(WatchedFile, replay.subarray(0, 40));
    await game.page.goto(server.url + '?watch');
    await game.loaded();
    assert.match(await notice(game), /^The replay cannot be watched: \S/);
    assert.equal(new URL(game.page.url()).search, '', '?watch stayed, so a reload tries the file again');
    assert.equal(await game.page.locator('#start').isVisible(), true, 'no "click to play"');
    await startToMenu(game);
  });
});

test('a browser without WebGL or without JavaScript, or a program that does not come, gets a sentence saying so',
  async () => {
  const cases = [
    ['WebGL off', { args: ['--disable-webgl', '--disable-3d-apis'] }, '#status', /cannot draw the game: WebGL/],
    ['JavaScript off', { javaScriptEnabled: false }, '#nojs', /runs in JavaScript, which is turned off/],
    ['no program', {}, '#status', /game could not be loaded \(.+\): reload to try again/, '**/brakkel.wasm'],
    ['no script', {}, '#status', /game could not be loaded \(.*brakkel\.js did not come\)/, '**/brakkel.js'],
  ];
  for (const [what, options, sentence, words, refused] of cases) {
    const browser = new Browser();
    try {
      const context = await browser.open(options);
      if (refused) await context.route(refused, (route) => route.abort());
      const page = await context.newPage();
      const messages = watchConsole(page);
      await page.goto(server.url);
      // The status line says how the loading goes until the sentence comes.
      await page.waitForFunction(([selector, pattern]) => new RegExp(pattern).test(
        document.querySelector(selector)?.textContent ?? ''), [sentence, words.source], { timeout: ScreenWait })
        .catch(() => {});
      assert.match(await page.locator(sentence).textContent(), words, what);
      assert.equal(await page.locator(sentence).isVisible(), true, `${what}: the sentence is hidden`);
      assert.equal(await page.locator('#progress').isVisible(), false, `${what}: a progress bar that never ends`);
      assert.equal(await page.locator('#start').isVisible(), false, `${what}: a start card over a game that cannot run`);
      assert.deepEqual(messages.filter((message) => message.type === 'pageerror'), [], `${what}: errors`);
    } finally {
      await browser.dispose();
    }
  }
});

test('a server that does not name the program as WebAssembly still has the game played', async () => {
  await withBrowser(async (browser, context) => {
    await context.route('**/brakkel.wasm', async (route) => {
      const response = await route.fetch();
      await route.fulfill({ response, headers: { ...response.headers(), 'content-type': 'application/octet-stream' } });
    });
    const game = await GamePage.open(context, server.url);
    await startToMenu(game);
    assert.match(game.console.map((m) => m.text).join('\n'), /brakkel\.wasm compiles once it is all here/);
  });
});

test('images of a new canvas size that cannot be fetched leave the canvas as it was and say so, until they come',
  async () => {
    const browser = new Browser();
    try {
      const context = await browser.open({ hasTouch: true, isMobile: true, deviceScaleFactor: 2,
        viewport: { width: 375, height: 667 } });
      // The largest images do not come, neither once the menu shows nor
      // when the canvas needs them.
      const refuse = (route) => route.abort();
      await context.route('**/*-hd2.png', refuse);
      // The other files fetched once the menu shows (the music's) are held
      // until that refusal has been noticed: the ones that come must not
      // take its notice away.
      let releaseLater;
      const laterHeld = new Promise((resolve) => { releaseLater = resolve; });
      const isLater = (url) => url.pathname.includes('/data/') && !url.pathname.endsWith('.png');
      await context.route(isLater, async (route) => { await laterHeld; await route.continue(); });
      const game = await GamePage.open(context, server.url);
      await game.page.touchscreen.tap(10, 10);
      await game.waitView('the menu upright', menuScreenAnyShape);
      // Once the menu has shown the page fetches every resolution, these
      // too: their notice takes room under the stage, and the upright
      // canvas then takes the shape of what is left, at the density of 2.
      const noticeShown = () => game.page.waitForFunction(
        () => /could not be fetched/.test(document.getElementById('notice').textContent), null, { timeout: ScreenWait });
      await noticeShown();
      releaseLater();
      await game.page.waitForFunction(
        () => Module.brakkelLaterFiles.every((name) => FS.analyzePath('/' + name).exists), null, { timeout: ScreenWait });
      assert.equal(await game.page.locator('#notice').isVisible(), true, 'the music came and took the notice away');
      await game.page.waitForFunction(() => {
        const room = document.getElementById('stage').getBoundingClientRect();
        return canvas.width === Math.round(room.width * 2) && canvas.height === Math.round(room.height * 2);
      }, null, { timeout: ScreenWait });
      const upright = await game.page.evaluate(() => [canvas.width, canvas.height]);

      // Turned, the canvas needs them.
      await game.page.setViewportSize({ width: 667, height: 375 });
      await noticeShown();
      await game.waitView('the menu, still upright', (v) => v.height > v.width && menuScreenAnyShape(v));
      assert.deepEqual(await game.page.evaluate(() => [canvas.width, canvas.height]), upright);

      // They come: the canvas turns, and the notice goes.
      await context.unroute('**/*-hd2.png', refuse);
      await game.waitView('the menu turned', (v) => v.width > v.height && menuScreenAnyShape(v), 2 * ScreenWait);
      await game.page.waitForFunction(() => document.getElementById('notice').hidden, null, { timeout: ScreenWait });
      assert.deepEqual(unexpectedConsole(game.console).filter((m) => !/Failed to load resource/.test(m.text)), []);
    } finally {
      await browser.dispose();
    }
  });
