"""The game as Linux players get it: installed into a prefix, or unpacked
from its Debian package, and started from an empty working folder (as a
desktop launcher starts it) with a home folder of its own.

Usage: install_scenarios.py --build BUILD_DIR --source REPO NAME
"""

import argparse
import os
import shutil
import stat
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True  # leave no cache in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness import (SCREEN_H, SCREEN_W, WINDOW_X, WINDOW_Y, Game, StateFile, check, run_scenario,  # noqa: E402
                     wait_until)
from scenarios import View, menu_screen, quit_from_pause_menu, ready_message, wait_view  # noqa: E402

# What the harness itself keeps in the game's working folder.
HARNESS_FILES = {"alsoft.conf", "capture.wav", "stdout.txt", "xvfb.log"}
STATE = os.path.join("brakkel", ".vantelstate")
ICON_SIZES = (16, 32, 48, 64, 128, 256)


class Root:
    """A temporary root folder removed with its content."""

    def __init__(self, prefix):
        self.path = tempfile.mkdtemp(prefix=prefix)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        shutil.rmtree(self.path, ignore_errors=True)

    def join(self, *parts):
        return os.path.join(self.path, *parts)


def install(build, root):
    """cmake --install with DESTDIR into root, prefix /usr; the game's path."""
    subprocess.run(["cmake", "--install", build, "--prefix", "/usr"], env=dict(os.environ, DESTDIR=root.path),
                   check=True, stdout=subprocess.DEVNULL)
    return root.join("usr", "bin", "brakkel")


def user_folders(root):
    """A home folder and a data home of the test's own, created empty."""
    home, data_home = root.join("home"), root.join("xdg-data")
    os.makedirs(home)
    os.makedirs(data_home)
    return home, data_home


def finish_a_game(game):
    """From the menu: start a game of the highlighted mode and quit it from
    the pause menu, back to the menu."""
    game.key("Return")
    wait_view(game, "READY!", ready_message)
    quit_from_pause_menu(game)


def check_saved(path):
    wait_until("the state file " + path, lambda: os.path.exists(path))
    with open(path, "rb") as f:
        state = StateFile(f.read().decode("utf-8"))
    check(state.checksums_valid(), "a checksum of the saved state does not match: " + state.text)
    folder = os.path.dirname(path)
    mode = stat.S_IMODE(os.stat(folder).st_mode)
    check(mode == 0o700, "the state folder %s has mode %o, not 700" % (folder, mode))


def check_working_folder_untouched(game):
    extra = set(os.listdir(game.folder)) - HARNESS_FILES
    check(not extra, "the game wrote %s into its working folder" % sorted(extra))


def check_no_data_reports(game):
    check("cannot read data file" not in game.output(), "a data file was missing:\n" + game.output())


# --- The scenarios ---

def installed_game(args):
    """Installed with DESTDIR, started from an empty folder: the menu from
    the installed data; a finished game is saved under XDG_DATA_HOME with
    its replay beside it, which the installed program watches."""
    with Root("brakkel-install-") as root:
        program = install(args.build, root)
        home, data_home = user_folders(root)
        game = Game(program, args.source, data=None, env={"HOME": home, "XDG_DATA_HOME": data_home})
        try:
            wait_view(game.start(), "the menu from the installed data", menu_screen)
            # The property holds width, height and the pixels of each size,
            # one C long each as Xlib hands it over; xprop reads only so
            # much of it unless told.
            length = sum(8 * (2 + size * size) for size in ICON_SIZES)
            icon = game.x.run("xprop", "-len", str(length), "-id", game.window, "_NET_WM_ICON")
            for size in ICON_SIZES:
                check("Icon (%d x %d)" % (size, size) in icon, "the window has no %d pixel icon" % size)
            finish_a_game(game)
            check_saved(os.path.join(data_home, STATE))
            check(not os.listdir(home), "the game wrote into HOME: %s" % os.listdir(home))
            check_working_folder_untouched(game)
            check_no_data_reports(game)
            game.quit_with_f4()
        finally:
            game.stop()
        watch_installed_replay(program, args, home, data_home)


def watch_installed_replay(program, args, home, data_home):
    """The finished game's replay lies beside the state file; the installed
    program watches it from an empty folder to its end, writing nothing."""
    replays = os.path.join(data_home, os.path.dirname(STATE), "replays")
    written = os.listdir(replays) if os.path.isdir(replays) else []
    last = [name for name in written if name.startswith("last-mode") and name.endswith(".brkr")]
    check(len(last) == 1, "replays beside the state file: %s" % written)
    kept = {path: os.path.getmtime(os.path.join(root, path)) for root, _, names in os.walk(data_home)
            for path in names}
    game = Game(program, args.source, data=None, env={"HOME": home, "XDG_DATA_HOME": data_home},
                args=["--replay", os.path.join(replays, last[0])])
    try:
        game.start()
        check(game.wait_exit() == 0, "watching the installed replay did not end with status 0")
        check_working_folder_untouched(game)
        check_no_data_reports(game)
        now = {path: os.path.getmtime(os.path.join(root, path)) for root, _, names in os.walk(data_home)
               for path in names}
        check(now == kept, "watching changed the user's data folder")
    finally:
        game.stop()


