// The page around the game: loading progress, the start that unlocks sound,
// the canvas kept at the game's aspect and scaled crisp, focus, full screen,
// the last replay's download and a dropped replay watched.
'use strict';

(function () {
  const StoreFolder = '/brakkel';
  const ReplayFolder = StoreFolder + '/replays';
  const WatchedFile = StoreFolder + '/watched.brkr';
  // Keys whose browser default would scroll the page or leave it.
  const PageKeys = new Set(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'PageUp', 'PageDown',
    'Home', 'End', 'F11', 'Tab', 'Backspace']);
  const canvas = document.getElementById('canvas');
  const stage = document.getElementById('stage');
  const start = document.getElementById('start');
  const loading = document.getElementById('loading');
  const progress = document.getElementById('progress');
  const status = document.getElementById('status');

  // Every audio context the game makes, to resume on the first key or click:
  // the browser starts them suspended until the player acts.
  const audioContexts = [];
  for (const name of ['AudioContext', 'webkitAudioContext']) {
    const Original = window[name];
    if (!Original) continue;
    window[name] = class extends Original {
      constructor(...args) { super(...args); audioContexts.push(this); if (started) this.resume(); }
    };
  }

  let started = false;
  let pageFocused = document.hasFocus();
  const watching = new URLSearchParams(location.search).has('watch');

  // The first key or click starts: it unlocks sound and gives the game the
  // keyboard; it is not itself a key for the game.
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

  // In the page the canvas shows at the largest whole multiple of its size
  // that fits (every pixel the same size), or fitted down when even one
  // does not; full screen it fills the screen, its aspect kept.
  function fitCanvas() {
    const room = stage.getBoundingClientRect();
    const fit = Math.min(room.width / canvas.width, room.height / canvas.height);
    const scale = fit >= 1 && !document.fullscreenElement ? Math.floor(fit) : fit;
    const width = Math.floor(canvas.width * scale) + 'px';
    const height = Math.floor(canvas.height * scale) + 'px';
    if (canvas.style.width !== width) canvas.style.width = width;
    if (canvas.style.height !== height) canvas.style.height = height;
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
    if (!file || typeof FS === 'undefined') return;
    FS.writeFile(WatchedFile, new Uint8Array(await file.arrayBuffer()));
    // Once stored, by this write or by one of the game's saves under way, the
    // page reloads to watch it; only once, or the first reload is cut short.
    let reloading = false;
    Module.brakkelStored = () => {
      if (reloading) return;
      reloading = true;
      location.search = '?watch';
    };
    FS.syncfs(false, () => Module.brakkelStored());
  });

  window.Module = {
    canvas,
    arguments: watching ? ['--replay', WatchedFile] : [],
    setStatus(text) {
      const parts = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
      if (parts) progress.value = Number(parts[1]) / Number(parts[2]);
      if (text) status.textContent = text.replace(/\s*\(.*\)$/, '');
    },
    onRuntimeInitialized() {
      loading.hidden = true;
      start.hidden = started || watching;  // a replay plays by itself
      requestAnimationFrame(fitCanvas);
    },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    // Read by the game's window system: the page has the keyboard and shows.
    brakkelFocused: () => started && pageFocused && !document.hidden,
    brakkelFullScreen(on) {
      if (on && !document.fullscreenElement) stage.requestFullscreen().catch(() => {});
      if (!on && document.fullscreenElement) document.exitFullscreen().catch(() => {});
    },
    brakkelUnwatchable(reason) { status.textContent = reason; },
    // The run is over: the game's final score and level, kept for the tests.
    brakkelQuit(score, level) {
      Module.brakkelEnded = { score, level };
      start.hidden = false;
      start.textContent = watching ? 'The replay has ended: click to play' : 'The game has ended: reload the page to play again';
      if (watching) start.addEventListener('click', () => { location.search = ''; });
    },
    brakkelAudioContexts: () => audioContexts,
    brakkelAudioStates: () => audioContexts.map((context) => context.state),
    brakkelLastReplay: lastReplay,
  };
})();
