// The steps the browser tests share: a fresh browser, a player's way
// through the screens, the desktop simulator's word on a replay, and what
// the page's console may show.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { Browser, answered } from './harness.mjs';
import { ballX, gameOverPanel, menuScreen, pausePanel, playScreen, readyMessage } from './screens.mjs';

// Console lines a healthy page may show: Emscripten's notes about the
// emulated OpenGL and the page's audio before the first key or click.
export const ExpectedConsole = [
  /WARNING: using emscripten GL emulation/,
  /AudioContext was not allowed to start/,
];

export async function withBrowser(run) {
  const browser = new Browser();
  try {
    await run(browser, await browser.open());
  } finally {
    await browser.dispose();
  }
}

export function unexpectedConsole(messages) {
  return messages.filter((m) => (m.type === 'error' || m.type === 'pageerror') &&
    !ExpectedConsole.some((pattern) => pattern.test(m.text)));
}

// Runs the desktop's brakkel-sim with the arguments in a scratch folder
// holding the game's data, silent; gives its one line's fields.
export function desktopSim(args, files = {}) {
  const sim = process.env.BRAKKEL_SIM;
  assert.ok(sim, 'BRAKKEL_SIM does not name the desktop brakkel-sim');
  const folder = mkdtempSync(join(tmpdir(), 'brakkel-sim-'));
  try {
    symlinkSync(resolve('../../data'), join(folder, 'data'));
    writeFileSync(join(folder, 'null-audio.conf'), '[general]\ndrivers = null\n');
    for (const [name, bytes] of Object.entries(files)) writeFileSync(join(folder, name), bytes);
    const line = execFileSync(sim, args, {
      cwd: folder, timeout: 120000, encoding: 'utf8', env: { ...process.env, ALSOFT_CONF: join(folder, 'null-audio.conf') },
    }).trim();
    const fields = Object.fromEntries(line.split(/\s+/).map((part) => part.split('=')));
    const written = Object.fromEntries(args.filter((arg) => arg.endsWith('.brkr') && !(arg in files))
      .map((name) => [name, readFileSync(join(folder, name))]));
    return { fields, written };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// The desktop simulator's check of a replay file: its one line's fields.
export function verifyOnDesktop(replay) {
  return desktopSim(['verify', 'browser.brkr'], { 'browser.brkr': replay }).fields;
}

// A replay file dropped on the page, which keeps it and reloads to watch it.
export async function dropReplay(game, replay) {
  await game.stored();
  await game.page.evaluate((bytes) => {
    const file = new File([Uint8Array.from(atob(bytes), (c) => c.charCodeAt(0))], 'game.brkr');
    const dropped = new DataTransfer();
    dropped.items.add(file);
    document.dispatchEvent(new DragEvent('drop', { dataTransfer: dropped, bubbles: true, cancelable: true }));
  }, Buffer.from(replay).toString('base64'));
  await game.page.waitForURL(/\?watch$/);
  await game.loaded();
}

export async function startToMenu(game) {
  await game.start();
  await game.waitView('the menu', menuScreen);
}

export async function ballMoves(game, key, direction) {
  const before = ballX(await game.view());
  await game.key(key, 600);
  const after = ballX(await game.view());
  assert.ok((after - before) * direction > 40, `holding ${key} moved the ball from x ${before} to ${after}`);
}

export async function startAndSteer(game) {
  await game.key('Enter');
  await game.waitView('READY!', readyMessage);
  await game.waitView('play after READY!', (v) => playScreen(v) && !readyMessage(v));
  await game.page.waitForTimeout(1000);
  await ballMoves(game, 'ArrowRight', +1);
  await ballMoves(game, 'ArrowLeft', -1);
}

// On a busy machine Enter can reach the pause panel before it has settled,
// where it picks "continue": the game plays on, and the steps are taken again.
const QuitTries = 3;
const PanelSettlesMs = 1000;
const GameOverWait = 10000;

export async function quitFromPauseMenu(game) {
  for (let tries = 1; ; ++tries) {
    if (!pausePanel(await game.view())) await game.key('Escape');
    await game.waitView('the pause menu', pausePanel);
    await game.page.waitForTimeout(PanelSettlesMs);
    await game.key('ArrowLeft');
    await game.key('Enter');
    try {
      await game.waitView('the game-over panel', gameOverPanel, GameOverWait);
      break;
    } catch (error) {
      if (tries === QuitTries) throw error;
    }
  }
  await game.waitView('the menu after the game', menuScreen);
}

// A file as the browser's storage holds it (not the page's copy): its bytes
// and the time it was written, or null. Whatever goes wrong in the page
// settles the answer: an exception in a storage callback would otherwise
// leave it unsettled, and the test waiting for ever.
const StorageWait = 8000;
export async function storedEntry(game, path) {
  const reading = `reading ${path} from the storage`;
  const entry = await answered(game.page, reading, ([path, wait]) => new Promise((done, fail) => {
    const late = setTimeout(() => fail(new Error(`the storage gave no answer within ${wait} ms`)), wait);
    const request = indexedDB.open('/brakkel');
    request.onerror = () => fail(request.error);
    request.onblocked = () => fail(new Error('the storage is held open by an older version'));
    request.onsuccess = () => {
      let get;
      try {
        get = request.result.transaction('FILE_DATA').objectStore('FILE_DATA').get(path);
      } catch (error) {
        request.result.close();
        fail(error);
        return;
      }
      get.onerror = () => fail(get.error);
      get.onsuccess = () => {
        request.result.close();
        clearTimeout(late);
        try {
          const found = get.result;
          if (!found) return done(null);
          const bytes = new Uint8Array(found.contents);
          let text = '';
          for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
          done({ bytes: btoa(text), time: new Date(found.timestamp).getTime() });
        } catch (error) {
          fail(new Error(`the stored entry could not be read: ${error}`));
        }
      };
    };
  }), [path, StorageWait]);
  return entry && { bytes: Buffer.from(entry.bytes, 'base64'), time: entry.time };
}

export const storedFile = async (game, path) => (await storedEntry(game, path))?.bytes ?? null;
