// The page's own conventions: an icon, a title on the start card, buttons
// for full screen and sound, the footer's words for the device, and the
// download link reachable by keyboard.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { Browser, GamePage, serve } from './harness.mjs';
import { menuScreen } from './screens.mjs';
import { startToMenu, withBrowser } from './steps.mjs';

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

test('the footer speaks of keys on a computer and of the screen\'s buttons on a touch screen', async () => {
  const cases = [
    ['a computer', {}, /arrows/, /buttons on the screen/],
    ['a touch screen', { hasTouch: true, isMobile: true, viewport: { width: 375, height: 667 } }, /buttons on the screen/,
      /arrows|F11|drop a replay/],
  ];
  for (const [what, options, shown, hidden] of cases) {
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
    } finally {
      await browser.dispose();
    }
  }
});
