"""The game as Linux players get it: installed into a prefix, or unpacked
from its Debian packages, and started from an empty working folder (as a
desktop launcher starts it) with a home folder of its own.

Usage: install_scenarios.py --build BUILD_DIR --source REPO --version V NAME
"""

import argparse
import os
import shutil
import stat
import struct
import subprocess
import sys
import tempfile
import zlib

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
    """Runs a program to its end; env's values replace the environment's, a
    value of None removes the variable."""
    environment = dict(os.environ)
    for name, value in (env or {}).items():
        if value is None:
            environment.pop(name, None)
        else:
            environment[name] = value
    return subprocess.run([program] + list(args), capture_output=True, text=True, timeout=120, cwd=cwd,
                          env=environment)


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
        expected = "brakkel: no game data found in %s or ./data\n" % root.join("usr", "share", "brakkel", "data")
        check(result.returncode == 1, "status %d, not 1" % result.returncode)
        check(result.stderr == expected, "standard error was %r, not %r" % (result.stderr, expected))
        check(result.stdout == "", "standard output was %r" % result.stdout)
        check(os.listdir(work) == [], "the game wrote into its working folder")


TRY_HELP = "Try 'brakkel --help' for more information.\n"


def command_line(args):
    """The command line as GNU programs read theirs, and the start without a
    display: status, standard output and standard error of each case. None
    needs data in the working folder or writes there."""
    program = os.path.join(args.build, "brakkel")
    missing = "/nonexistent/game.brkr"
    no_display = {"DISPLAY": None, "ALSOFT_DRIVERS": "null"}
    help_parts = ("Usage: brakkel", "-h, --help", "--fullscreen", "--windowed", "--version", "--replay FILE",
                  "--verify FILE", "--replay=FILE", "'--'", "F11", "Escape", "Guide", "./data", "./.vantelstate",
                  "XDG_DATA_HOME", "share/brakkel/data", "./replays", "last-mode<M>.brkr", "best-mode<M>.brkr",
                  "Exit status", "255")

    def usage(line):
        return "brakkel: %s\n%s" % (line, TRY_HELP)
    # (arguments, environment changes, working folder (None: an empty one), status, standard output, standard
    # error); a tuple of texts is what the output must hold.
    cases = [
        (["--help"], {}, None, 0, help_parts, ""),
        (["-h"], {}, None, 0, help_parts, ""),
        (["--version"], {}, None, 0, "brakkel %s\n" % args.version, ""),
        (["--bogus"], {}, None, 2, "", usage("unknown option --bogus")),
        (["-x"], {}, None, 2, "", usage("unknown option -x")),
        # A terminal escape in an argument is echoed harmless.
        (["--\x1b[2Jx"], {}, None, 2, "", usage("unknown option --\\x1B[2Jx")),
        (["--help=yes"], {}, None, 2, "", usage("--help takes no value")),
        (["--fullscreen", "level3"], {}, None, 2, "", usage("unexpected argument level3")),
        (["--", "--fullscreen"], {}, None, 2, "", usage("unexpected argument --fullscreen")),
        (["--replay"], {}, None, 2, "", usage("--replay needs the file to watch")),
        (["--replay", ""], {}, None, 2, "", usage("--replay needs the file to watch, not an empty name")),
        (["--replay="], {}, None, 2, "", usage("--replay needs the file to watch, not an empty name")),
        (["--replay", "a", "--verify", "b"], {}, None, 2, "", usage("--replay and --verify cannot be used together")),
        # Both spellings of the option read the file, which is then missing.
        (["--replay", missing], {}, None, 2, "", "brakkel: %s: No such file or directory\n" % missing),
        (["--replay=" + missing], {}, None, 2, "", "brakkel: %s: No such file or directory\n" % missing),
        (["--verify=" + missing], {}, args.source, 2, "", "brakkel: %s: No such file or directory\n" % missing),
        # With data and no display: the line the game has always printed, and
        # one on standard error naming the cause; "--" ends the options.
        ([], no_display, args.source, 255, "glfwInit failed\n",
         "brakkel: cannot start the window system: no display (DISPLAY is not set)\n"),
        (["--fullscreen", "--"], no_display, args.source, 255, "glfwInit failed\n",
         "brakkel: cannot start the window system: no display (DISPLAY is not set)\n"),
        ([], {"DISPLAY": ":4321", "ALSOFT_DRIVERS": "null"}, args.source, 255, "glfwInit failed\n",
         ("brakkel: cannot start the window system: ", ":4321")),
    ]
    with Root("brakkel-cli-") as root:
        for arguments, env, cwd, status, out, err in cases:
            result = run(program, *arguments, cwd=cwd or root.path, env=env)
            shown = " ".join(arguments) or "(no arguments)"
            check(result.returncode == status, "%s: status %d, not %d" % (shown, result.returncode, status))
            for stream, got, expected in (("output", result.stdout, out), ("error", result.stderr, err)):
                if isinstance(expected, tuple):
                    missing_parts = [part for part in expected if part not in got]
                    check(not missing_parts, "%s: standard %s lacks %s:\n%s" % (shown, stream, missing_parts, got))
                    check(stream == "output" or got.count("\n") == 1, "%s: not one line: %r" % (shown, got))
                else:
                    check(got == expected, "%s: standard %s was %r, not %r" % (shown, stream, got, expected))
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


