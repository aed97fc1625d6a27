"""Replays in the real program: a game played in the real window with real X
input leaves a replay that the simulator verifies, and `brakkel --replay`
shows it again in a window, frame for frame, with its sound; the viewer can
leave early; a file that cannot be watched is refused before any window.

Usage: replay_scenarios.py --game PROGRAM --sim SIMULATOR --close-request SENDER --source REPO NAME
"""

import atexit
import glob
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

sys.dont_write_bytecode = True  # leave no cache in the source tree
from harness import WINDOW_H, WINDOW_W, WINDOW_X, WINDOW_Y, Game, check, scenario_main, wait_until
from scenarios import (View, game_over_panel, menu_screen, pause_panel, play_screen, quit_from_pause_menu,
                       start_and_steer, start_to_menu, wait_view)

UPDATES_PER_SECOND = 60
# The pause menu's body once it has slid down to rest, in window pixels.
PAUSE_AT_REST = 240 - 52
# Frames are compared by the mean colour of cells of this many pixels a side;
# a cell differs when a channel of its mean differs by more than the tolerance.
CELL = 20
CELL_TOLERANCE = 12
# The share of cells that may differ between two frames of the same update
# (scaling noise at the edges of moving things).
CELLS_ALLOWED = 0.02


# Keys held one after another while climbing, and for how long (seconds).
CLIMB = [("Right", 0.25), ("Left", 0.4), ("Right", 0.15), ("Left", 0.3), ("Right", 0.35), ("Left", 0.2),
         ("Right", 0.3), ("Left", 0.35), ("Right", 0.2), ("Left", 0.25)]


# --- Frames by region colours ---

