// The page's own conventions: an icon, a title on the start card, buttons
// for full screen and sound, the footer's words for the device, the
// download link reachable by keyboard, and on a phone a canvas of the
// screen's shape.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { Browser, GamePage, serve } from './harness.mjs';
import { controlsBelowPlay, menuScreen, menuScreenAnyShape, playScreenAnyShape } from './screens.mjs';
import { startToMenu, unexpectedConsole, verifyOnDesktop, withBrowser } from './steps.mjs';

let server;
before(async () => { server = await serve(); });
after(async () => { await server.close(); });

test('the page has an icon and a titled start card, and Tab reaches the download link', async () => {
  await withBrowser(async (browser, context) => {
    const game = await GamePage.open(context, server.url);
    const icons = await game.page.evaluate(() => [...document.querySelectorAll('link[rel~="icon"]')].map((l) => l.href));
    assert.ok(icons.length > 0, 'no icon');
    for (const icon of icons) {
      const response = await game.page.request.get(icon);
      assert.equal(response.headers()['content-type'], 'image/png', `${icon} is not a PNG`);
    }
    assert.equal(await game.page.locator('#start h1').textContent(), 'Brakkel');
    await startToMenu(game);
    let reached = false;
    for (let i = 0; i < 4 && !reached; ++i) {
      await game.page.keyboard.press('Tab');
      reached = await game.page.evaluate(() => document.activeElement?.id === 'replay');
    }
    assert.ok(reached, 'Tab never reached the download link');
  });
});

test('the sound button holds the page\'s audio suspended, also after a reload, and gives it back', async () => {
  await withBrowser(async (browser, context) => {
    const game = await GamePage.open(context, server.url);
    await startToMenu(game);
    await game.page.waitForFunction(() => Module.brakkelAudioStates().every((state) => state === 'running'));
    await game.page.click('#mute');
    await game.page.waitForFunction(() => Module.brakkelAudioStates().every((state) => state === 'suspended'));
    // A key for the game does not bring the sound back.
    await game.key('ArrowDown');
    assert.deepEqual(await game.page.evaluate(() => Module.brakkelAudioStates()), ['suspended']);
    await game.page.reload();
    await game.loaded();
    await startToMenu(game);
    await game.page.waitForTimeout(300);
    assert.deepEqual(await game.page.evaluate(() => Module.brakkelAudioStates()), ['suspended']);
    assert.equal(await game.page.locator('#mute').textContent(), 'Sound on');
    await game.page.click('#mute');
    await game.page.waitForFunction(() => Module.brakkelAudioStates().every((state) => state === 'running'));
  });
});

test('the full-screen button shows the game full screen and back', async () => {
  await withBrowser(async (browser, context) => {
    const game = await GamePage.open(context, server.url);
    await startToMenu(game);
    await game.page.click('#fullscreen');
    await game.page.waitForFunction(() => document.fullscreenElement?.id === 'stage');
    await game.waitView('the menu full screen', menuScreen);
    await game.page.keyboard.press('Escape');
    await game.page.evaluate(() => document.fullscreenElement && document.exitFullscreen());
    await game.page.waitForFunction(() => document.fullscreenElement === null);
  });
});

test('the footer speaks of keys on a computer and of the screen\'s buttons on a touch screen, ' +
  'where its link and buttons share a row', async () => {
  const cases = [
    ['a computer', {}, /arrows/, /buttons on the screen/, false],
    ['a touch screen', { hasTouch: true, isMobile: true, viewport: { width: 375, height: 667 } }, /buttons on the screen/,
      /arrows|F11|drop a replay/, true],
  ];
  for (const [what, options, shown, hidden, oneRow] of cases) {
    const browser = new Browser();
    try {
      const context = await browser.open(options);
      const game = await GamePage.open(context, server.url);
      const words = await game.page.locator('#controls').innerText();
      assert.match(words, shown, `${what}: ${words}`);
      assert.doesNotMatch(words, hidden, `${what}: ${words}`);
      // Every button and link of the footer is within the screen.
      const boxes = await game.page.locator('#controls a, #controls button').evaluateAll((all) =>
        all.map((element) => element.getBoundingClientRect().toJSON()));
      const width = await game.page.evaluate(() => innerWidth);
      for (const box of boxes) assert.ok(box.left >= 0 && box.right <= width, `${what}: ${JSON.stringify(box)}`);
      if (oneRow) {
        const rows = new Set(boxes.map((box) => Math.round(box.top)));
        assert.equal(rows.size, 1, `${what}: the link and buttons on rows ${[...rows]}`);
      }
    } finally {
      await browser.dispose();
    }
  }
});