# --- The Debian packages: built once by debian_build, checked by the others ---

# ccache's compiler links, where ccache is installed.
CCACHE_COMPILERS = "/usr/lib/ccache"


def packages_folder(args):
    return os.path.join(args.build, "debian-packages")


def source_files(source):
    """The files of the tree a fresh clone holds, with any new ones not yet
    committed: git's list when the tree is a checkout, else every file
    outside the build folders."""
    listed = subprocess.run(["git", "-C", source, "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                            capture_output=True)
    if listed.returncode == 0:
        return [name for name in listed.stdout.decode().split("\0")
                if name and os.path.isfile(os.path.join(source, name))]
    files = []
    for folder, folders, names in os.walk(source):
        if folder == source:
            folders[:] = [f for f in folders if not f.startswith(("build", ".git", "obj-"))]
        files += [os.path.relpath(os.path.join(folder, name), source) for name in names]
    return files


def debian_build(args):
    """dpkg-buildpackage -b -us -uc in a scratch copy of the tree; the two
    packages and the build's log are kept in <build>/debian-packages for the
    scenarios that check them."""
    out = packages_folder(args)
    # The copy's path is the same every run, so that with ccache the next
    # run's compiles come from the cache (Debian's flags map it away too).
    scratch = os.path.join(args.build, "debian-source")
    tree = os.path.join(scratch, "brakkel")
    for folder in (out, scratch):
        shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(out)
    try:
        for name in source_files(args.source):
            os.makedirs(os.path.dirname(os.path.join(tree, name)), exist_ok=True)
            shutil.copy2(os.path.join(args.source, name), os.path.join(tree, name))
        options = os.environ.get("DEB_BUILD_OPTIONS", "").split()
        options += ["parallel=%d" % len(os.sched_getaffinity(0)), "noautodbgsym"]
        env = dict(os.environ, DEB_BUILD_OPTIONS=" ".join(options))
        if os.path.isdir(CCACHE_COMPILERS):
            # debhelper gives the build a home folder of its own: the cache
            # is named, or it would be made afresh inside the copy.
            cache = subprocess.run(["ccache", "--get-config", "cache_dir"], capture_output=True, text=True)
            env.update(PATH=CCACHE_COMPILERS + os.pathsep + env["PATH"], CCACHE_DIR=cache.stdout.strip())
        with open(os.path.join(out, "build.log"), "wb") as log:
            status = subprocess.run(["dpkg-buildpackage", "-b", "-us", "-uc"], cwd=tree, stdout=log,
                                    stderr=subprocess.STDOUT, env=env, timeout=1500).returncode
        if status != 0:
            with open(os.path.join(out, "build.log"), "rb") as log:
                print(log.read().decode("utf-8", "replace")[-6000:])
        check(status == 0, "dpkg-buildpackage ended with status %d" % status)
        for name in os.listdir(scratch):
            if name.endswith(".deb"):
                shutil.move(os.path.join(scratch, name), os.path.join(out, name))
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def built_packages(args):
    """The two packages debian_build made, by package name."""
    arch = subprocess.run(["dpkg", "--print-architecture"], capture_output=True, text=True, check=True).stdout.strip()
    expected = {"brakkel": "brakkel_%s_%s.deb" % (args.version, arch),
                "brakkel-data": "brakkel-data_%s_all.deb" % args.version}
    out = packages_folder(args)
    made = sorted(f for f in os.listdir(out) if f.endswith(".deb")) if os.path.isdir(out) else []
    check(made == sorted(expected.values()), "packages made: %s, not %s" % (made, sorted(expected.values())))
    return {name: os.path.join(out, file) for name, file in expected.items()}


def package_files(deb):
    """The paths of the files (not the folders) a package holds."""
    contents = subprocess.run(["dpkg-deb", "--contents", deb], capture_output=True, text=True, check=True).stdout
    return {line.split()[5].lstrip(".") for line in contents.splitlines() if line[0] in "-l"}


def package_field(deb, name):
    return subprocess.run(["dpkg-deb", "--field", deb, name], capture_output=True, text=True,
                          check=True).stdout.strip()


def control_field(args, name):
    with open(os.path.join(args.source, "debian", "control")) as f:
        for line in f:
            if line.startswith(name + ": "):
                return line.split(": ", 1)[1].strip()
    return None


def debian_lintian(args):
    """lintian --pedantic has nothing to say about either package but
    pedantic notes; the program package holds the program, the desktop
    files and the compressed manual page, the data package every data file,
    each with its copyright and changelog."""
    debs = built_packages(args)
    result = subprocess.run(["lintian", "--pedantic", "--display-info", "--fail-on", "none",
                             "--tag-display-limit", "0"] + list(debs.values()), capture_output=True, text=True)
    check(result.returncode == 0, "lintian failed:\n" + result.stdout + result.stderr)
    tags = [line for line in result.stdout.splitlines() if line[:2] in ("E:", "W:", "I:", "P:", "X:", "O:")]
    print("lintian:\n" + ("\n".join(tags) or "(nothing)"))
    refused = [line for line in tags if line[:2] in ("E:", "W:", "I:")]
    check(not refused, "lintian tags:\n" + "\n".join(refused))

    game, data = package_files(debs["brakkel"]), package_files(debs["brakkel-data"])
    for path in ["/usr/games/brakkel", "/usr/share/applications/brakkel.desktop",
                 "/usr/share/man/man6/brakkel.6.gz", "/usr/share/metainfo/io.github.brakkel.Brakkel.metainfo.xml"] + [
            "/usr/share/icons/hicolor/%dx%d/apps/brakkel.png" % (n, n) for n in ICON_SIZES]:
        check(path in game, "brakkel does not hold %s" % path)
    check(not any(p.startswith("/usr/share/games") for p in game), "brakkel holds game data")
    source_data = {os.path.relpath(os.path.join(folder, name), os.path.join(args.source, "data"))
                   for folder, _, names in os.walk(os.path.join(args.source, "data")) for name in names}
    installed_data = {p[len("/usr/share/games/brakkel/data/"):] for p in data
                      if p.startswith("/usr/share/games/brakkel/data/")}
    check(installed_data == source_data, "brakkel-data lacks %s, adds %s" % (sorted(source_data - installed_data),
                                                                         sorted(installed_data - source_data)))
    check(not any(p.startswith(("/usr/games", "/usr/bin")) for p in data), "brakkel-data holds a program")
    for name, paths in (("brakkel", game), ("brakkel-data", data)):
        for doc in ("copyright", "changelog.gz"):
            check("/usr/share/doc/%s/%s" % (name, doc) in paths, "%s has no %s" % (name, doc))

    check(package_field(debs["brakkel-data"], "Architecture") == "all", "brakkel-data is not architecture all")
    depends = package_field(debs["brakkel"], "Depends")
    for needed in ("brakkel-data (= %s)" % args.version, "libc6", "libglfw3", "libopenal1", "libstdc++6"):
        check(needed in depends, "Depends %r lacks %s" % (depends, needed))
    for deb in debs.values():
        check(package_field(deb, "Section") == "games", "%s: section %r" % (deb, package_field(deb, "Section")))
        for field in ("Maintainer", "Homepage"):
            check(package_field(deb, field) == control_field(args, field),
                  "%s: %s %r" % (deb, field, package_field(deb, field)))


def unpack_packages(args, root):
    """Both packages unpacked into one scratch root; the program's path."""
    for deb in built_packages(args).values():
        subprocess.run(["dpkg-deb", "-x", deb, root.join("unpacked")], check=True)
    return root.join("unpacked", "usr", "games", "brakkel")


def debian_packages_play(args):
    """Unpacked, the two packages play from an empty folder and from a
    folder holding an unrelated data/: the installed data is used both
    times, progress goes to the user's data folder, nothing is written in
    the working folder; the program then checks the replay it wrote."""
    with Root("brakkel-deb-") as root:
        program = unpack_packages(args, root)
        for working_data in (None, "empty"):
            home, data_home = root.join("home-%s" % working_data), root.join("xdg-%s" % working_data)
            os.makedirs(home)
            os.makedirs(data_home)
            game = Game(program, args.source, data=working_data, env={"HOME": home, "XDG_DATA_HOME": data_home})
            try:
                wait_view(game.start(), "the menu from the package's data", menu_screen)
                finish_a_game(game)
                check_saved(os.path.join(data_home, STATE))
                check_no_data_reports(game)
                extra = set(os.listdir(game.folder)) - HARNESS_FILES - ({"data"} if working_data else set())
                check(not extra, "the game wrote %s into its working folder" % sorted(extra))
                check(not working_data or os.listdir(game.path("data")) == [], "the game wrote into ./data")
                game.quit_with_f4()
                replays = os.path.join(data_home, os.path.dirname(STATE), "replays")
                last = [n for n in os.listdir(replays) if n.startswith("last-mode")]
                check(len(last) == 1, "replays written: %s" % os.listdir(replays))
                checked = run(program, "--verify", os.path.join(replays, last[0]), cwd=game.folder,
                              env={"HOME": home, "XDG_DATA_HOME": data_home, "DISPLAY": None})
                check(checked.returncode == 0 and checked.stdout.endswith(" match=1\n"),
                      "--verify of the game's own replay: status %d, %r %r" % (checked.returncode, checked.stdout,
                                                                             checked.stderr))
            finally:
                game.stop()


# --- Checking replays ---

def replay_variant(good, change):
    """A replay file changed by change(bytearray) with its checksum made to
    fit again."""
    data = bytearray(good)
    change(data)
    data[-4:] = struct.pack("<I", zlib.crc32(bytes(data[:-4])))
    return bytes(data)


def verify_like_sim(args):
    """The installed brakkel --verify, from an empty folder without a
    display, gives the line and the status brakkel-sim verify gives, for a
    good replay, one whose recorded score differs, a damaged one, one of
    another format version and a missing file; it writes nothing."""
    sim = os.path.join(args.build, "brakkel-sim")
    with Root("brakkel-verify-") as root:
        program = install(args.build, root)
        home, data_home = user_folders(root)
        sim_folder, files, work = root.join("sim"), root.join("files"), root.join("work")
        for folder in (sim_folder, files, work):
            os.makedirs(folder)
        os.symlink(os.path.join(args.source, "data"), os.path.join(sim_folder, "data"))
        recorded = run(sim, "play", "--mode", "2", "--updates", "240", "--record", os.path.join(files, "good.brkr"),
                       cwd=sim_folder)
        check(recorded.returncode == 0, "brakkel-sim play: %r" % recorded.stderr)
        with open(os.path.join(files, "good.brkr"), "rb") as f:
            good = f.read()
        name_length = good[6]
        score_at = 402 + name_length  # the final score, after the header's game version
        variants = {
            "differs.brkr": replay_variant(good, lambda d: d.__setitem__(slice(score_at, score_at + 4),
                                                                         struct.pack("<i", 999999))),
            "damaged.brkr": good[:len(good) // 2] + bytes([good[len(good) // 2] ^ 0x40]) + good[len(good) // 2 + 1:],
            "other-version.brkr": replay_variant(good, lambda d: d.__setitem__(slice(4, 6), struct.pack("<H", 2))),
        }
        for name, content in variants.items():
            with open(os.path.join(files, name), "wb") as f:
                f.write(content)
        cases = [("good.brkr", 0), ("differs.brkr", 1), ("damaged.brkr", 2), ("other-version.brkr", 2),
                 ("missing.brkr", 2)]
        for name, status in cases:
            path = os.path.join(files, name)
            by_sim = run(sim, "verify", path, cwd=sim_folder)
            by_game = run(program, "--verify", path, cwd=work,
                          env={"HOME": home, "XDG_DATA_HOME": data_home, "DISPLAY": None})
            check(by_sim.returncode == status, "%s: brakkel-sim ended with %d, not %d" % (name, by_sim.returncode,
                                                                                        status))
            check(by_game.returncode == by_sim.returncode, "%s: brakkel --verify ended with %d, brakkel-sim with %d"
                  % (name, by_game.returncode, by_sim.returncode))
            check(by_game.stdout == by_sim.stdout, "%s: %r, not %r" % (name, by_game.stdout, by_sim.stdout))
            check(by_sim.stderr.startswith("brakkel-sim: ") == (status == 2), "%s: %r" % (name, by_sim.stderr))
            check(by_game.stderr == by_sim.stderr.replace("brakkel-sim: ", "brakkel: ", 1),
                  "%s: %r, not the simulator's %r" % (name, by_game.stderr, by_sim.stderr))
            check((status == 2) == (by_game.stdout == "") and by_game.stderr.count("\n") == (status == 2),
                  "%s: %r %r" % (name, by_game.stdout, by_game.stderr))
        check(os.listdir(work) == [], "brakkel --verify wrote into its working folder")
        check(os.listdir(data_home) == [] and os.listdir(home) == [], "brakkel --verify wrote into the home folder")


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
                                     full_screen_start, debian_build, debian_lintian, debian_packages_play,
                                     verify_like_sim, validators)}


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
