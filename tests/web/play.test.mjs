// The game in Debian's Chromium: loaded from the web build served on
// 127.0.0.1, played with the keyboard, judged by the frames it draws, what
// it keeps in the browser's storage and what its page's console shows.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { Browser, GamePage, serve, stateScores, stateWithLastTen } from './harness.mjs';
import { ballX, menuScreen, pausePanel, readyMessage, playScreen } from './screens.mjs';
import {
  desktopSim, dropReplay, quitFromPauseMenu, startAndSteer, startToMenu, unexpectedConsole, verifyOnDesktop, withBrowser,
} from './steps.mjs';

const StateFile = '/brakkel/.vantelstate';
let server;
before(async () => { server = await serve(); });
after(async () => { await server.close(); });

test('the page loads its data with a progress bar, and the game loads to its menu behind the start card ' +
  'while the page is in front; the click takes the card away', async () => {
  await withBrowser(async (browser, context) => {
    const game = await GamePage.open(context, server.url);
    assert.equal(await game.page.locator('#progress').getAttribute('max'), '1');
    await game.waitView('the menu behind the start card', menuScreen);
    assert.equal(await game.page.locator('#start').isVisible(), true, 'no "click or press a key to play"');
    await startToMenu(game);
    assert.deepEqual(unexpectedConsole(game.console), []);
  });
});

test('a keyboard game is started, steered and quit; its score is in the saved state after a reload, ' +
  'its replay downloaded from the page verifies on the desktop, and dropped on the page it is watched', async () => {
  await withBrowser(async (browser, context) => {
    const game = await GamePage.open(context, server.url);
    // Earlier games, kept by the browser before this visit.
    const earlier = [9, 8, 7, 6, 5, 4, 3, 2, 1, 1];
    await game.keep(StateFile, stateWithLastTen(earlier));
    await game.page.reload();
    await game.loaded();

    await startToMenu(game);
    await startAndSteer(game);
    await quitFromPauseMenu(game);
    await game.stored();
    const saved = (await game.file(StateFile)).toString();
    const { last } = stateScores(saved, 1);
    assert.deepEqual(last.slice(1), earlier.slice(0, 9), `the last ten ${last} do not follow the earlier ${earlier}`);

    await game.page.reload();
    await game.loaded();
    assert.equal((await game.file(StateFile))?.toString(), saved, 'the saved state did not survive the reload');

    const [download] = await Promise.all([game.page.waitForEvent('download'), game.page.click('#replay')]);
    assert.match(download.suggestedFilename(), /^brakkel-last-mode1\.brkr$/);
    const replay = await (await download.createReadStream()).toArray();
    const check = verifyOnDesktop(Buffer.concat(replay));
    assert.equal(check.match, '1', `the desktop's check: ${JSON.stringify(check)}`);
    assert.equal(check.score, String(last[0]), 'the last of the last ten is not the replayed game\'s score');
    assert.deepEqual(unexpectedConsole(game.console), []);

    // The same file dropped on the page is watched to its end.
    await dropReplay(game, Buffer.concat(replay));
    await game.waitView('the watched game', playScreen);
    await game.page.waitForFunction(() => /The replay has ended/.test(document.getElementById('start').textContent),
      null, { timeout: 120000 });
    assert.deepEqual(unexpectedConsole(game.console), []);
  });
});

// The simulator's bot playing mode 2 on the desktop for this many updates
// (a quarter of a minute), recorded.
const DesktopGameUpdates = 900;

test('a game recorded on the desktop and dropped on the page is watched to the score and level it recorded',
  async () => {
    const recorded = desktopSim(['play', '--mode', '2', '--updates', String(DesktopGameUpdates), '--record', 'bot.brkr']);
    const replay = recorded.written['bot.brkr'];
    const expected = verifyOnDesktop(replay);
    assert.equal(expected.match, '1', `the desktop's check of its own recording: ${JSON.stringify(expected)}`);
    assert.ok(Number(expected.score) > 0, 'the recorded game scored nothing: a score proves nothing');
    await withBrowser(async (browser, context) => {
      const game = await GamePage.open(context, server.url);
      await dropReplay(game, replay);
      // The page gets the focus (a watched run pauses without it, as on the desktop).
      await game.page.mouse.click(10, 10);
      await game.waitView('the watched game', playScreen);
      await game.page.waitForFunction(() => Module.brakkelEnded !== undefined, null, { timeout: 120000 });
      assert.deepEqual(await game.page.evaluate(() => Module.brakkelEnded),
        { score: Number(expected.score), level: Number(expected.level) });
      assert.deepEqual(unexpectedConsole(game.console), []);
    });
  });

test('a game played before the browser is closed is in the saved state and the last replay when it starts again',
  async () => {
    await withBrowser(async (browser, context) => {
      let game = await GamePage.open(context, server.url);
      await startToMenu(game);
      await startAndSteer(game);
      await quitFromPauseMenu(game);
      await game.stored();
      const saved = await game.file(StateFile);
      const replay = await game.page.evaluate(() => Array.from(Module.brakkelLastReplay()?.bytes ?? []));
      assert.ok(saved && replay.length > 0, 'the game left no saved state or no replay');

      await browser.close();
      game = await GamePage.open(await browser.open(), server.url);
      assert.deepEqual(await game.file(StateFile), saved, 'the saved state did not survive the browser\'s restart');
      assert.deepEqual(await game.page.evaluate(() => Array.from(Module.brakkelLastReplay()?.bytes ?? [])), replay,
        'the last replay did not survive the browser\'s restart');
      await startToMenu(game);
      assert.deepEqual(unexpectedConsole(game.console), []);
    });
  });

