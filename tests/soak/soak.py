"""Soak run of programs built with AddressSanitizer and
UndefinedBehaviorSanitizer: games played by the steering bot in the headless
game (brakkel-sim), then the real program in a window on a private X screen
under random keyboard and mouse input. Each program must end cleanly, print
no sanitizer report, keep its memory steady, and leave a valid state file.

Usage: soak.py --build FOLDER --source REPO --sim-minutes M --window-minutes M
"""

import argparse
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness import Game, StateFile  # noqa: E402

SANITIZER_LINE = re.compile(r"ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: \w+Sanitizer")
SAMPLE_SECONDS = 2.0
# Reports go to the program's standard error; leaks are checked at exit. A
# small quarantine keeps the memory of freed blocks from hiding a real trend.
SANITIZER_ENV = {
    "ASAN_OPTIONS": "detect_leaks=1:quarantine_size_mb=16:abort_on_error=0",
    "UBSAN_OPTIONS": "print_stacktrace=1",
}


class Memory:
    """Resident memory of a process, sampled in the background."""

    def __init__(self, pid):
        self.pid, self.samples, self.running = pid, [], True
        self.thread = threading.Thread(target=self.sample, daemon=True)
        self.thread.start()

    def sample(self):
        while self.running:
            try:
                with open("/proc/%d/status" % self.pid) as f:
                    for line in f:
                        if line.startswith("VmRSS:"):
                            self.samples.append(int(line.split()[1]) / 1024.0)
            except (FileNotFoundError, ProcessLookupError):
                return
            time.sleep(SAMPLE_SECONDS)

    def stop(self):
        self.running = False
        self.thread.join()

    def verdict(self):
        """(steady, text): the highest resident size of the second half of
        the run against that of the first half. Freed memory stays with the
        process, so a steady program reaches its peak early and keeps it."""
        s = self.samples
        if len(s) < 8:
            return True, "%d memory samples, too few to judge" % len(s)
        half = len(s) // 2
        early, late = max(s[:half]), max(s[half:])
        steady = late - early < max(16.0, 0.1 * early)
        return steady, "RSS %.0f MB at start, peak %.1f MB in the first half, %.1f MB in the second (%+.1f MB)" % (
            s[0], early, late, late - early)


def sanitizer_reports(text):
    return [line for line in text.splitlines() if SANITIZER_LINE.search(line)]


def null_audio(folder):
    path = os.path.join(folder, "alsoft.conf")
    with open(path, "w") as f:
        f.write("[general]\ndrivers = null\n")
    return path


def soak_sim(args, seconds):
    """Headless games by the steering bot, one process per game, until the
    time is up; the last game is cut off at the deadline."""
    folder = tempfile.mkdtemp(prefix="brakkel-soak-sim-")
    os.symlink(os.path.join(args.source, "data"), os.path.join(folder, "data"))
    env = dict(os.environ, ALSOFT_CONF=null_audio(folder), **SANITIZER_ENV)
    program = os.path.join(args.build, "brakkel-sim")
    deadline = time.monotonic() + seconds
    problems, games, updates = [], 0, 0
    rng = random.Random(20240611)
    while time.monotonic() < deadline:
        mode, clock = games % 3 + 1, rng.randrange(1 << 30)
        command = [program, "play", "--mode", str(mode), "--updates", str(args.sim_updates), "--clock", str(clock)]
        log = os.path.join(folder, "game%d.log" % games)
        with open(log, "wb") as out:
            process = subprocess.Popen(command, cwd=folder, env=env, stdout=out, stderr=subprocess.STDOUT)
            memory = Memory(process.pid)
            try:
                status = process.wait(max(deadline - time.monotonic(), 1))
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
                status = None
            memory.stop()
        with open(log, errors="replace") as f:
            text = f.read()
        result = re.search(r"level=(\d+) score=(-?\d+) best=(\d+) dead=(\d+) updates=(\d+)", text)
        steady, figures = memory.verdict()
        ending = "cut off at the deadline" if status is None else "status %d" % status
        print("sim game %d (mode %d, clock %d): %s; %s; %s" % (
            games, mode, clock, result.group(0) if result else "no result", ending, figures), flush=True)
        if result:
            updates += int(result.group(5))
        if status not in (None, 0):
            problems.append("sim game %d ended with status %d" % (games, status))
        if status == 0 and not result:
            problems.append("sim game %d printed no result" % games)
        problems += ["sim game %d: %s" % (games, line) for line in sanitizer_reports(text)]
        if not steady:
            problems.append("sim game %d: memory grew: %s" % (games, figures))
        games += 1
    state = os.path.join(folder, ".vantelstate")
    if os.path.exists(state):
        with open(state) as f:
            text = f.read()
        if not StateFile(text).checksums_valid():
            problems.append("sim state file invalid: " + text)
        print("sim state file: valid, last ten of mode 1: %s" % (StateFile(text).scores(1)[1],))
    print("sim: %d games, %d updates in %.0f s" % (games, updates, seconds), flush=True)
    shutil.rmtree(folder, ignore_errors=True)
    return problems


