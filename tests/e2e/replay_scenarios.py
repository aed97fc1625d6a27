"""Replays in the real program: a game played in the real window with real X
input leaves a replay that the simulator verifies, and `brakkel --replay`
shows it again in a window, frame for frame, with its sound; the viewer can
leave early; a file that cannot be watched is refused before any window.

Usage: replay_scenarios.py --game PROGRAM --sim SIMULATOR --close-request SENDER --source REPO NAME
"""

import argparse
import glob
import os
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # leave no cache in the source tree
from harness import WINDOW_H, WINDOW_W, WINDOW_X, WINDOW_Y, Failure, Game, check, run_scenario, wait_until
from scenarios import (View, ball_moves, game_over_panel, menu_screen, pause_panel, play_screen, quit_from_pause_menu,
                       ready_message, start_to_menu, wait_view)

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

def verify(args, path):
    """brakkel-sim verify: (status, {field: value}, standard error)."""
    result = subprocess.run([args.sim, "verify", path], capture_output=True, text=True, timeout=120)
    fields = {}
    for part in result.stdout.split():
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
    game.key("Return")
    wait_view(game, "READY!", ready_message)
    wait_view(game, "play after READY!", lambda v: play_screen(v) and not ready_message(v))
    time.sleep(1.0)
    ball_moves(game, "Right", +1)
    ball_moves(game, "Left", -1)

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
    time.sleep(0.5)
    quit_from_pause_menu(game)
    return paused, refocused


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


def bounce_intervals(sound, start, end):
    times = [t for t in sound.bounces() if start <= t < end]
    return [b - a for a, b in zip(times, times[1:])]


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
        wait_view(game, "the menu after the game", menu_screen)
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
        recorded = line["updates"] / float(UPDATES_PER_SECOND)
        check(recorded - 1.0 < took < recorded + 10.0, "watching %.1f s of updates took %.1f s" % (recorded, took))
        wrote = [n for n in (".vantelstate", "replays") if os.path.exists(watch.path(n))]
        check(not wrote, "watching wrote %s" % wrote)

        heard, replayed = game.sound(), watch.sound()
        played_bounces, watched_bounces = heard.bounces(), replayed.bounces()
        print("frames: the pauses differ in %s of their cells; watching took %.2f s for %.2f s of updates" % (
            ["%.1f%%" % (100 * d) for d in differs], took, recorded))
        print("sound: %d bounces played, %d watched; loudness %.3f played, %.3f watched" % (
            len(played_bounces), len(watched_bounces), heard.loudness(0, heard.seconds()),
            replayed.loudness(0, replayed.seconds())))
        check(watched_bounces, "no bounce was heard while watching")
    finally:
        if watch:
            watch.stop()
        game.stop()


SCENARIOS = {f.__name__: f for f in (replay_played_game,)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--sim", required=True)
    parser.add_argument("--close-request", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("scenario", choices=sorted(SCENARIOS))
    return run_scenario(SCENARIOS, parser.parse_args())


if __name__ == "__main__":
    sys.exit(main())