test('losing the focus during play saves, pauses and draws seldom; the focus back shows the pause menu', async () => {
  await withBrowser(async (browser, context) => {
    const game = await GamePage.open(context, server.url);
    await startToMenu(game);
    await game.key('Enter');
    await game.waitView('play', readyMessage);
    // The game may have saved already while it waited, unfocused, for the first click.
    const savedAt = (path) => FS.analyzePath(path).object?.timestamp ?? 0;
    const before = await game.page.evaluate(savedAt, StateFile);
    await game.page.waitForTimeout(50);
    await game.page.evaluate(() => window.dispatchEvent(new Event('blur')));
    await game.page.waitForFunction(([path, earlier]) => (FS.analyzePath(path).object?.timestamp ?? 0) > earlier,
      [StateFile, before]);
    // Paused, it draws a few frames a second, not one each browser frame.
    const drawn = await game.page.evaluate(() => new Promise((done) => {
      let frames = 0;
      const clear = Module.ctx.clear;
      Module.ctx.clear = function (mask) { ++frames; return clear.call(this, mask); };
      setTimeout(() => { Module.ctx.clear = clear; done(frames); }, 2000);
    }));
    assert.ok(drawn >= 2 && drawn <= 20, `${drawn} frames drawn in 2 s while the game was paused`);
    await game.page.evaluate(() => window.dispatchEvent(new Event('focus')));
    await game.waitView('the pause menu', pausePanel);
  });
});

test('the first click starts the sound the browser holds until then', async () => {
  await withBrowser(async (browser, context) => {
    const game = await GamePage.open(context, server.url);
    await game.page.waitForFunction(() => Module.brakkelAudioStates().length > 0);
    // Headless Chromium lets any page play; a browser with a screen holds the
    // page's audio until the player acts, as this does.
    await game.page.evaluate(() => Promise.all(Module.brakkelAudioContexts().map((audio) => audio.suspend())));
    assert.deepEqual(await game.page.evaluate(() => Module.brakkelAudioStates()), ['suspended']);
    await game.start();
    await game.page.waitForFunction(() => Module.brakkelAudioStates().every((state) => state === 'running'));
  });
});

test('F11 shows the game full screen through the browser, and again in the page', async () => {
  await withBrowser(async (browser, context) => {
    const game = await GamePage.open(context, server.url);
    await startToMenu(game);
    await game.key('F11');
    await game.page.waitForFunction(() => document.fullscreenElement?.id === 'stage');
    // The canvas fills the screen's width or height, its aspect kept.
    const shown = await game.page.evaluate(() => {
      const box = Module.canvas.getBoundingClientRect();
      return { width: box.width, height: box.height, screenWidth: screen.width, screenHeight: screen.height };
    });
    assert.ok(Math.abs(shown.width / shown.height - 4 / 3) < 0.01, `the canvas shows at ${shown.width} by ${shown.height}`);
    assert.ok(shown.width === shown.screenWidth || shown.height === shown.screenHeight,
      `the canvas at ${shown.width} by ${shown.height} does not fill the screen of ${shown.screenWidth} by ${shown.screenHeight}`);
    await game.waitView('the menu full screen', menuScreen);
    await game.key('F11');
    await game.page.waitForFunction(() => document.fullscreenElement === null);
    await game.waitView('the menu in the page', menuScreen);
  });
});

test('a pad the browser maps to its standard layout steers the ball with its stick', async () => {
  await withBrowser(async (browser, context) => {
    // One standard pad, as the browser's Gamepad API reports it; the test
    // moves its left stick.
    await context.addInitScript(() => {
      const pad = {
        id: 'test pad', index: 0, connected: true, mapping: 'standard', timestamp: 0,
        axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })),
      };
      window.brakkelTestPad = pad;
      navigator.getGamepads = () => [pad, null, null, null];
    });
    const game = await GamePage.open(context, server.url);
    await startToMenu(game);
    await game.key('Enter');
    await game.waitView('READY!', readyMessage);
    await game.waitView('play after READY!', (v) => playScreen(v) && !readyMessage(v));
    await game.page.waitForTimeout(1000);
    for (const [push, direction] of [[1, +1], [-1, -1]]) {
      const before = ballX(await game.view());
      await game.page.evaluate((x) => { window.brakkelTestPad.axes[0] = x; window.brakkelTestPad.timestamp += 1; }, push);
      await game.page.waitForTimeout(600);
      await game.page.evaluate(() => { window.brakkelTestPad.axes[0] = 0; window.brakkelTestPad.timestamp += 1; });
      const after = ballX(await game.view());
      assert.ok((after - before) * direction > 40, `the stick at ${push} moved the ball from x ${before} to ${after}`);
    }
  });
});

test('on a touch screen a tap on the menu starts a game', async () => {
  const browser = new Browser();
  try {
    const context = await browser.open({ hasTouch: true });
    const game = await GamePage.open(context, server.url);
    await game.page.touchscreen.tap(10, 10);  // the first touch starts, as a click does
    await game.waitView('the menu', menuScreen);
    // The first mode's button, at (290, 365) of the 640 by 480 canvas,
    // touched for a moment as a finger does.
    const box = await game.page.locator('#canvas').boundingBox();
    const point = { x: box.x + 290 * box.width / 640, y: box.y + 365 * box.height / 480 };
    const touches = await context.newCDPSession(game.page);
    await game.page.waitForTimeout(500);
    await touches.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
    await game.page.waitForTimeout(150);
    await touches.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await game.waitView('READY!', readyMessage);
  } finally {
    await browser.dispose();
  }
});