def focus_save_in_home(args):
    """Without XDG_DATA_HOME, losing the focus saves to
    ~/.local/share/brakkel/.vantelstate."""
    with Root("brakkel-install-") as root:
        program = install(args.build, root)
        home, _ = user_folders(root)
        game = Game(program, args.source, data=None, env={"HOME": home, "XDG_DATA_HOME": ""})
        other = None
        try:
            wait_view(game.start(), "the menu", menu_screen)
            other, other_id = game.open_other_window("another window")
            game.x.run("xdotool", "windowfocus", "--sync", other_id)
            check_saved(os.path.join(home, ".local", "share", STATE))
            check_working_folder_untouched(game)
        finally:
            if other:
                other.kill()
                other.wait()
            game.stop()


def damaged_install(args):
    """An installed data folder missing a file: the game plays on and names
    the file once on standard error."""
    with Root("brakkel-install-") as root:
        program = install(args.build, root)
        missing = root.join("usr", "share", "brakkel", "data", "menu-hd.png")
        os.remove(missing)
        home, data_home = user_folders(root)
        game = Game(program, args.source, data=None, env={"HOME": home, "XDG_DATA_HOME": data_home})
        try:
            game.start()
            wait_view(game, "the menu without its backdrop", menu_screen)
            game.key("F11")  # the full-screen window asks for other files
            wait_until("a full-screen window", lambda: game.geometry() == (0, 0, SCREEN_W, SCREEN_H))
            game.key("F11")
            wait_until("the window again", lambda: game.geometry()[2:] == (640, 480))
            game.quit_with_f4()
            lines = [line for line in game.output().splitlines() if "cannot read data file" in line]
            check(lines == ["brakkel: cannot read data file %s: No such file or directory" % missing],
                  "reports of missing files: %s" % lines)
        finally:
            game.stop()


def run(program, *args, cwd=None, env=None):
    return subprocess.run([program] + list(args), capture_output=True, text=True, timeout=60, cwd=cwd,
                          env=dict(os.environ, **(env or {})))


def no_data(args):
    """The game alone, without data anywhere: one line naming the folders
    looked in, status 1, no window."""
    with Root("brakkel-nodata-") as root:
        program = root.join("usr", "bin", "brakkel")
        os.makedirs(os.path.dirname(program))
        shutil.copy(os.path.join(args.build, "brakkel"), program)
        work = root.join("work")
        os.mkdir(work)
        # No display at all: the game must end before it would open a window.
        result = run(program, cwd=work, env={"DISPLAY": ""})
        expected = "brakkel: no game data found in ./data or %s\n" % root.join("usr", "share", "brakkel", "data")
        check(result.returncode == 1, "status %d, not 1" % result.returncode)
        check(result.stderr == expected, "standard error was %r, not %r" % (result.stderr, expected))
        check(result.stdout == "", "standard output was %r" % result.stdout)
        check(os.listdir(work) == [], "the game wrote into its working folder")


def command_line(args):
    """--help, --version and an unknown option: texts and statuses; they
    need neither data nor a display."""
    program = os.path.join(args.build, "brakkel")
    with Root("brakkel-cli-") as root:
        env = {"DISPLAY": ""}
        helped = run(program, "--help", cwd=root.path, env=env)
        check(helped.returncode == 0 and helped.stderr == "", "--help: status %d, %r" % (helped.returncode,
                                                                                      helped.stderr))
        for part in ("Usage: brakkel", "--fullscreen", "--windowed", "--version", "F11", "Escape", "./data",
                     "./.vantelstate", "XDG_DATA_HOME", "share/brakkel/data", "--replay FILE", "./replays",
                     "last-mode<M>.brkr", "best-mode<M>.brkr"):
            check(part in helped.stdout, "--help does not mention %r:\n%s" % (part, helped.stdout))
        version = run(program, "--version", cwd=root.path, env=env)
        check((version.returncode, version.stdout) == (0, "brakkel %s\n" % args.version),
              "--version: status %d, %r" % (version.returncode, version.stdout))
        for wrong in (["--bogus"], ["--fullscreen", "level3"], ["-h"], ["--replay"]):
            result = run(program, *wrong, cwd=root.path, env=env)
            check(result.returncode == 2, "%s: status %d, not 2" % (wrong, result.returncode))
            check(result.stdout == "" and "Usage: brakkel" in result.stderr,
                  "%s: no usage on standard error: %r" % (wrong, result.stderr))
        check(os.listdir(root.path) == [], "the options wrote into the working folder")


