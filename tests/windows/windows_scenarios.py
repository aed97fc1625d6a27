"""The Windows build (build-windows/, tools/windows/build.sh) as Windows
players get it, run under Wine: its unit tests, the game on a private X
screen, its console output, replays across Linux and Windows, and the
installer.

Every Wine program runs in one prefix made once in the Windows build folder
(wineboot -i), with Wine's crash dialog switched off there (a crash must end
the program, not wait on an invisible screen), and one wineserver kept up
between the tests.

Usage: windows_scenarios.py --windows-build DIR --build DIR --source REPO NAME
"""

import fcntl
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # leave no cache in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness import WINDOW_H, WINDOW_W, Failure, Game, StateFile, check, scenario_main, wait_until  # noqa: E402
from scenarios import menu_screen, quit_from_pause_menu, ready_message, wait_view  # noqa: E402

# How long a Wine program may take: Wine starts slowly on a busy machine.
WINE_WAIT = 300
# How long the wineserver stays up after its last program, so that the next
# test finds it running.
SERVER_LINGER = 120
VERSION_LINE = "brakkel 1.0.0\r\n"


class Wine:
    """The test prefix and the environment every Wine program runs with."""

    def __init__(self, windows_build):
        self.prefix = os.path.join(os.path.abspath(windows_build), "wineprefix")
        self.env = dict(os.environ, WINEPREFIX=self.prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")
        self.ensure_prefix()
        # The server, and the services the first program starts, live on
        # after the program: they must not hold the test's output pipes open.
        quiet = dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run(["wineserver", "-p%d" % SERVER_LINGER], env=self.env, **quiet)
        subprocess.run(["wine", "cmd", "/c", "exit"], env=self.env, timeout=WINE_WAIT, **quiet)

    def ensure_prefix(self):
        ready = os.path.join(self.prefix, ".brakkel-ready")
        with open(self.prefix + ".lock", "w") as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            if os.path.exists(ready):
                return
            shutil.rmtree(self.prefix, ignore_errors=True)
            subprocess.run(["wineboot", "-i"], env=self.env, check=True, timeout=WINE_WAIT,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            subprocess.run(["wine", "reg", "add", "HKCU\\Software\\Wine\\WineDbg", "/v", "ShowCrashDialog",
                            "/t", "REG_DWORD", "/d", "0", "/f"], env=self.env, check=True, timeout=WINE_WAIT,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            subprocess.run(["wineserver", "-w"], env=self.env, timeout=WINE_WAIT)
            open(ready, "w").close()

    def run(self, program, *args, cwd=None, env=None):
        """Runs a Windows program to its end; its status and output (bytes
        decoded, CR LF kept)."""
        return subprocess.run(["wine", program, *args], cwd=cwd, env=dict(self.env, **(env or {})),
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=WINE_WAIT)

    def user_folder(self, known):
        """The Unix path of one of the user's folders in the prefix
        ("AppData/Roaming")."""
        users = os.path.join(self.prefix, "drive_c", "users")
        names = [n for n in os.listdir(users) if n != "Public"]
        check(len(names) == 1, "the prefix's users: %s" % names)
        return os.path.join(users, names[0], known)


def text(result_stream):
    return result_stream.decode("utf-8", "replace")


def sim_play(program, folder, record, runner=None):
    """Records a game of the simulator's bot (mode 2, 900 updates)."""
    args = ["play", "--mode", "2", "--updates", "900", "--clock", "777", "--record", record]
    if runner:
        return runner.run(program, *args, cwd=folder)
    return subprocess.run([program, *args], cwd=folder, capture_output=True, timeout=WINE_WAIT)


def file_identity(path):
    """The file's inode, or None when there is none."""
    try:
        return os.stat(path).st_ino
    except FileNotFoundError:
        return None


def data_folder(source, folder):
    os.symlink(os.path.join(source, "data"), os.path.join(folder, "data"))


# --- The scenarios ---

def unit_tests(args):
    """The cross-built test programs pass under Wine, run from the source
    folder as the native ones are."""
    wine = Wine(args.windows_build)
    folder = os.path.join(args.windows_build, "tests")
    programs = sorted(n for n in os.listdir(folder) if n.startswith("test_") and n.endswith(".exe"))
    check(programs, "no test programs in " + folder)
    for name in programs:
        result = wine.run(os.path.join(folder, name), cwd=args.source)
        out = text(result.stdout)
        print(out[-2000:])
        check(result.returncode == 0 and "[  PASSED  ]" in out, "%s ended with %d:\n%s%s" % (
            name, result.returncode, out[-4000:], text(result.stderr)[-2000:]))


def console(args):
    """A GUI program that still answers on the terminal it was started from:
    help naming Windows' folders, the version, wrong usage, a missing
    replay; all in CR LF lines."""
    wine = Wine(args.windows_build)
    program = os.path.join(args.windows_build, "brakkel.exe")
    with tempfile.TemporaryDirectory(prefix="brakkel-win-cli-") as folder:
        data_folder(args.source, folder)  # a replay is checked with the game's data
        cases = [
            (["--help"], 0, ("Usage: brakkel", "%APPDATA%\\Brakkel\\.vantelstate", "%APPDATA%\\Brakkel\\replays",
                             "reads .\\data and", ".\\.vantelstate (a portable game)", "replays\\best-mode<M>.brkr",
                             ".\\replays for a portable game", "--verify FILE"), ""),
            (["--version"], 0, VERSION_LINE, ""),
            (["--bogus"], 2, "", "brakkel: unknown option --bogus\r\nTry 'brakkel --help' for more information.\r\n"),
            (["--verify", "C:\\missing\\game.brkr"], 2, "",
             "brakkel: C:\\missing\\game.brkr: No such file or directory\r\n"),
        ]
        for arguments, status, out, err in cases:
            result = wine.run(program, *arguments, cwd=folder)
            got_out, got_err = text(result.stdout), text(result.stderr)
            shown = " ".join(arguments)
            check(result.returncode == status, "%s: status %d, not %d: %r" % (shown, result.returncode, status,
                                                                              got_err))
            if isinstance(out, tuple):
                missing = [part for part in out if part not in got_out]
                check(not missing, "%s: the output lacks %s:\n%s" % (shown, missing, got_out))
                check("XDG_DATA_HOME" not in got_out and "\n" not in got_out.replace("\r\n", ""),
                      "%s: not Windows' help:\n%r" % (shown, got_out))
            else:
                check(got_out == out, "%s: output %r, not %r" % (shown, got_out, out))
            check(got_err == err, "%s: error output %r, not %r" % (shown, got_err, err))
        check(os.listdir(folder) == ["data"], "the options wrote into the working folder")


# A keyboard game played in the browser page, its replay downloaded from
# the page (tests/web/record_browser_replay.mjs made it).
BROWSER_REPLAY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "browser-mode1.brkr")


def replays_across(args):
    """A replay recorded by the Linux simulator verifies on Windows (both
    programs) and one recorded on Windows verifies on Linux; the same game
    makes the same bytes on both; a game played in the browser verifies on
    both as well."""
    wine = Wine(args.windows_build)
    native_sim = os.path.join(args.build, "brakkel-sim")
    windows_sim = os.path.join(args.windows_build, "brakkel-sim.exe")
    game = os.path.join(args.windows_build, "brakkel.exe")
    with tempfile.TemporaryDirectory(prefix="brakkel-win-replay-") as folder:
        data_folder(args.source, folder)
        linux = sim_play(native_sim, folder, "linux.brkr")
        check(linux.returncode == 0, "the Linux recording: %r" % linux.stderr)
        windows = sim_play(windows_sim, folder, "windows.brkr", wine)
        check(windows.returncode == 0, "the Windows recording: %r" % windows.stderr)
        with open(os.path.join(folder, "linux.brkr"), "rb") as a, open(os.path.join(folder, "windows.brkr"), "rb") as b:
            check(a.read() == b.read(), "the same game recorded on Linux and Windows differs")
        expected = subprocess.run([native_sim, "verify", "linux.brkr"], cwd=folder, capture_output=True)
        line = text(expected.stdout)
        check(expected.returncode == 0 and line.endswith(" match=1\n"), "Linux verify: %r" % line)
        shutil.copyfile(BROWSER_REPLAY, os.path.join(folder, "browser.brkr"))
        browser = subprocess.run([native_sim, "verify", "browser.brkr"], cwd=folder, capture_output=True)
        browser_line = text(browser.stdout)
        check(browser.returncode == 0 and browser_line.endswith(" match=1\n"), "the browser's game on Linux: %r" % browser_line)
        for name, expected_line in (("linux.brkr", line), ("windows.brkr", line), ("browser.brkr", browser_line)):
            for program, check_args in ((game, ["--verify", name]), (windows_sim, ["verify", name])):
                result = wine.run(program, *check_args, cwd=folder)
                check(result.returncode == 0 and text(result.stdout) == expected_line.replace("\n", "\r\n"),
                      "%s %s on Windows: %d %r %r" % (os.path.basename(program), name, result.returncode,
                                                       text(result.stdout), text(result.stderr)))
            native = subprocess.run([native_sim, "verify", name], cwd=folder, capture_output=True)
            check(native.returncode == 0 and text(native.stdout) == expected_line, "%s on Linux: %r" % (name, native.stdout))


class WineGame(Game):
    """A Windows program in the harness (a private X screen, the wave
    capture, its output), run by Wine in the test prefix; Wine's start is
    given longer."""

    def __init__(self, wine, program, source, data="link"):
        super().__init__("wine", source, data=data, args=[program],
                         env={k: v for k, v in wine.env.items() if k.startswith("WINE")})

    def start(self):
        env = dict(self.x.env, ALSOFT_CONF=self.path("alsoft.conf"), **self.extra_env)
        self.out = open(self.output_path, "wb")
        self.process = subprocess.Popen([self.program] + self.args, cwd=self.folder, env=env, stdout=self.out,
                                        stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        self.window = wait_until("the game's window", self.find_window, WINE_WAIT)
        return self


# The menu moves (the background scrolls, the ball bounces), and the two
# screenshots are not taken at the same moment of it: the two windows are
# compared by their colours, each channel in 8 steps, which a wrong texture,
# colour order or blend changes. The share that must be alike:
SAME_MENU = 0.95
# How long the menu is watched for that moment.
MENU_WAIT = 30
# The Linux menu's moments the Windows one is compared with, half a second
# apart.
NATIVE_SHOTS = 12


def window_colours(screen, box):
    x, y, w, h = box
    counts = {}
    for j in range(0, h, 2):
        for i in range(0, w, 2):
            r, g, b = screen.at(x + i, y + j)
            key = (r >> 5, g >> 5, b >> 5)
            counts[key] = counts.get(key, 0) + 1
    return counts


def same_share(a, b):
    return sum(min(n, b.get(key, 0)) for key, n in a.items()) / max(sum(a.values()), 1)


def play_and_save(args):
    """The portable game (data\\ in its working folder) opens its menu as
    the Linux game draws it, plays a keyboard game, saves into its folder,
    saves again over that, and ends with status 0 on F4; its replay
    verifies on Linux."""
    wine = Wine(args.windows_build)
    native = Game(os.path.join(args.build, "brakkel"), args.source)
    try:
        native.start()
        wait_view(native, "the Linux menu", menu_screen)
        native_box = native.geometry()
        native_menus = []
        for _ in range(NATIVE_SHOTS):
            native_menus.append(window_colours(native.screen(), native_box))
            time.sleep(0.5)
        native.quit_with_f4()
    finally:
        native.stop()
    game = WineGame(wine, os.path.join(args.windows_build, "brakkel.exe"), args.source)
    try:
        game.start()
        wait_view(game, "the Windows menu", menu_screen, timeout=WINE_WAIT)
        box = game.geometry()
        check(box[2:] == (WINDOW_W, WINDOW_H), "the window is %dx%d" % box[2:])
        shares = []

        def alike():
            colours = window_colours(game.screen(), box)
            shares.append(max(same_share(colours, native) for native in native_menus))
            return shares[-1] >= SAME_MENU
        try:
            wait_until("the menu as Linux draws it", alike, MENU_WAIT, interval=0.5)
        except Failure:
            game.keep = True
            game.save_screen("menu.png")
            raise Failure("at best %.3f of the menu's colours are as on Linux's (%s)" % (max(shares), game.folder))
        saved = []
        for _ in range(2):
            game.key("Return")
            wait_view(game, "READY!", ready_message)
            quit_from_pause_menu(game, WINE_WAIT)
            # Each save puts a new file in the old one's place.
            wait_until("the saved progress", lambda: file_identity(game.path(".vantelstate")) not in saved + [None])
            saved.append(file_identity(game.path(".vantelstate")))
            check(game.state().checksums_valid(), "a checksum of the saved state does not match")
        check(len(saved) == 2, "saves: %s" % saved)
        leftovers = [n for n in os.listdir(game.folder) if n.startswith(".vantelstate.")]
        check(not leftovers, "temporary files were left: %s" % leftovers)
        game.quit_with_f4()
        replays = os.path.join(game.folder, "replays")
        last = [n for n in os.listdir(replays) if n.startswith("last-mode")]
        check(len(last) == 1, "replays written: %s" % os.listdir(replays))
        verified = subprocess.run([os.path.join(args.build, "brakkel-sim"), "verify", os.path.join(replays, last[0])],
                                  cwd=args.source, capture_output=True)
        check(verified.returncode == 0 and text(verified.stdout).endswith(" match=1\n"),
              "the Windows game's replay on Linux: %r %r" % (verified.stdout, verified.stderr))
    finally:
        game.stop()


def installer(args):
    """The installer installs silently into a folder whose name is not
    ASCII; the installed game, started from an empty folder, finds its data,
    saves into the prefix's %APPDATA%\\Brakkel and ends with status 0; the
    uninstaller removes everything it installed and leaves the progress."""
    wine = Wine(args.windows_build)
    dist = os.path.join(args.windows_build, "dist")
    setups = [n for n in os.listdir(dist) if n.endswith("-setup.exe")]
    check(len(setups) == 1, "installers in %s: %s" % (dist, setups))
    target_windows = "C:\\M\u00fcller\\Brakkel"  # NSIS takes /D= unquoted: no spaces
    target = os.path.join(wine.prefix, "drive_c", "M\u00fcller", "Brakkel")
    roaming = wine.user_folder(os.path.join("AppData", "Roaming"))
    progress = os.path.join(roaming, "Brakkel")
    shutil.rmtree(os.path.dirname(target), ignore_errors=True)
    shutil.rmtree(progress, ignore_errors=True)
    result = wine.run(os.path.join(dist, setups[0]), "/S", "/D=" + target_windows)
    check(result.returncode == 0, "the installer ended with %d" % result.returncode)
    program = os.path.join(target, "bin", "brakkel.exe")
    check(os.path.exists(program) and os.path.isdir(os.path.join(target, "share", "brakkel", "data")),
          "installed: %s" % (os.listdir(target) if os.path.isdir(target) else "nothing"))
    game = WineGame(wine, program, args.source, data=None)
    try:
        game.start()
        wait_view(game, "the menu from the installed data", menu_screen, timeout=WINE_WAIT)
        game.key("Return")
        wait_view(game, "READY!", ready_message)
        quit_from_pause_menu(game, WINE_WAIT)
        state = os.path.join(progress, ".vantelstate")
        wait_until("the progress in %APPDATA%\\Brakkel", lambda: os.path.exists(state))
        game.quit_with_f4()
        check(not os.path.exists(os.path.join(game.folder, ".vantelstate")), "the installed game saved portably")
    finally:
        game.stop()
    with open(state, "rb") as f:
        check(StateFile(f.read().decode("utf-8")).checksums_valid(), "the saved progress is damaged")
    result = wine.run(os.path.join(target, "uninstall.exe"), "/S")
    check(result.returncode == 0, "the uninstaller ended with %d" % result.returncode)
    # The uninstaller runs on from a copy of itself and removes the folder last.
    wait_until("the uninstalled folder", lambda: not os.path.exists(target), WINE_WAIT)
    check(os.path.exists(state), "the uninstaller removed the player's progress")
    check(os.path.isdir(os.path.join(progress, "replays")), "the uninstaller removed the player's replays")
    shutil.rmtree(os.path.dirname(target), ignore_errors=True)
    shutil.rmtree(progress, ignore_errors=True)


SCENARIOS = {
    "unit_tests": unit_tests,
    "console": console,
    "replays_across": replays_across,
    "play_and_save": play_and_save,
    "installer": installer,
}

if __name__ == "__main__":
    sys.exit(scenario_main(SCENARIOS, ["windows-build", "build", "source"]))
