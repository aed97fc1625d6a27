// The page's storage: tabs of one browser sharing it lose no finished game,
// a write that fails is tried again and said on the page until it succeeds,
// and a browser that keeps no files still plays, saying progress will not
// be kept.
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { Browser, GamePage, ScreenWait, serve, stateScores, stateWithLastTen } from './harness.mjs';
import { menuScreen, readyMessage } from './screens.mjs';
import {
  quitFromPauseMenu, startAndSteer, startToMenu, storedEntry, storedFile, unexpectedConsole, verifyOnDesktop, withBrowser,
} from './steps.mjs';

const StateFile = '/brakkel/.vantelstate';
const BestReplay = '/brakkel/replays/best-mode1.brkr';

let server;
before(async () => { server = await serve(); });
after(async () => { await server.close(); });

// When the page's copy of a file was last written, and when the copy in the
// browser's storage was: the same once the file is stored.
const savedTime = (game, path) => game.page.evaluate((path) => FS.stat(path).mtime.getTime(), path);
const storedTime = async (game, path) => (await storedEntry(game, path))?.time ?? 0;

// The player turns to a tab: as in a browser with a screen, it has the
// keyboard and the other has not, so that one's game is paused and draws
// seldom. (Two games drawing at full rate can starve a tab of headless
// Chromium's software GPU for minutes, holding its page.)
async function turnTo(game, other) {
  await other.page.evaluate(() => window.dispatchEvent(new Event('blur')));
  await game.page.bringToFront();
  await game.page.evaluate(() => window.dispatchEvent(new Event('focus')));
}

async function playAGame(game, other) {
  await turnTo(game, other);
  await startToMenu(game);
  await startAndSteer(game);
  await game.page.waitForTimeout(3000);
  await quitFromPauseMenu(game);
  await game.stored();
  return stateScores((await game.file(StateFile)).toString(), 1).last[0];
}

test('two tabs finishing games in turn keep every game, the best list and the best replay in the storage and ' +
  'in both tabs', async () => {
  await withBrowser(async (browser, context) => {
    const earlier = [9, 8, 7, 6, 5, 4, 3, 2, 1, 1];
    const first = await GamePage.open(context, server.url);
    await first.keep(StateFile, stateWithLastTen(earlier));
    await first.page.reload();
    await first.loaded();
    // Both tabs have read the same saved games before either plays.
    const second = await GamePage.open(context, server.url);

    const firstScore = await playAGame(first, second);
    const secondScore = await playAGame(second, first);
    await turnTo(first, second);
    const expectedLast = [secondScore, firstScore, ...earlier.slice(0, 8)];
    const stored = (await storedFile(first, StateFile)).toString();
    assert.deepEqual(stateScores(stored, 1).last, expectedLast, 'the storage lost a game');
    const games = [firstScore, secondScore].filter((score) => score > 0).sort((a, b) => b - a);
    assert.deepEqual(stateScores(stored, 1).best, [...games, ...Array(10).fill(0)].slice(0, 10));
    // The first tab took in what the second stored.
    await first.page.waitForFunction(([path, text]) => FS.readFile(path, { encoding: 'utf8' }) === text,
      [StateFile, stored], { timeout: ScreenWait });
    assert.equal((await second.file(StateFile)).toString(), stored);

    // The best replay kept is the better game's, in both tabs and the storage.
    const best = await storedFile(first, BestReplay);
    if (games.length > 0) {
      assert.ok(best, 'no best replay was stored');
      assert.equal(verifyOnDesktop(best).score, String(games[0]));
      await first.page.waitForFunction(() => Module.brakkelStoreDirty === false && !Module.brakkelSyncing);
      for (const tab of [first, second]) assert.deepEqual(await tab.file(BestReplay), best);
    }
    for (const tab of [first, second]) assert.deepEqual(unexpectedConsole(tab.console), []);
  });
});

test('a write to the storage that fails is tried again, and the page says so until it succeeds', async () => {
  await withBrowser(async (browser, context) => {
    // The storage refuses writes while the test says so, as a full disk does.
    await context.addInitScript(() => {
      const put = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = function (...args) {
        if (window.brakkelRefuseWrites) throw new DOMException('the disk is full', 'QuotaExceededError');
        return put.apply(this, args);
      };
    });
    const game = await GamePage.open(context, server.url);
    await startToMenu(game);
    await game.stored();
    await game.page.evaluate(() => { window.brakkelRefuseWrites = true; });
    // Losing the focus saves.
    await game.page.evaluate(() => window.dispatchEvent(new Event('blur')));
    await game.page.waitForFunction(() => !document.getElementById('notice').hidden, null, { timeout: ScreenWait });
    assert.match(await game.page.locator('#notice').textContent(), /could not be stored \(the disk is full\)/);
    assert.equal(await game.page.evaluate(() => Module.brakkelStoreDirty), true, 'a failed write counted as stored');
    assert.ok(await storedTime(game, StateFile) < await savedTime(game, StateFile), 'the refused save was stored');

    await game.page.evaluate(() => { window.brakkelRefuseWrites = false; });
    await game.stored();
    assert.equal(await storedTime(game, StateFile), await savedTime(game, StateFile));
    assert.deepEqual(await storedFile(game, StateFile), await game.file(StateFile));
    assert.equal(await game.page.locator('#notice').isHidden(), true, 'the notice stayed after the write succeeded');
  });
});

test('a browser that keeps no files plays and says progress will not be kept', async () => {
  const cases = [
    ['without IndexedDB', () => Object.defineProperty(window, 'indexedDB', { value: undefined, configurable: true })],
    ['with the storage blocked', () => {
      IDBFactory.prototype.open = () => { throw new DOMException('storage is blocked', 'SecurityError'); };
    }],
  ];
  for (const [what, script] of cases) {
    const browser = new Browser();
    try {
      const context = await browser.open();
      await context.addInitScript(script);
      const game = await GamePage.open(context, server.url);
      assert.match(await game.page.locator('#notice').textContent(), /progress will not be kept/, what);
      await startToMenu(game);
      await game.key('Enter');
      await game.waitView(`READY! ${what}`, readyMessage);
      assert.deepEqual(unexpectedConsole(game.console).filter((m) => !/no saved files could be read/.test(m.text)),
        [], what);
    } finally {
      await browser.dispose();
    }
  }
});
