"""The real game program driven as a player would drive it.

Each test gets a private X server (so no other program's window takes the
keyboard focus in the middle of a test), a temporary working folder with the
game's data, OpenAL Soft writing the mix to a WAV file, and the game's own
standard output. Input goes through real X events (xdotool); results are read
from screenshots, the captured sound, the state file and the exit status.
"""

import argparse
import os
import shutil
import signal
import struct
import subprocess
import tempfile
import time

SCREEN_W, SCREEN_H = 1280, 720
WINDOW_W, WINDOW_H = 640, 480
# Where the desktop centres the 640 by 480 window.
WINDOW_X, WINDOW_Y = (SCREEN_W - WINDOW_W) // 2, (SCREEN_H - WINDOW_H) // 2

# The machine may be busy with other builds: waits are polls with generous
# limits, never fixed sleeps that assume a speed.
WAIT = 60.0


class Failure(AssertionError):
    pass


class Timeout(Failure):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def scenario_main(scenarios, options):
    """The command line of a file of scenarios: a required option naming a
    path for each of options ("game" is --game), then the scenario's name;
    runs it and gives the process's exit status."""
    parser = argparse.ArgumentParser()
    for option in options:
        parser.add_argument("--" + option, required=True)
    parser.add_argument("scenario", choices=sorted(scenarios))
    return run_scenario(scenarios, parser.parse_args())


def run_scenario(scenarios, args):
    """Runs the scenario args.scenario names; the process's exit status."""
    try:
        scenarios[args.scenario](args)
    except Failure as failure:
        print("FAILED:", failure)
        return 1
    print("passed")
    return 0


def wait_until(what, condition, timeout=WAIT, interval=0.1):
    """Polls condition() until it returns something true; returns that."""
    end = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > end:
            raise Timeout("timed out waiting for " + what)
        time.sleep(interval)


class XServer:
    """A private Xvfb screen of 1280 by 720 pixels. It must not reset when
    its last client leaves: a program connecting during a reset is refused,
    and the probes here connect and leave all the time."""

    def __init__(self, log):
        read_end, write_end = os.pipe()
        self.log = log
        with open(log, "wb") as out:
            self.process = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % (SCREEN_W, SCREEN_H),
                 "-nolisten", "tcp", "-noreset"],
                pass_fds=(write_end,), stdout=out, stderr=subprocess.STDOUT)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        check(number, "Xvfb did not start")
        self.display = ":" + number
        self.env = dict(os.environ, DISPLAY=self.display)
        wait_until("the X server " + self.display, lambda: subprocess.run(
            ["xdpyinfo"], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0)

    def run(self, *args, check_status=True):
        result = subprocess.run(list(args), env=self.env, capture_output=True, text=True)
        if check_status and result.returncode != 0:
            raise Failure("%s failed: %s" % (" ".join(args), result.stderr.strip()))
        return result.stdout.strip()

    def close(self):
        self.process.terminate()
        self.process.wait()


class Screen:
    """One screenshot of the whole X screen (import -window root)."""

    def __init__(self, data):
        fields, at = [], 0
        while len(fields) < 4:
            while data[at:at + 1].isspace():
                at += 1
            end = at
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[at:end])
            at = end
        check(fields[0] == b"P6" and fields[3] == b"255", "screenshot is not an 8-bit PPM")
        self.width, self.height = int(fields[1]), int(fields[2])
        self.pixels = data[at + 1:]

    def at(self, x, y):
        o = (y * self.width + x) * 3
        return tuple(self.pixels[o:o + 3])

    def count(self, box, test):
        """How many pixels of box (x, y, w, h) pass test((r, g, b))."""
        x0, y0, w, h = box
        total = 0
        for y in range(y0, y0 + h):
            row = self.pixels[(y * self.width + x0) * 3:(y * self.width + x0 + w) * 3]
            for i in range(0, len(row), 3):
                if test((row[i], row[i + 1], row[i + 2])):
                    total += 1
        return total

    def share(self, box, test):
        return self.count(box, test) / float(box[2] * box[3])

    def points(self, box, test):
        x0, y0, w, h = box
        found = []
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                if test(self.at(x, y)):
                    found.append((x, y))
        return found