class RandomPlayer:
    """Random keys, clicks and drags on the game's window, full-screen
    switches and focus changes. It never presses the keys that quit from the
    menu (the back keys and F4)."""

    KEYS = ["Left", "Right", "Up", "Down", "Return", "space", "z", "x", "c", "v", "b", "n", "a", "d", "w", "s"]

    def __init__(self, game, seed):
        self.game, self.rng = game, random.Random(seed)
        self.counts = {}

    def box(self):
        x, y, w, h = self.game.geometry()
        return x, y, w, h

    def point(self):
        x, y, w, h = self.box()
        return x + self.rng.randrange(w), y + self.rng.randrange(h)

    def step(self):
        x = self.game.x
        roll = self.rng.random()
        if roll < 0.40:
            kind = "key"
            key = self.rng.choice(self.KEYS)
            self.game.key(key, hold=self.rng.uniform(0.03, 0.4))
        elif roll < 0.52:
            kind = "steer"
            key = self.rng.choice(["Left", "Right"])
            self.game.key(key, hold=self.rng.uniform(0.3, 1.5))
        elif roll < 0.75:
            kind = "click"
            px, py = self.point()
            x.run("xdotool", "mousemove", str(px), str(py), "mousedown", "1")
            time.sleep(self.rng.uniform(0.03, 0.3))
            x.run("xdotool", "mouseup", "1")
        elif roll < 0.85:
            kind = "drag"
            px, py = self.point()
            x.run("xdotool", "mousemove", str(px), str(py), "mousedown", "1")
            for _ in range(self.rng.randrange(3, 15)):
                px += self.rng.randrange(-40, 41)
                py += self.rng.randrange(-40, 41)
                x.run("xdotool", "mousemove", str(px), str(py))
                time.sleep(0.02)
            x.run("xdotool", "mouseup", "1")
        elif roll < 0.88:
            kind = "full screen"
            self.game.key("F11")
            time.sleep(1.0)
        elif roll < 0.90:
            kind = "focus"
            self.focus_away_and_back()
        elif roll < 0.95:
            kind = "F1/F2"
            key = self.rng.choice(["F1", "F2"])
            self.game.key(key)
        else:
            kind = "idle"
            time.sleep(self.rng.uniform(0.5, 2.0))
        self.counts[kind] = self.counts.get(kind, 0) + 1

    def focus_away_and_back(self):
        other, other_id = self.game.open_other_window("elsewhere")
        try:
            self.game.x.run("xdotool", "windowfocus", "--sync", other_id, check_status=False)
            time.sleep(self.rng.uniform(0.2, 1.5))
        finally:
            other.kill()
            other.wait()
        self.game.geometry()
        self.game.x.run("xdotool", "windowfocus", "--sync", self.game.window, check_status=False)


def soak_window(args, seconds):
    """The real program under random input until the time is up, then F4."""
    os.environ.update(SANITIZER_ENV)  # the game's environment starts from this one
    game = Game(os.path.join(args.build, "brakkel"), args.source)
    problems = []
    runs = 0
    deadline = time.monotonic() + seconds
    try:
        null_audio(game.folder)
        player = RandomPlayer(game, 7)
        while time.monotonic() < deadline:
            game.start()
            memory = Memory(game.process.pid)
            runs += 1
            while time.monotonic() < deadline and game.running():
                try:
                    player.step()
                except AssertionError as failure:  # an X tool failed, or the game ended meanwhile
                    if game.running():
                        problems.append("window run %d: input step failed: %s" % (runs, failure))
            if game.running():
                game.geometry()
                game.x.run("xdotool", "windowfocus", "--sync", game.window, check_status=False)
                game.key("F4")
            status = game.wait_exit(120)
            memory.stop()
            game.out.close()
            text = game.output()
            steady, figures = memory.verdict()
            print("window run %d: status %d; %s; inputs %s" % (runs, status, figures, player.counts), flush=True)
            if status != 0:
                problems.append("window run %d ended with status %d: %s" % (runs, status, text[-2000:]))
            problems += ["window run %d: %s" % (runs, line) for line in sanitizer_reports(text)]
            if not steady:
                problems.append("window run %d: memory grew: %s" % (runs, figures))
            if time.monotonic() < deadline:
                print("window run %d ended before the time was up; starting again" % runs, flush=True)
        text = game.state_text()
        if text is None:
            problems.append("the window runs saved no state")
        elif not StateFile(text).checksums_valid():
            problems.append("window state file invalid: " + text)
        else:
            state = StateFile(text)
            print("window state file: valid; last ten of modes 1-3: %s" % [state.scores(m)[1] for m in (1, 2, 3)])
    finally:
        game.stop()
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--sim-minutes", type=float, default=60)
    parser.add_argument("--window-minutes", type=float, default=10)
    parser.add_argument("--sim-updates", type=int, default=36000, help="longest game, in updates (ten minutes of play)")
    args = parser.parse_args()
    args.build, args.source = os.path.abspath(args.build), os.path.abspath(args.source)
    problems = []
    if args.sim_minutes > 0:
        problems += soak_sim(args, args.sim_minutes * 60)
    if args.window_minutes > 0:
        problems += soak_window(args, args.window_minutes * 60)
    for problem in problems:
        print("PROBLEM:", problem)
    print("soak: %s" % ("passed" if not problems else "%d problems" % len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
