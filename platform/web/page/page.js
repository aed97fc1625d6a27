// The page around the game: loading progress, the start that unlocks sound,
// the canvas sized for the stage and scaled crisp, the files fetched when
// needed, focus, full screen, the last replay's download and a dropped
// replay watched.
'use strict';

(function () {
  const StoreFolder = '/brakkel';
  const ReplayFolder = StoreFolder + '/replays';
  const WatchedFile = StoreFolder + '/watched.brkr';
  const DroppedFile = '/tmp/dropped.brkr';
  // Keys whose browser default would scroll the page or leave it.
  const PageKeys = new Set(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'PageUp', 'PageDown',
    'Home', 'End', 'F11', 'Backspace']);
  const canvas = document.getElementById('canvas');
  const stage = document.getElementById('stage');
  const start = document.getElementById('start');
  const loading = document.getElementById('loading');
  const progress = document.getElementById('progress');
  const status = document.getElementById('status');
  const noticeLine = document.getElementById('notice');
  // What the page has to say, by kind (the storage, the replay): one line each.
  const notices = new Map();
  function showNotice(kind, text) {
    if (text) notices.set(kind, text); else notices.delete(kind);
    noticeLine.textContent = [...notices.values()].join(' ');
    noticeLine.hidden = notices.size === 0;
  }

  // Every audio context the game makes, to resume on the first key or click:
  // the browser starts them suspended until the player acts.
  const audioContexts = [];
  // Making one holds the page a while (150-200 ms on a slow machine). The
  // page makes the game's first once the program is compiling, while the
  // storage opens, and hands it over when the game asks, instead of the
  // game making it on its way to its first frame.
  let madeAhead = null;
  function makeAudioAhead() {
    const Made = window.AudioContext || window.webkitAudioContext;
    if (!Made || madeAhead) return;
    try {
      madeAhead = new Made();
    } catch (error) {
      // none made: the game tries again when it opens its sound
    }
  }
  // The page's sound switch holds them suspended, whoever asks to resume.
  const MutedKey = 'brakkel-muted';
  let muted = false;
  try { muted = localStorage.getItem(MutedKey) === '1'; } catch (error) { /* storage blocked: sound on */ }
  for (const name of ['AudioContext', 'webkitAudioContext']) {
    const Original = window[name];
    if (!Original) continue;
    window[name] = class extends Original {
      constructor(...args) {
        if (madeAhead && args.length === 0) {
          const made = madeAhead;
          madeAhead = null;
          return made;
        }
        super(...args);
        audioContexts.push(this);
        if (started) this.resume(); else if (muted) super.suspend();
      }
      resume() { return muted ? Promise.resolve() : super.resume(); }
    };
  }
  const muteButton = document.getElementById('mute');
  function showMuted() {
    muteButton.textContent = muted ? 'Sound on' : 'Sound off';
    muteButton.setAttribute('aria-pressed', String(muted));
  }
  muteButton.addEventListener('click', () => {
    muted = !muted;
    try { localStorage.setItem(MutedKey, muted ? '1' : '0'); } catch (error) { /* kept for this visit only */ }
    for (const context of audioContexts) (muted ? context.suspend() : context.resume());
    showMuted();
  });
  showMuted();
  document.getElementById('fullscreen').addEventListener('click', () => {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else stage.requestFullscreen().catch(() => {});
  });
  if (navigator.maxTouchPoints > 0) document.body.classList.add('touch');

  let started = false;
  let pageFocused = document.hasFocus();
  let watching = new URLSearchParams(location.search).has('watch');

  // The first key or click starts: it unlocks sound and gives the game the
  // keyboard; it is not itself a key for the game. Behind the start card the
  // game already runs (its loading screen, then the menu) while the page is
  // in front, as a native game loads while its player looks; what it plays
  // meanwhile sounds from the click.
  function startPlaying(event) {
    if (started) return;
    started = true;
    pageFocused = true;
    start.hidden = true;
    for (const context of audioContexts) context.resume();
    canvas.focus();
    event.preventDefault();
    event.stopImmediatePropagation();
  }
  window.addEventListener('keydown', (event) => {
    if (!started) {
      if (loading.hidden) startPlaying(event);
      return;
    }
    if (PageKeys.has(event.key)) event.preventDefault();
    // Tab moves the keyboard to the page's links and buttons, as on any
    // page: the game's keyboard (Emscripten's GLFW) would swallow it.
    if (event.key === 'Tab') event.stopImmediatePropagation();
  }, true);
  window.addEventListener('mousedown', startPlaying, true);
  window.addEventListener('touchstart', startPlaying, { capture: true, passive: false });
  window.addEventListener('focus', () => { pageFocused = true; });
  window.addEventListener('blur', () => { pageFocused = false; });

  // Touches on the canvas reach the game as its touch events, each finger
  // by the number the game knows it by (the lowest free one).
  const fingers = new Map();
  const MaxFingers = 32;
  function touch(kind, event) {
    if (typeof Module.ccall !== 'function' || !Module.ctx) return;
    event.preventDefault();
    const box = canvas.getBoundingClientRect();
    for (const point of event.changedTouches) {
      if (kind === 0 && !fingers.has(point.identifier)) {
        const used = new Set(fingers.values());
        let finger = 0;
        while (used.has(finger) && finger < MaxFingers) ++finger;
        if (finger === MaxFingers) continue;
        fingers.set(point.identifier, finger);
      }
      const finger = fingers.get(point.identifier);
      if (finger === undefined) continue;
      const x = (point.clientX - box.left) * canvas.width / box.width;
      const y = (point.clientY - box.top) * canvas.height / box.height;
      Module.ccall('brakkel_web_Touch', null, ['number', 'number', 'number', 'number'], [kind, finger, x, y]);
      if (kind === 2) fingers.delete(point.identifier);
    }
  }
  canvas.addEventListener('touchstart', (event) => touch(0, event), { passive: false });
  canvas.addEventListener('touchmove', (event) => touch(1, event), { passive: false });
  canvas.addEventListener('touchend', (event) => touch(2, event), { passive: false });
  canvas.addEventListener('touchcancel', (event) => touch(2, event), { passive: false });

  // Files of the game's data/ that are not in its data package: each image
  // resolution's files are fetched into its file system before the canvas
  // needs them; every other resolution, the streamed tune and the
  // procedural music's files once the menu has shown. The page then lets
  // the service worker keep the whole site for offline play.
  const fetched = new Map();  // a group's name: whether all its files came
  const unfetched = new Map();  // a group's name: why its files did not come, until they do
  function showUnfetched() {
    showNotice('files', unfetched.size === 0 ? '' :
      `Some of the game's files could not be fetched (${[...unfetched.values()].join('; ')}): reload to try again.`);
  }
  function fetchFiles(group, files) {
    if (!fetched.has(group)) {
      fetched.set(group, Promise.all(files.map(async (name) => {
        const response = await fetch(name);
        if (!response.ok) throw new Error(`${name}: ${response.status} ${response.statusText}`);
        const bytes = new Uint8Array(await response.arrayBuffer());
        FS.mkdirTree('/' + name.slice(0, name.lastIndexOf('/')));
        FS.writeFile('/' + name, bytes);
      })).then(() => {
        unfetched.delete(group);
        showUnfetched();
        return true;
      }, (error) => {
        fetched.delete(group);
        unfetched.set(group, error.message);
        showUnfetched();
        return false;
      }));
    }
    return fetched.get(group);
  }
  const fetchImages = (factor) => fetchFiles('images ' + factor, (Module.brakkelImageFiles || {})[factor] || []);
  const imageFactor = (width, height) => Module.ccall('brakkel_web_HdFactor', 'number', ['number', 'number'], [width, height]);

  let laterFetched = false;
  function fetchTheRest() {
    if (laterFetched || !Module.ctx || !Module.ccall('brakkel_web_FirstScreensShown', 'number', [], [])) return;
    laterFetched = true;
    const groups = Object.keys(Module.brakkelImageFiles || {}).map((factor) => fetchImages(Number(factor)));
    groups.push(fetchFiles('later', Module.brakkelLaterFiles || []).then((came) => {
      // The streamed tune is here: the game prepares it before the first game.
      if (came) Module.ccall('brakkel_web_PrepareTune', null, [], []);
      return came;
    }));
    Promise.all(groups).then((came) => {
      if (!came.every(Boolean)) return;
      Module.brakkelAllFiles = true;
      if ('serviceWorker' in navigator && window.isSecureContext) {
        navigator.serviceWorker.register('sw.js').catch((error) => console.warn('brakkel: no offline play: ' + error));
      }
    });
  }

  // The canvas sized for the stage, and the images its first window draws at
  // that size: asked for once, as soon as the program is there (its
  // resolution rule is a pure function, callable before the runtime is up).
  let canvasImages = null;
  function fetchCanvasImages() {
    if (!canvasImages) {
      [canvas.width, canvas.height] = canvasSizeFor(stage.getBoundingClientRect());
      canvasImages = fetchImages(imageFactor(canvas.width, canvas.height));
    }
    return canvasImages;
  }

  // The canvas's own size: the game's where the stage has room for it, else
  // (a phone, a small window) the stage's shape in the screen's pixels, so
  // that the game lays itself out for that shape, tall on a phone held
  // upright, and draws as large as the screen allows.
  const [GameWidth, GameHeight] = [canvas.width, canvas.height];  // the game's window, as the page sizes it first
  const MaxPixelRatio = 2;  // pixels per CSS pixel, at most: more would only cost memory
  function canvasSizeFor(room) {
    if (room.width >= GameWidth && room.height >= GameHeight) return [GameWidth, GameHeight];
    const ratio = Math.min(window.devicePixelRatio || 1, MaxPixelRatio);
    return [Math.max(1, Math.round(room.width * ratio)), Math.max(1, Math.round(room.height * ratio))];
  }

  // A new canvas size reaches the game once its images are in the file
  // system, and not during a game: a phone turned in play keeps the game's
  // shape, scaled to the screen, until the game is over.
  // After a fetch failed, the canvas keeps its size this long before trying again.
  const RefetchDelayMs = 5000;
  let resizing = false;
  let refetchAt = 0;
  function followStage(room) {
    const [width, height] = canvasSizeFor(room);
    if ((width === canvas.width && height === canvas.height) || resizing || performance.now() < refetchAt) return;
    if (Module.ctx && !Module.ccall('brakkel_web_MayReshape', 'number', [], [])) return;
    resizing = true;
    fetchImages(imageFactor(width, height)).then((came) => {
      resizing = false;
      if (!came) {
        refetchAt = performance.now() + RefetchDelayMs;
        return;
      }
      Module.ccall('brakkel_web_Resize', null, ['number', 'number'], [width, height]);
    });
  }

  // In the page the canvas shows at the largest whole multiple of its size
  // that fits (every pixel the same size), or fitted down when even one
  // does not; full screen it fills the screen, its aspect kept.
  function fitCanvas() {
    const room = stage.getBoundingClientRect();
    followStage(room);
    const fit = Math.min(room.width / canvas.width, room.height / canvas.height);
    const scale = fit >= 1 && !document.fullscreenElement ? Math.floor(fit) : fit;
    const width = Math.floor(canvas.width * scale) + 'px';
    const height = Math.floor(canvas.height * scale) + 'px';
    if (canvas.style.width !== width) canvas.style.width = width;
    if (canvas.style.height !== height) canvas.style.height = height;
    fetchTheRest();
    requestAnimationFrame(fitCanvas);
  }

  // The replay most recently written by the game, as a name and its bytes.
  function lastReplay() {
    let newest = null;
    try {
      for (const name of FS.readdir(ReplayFolder)) {
        if (!/^last-mode\d+\.brkr$/.test(name)) continue;
        const path = ReplayFolder + '/' + name;
        const time = FS.stat(path).mtime.getTime();
        if (!newest || time > newest.time) newest = { name, path, time };
      }
    } catch (error) {
      return null;
    }
    return newest && { name: newest.name, bytes: FS.readFile(newest.path) };
  }

  document.getElementById('replay').addEventListener('click', (event) => {
    const replay = lastReplay();
    if (!replay) {
      event.preventDefault();
      status.textContent = '';
      alert('No game has been played here yet.');
      return;
    }
    const link = event.currentTarget;
    link.download = 'brakkel-' + replay.name;
    link.href = URL.createObjectURL(new Blob([replay.bytes], { type: 'application/octet-stream' }));
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  });

  // A dropped replay is kept in the page's storage and watched after a reload,
  // as the desktop watches one named on its command line.
  document.addEventListener('dragover', (event) => { event.preventDefault(); document.body.classList.add('dropping'); });
  document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
  document.addEventListener('drop', async (event) => {
    event.preventDefault();
    document.body.classList.remove('dropping');
    const file = event.dataTransfer.files[0];
    if (!file || typeof FS === 'undefined' || !Module.brakkelStore) return;
    const refusal = await droppedReplayRefusal(file);
    if (refusal) {
      showNotice('replay', refusal);
      return;
    }
    showNotice('replay', '');
    if (!Module.brakkelStore.kept()) {
      showNotice('replay', 'This browser keeps no files for the page, so a dropped replay cannot be watched here.');
      return;
    }
    FS.writeFile(WatchedFile, new Uint8Array(await file.arrayBuffer()));
    // Once stored, the page reloads to watch it.
    Module.brakkelStore.flush(() => { location.search = '?watch'; });
  });

  // Why the game would refuse a dropped file, checked before it is kept:
  // one larger than a replay can be is refused unread.
  async function droppedReplayRefusal(file) {
    const name = JSON.stringify(file.name);
    if (file.size > Module.ccall('brakkel_web_MaxReplayBytes', 'number', [], [])) {
      return `${name} cannot be watched: the file is larger than a replay can be.`;
    }
    FS.writeFile(DroppedFile, new Uint8Array(await file.arrayBuffer()));
    const reason = Module.ccall('brakkel_web_ReplayRefusal', 'string', ['string'], [DroppedFile]);
    FS.unlink(DroppedFile);
    return reason && `${name} cannot be watched: ${withoutPath(reason, DroppedFile)}.`;
  }

  // The game's reason, without the file name it starts with.
  const withoutPath = (reason, path) => (reason.startsWith(path + ': ') ? reason.slice(path.length + 2) : reason);

  // Instead of the game: why it cannot run here.
  function showFailure(text) {
    start.hidden = true;
    loading.hidden = false;
    progress.hidden = true;
    status.textContent = text;
    loading.classList.add('failed');
  }
  const cannotLoad = (error) => showFailure(`The game could not be loaded (${error}): reload to try again.`);

  // The game's script, and its program compiled while both arrive (the page
  // asks for both as it loads); a server that does not name the program as
  // WebAssembly has it compiled once it is all here.
  const Program = 'brakkel';  // brakkel.js and brakkel.wasm
  async function compileProgram() {
    const file = Program + '.wasm';
    try {
      return await WebAssembly.compileStreaming(fetch(file, { credentials: 'same-origin' }));
    } catch (error) {
      console.warn(`brakkel: ${file} compiles once it is all here: ${error}`);
    }
    const response = await fetch(file, { credentials: 'same-origin' });
    if (!response.ok) throw new Error(`${file}: ${response.status} ${response.statusText}`);
    return WebAssembly.compile(await response.arrayBuffer());
  }
  const compiled = compileProgram();
  compiled.catch(() => {});  // told when the game's script asks for it
  const script = document.createElement('script');
  script.src = Program + '.js';
  script.async = true;
  script.addEventListener('error', () => cannotLoad(`${script.getAttribute('src')} did not come`));
  document.body.appendChild(script);

  window.Module = {
    canvas,
    arguments: watching ? ['--replay', WatchedFile] : [],
    setStatus(text) {
      if (loading.classList.contains('failed')) return;  // the reason stays
      const parts = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
      if (parts) progress.value = Number(parts[1]) / Number(parts[2]);
      if (text) status.textContent = text.replace(/\s*\(.*\)$/, '');
    },
    onRuntimeInitialized() {
      loading.hidden = true;
      start.hidden = started || watching;  // a replay plays by itself
      requestAnimationFrame(fitCanvas);
    },
    // The game's program, compiled while its script came. The canvas's
    // images are asked for as soon as the program can say which, and the
    // game's audio context is made while the runtime is set up.
    instantiateWasm(imports, received) {
      compiled.then((program) => WebAssembly.instantiate(program, imports)).then((instance) => {
        received(instance, null);
        fetchCanvasImages();
      }, cannotLoad);
      queueMicrotask(makeAudioAhead);  // after the storage has asked for its database
      return {};
    },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    // Read by the game's window system: the page is in front (before the
    // click too: the page keeps keys and clicks from the game until then).
    brakkelFocused: () => pageFocused && !document.hidden,
    brakkelFullScreen(on) {
      if (on && !document.fullscreenElement) stage.requestFullscreen().catch(() => {});
      if (!on && document.fullscreenElement) document.exitFullscreen().catch(() => {});
    },
    // The replay to watch was refused: the game plays instead, and a reload
    // does not try the file again.
    brakkelUnwatchable(reason) {
      watching = false;
      history.replaceState(null, '', location.pathname);
      showNotice('replay', `The replay cannot be watched: ${withoutPath(reason, WatchedFile)}.`);
      start.hidden = started;
    },
    brakkelNotice: showNotice,
    // The game draws with WebGL, and the canvas gave it none: the page says
    // so in place of the game.
    brakkelCannotDraw() {
      showFailure('This browser cannot draw the game: WebGL is turned off or not supported. ' +
        'Turn on WebGL (or hardware acceleration) in its settings, or play in another browser.');
    },
    // Before the game starts: the images its first window draws.
    brakkelBeforeStart: fetchCanvasImages,
    // The run is over: the game's final score and level, kept for the tests.
    brakkelQuit(score, level) {
      Module.brakkelEnded = { score, level };
      start.hidden = false;
      document.getElementById('start-words').textContent = watching ? 'The replay has ended: click to play' : 'The game has ended: reload the page to play again';
      if (watching) start.addEventListener('click', () => { location.search = ''; });
    },
    brakkelAudioContexts: () => audioContexts,
    brakkelAudioStates: () => audioContexts.map((context) => context.state),
    brakkelLastReplay: lastReplay,
  };
})();