def near(expected, tolerance=12):
    return lambda p: all(abs(a - b) <= tolerance for a, b in zip(p, expected))


class Sound:
    """The mix OpenAL Soft's wave writer captured: 16-bit stereo frames."""

    def __init__(self, path):
        self.rate, self.left = 44100, []
        with open(path, "rb") as f:
            data = f.read()
        at, channels, bits = 12, 0, 0
        while at + 8 <= len(data):
            tag, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
            if tag == b"fmt ":
                channels, self.rate, bits = data[at + 10], struct.unpack("<I", data[at + 12:at + 16])[0], data[at + 22]
            elif tag == b"data":
                check(channels == 2 and bits == 16, "capture is not 16-bit stereo")
                # The writer patches the sizes only when it closes; read to the end.
                body = data[at + 8:]
                body = body[:len(body) // 4 * 4]
                self.left = struct.unpack("<%dh" % (len(body) // 2), body)[0::2]
                return
            at += 8 + size + (size & 1)

    def seconds(self):
        return len(self.left) / float(self.rate)

    def loudness(self, start, end):
        """Root mean square of the left channel between two times, 0..1."""
        part = self.left[int(start * self.rate):int(end * self.rate)]
        if not part:
            return 0.0
        return (sum(s * s for s in part) / len(part)) ** 0.5 / 32768.0

    def pitch(self, start, end):
        """Frequency from the zero crossings of the left channel."""
        part = self.left[int(start * self.rate):int(end * self.rate)]
        crossings = sum(1 for a, b in zip(part, part[1:]) if (a < 0) != (b < 0))
        return crossings / 2.0 / max(end - start, 1e-9)

    def onsets(self, threshold=0.02, frame=0.005):
        """Times at which sound starts after at least 50 ms of quiet."""
        found, quiet, t = [], 0.05, 0.0
        while t + frame <= self.seconds():
            if self.loudness(t, t + frame) > threshold:
                if quiet >= 0.05:
                    found.append(t)
                quiet = 0.0
            else:
                quiet += frame
            t += frame
        return found

    def longest_run(self, threshold=0.01, frame=0.05):
        """Seconds of the longest stretch without a quiet moment."""
        best = run = 0.0
        t = 0.0
        while t + frame <= self.seconds():
            run = run + frame if self.loudness(t, t + frame) > threshold else 0.0
            best = max(best, run)
            t += frame
        return best

    def bounces(self):
        """Onsets that sound like the bounce effect: a tone that glides up
        from about 200 Hz to about 650 Hz (times the playback rate of 0.8
        to 2) within a tenth of a second. No other effect rises like that."""
        found = []
        for t in self.onsets():
            early, late = self.pitch(t + 0.003, t + 0.02), self.pitch(t + 0.06, t + 0.11)
            if 120 < early < 500 and 400 < late < 1400 and late > 1.6 * early:
                found.append(t)
        return found


class StateFile:
    """The saved state: 98 '|'-terminated fields under three kinds of
    checksum (settings, badge words, one scores block per game mode)."""

    def __init__(self, text):
        self.text = text
        parts = text.split("|")
        check(len(parts) == 99 and parts[-1] == "", "state file has %d fields, not 98" % (len(parts) - 1))
        self.fields = [int(f) for f in parts[:-1]]

    @staticmethod
    def wrap(value):
        value &= 0xFFFFFFFF
        return value - (1 << 32) if value & 0x80000000 else value

    def settings(self):
        return self.fields[0:25]

    def scores(self, mode):
        """(best ten, last ten) of game mode 1..3."""
        block = self.fields[35 + 21 * (mode - 1):35 + 21 * mode]
        return block[0:20:2], block[1:20:2]

    def checksums_valid(self):
        f = self.fields
        ok = self.wrap(sum(k * f[k] for k in range(25))) == f[25]
        ok = ok and self.wrap(sum(f[26:34])) == f[34]
        for m in range(3):
            b = f[35 + 21 * m:56 + 21 * m]
            total = sum((i + 4) * b[2 * i] + (m + i + 3) * b[2 * i + 1] for i in range(10))
            ok = ok and self.wrap(total) == b[20]
        return ok

    @staticmethod
    def make(settings=None, best=None, last=None):
        """A valid state text. settings: {index: value} over the defaults;
        best, last: {mode: list of up to ten scores}."""
        values = [0] * 25
        values[5], values[10], values[11], values[12], values[14] = 1, 64, 64, 10, 1
        for k, v in (settings or {}).items():
            values[k] = v
        fields = values + [StateFile.wrap(sum(k * v for k, v in enumerate(values)))] + [0] * 9
        for m in range(3):
            b = ((best or {}).get(m + 1, []) + [0] * 10)[:10]
            l = ((last or {}).get(m + 1, []) + [0] * 10)[:10]
            block = [x for pair in zip(b, l) for x in pair]
            fields += block + [StateFile.wrap(sum((i + 4) * b[i] + (m + i + 3) * l[i] for i in range(10)))]
        return "".join("%d|" % v for v in fields)


class Game:
    """The game program in a temporary working folder on a private X screen."""

    def __init__(self, program, source, close_request=None, data="link", state=None, args=(), env=None):
        """data: "link", "copy" or "empty" makes the game's data/ folder in
        the working folder; anything else makes none. args and env (a dict)
        go to the program."""
        self.program, self.close_request = program, close_request
        self.args, self.extra_env = list(args), dict(env or {})
        self.folder = tempfile.mkdtemp(prefix="brakkel-e2e-")
        self.capture = os.path.join(self.folder, "capture.wav")
        self.output_path = os.path.join(self.folder, "stdout.txt")
        source_data = os.path.join(source, "data")
        if data == "link":
            os.symlink(source_data, os.path.join(self.folder, "data"))
        elif data == "copy":
            shutil.copytree(source_data, os.path.join(self.folder, "data"))
        elif data == "empty":
            os.mkdir(os.path.join(self.folder, "data"))
        if state is not None:
            self.write_state(state)
        with open(os.path.join(self.folder, "alsoft.conf"), "w") as f:
            f.write("[general]\ndrivers = wave\nfrequency = 44100\nchannels = stereo\nsample-type = int16\n"
                    "hrtf = false\n[wave]\nfile = %s\n" % self.capture)
        self.x = XServer(self.path("xvfb.log"))
        self.process = None
        self.window = None
        self.keep = False

    # --- files ---
    def path(self, name):
        return os.path.join(self.folder, name)

    def write_state(self, content):
        mode = "wb" if isinstance(content, bytes) else "w"
        with open(self.path(".vantelstate"), mode) as f:
            f.write(content)

    def state_text(self):
        try:
            with open(self.path(".vantelstate"), "rb") as f:
                return f.read().decode("utf-8", "replace")
        except FileNotFoundError:
            return None

    def state(self):
        text = self.state_text()
        check(text is not None, "no state file was written")
        return StateFile(text)

    def output(self):
        with open(self.output_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def sound(self):
        return Sound(self.capture)

    # --- the process ---
    def start(self):
        env = dict(self.x.env, ALSOFT_CONF=self.path("alsoft.conf"), **self.extra_env)
        self.out = open(self.output_path, "wb")
        self.process = subprocess.Popen([self.program] + self.args, cwd=self.folder, env=env, stdout=self.out,
                                        stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        self.window = wait_until("the game's window", self.find_window)
        return self

    def find_window(self):
        self.check_running()
        ids = self.x.run("xdotool", "search", "--onlyvisible", "--name", "^Brakkel$", check_status=False).split()
        return ids[0] if ids else None

    def check_running(self):
        status = self.process.poll()
        if status is not None:
            server = self.x.process.poll()
            raise Failure("the game ended with status %d; its output:\n%s\nX server %s %s" % (
                status, self.output(), self.x.display, "running" if server is None else "ended: %s" % server))

    def running(self):
        return self.process.poll() is None

    def wait_exit(self, timeout=WAIT):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure("the game did not end")

    def quit_with_f4(self):
        """F4 ends the game, which must end with status 0."""
        self.key("F4")
        check(self.wait_exit() == 0, "F4 did not end the game with status 0")

    def open_other_window(self, text):
        """Opens another program's window (xmessage) on the game's screen;
        returns its process and its window id once it is visible."""
        other = subprocess.Popen(["xmessage", "-geometry", "+0+0", text], env=self.x.env)
        ids = wait_until("the other window", lambda: self.x.run(
            "xdotool", "search", "--onlyvisible", "--name", "^xmessage$", check_status=False).split(), 20)
        return other, ids[0]

    def stop(self):
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGKILL)
            self.process.wait()
        if self.process:
            self.out.close()
        self.x.close()
        if self.keep or os.environ.get("BRAKKEL_E2E_KEEP"):
            print("kept", self.folder)
        else:
            shutil.rmtree(self.folder, ignore_errors=True)

    # --- the window ---
    def geometry(self):
        """(x, y, width, height) of the game's window on the screen. Going
        full screen and back opens a new window, so it is looked up again."""
        def probe():
            self.window = self.find_window()
            if not self.window:
                return None
            info = {}
            for line in self.x.run("xwininfo", "-id", self.window, check_status=False).splitlines():
                key, _, value = line.strip().partition(":")
                info[key] = value.strip()
            keys = ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")
            return tuple(int(info[k]) for k in keys) if all(k in info for k in keys) else None
        return wait_until("the game's window", probe)

    def title(self):
        return self.x.run("xdotool", "getwindowname", self.window)

    def focused(self):
        return self.x.run("xdotool", "getwindowfocus", check_status=False) == self.window

    def screen(self):
        self.check_running()
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=self.x.env,
                              capture_output=True).stdout
        return Screen(data)

    def wait_screen(self, what, test, timeout=WAIT):
        """Takes screenshots until test(screen) holds; returns that screen."""
        def probe():
            shot = self.screen()
            return shot if test(shot) else None
        try:
            return wait_until(what, probe, timeout, interval=0.05)
        except Timeout:
            # Keep what the screen showed for whoever looks into it.
            self.keep = True
            self.save_screen("timeout.png")
            raise Timeout("timed out waiting for %s; the screen is in %s" % (what, self.path("timeout.png")))

    def save_screen(self, name):
        subprocess.run(["import", "-window", "root", self.path(name)], env=self.x.env)

    # --- input ---
    def key(self, name, hold=0.1):
        """Presses and releases a key, held long enough for an update to see it."""
        self.x.run("xdotool", "keydown", name)
        time.sleep(hold)
        self.x.run("xdotool", "keyup", name)
        time.sleep(0.05)

    def key_down(self, name):
        self.x.run("xdotool", "keydown", name)

    def key_up(self, name):
        self.x.run("xdotool", "keyup", name)

    def move(self, x, y):
        """Moves the pointer to (x, y) in window pixels."""
        self.x.run("xdotool", "mousemove", "--window", self.window, str(x), str(y))

    def click(self, x, y, hold=0.1):
        self.move(x, y)
        time.sleep(0.05)
        self.x.run("xdotool", "mousedown", "1")
        time.sleep(hold)
        self.x.run("xdotool", "mouseup", "1")
        time.sleep(0.05)

    def button(self, down):
        self.x.run("xdotool", "mousedown" if down else "mouseup", "1")

    def request_close(self):
        self.x.run(self.close_request, self.window)