def full_screen_start(args):
    """--fullscreen opens a window of the screen's size; F11 then goes to
    the centred window, as it would after F11 from the window."""
    game = Game(os.path.join(args.build, "brakkel"), args.source, args=["--fullscreen"])
    try:
        game.start()
        check(game.geometry() == (0, 0, SCREEN_W, SCREEN_H), "window at %s, not full screen" % (game.geometry(),))
        game.wait_screen("the menu full screen", lambda s: menu_screen(View(s, (0, 0), 2)))
        game.key("F11")
        wait_until("the centred window", lambda: game.geometry() == (WINDOW_X, WINDOW_Y, 640, 480))
        wait_view(game, "the menu in the window", menu_screen)
        game.quit_with_f4()
    finally:
        game.stop()


def debian_package(args):
    """cpack makes the package; it lists every installed part and depends
    on the libraries the game links; unpacked, its game plays from an empty
    folder."""
    with Root("brakkel-deb-") as root:
        subprocess.run(["cpack", "-G", "DEB", "--config", os.path.join(args.build, "CPackConfig.cmake"),
                        "-B", root.join("out")], check=True, stdout=subprocess.DEVNULL)
        debs = [f for f in os.listdir(root.join("out")) if f.endswith(".deb")]
        check(debs == ["brakkel_%s_amd64.deb" % args.version], "packages made: %s" % debs)
        deb = root.join("out", debs[0])
        contents = subprocess.run(["dpkg-deb", "--contents", deb], capture_output=True, text=True,
                                  check=True).stdout
        paths = {line.split()[-1].lstrip(".") for line in contents.splitlines()}
        for path in ["/usr/bin/brakkel", "/usr/share/brakkel/data/gfx.png", "/usr/share/brakkel/data/sfx/Zirevuvi.ogg",
                     "/usr/share/applications/brakkel.desktop", "/usr/share/man/man6/brakkel.6",
                     "/usr/share/metainfo/io.github.brakkel.Brakkel.metainfo.xml"] + [
                "/usr/share/icons/hicolor/%dx%d/apps/brakkel.png" % (n, n) for n in ICON_SIZES]:
            check(path in paths, "the package does not hold %s" % path)
        check(not any(p.startswith("/usr/bin/") and p != "/usr/bin/" and p != "/usr/bin/brakkel" for p in paths),
              "the package installs other programs: %s" % sorted(p for p in paths if p.startswith("/usr/bin/")))

        def field(name):
            return subprocess.run(["dpkg-deb", "--field", deb, name], capture_output=True, text=True,
                                  check=True).stdout.strip()
        check(field("Section") == "games", "section %r" % field("Section"))
        depends = field("Depends")
        for library in ("libc6", "libglfw3", "libopenal1", "libstdc++6"):
            check(library in depends, "Depends %r lacks %s" % (depends, library))
        check(field("Description"), "no description")

        subprocess.run(["dpkg-deb", "-x", deb, root.join("unpacked")], check=True)
        home, data_home = user_folders(root)
        game = Game(root.join("unpacked", "usr", "bin", "brakkel"), args.source, data=None,
                    env={"HOME": home, "XDG_DATA_HOME": data_home})
        try:
            wait_view(game.start(), "the menu from the package's data", menu_screen)
            finish_a_game(game)
            check_saved(os.path.join(data_home, STATE))
            check_working_folder_untouched(game)
            game.quit_with_f4()
        finally:
            game.stop()


def validators(args):
    """The installed desktop entry and AppStream metadata pass their
    validators."""
    with Root("brakkel-install-") as root:
        install(args.build, root)
        share = root.join("usr", "share")
        for command in (["desktop-file-validate", os.path.join(share, "applications", "brakkel.desktop")],
                        ["appstreamcli", "validate", "--no-net", "--pedantic",
                         os.path.join(share, "metainfo", "io.github.brakkel.Brakkel.metainfo.xml")]):
            result = subprocess.run(command, capture_output=True, text=True)
            check(result.returncode == 0, "%s failed:\n%s%s" % (command[0], result.stdout, result.stderr))


SCENARIOS = {f.__name__: f for f in (installed_game, focus_save_in_home, damaged_install, no_data, command_line,
                                     full_screen_start, debian_package, validators)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("scenario", choices=sorted(SCENARIOS))
    args = parser.parse_args()
    args.build, args.source = os.path.abspath(args.build), os.path.abspath(args.source)
    return run_scenario(SCENARIOS, args)


if __name__ == "__main__":
    sys.exit(main())