def cell_means(view):
    """Mean colour of each CELL by CELL cell of the 640 by 480 window."""
    shot, (ox, oy) = view.shot, view.origin
    means = []
    for cy in range(0, WINDOW_H, CELL):
        sums = [[0, 0, 0] for _ in range(WINDOW_W // CELL)]
        for y in range(oy + cy, oy + cy + CELL):
            row = shot.pixels[(y * shot.width + ox) * 3:(y * shot.width + ox + WINDOW_W) * 3]
            for cx in range(WINDOW_W // CELL):
                part = row[cx * CELL * 3:(cx + 1) * CELL * 3]
                cell = sums[cx]
                cell[0] += sum(part[0::3])
                cell[1] += sum(part[1::3])
                cell[2] += sum(part[2::3])
        means.extend(tuple(c / (CELL * CELL) for c in cell) for cell in sums)
    return means


def differing_cells(a, b):
    """The share of cells whose mean colours differ beyond the tolerance."""
    differ = sum(1 for p, q in zip(a, b) if max(abs(x - y) for x, y in zip(p, q)) > CELL_TOLERANCE)
    return differ / float(len(a))


def paused_at_rest(v):
    return (pause_panel(v) or 0) >= PAUSE_AT_REST


# --- Steps ---

def sim_folder(args):
    """The simulator's working folder, made once: it sees the game's data (the
    simulator refuses to play or verify without), and what its games save
    stays out of the tests' own folders."""
    if not getattr(args, "sim_folder", None):
        args.sim_folder = tempfile.mkdtemp(prefix="brakkel-sim-")
        atexit.register(shutil.rmtree, args.sim_folder, True)
        os.symlink(os.path.join(args.source, "data"), os.path.join(args.sim_folder, "data"))
    return args.sim_folder


def verify(args, path):
    """brakkel-sim verify, with OpenAL Soft's silent output: (status,
    {field: value} of its one line, standard error)."""
    conf = os.path.join(os.path.dirname(path), "null-audio.conf")
    with open(conf, "w") as f:
        f.write("[general]\ndrivers = null\n")
    result = subprocess.run([args.sim, "verify", path], capture_output=True, text=True, timeout=120,
                            env=dict(os.environ, ALSOFT_CONF=conf), cwd=sim_folder(args))
    os.remove(conf)
    lines = result.stdout.splitlines()
    check(len(lines) == 1, "verify printed %r" % result.stdout)
    fields = {}
    for part in lines[0].split():
        name, _, value = part.partition("=")
        fields[name] = int(value) if value.lstrip("-").isdigit() else value
    return result.returncode, fields, result.stderr


def hold_pause(game, name):
    """During play: waits until the pause menu is at rest and takes two
    frames of it a moment apart; they must be the same frame."""
    v = wait_view(game, "the pause menu at rest", paused_at_rest)
    time.sleep(0.3)
    first = View(game.screen())
    game.save_screen("played-%s.png" % name)
    time.sleep(0.7)
    second = View(game.screen())
    still = differing_cells(cell_means(first), cell_means(second))
    check(still <= CELLS_ALLOWED, "the paused frames %s differ in %.1f%% of their cells" % (name, 100 * still))
    return pause_panel(v), cell_means(first)


def resume(game):
    game.key("Escape")
    wait_view(game, "play again", lambda v: play_screen(v) and pause_panel(v) is None)


def play_recorded_game(game):
    """From the menu: a game steered both ways, paused, left without the
    focus and given it back, switched to full screen and back, and quit from
    the pause menu. Returns the frames of the two pauses."""
    start_and_steer(game)

    game.key("Escape")
    paused = hold_pause(game, "pause")
    resume(game)
    time.sleep(0.5)

    other, other_id = game.open_other_window("another window")
    try:
        saved = os.path.exists(game.path(".vantelstate")) and os.path.getmtime(game.path(".vantelstate"))
        game.x.run("xdotool", "windowfocus", "--sync", other_id)
        wait_until("a save on losing the focus", lambda: os.path.exists(game.path(".vantelstate")) and
                   os.path.getmtime(game.path(".vantelstate")) != saved)
        time.sleep(0.5)
        game.x.run("xdotool", "windowfocus", "--sync", game.window)
        refocused = hold_pause(game, "focus")
        resume(game)
    finally:
        other.kill()
        other.wait()

    game.key("F11")
    wait_until("a full-screen window", lambda: game.geometry() == (0, 0, 1280, 720))
    game.key("Right", hold=0.3)
    time.sleep(0.5)
    game.key("F11")
    wait_until("the centred window again", lambda: game.geometry() == (WINDOW_X, WINDOW_Y, WINDOW_W, WINDOW_H))
    climb(game)
    end_game(game)
    return paused, refocused


def end_game(game):
    """Quits the game from the pause menu unless it is lost already; back to
    the menu either way."""
    v = View(game.screen())
    if not (game_over_panel(v) or menu_screen(v)):
        quit_from_pause_menu(game)
    wait_view(game, "the menu after the game", menu_screen)


def climb(game):
    """Steers to and fro for a few seconds (a fixed pattern), or until the
    ball is lost."""
    for key, hold in CLIMB:
        if game_over_panel(View(game.screen())):
            return
        game.key(key, hold=hold)


def watch_pause(watch, played, name):
    """Waits in the watched run for the pause menu to rest where it rested in
    play; its frame must be the played one."""
    at_rest, frame = played
    v = wait_view(watch, "the %s pause in the watched run" % name, lambda v: pause_panel(v) == at_rest)
    time.sleep(0.3)
    shot = View(watch.screen())
    watch.save_screen("watched-%s.png" % name)
    differ = differing_cells(frame, cell_means(shot))
    check(differ <= CELLS_ALLOWED, "the watched %s pause differs from the played one in %.1f%% of its cells "
          "(kept in %s)" % (name, 100 * differ, watch.folder))
    return differ


# --- Sound by its loudness over time ---

ENVELOPE_FRAME = 0.01  # seconds
LIKENESS_CHUNK = 200   # frames: two seconds


def envelope(sound):
    """Loudness of the left channel in frames of ENVELOPE_FRAME seconds."""
    n = int(sound.rate * ENVELOPE_FRAME)
    s = sound.left
    return [(sum(x * x for x in s[i:i + n]) / n) ** 0.5 / 32768.0 for i in range(0, len(s) - n + 1, n)]


def correlation(a, b):
    n = len(a)
    ma, mb = sum(a) / n, sum(b) / n
    va, vb = sum((x - ma) ** 2 for x in a), sum((y - mb) ** 2 for y in b)
    if va == 0 or vb == 0:
        return 0.0
    return sum((x - ma) * (y - mb) for x, y in zip(a, b)) / (va * vb) ** 0.5


def sound_likeness(played, watched):
    """For each two seconds of the watched mix that are not quiet, the best
    correlation of its loudness with any two seconds of the played mix and
    where that was ((watched s, played s, correlation), ...). The watched run
    skips the menu and the time the game spent suspended, so each part is
    matched on its own."""
    p, w = envelope(played), envelope(watched)
    found = []
    for start in range(0, len(w) - LIKENESS_CHUNK + 1, LIKENESS_CHUNK):
        part = w[start:start + LIKENESS_CHUNK]
        if max(part) < 0.01:
            continue
        best, at = max((correlation(part, p[lag:lag + LIKENESS_CHUNK]), lag)
                       for lag in range(0, len(p) - LIKENESS_CHUNK + 1))
        found.append((start * ENVELOPE_FRAME, at * ENVELOPE_FRAME, best))
    return found


# --- The scenarios ---

def replay_played_game(args):
    """A game played in the real window leaves replays/last-mode<M>.brkr that
    verifies with match=1 and the score the state file saved; watching it
    shows the played frames at the pauses, sounds like the game, saves
    nothing and ends with status 0 after the recorded updates."""
    game = Game(args.game, args.source)
    watch = None
    try:
        start_to_menu(game)
        played = play_recorded_game(game)
        replays = sorted(glob.glob(game.path("replays/last-mode*.brkr")))
        check(len(replays) == 1, "replays written: %s" % os.listdir(game.folder))
        mode = int(os.path.basename(replays[0])[len("last-mode"):-len(".brkr")])
        check(os.path.exists(game.path("replays/best-mode%d.brkr" % mode)) == (game.state().scores(mode)[0][0] > 0),
              "best-mode%d.brkr does not follow the best ten" % mode)
        game.quit_with_f4()

        status, line, err = verify(args, replays[0])
        check(status == 0 and line.get("match") == 1, "verify: status %d, %s %s" % (status, line, err))
        saved = game.state().scores(mode)[1][0]
        check(line["score"] == saved, "the replay scores %d, the state file saved %d" % (line["score"], saved))
        print("played game: mode %d, %s" % (mode, " ".join("%s=%s" % kv for kv in line.items())))

        watch = Game(args.game, args.source)
        shutil.copy(replays[0], watch.path("watched.brkr"))
        watch.args = ["--replay", "watched.brkr"]
        started = time.monotonic()
        watch.start()
        check(watch.geometry() == (WINDOW_X, WINDOW_Y, WINDOW_W, WINDOW_H),
              "the watching window is at %s, not the recorded 640 by 480" % (watch.geometry(),))
        differs = [watch_pause(watch, played[0], "pause"), watch_pause(watch, played[1], "focus")]
        status = watch.wait_exit(timeout=line["updates"] / UPDATES_PER_SECOND + 60)
        took = time.monotonic() - started
        check(status == 0, "watching ended with status %d" % status)
        check(watch.output() == "", "watching printed %r" % watch.output())
        recorded = line["updates"] / float(UPDATES_PER_SECOND)
        check(recorded - 1.0 < took < recorded + 10.0, "watching %.1f s of updates took %.1f s" % (recorded, took))
        wrote = [n for n in (".vantelstate", "replays") if os.path.exists(watch.path(n))]
        check(not wrote, "watching wrote %s" % wrote)

        heard, replayed = game.sound(), watch.sound()
        likeness = sound_likeness(heard, replayed)
        print("frames: the pauses differ in %s of their cells; watching took %.2f s for %.2f s of updates" % (
            ["%.1f%%" % (100 * d) for d in differs], took, recorded))
        print("sound: loudness %.3f played, %.3f watched; each two watched seconds against the played mix: %s" % (
            heard.loudness(0, heard.seconds()), replayed.loudness(0, replayed.seconds()),
            ", ".join("%.0f s~%.2f s r=%.2f" % c for c in likeness)))
        correlations = sorted(c for _, _, c in likeness)
        check(len(likeness) >= recorded / 4, "the watched run was quiet for most of its length")
        check(correlations[len(correlations) // 2] > 0.7, "the watched run does not sound like the played game")
    finally:
        if watch:
            watch.stop()
        game.stop()


def bot_replay(args, folder, updates):
    """A replay of the simulator's bot playing mode 2 for so many updates."""
    path = os.path.join(folder, "bot.brkr")
    subprocess.run([args.sim, "play", "--mode", "2", "--updates", str(updates), "--record", path], check=True,
                   capture_output=True, timeout=120, cwd=sim_folder(args))
    with open(path, "rb") as f:
        return f.read()


def with_checksum(body):
    """The bytes with the replay's checksum (CRC-32, little-endian) appended."""
    return body + struct.pack("<I", zlib.crc32(body))


# Offset of the device width in a replay: magic, format version, the game
# version's length and text, mode, clock and level variant.
def device_width_at(data):
    return 4 + 2 + 1 + data[6] + 1 + 4 + 4


def replay_refused(args):
    """Files that cannot be watched: one line naming the file and the reason
    on standard error, status 2, nothing on standard output, no window (no
    display is given) and nothing written, in bounded time."""
    folder = tempfile.mkdtemp(prefix="brakkel-refused-")
    try:
        good = bot_replay(args, folder, 120)
        other_version = good[:4] + struct.pack("<H", 2) + good[6:]
        at = device_width_at(good)
        # Wider than any window can be, though the format allows it.
        huge_window = with_checksum(good[:at] + struct.pack("<i", 60000) + good[at + 4:-4])
        flipped = bytearray(good)
        flipped[len(good) // 2] ^= 0x20
        cases = [
            ("missing.brkr", None, "No such file"),
            ("folder.brkr", "folder", ""),
            ("empty.brkr", b"", "empty"),
            ("noise.brkr", bytes(random.Random(7).randrange(256) for _ in range(5000)), "not a Brakkel replay"),
            ("cut.brkr", good[:len(good) // 2], ""),
            ("flipped.brkr", bytes(flipped), "damaged"),
            ("version2.brkr", other_version, "version 2"),
            ("window.brkr", huge_window, "window size"),
        ]
        for name, content, reason in cases:
            path = os.path.join(folder, name)
            if content == "folder":
                os.mkdir(path)
            elif content is not None:
                with open(path, "wb") as f:
                    f.write(content)
            before = sorted(os.listdir(folder))
            result = subprocess.run([args.game, "--replay", name], cwd=folder, capture_output=True, text=True,
                                    timeout=30, env=dict(os.environ, DISPLAY=""))
            lines = result.stderr.splitlines()
            check(result.returncode == 2, "%s: status %d, not 2 (%r)" % (name, result.returncode, result.stderr))
            check(len(lines) == 1 and lines[0].startswith("brakkel: ") and name in lines[0] and reason in lines[0],
                  "%s: standard error was %r" % (name, result.stderr))
            check(result.stdout == "", "%s: standard output was %r" % (name, result.stdout))
            check(sorted(os.listdir(folder)) == before, "%s: the program wrote into the folder" % name)
            print("%-14s %s" % (name, lines[0]))
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def replay_leave_early(args):
    """The viewer's keys: F11 switches the watching window to full screen and
    back without changing the run, the player's keys do not steer it, and
    Escape, F4 or the close request each leave it with status 0 at once."""
    for how in ("Escape", "F4", "close request"):
        watch = Game(args.game, args.source, close_request=args.close_request)
        try:
            with open(watch.path("bot.brkr"), "wb") as f:
                f.write(bot_replay(args, watch.folder, 60 * 60))
            watch.args = ["--replay", "bot.brkr"]
            watch.start()
            wait_view(watch, "the watched game", play_screen)
            if how == "Escape":
                # Keys a player would steer with, the pause and the mouse reach nothing.
                for key in ("Left", "Right", "Return", "space", "a", "d"):
                    watch.key(key)
                watch.click(16, 16)  # the pause button
                check(pause_panel(View(watch.screen())) is None, "the player's input paused the watched game")
                # Full screen shows the run at its recorded size, in the middle, on black.
                watch.key("F11")
                wait_until("a full-screen window", lambda: watch.geometry() == (0, 0, 1280, 720))
                full = watch.wait_screen("the watched game full screen", lambda s: play_screen(View(s)))
                black = [full.at(x, y) for x, y in ((5, 5), (1275, 5), (5, 715), (1275, 715), (WINDOW_X - 3, 360))]
                check(all(p == (0, 0, 0) for p in black), "around the watched game full screen: %s" % black)
                watch.save_screen("full-screen.png")
                watch.key("F11")
                wait_until("the watching window again",
                           lambda: watch.geometry() == (WINDOW_X, WINDOW_Y, WINDOW_W, WINDOW_H))
                wait_view(watch, "the watched game in the window", play_screen)
            left = time.monotonic()
            if how == "close request":
                watch.request_close()
            else:
                watch.key(how)
            check(watch.wait_exit(timeout=10) == 0, "%s did not leave with status 0" % how)
            check(time.monotonic() - left < 5, "%s took %.1f s to leave" % (how, time.monotonic() - left))
        finally:
            watch.stop()


SCENARIOS = {f.__name__: f for f in (replay_played_game, replay_refused, replay_leave_early)}


if __name__ == "__main__":
    sys.exit(scenario_main(SCENARIOS, ("game", "sim", "close-request", "source")))
