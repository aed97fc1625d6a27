// The page's storage of the game's saved files (the state file and the
// replays under /brakkel): read in once before the game starts, then kept in
// step with the browser's IndexedDB. The tabs of one site share it. Each
// write is one IndexedDB read-write transaction (the browser runs them one
// at a time across tabs): it first takes in what other tabs stored since
// this tab last looked (their state text merged by the game, the newer last
// replay, the better best replay), then writes this tab's changed files,
// then tells the other tabs (a BroadcastChannel) to take in the result.
// A write that fails leaves the files marked unstored and is tried again;
// the page is told why (Module.brakkelNotice) until one succeeds.
Module.brakkelStore = (function () {
  'use strict';
  const Folder = '/brakkel';
  const StateFile = Folder + '/.vantelstate';
  const BestReplay = /\/best-mode\d+\.brkr$/;
  const Scratch = '/tmp/brakkel-stored.brkr';
  const ChannelName = 'brakkel-store';
  // Waits before trying a failed write again: doubled each time, to at most the last.
  const FirstRetryMs = 1000;
  const LastRetryMs = 30000;
  const NotKept = 'This browser does not let the page keep files: progress will not be kept after you leave.';

  let kept = false;      // the browser keeps the files
  let known = null;      // the state text the storage held when this tab last read or wrote it
  let wanted = false;    // another tab stored: take it in
  let retryAt = 0;
  let retryMs = FirstRetryMs;
  let channel = null;
  const waiting = [];    // called after the next write that succeeds
  let writing = [];      // those of the write under way

  const notice = (text) => { if (Module.brakkelNotice) Module.brakkelNotice('store', text); };
  const exists = (path) => FS.analyzePath(path).exists;
  const readState = () => (exists(StateFile) ? FS.readFile(StateFile, { encoding: 'utf8' }) : null);
  const decode = (entry) => new TextDecoder().decode(entry.contents);

  function indexedDatabase() {
    try {
      return typeof indexedDB !== 'undefined' && indexedDB ? indexedDB : null;
    } catch (error) {
      return null;  // storage blocked: even looking throws
    }
  }

  // The database is opened as soon as this script has run, while the
  // program compiles: on a first visit the browser takes a while to make it.
  // The file system's own open then finds it open.
  const opened = new Promise((done) => queueMicrotask(() => {
    if (!indexedDatabase()) return done();
    try {
      IDBFS.getDB(Folder, () => done());
    } catch (error) {
      done();  // read in (or not) by open() as before
    }
  }));

  // Mounts the storage and reads the files in, then starts the game: with
  // or without them.
  function open(start) {
    FS.mkdir(Folder);
    if (!indexedDatabase()) {
      notice(NotKept);
      start();
      return;
    }
    FS.mount(IDBFS, {}, Folder);
    opened.then(() => FS.syncfs(true, (error) => {
      if (error) {
        console.warn('brakkel: no saved files could be read: ' + error);
        notice(NotKept);
      } else {
        kept = true;
        known = readState();
        if (typeof BroadcastChannel === 'function') {
          channel = new BroadcastChannel(ChannelName);
          channel.onmessage = () => { wanted = true; };
        }
      }
      start();
    }));
  }

  // Once a frame: writes when something changed or another tab stored.
  function step() {
    if (!kept || Module.brakkelSyncing) return;
    if (!Module.brakkelStoreDirty && !wanted) return;
    if (Date.now() < retryAt) return;
    sync();
  }

  // The entries of the paths, read in the transaction; then done(entries).
  function readEntries(files, paths, done) {
    const entries = {};
    let left = paths.length;
    if (left === 0) return done(entries);
    for (const path of paths) {
      files.get(path).onsuccess = (event) => {
        entries[path] = event.target.result;
        if (--left === 0) done(entries);
      };
    }
  }

  // Takes a stored entry into the page's files, its time kept, so that it
  // counts as stored.
  function takeEntry(path, entry) {
    IDBFS.storeLocalEntry(path, entry, (error) => { if (error) throw error; });
  }

  // The better of a stored best replay and this tab's: the higher score.
  function storedReplayIsBetter(path, entry) {
    FS.writeFile(Scratch, entry.contents);
    const stored = Module.ccall('brakkel_web_ReplayScore', 'number', ['string'], [Scratch]);
    FS.unlink(Scratch);
    return stored > Module.ccall('brakkel_web_ReplayScore', 'number', ['string'], [path]);
  }

  // What other tabs stored, taken in: the entries newer than this tab's,
  // a best replay only when better, and the state text through the game.
  function takeIn(remote, entries) {
    for (const path of Object.keys(entries).sort()) {
      const entry = entries[path];
      if (!entry || path === StateFile) continue;
      if (FS.isDir(entry.mode)) {
        if (!exists(path)) takeEntry(path, entry);
        continue;
      }
      const local = exists(path) ? FS.stat(path).mtime.getTime() : null;
      if (local === null || (BestReplay.test(path) ? storedReplayIsBetter(path, entry) : remote[path] > local)) {
        takeEntry(path, entry);
      }
    }
    const state = entries[StateFile];
    if (!state || decode(state) === known) return;
    const changed = readState() !== known;
    takeEntry(StateFile, state);
    const stored = decode(state);
    Module.ccall('brakkel_web_TakeInStored', 'number', ['string', 'string', 'number'], [known ?? '', stored, changed ? 1 : 0]);
    known = stored;
  }

  // This tab's files the storage lacks or holds older or other, written.
  // Returns the state text written and how many entries.
  function writeOut(files, remote) {
    const mount = FS.lookupPath(Folder).node.mount;
    let count = 0;
    IDBFS.getLocalSet(mount, (error, local) => {
      if (error) throw error;
      for (const path of Object.keys(local.entries).sort()) {
        if (remote[path] === local.entries[path].timestamp.getTime()) continue;
        IDBFS.loadLocalEntry(path, (error, entry) => {
          if (error) throw error;
          files.put(entry, path);
          ++count;
        });
      }
    });
    return count;
  }

  function sync() {
    Module.brakkelSyncing = true;
    wanted = false;
    writing = waiting.splice(0);
    IDBFS.getDB(Folder, (error, db) => {
      if (error) return finish(error);
      let transaction;
      try {
        transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      } catch (error) {
        return finish(error);
      }
      const files = transaction.objectStore(IDBFS.DB_STORE_NAME);
      let written = 0;
      let state = null;
      let failure = null;
      transaction.oncomplete = () => finish(null, state, written);
      transaction.onerror = (event) => event.preventDefault();  // told by onabort
      transaction.onabort = () => finish(failure || transaction.error || new Error('the write was cancelled'));
      const remote = {};
      files.index('timestamp').openKeyCursor().onsuccess = (event) => {
        const cursor = event.target.result;
        if (cursor) {
          remote[cursor.primaryKey] = cursor.key.getTime();
          cursor.continue();
          return;
        }
        const changed = Object.keys(remote).filter((path) =>
          path === StateFile || !exists(path) || FS.stat(path).mtime.getTime() !== remote[path]);
        readEntries(files, changed, (entries) => {
          try {
            takeIn(remote, entries);
            // From here to the writes nothing else runs: they hold the files as they are now.
            Module.ccall('brakkel_web_Storing', null, [], []);
            Module.brakkelStoreDirty = false;
            writing.push(...waiting.splice(0));
            state = readState();
            written = writeOut(files, remote);
          } catch (error) {
            failure = error;
            transaction.abort();
          }
        });
      };
    });
  }

  function finish(error, state, written) {
    Module.brakkelSyncing = false;
    if (error) {
      waiting.unshift(...writing.splice(0));
      Module.brakkelStoreDirty = true;
      retryAt = Date.now() + retryMs;
      const seconds = Math.round(retryMs / 1000);
      retryMs = Math.min(2 * retryMs, LastRetryMs);
      const why = (error && (error.message || error.name)) || String(error);
      console.warn('brakkel: the saved files could not be stored: ' + why);
      notice(`Your progress could not be stored (${why}); trying again in ${seconds} s.`);
      return;
    }
    known = state;
    retryMs = FirstRetryMs;
    retryAt = 0;
    Module.ccall('brakkel_web_Stored', null, [], []);
    notice('');
    if (written > 0 && channel) channel.postMessage('stored');
    for (const done of writing.splice(0)) done();
    if (Module.brakkelStored) Module.brakkelStored();
  }

  // Calls done once everything saved so far is in the storage.
  function flush(done) {
    Module.brakkelStoreDirty = true;
    waiting.push(done);
  }

  return { open, step, flush, kept: () => kept };
})();