// The canvas's size in pixels, and its box and the stage's in CSS pixels.
const canvasAndStage = (game) => game.page.evaluate(() => ({
  width: canvas.width, height: canvas.height, box: canvas.getBoundingClientRect().toJSON(),
  stage: document.getElementById('stage').getBoundingClientRect().toJSON(),
}));

test('on a phone the canvas takes the screen\'s shape, upright and turned, the game lays itself out for it, ' +
  'and a game turned during play keeps its shape and leaves a replay that verifies', async () => {
  const PixelRatio = 2;
  const browser = new Browser();
  try {
    const context = await browser.open({ hasTouch: true, isMobile: true, deviceScaleFactor: PixelRatio,
      viewport: { width: 375, height: 667 } });
    const game = await GamePage.open(context, server.url);
    await game.page.touchscreen.tap(10, 10);  // the first touch starts, as a click does
    const shapedLikeTheStage = async (what, upright) => {
      const { width, height, box, stage } = await canvasAndStage(game);
      assert.equal(height > width, upright, `${what}: a ${width} by ${height} canvas`);
      assert.ok(Math.abs(width - stage.width * PixelRatio) <= 1 && Math.abs(height - stage.height * PixelRatio) <= 1,
        `${what}: a ${width} by ${height} canvas on a ${stage.width} by ${stage.height} stage`);
      assert.ok(box.width >= stage.width - 1 && box.height >= stage.height - 1, `${what}: ${JSON.stringify(box)}`);
      return { width, height, box };
    };
    await game.waitView('the menu upright', menuScreenAnyShape);
    const upright = await shapedLikeTheStage('upright', true);

    // The first mode's button, where the tall menu puts it, touched for a
    // moment as a finger does.
    const touches = await context.newCDPSession(game.page);
    const point = { x: upright.box.x + 0.29 * upright.box.width, y: upright.box.y + 0.6 * upright.box.height };
    await game.page.waitForTimeout(500);
    await touches.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
    await game.page.waitForTimeout(150);
    await touches.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await game.waitView('play upright, the controls below it', (v) => playScreenAnyShape(v) && controlsBelowPlay(v));

    // Turned during play, the game keeps its shape until it is over.
    await game.page.setViewportSize({ width: 667, height: 375 });
    await game.page.waitForTimeout(1000);
    await game.waitView('play turned, upright still', (v) => v.height > v.width && playScreenAnyShape(v));
    const stillUpright = await canvasAndStage(game);
    assert.deepEqual([stillUpright.width, stillUpright.height], [upright.width, upright.height]);

    // Out through the pause menu (Escape, then its quit button) to the menu, turned.
    await game.key('Escape');
    await game.page.waitForTimeout(1500);
    await game.key('ArrowLeft');
    await game.key('Enter');
    await game.waitView('the menu turned', (v) => v.width > v.height && menuScreenAnyShape(v));
    await shapedLikeTheStage('turned', false);
    const replay = await game.page.evaluate(() => Array.from(Module.brakkelLastReplay()?.bytes ?? []));
    assert.ok(replay.length > 0, 'the game left no replay');
    assert.equal(verifyOnDesktop(Buffer.from(replay)).match, '1', 'the turned game\'s replay did not verify');
    assert.deepEqual(unexpectedConsole(game.console), []);
  } finally {
    await browser.dispose();
  }
});
