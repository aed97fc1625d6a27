// The published site: exactly the files a static host serves, each
// compressible one pre-compressed beside it, a service worker whose version
// follows the files, and a game that plays offline once loaded.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { gunzipSync } from 'node:zlib';
import { tmpdir } from 'node:os';
import { join, relative, resolve } from 'node:path';
import { after, before, test } from 'node:test';
import { GamePage, ScreenWait, serve, siteFolder, webBuild } from './harness.mjs';
import { readyMessage } from './screens.mjs';
import { startToMenu, unexpectedConsole, withBrowser } from './steps.mjs';

const source = resolve('../..');

let server;
before(async () => { server = await serve(); });
after(async () => { await server.close(); });

function filesIn(folder) {
  return readdirSync(folder, { recursive: true, withFileTypes: true }).filter((entry) => entry.isFile())
    .map((entry) => relative(folder, join(entry.parentPath ?? entry.path, entry.name))).sort();
}

const versionOf = (site) => /const Cache = 'brakkel-([0-9a-f]{16})'/.exec(readFileSync(join(site, 'sw.js'), 'utf8'))?.[1];

test('the site holds the page, script, program, data, images, icons, manifest and service worker, ' +
  'and nothing else but their compressed copies', () => {
  const files = filesIn(siteFolder);
  const originals = files.filter((name) => !/\.(gz|br)$/.test(name));
  const expected = ['brakkel.data', 'brakkel.js', 'brakkel.wasm', 'index.html', 'page.css', 'page.js',
    'site.webmanifest', 'sw.js'];
  assert.deepEqual(originals.filter((name) => !/^(data|icons)\//.test(name)), expected);
  assert.ok(originals.filter((name) => name.startsWith('icons/')).length >= 4, 'the icons are missing');
  for (const name of originals.filter((name) => !name.endsWith('.png'))) {
    assert.ok(files.includes(name + '.gz'), `${name} has no .gz beside it`);
    assert.deepEqual(gunzipSync(readFileSync(join(siteFolder, name + '.gz'))), readFileSync(join(siteFolder, name)),
      `${name}.gz is not ${name}`);
  }
  // The files fetched later are the game's own, byte for byte.
  for (const name of originals.filter((name) => name.startsWith('data/'))) {
    assert.deepEqual(readFileSync(join(siteFolder, name)), readFileSync(join(source, name)), name);
  }
  const manifest = JSON.parse(readFileSync(join(siteFolder, 'site.webmanifest'), 'utf8'));
  for (const icon of manifest.icons) assert.ok(files.includes(icon.src), `the manifest's ${icon.src} is not published`);
  assert.match(versionOf(siteFolder) ?? '', /^[0-9a-f]{16}$/);
});

test('a changed file gives the service worker a new version, the same files the same one', () => {
  const scratch = mkdtempSync(join(tmpdir(), 'brakkel-site-'));
  try {
    const build = join(scratch, 'build');
    const names = ['index.html', 'page.js'];
    cpSync(webBuild, build, { recursive: true, filter: (path) => path === webBuild || names.includes(relative(webBuild, path)) });
    const publish = (site) => {
      execFileSync('cmake', [`-DBUILD=${build}`, `-DSOURCE=${source}`, `-DSITE=${site}`, `-DFILES=${names.join(',')}`,
        '-DBROTLI=', '-P', join(source, 'platform/web/page/site.cmake')]);
      return versionOf(site);
    };
    const first = publish(join(scratch, 'one'));
    assert.equal(publish(join(scratch, 'two')), first, 'the same files gave another version');
    writeFileSync(join(build, 'page.js'), readFileSync(join(build, 'page.js'), 'utf8') + '\n// changed\n');
    assert.notEqual(publish(join(scratch, 'three')), first, 'a changed page.js kept the version');
  } finally {
    rmSync(scratch, { recursive: true, force: true });
  }
});

test('a game loaded once plays offline after a reload', async () => {
  await withBrowser(async (browser, context) => {
    const game = await GamePage.open(context, server.url);
    await startToMenu(game);
    await game.page.waitForFunction(() => Module.brakkelAllFiles === true, null, { timeout: ScreenWait });
    await game.page.evaluate(() => navigator.serviceWorker.ready.then(() => undefined));
    await context.setOffline(true);
    await game.page.reload();
    await game.loaded();
    await startToMenu(game);
    await game.key('Enter');
    await game.waitView('READY! offline', readyMessage);
    assert.deepEqual(unexpectedConsole(game.console), []);
  });
});
