"""End-to-end scenarios: the real program in a real window, played with real
X input, judged by what the screen shows, what was heard, what was printed,
how it ended and what it saved.

Usage: scenarios.py --game PROGRAM --close-request SENDER --source REPO NAME
"""

import os
import random
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # leave no cache in the source tree
from harness import (WAIT, WINDOW_H, WINDOW_W, WINDOW_X, WINDOW_Y, Failure, Game, StateFile, Timeout, check, near,
                     scenario_main, wait_until)

# --- What proves each screen, in pixels of the 640 by 480 window ---

class View:
    """A screenshot seen through the game's window: coordinates are window
    pixels, scaled from the 640 by 480 layout when the window is larger."""

    def __init__(self, shot, origin=(WINDOW_X, WINDOW_Y), scale=1):
        self.shot, self.origin, self.scale = shot, origin, scale

    def box(self, x, y, w, h):
        s = self.scale
        return (self.origin[0] + int(x * s), self.origin[1] + int(y * s), int(w * s), int(h * s))

    def at(self, x, y):
        return self.shot.at(self.origin[0] + int(x * self.scale), self.origin[1] + int(y * self.scale))

    def count(self, box, test):
        return self.shot.count(self.box(*box), test)

    def points(self, box, test):
        return [((x - self.origin[0]) / self.scale, (y - self.origin[1]) / self.scale)
                for x, y in self.shot.points(self.box(*box), test)]


def white(p):
    return min(p) > 235


def loading_screen(v):
    # The clear colour (40, 40, 80) and the orange band at 0.7 over it.
    return near((40, 40, 80), 3)(v.at(5, 5)) and near((187, 124, 66), 6)(v.at(20, 240))


def menu_screen(v):
    # The best-ten list in (255, 200, 100) and the last-ten list in
    # (200, 255, 100), on the panel at the right.
    return (v.count((520, 60, 110, 160), near((255, 200, 100), 20)) > 40 and
            v.count((520, 260, 110, 160), near((200, 255, 100), 20)) > 40)


def play_screen(v):
    # The score counter's digits, (100, 255, 100) at 0.8 over the black panel.
    return v.count((505, 20, 130, 26), near((80, 204, 80), 16)) > 40


def ready_message(v):
    return play_screen(v) and v.count((170, 222, 160, 36), white) > 100


def pause_panel(v):
    """The vertical position of the pause menu's body, or None: its yellow top
    band, orange body and blue bottom band, in this order down the middle."""
    kinds = []
    for y in range(0, 480, 2):
        r, g, b = v.at(240, y)
        kind = None
        if r > 120 and g > 120 and b < 70 and abs(r - g) < 30:
            kind = "top"
        elif r > 150 and 80 < g < 140 and b < 60:
            kind = "body"
        elif b > 140 and r < 60 and 60 < g < 140:
            kind = "bottom"
        if kind and (not kinds or kinds[-1][0] != kind):
            kinds.append((kind, y))
    names = [k for k, _ in kinds]
    for i in range(len(names) - 2):
        if names[i:i + 3] == ["top", "body", "bottom"]:
            return kinds[i + 1][1]
    return None


def game_over_panel(v):
    # "GAME" and "OVER" in (255, 180, 180), size 4.
    return v.count((150, 180, 340, 110), near((255, 180, 180), 20)) > 300


def option_box(v):
    # The box's brown panel (150, 75, 0) at 0.85, beside its left edge.
    return v.count((60, 380, 40, 60), lambda p: p[0] > 120 and 55 < p[1] < 100 and p[2] < 50) > 1500


def ball_x(v):
    """Horizontal centre of the ball (opaque orange) in the play area."""
    found = v.points((0, 0, 500, 480), lambda p: p[0] > 225 and 140 < p[1] < 200 and 60 < p[2] < 130)
    check(len(found) > 10, "the ball is not on the screen")
    return sum(x for x, _ in found) / len(found)


def option_label(p):
    # A label's white text at its bar's alpha of 0.5: lighter in every channel
    # than the bars and the brown panel around it.
    return min(p) > 130


def option_label_right(v, line):
    """Right end of the label text of option line 1..3."""
    found = v.points((100, 130 + 40 * (line - 1) - 4, 420, 28), option_label)
    return max(x for x, _ in found) if found else 0


# --- Steps shared by the scenarios ---

def wait_view(game, what, test, **kwargs):
    return View(game.wait_screen(what, lambda s: test(View(s)), **kwargs))


def start_to_menu(game):
    game.start()
    return wait_view(game, "the menu", menu_screen)


def ball_moves(game, key, direction):
    """Holds a key for a moment; the ball must move that way."""
    before = ball_x(View(game.screen()))
    game.key(key, hold=0.6)
    after = ball_x(View(game.screen()))
    check((after - before) * direction > 40,
          "holding %s moved the ball from x %.0f to %.0f" % (key, before, after))


# On a busy machine a Return can reach the pause panel before it has
# settled, where it picks "continue": the game plays on, and the steps are
# taken again.
QUIT_TRIES = 3
PANEL_SETTLES = 1.0
GAME_OVER_WAIT = 10


def quit_from_pause_menu(game, wait=WAIT):
    """During play: Escape, then the pause menu's quit button with the
    keyboard, through the game-over panel back to the menu."""
    for _ in range(QUIT_TRIES):
        if pause_panel(View(game.screen())) is None:
            game.key("Escape")
        wait_view(game, "the pause menu", lambda v: pause_panel(v) is not None, timeout=wait)
        time.sleep(PANEL_SETTLES)
        game.key("Left")
        game.key("Return")
        try:
            wait_view(game, "the game-over panel", game_over_panel, timeout=GAME_OVER_WAIT)
            break
        except Timeout:
            continue
    else:
        raise Failure("the pause menu's quit did not end the game in %d tries (%s)" % (QUIT_TRIES, game.folder))
    game.keep = False  # the screen of a try taken again shows nothing wrong
    wait_view(game, "the menu after the game", menu_screen, timeout=wait)


def last_game_recorded(game, mode, best_before, last_before):
    """The state file holds one more game in the last ten of the mode, and
    its score in the best ten when it ranks, all checksums valid."""
    state = game.state()
    check(state.checksums_valid(), "a checksum of the saved state does not match: " + state.text)
    best, last = state.scores(mode)
    score = last[0]
    check(last[1:] == last_before[:9], "last ten %s do not follow the earlier %s" % (last, last_before))
    ranked = sorted(best_before + [score], reverse=True)[:10] if score > 0 else best_before
    check(best == ranked, "best ten %s, expected %s" % (best, ranked))
    return score


def start_and_steer(game):
    """From the menu: a game of the highlighted mode started with Return and
    the ball steered both ways."""
    game.key("Return")
    wait_view(game, "READY!", ready_message)
    wait_view(game, "play after READY!", lambda v: play_screen(v) and not ready_message(v))
    time.sleep(1.0)
    ball_moves(game, "Right", +1)
    ball_moves(game, "Left", -1)


def play_with_keys(game):
    """From the menu: a game of the highlighted mode started and steered,
    then ended from the pause menu, back to the menu."""
    start_and_steer(game)
    quit_from_pause_menu(game)


# --- The scenarios ---

def startup(args):
    """The window, the loading screen, the menu, the maker's jingle."""
    game = Game(args.game, args.source)
    try:
        game.start()
        check(game.title() == "Brakkel", "window title is %r" % game.title())
        check(game.geometry() == (WINDOW_X, WINDOW_Y, WINDOW_W, WINDOW_H),
              "window at %s, not centred at 640 by 480" % (game.geometry(),))
        wait_view(game, "the loading screen", loading_screen)
        wait_view(game, "the menu after loading", menu_screen)
        time.sleep(0.5)
        game.quit_with_f4()
        sound = game.sound()
        onsets = sound.onsets()
        check(onsets and onsets[0] < 2.0, "no sound in the first two seconds (onsets %s)" % onsets[:3])
        # The jingle's first note is C5 (523 Hz).
        pitch = sound.pitch(onsets[0] + 0.005, onsets[0] + 0.1)
        check(450 < pitch < 600, "the first sound at %.2f s has a pitch of %.0f Hz" % (onsets[0], pitch))
        check(sound.loudness(onsets[0], onsets[0] + 0.5) > 0.05, "the jingle is too quiet")
    finally:
        game.stop()


def keyboard_game(args):
    """A game of mode 1 played with the keyboard from the menu and back."""
    best, last = [50, 20], [7, 6, 5, 4, 3, 2, 1, 9, 8, 11]
    # Sound effects only, so that the bounces are heard without the tune.
    game = Game(args.game, args.source, state=StateFile.make({5: 2}, best={1: best}, last={1: last}))
    try:
        start_to_menu(game)
        for line in ("Settings Loaded", "Badges Loaded", "Highscore 0 Loaded", "Highscore 2 Loaded"):
            check(line in game.output(), "%r was not printed" % line)
        play_with_keys(game)
        last_game_recorded(game, 1, best + [0] * 8, last)
        game.quit_with_f4()
        check(game.sound().bounces(), "no bounce was heard")
    finally:
        game.stop()


def mouse_game(args):
    """A game started, steered, paused and quit with the mouse."""
    game = Game(args.game, args.source)
    try:
        start_to_menu(game)
        game.click(570, 432)  # the play button under the score lists
        wait_view(game, "play", ready_message)
        wait_view(game, "play after READY!", lambda v: play_screen(v) and not ready_message(v))
        time.sleep(1.0)
        # Drag to the right across the play area: steering follows the motion.
        before = ball_x(View(game.screen()))
        game.move(100, 300)
        game.button(True)
        for x in range(100, 420, 6):
            game.move(x, 300)
            time.sleep(0.02)
        game.button(False)
        after = ball_x(View(game.screen()))
        check(after - before > 40, "dragging right moved the ball from x %.0f to %.0f" % (before, after))
        game.click(16, 16)  # the pause button
        # The panel slides down until its centre passes the middle.
        body = pause_panel(wait_view(game, "the pause menu", lambda v: (pause_panel(v) or 0) >= 240 - 52))
        game.click(320 - 140, body + 52 - 64)  # the quit button, at the panel's top left corner
        wait_view(game, "the game-over panel", game_over_panel)
        wait_view(game, "the menu after the game", menu_screen)
        last_game_recorded(game, 1, [0] * 10, [0] * 10)
        game.quit_with_f4()
        # Effects are short; only the play tune sounds on for seconds.
        check(game.sound().longest_run() > 2.5, "the play tune was not heard")
    finally:
        game.stop()


def open_option_box(game):
    """From the menu: right to the cog and confirm, then wait until the box
    has slid in."""
    for _ in range(3):
        game.key("Right")
    game.key("Return")
    wait_view(game, "the option box", option_box)
    time.sleep(0.6)


def options(args):
    """The option box: the sound mode cycled to off and back, full screen and
    back to the window."""
    game = Game(args.game, args.source, data="copy")
    # A backdrop picture only the full-screen resolution loads: solid magenta.
    hd2 = game.path("data/menu-hd2.png")
    size = subprocess.run(["identify", "-format", "%wx%h", hd2], capture_output=True, text=True).stdout
    subprocess.run(["convert", "-size", size, "xc:#ff00ff", "PNG24:" + hd2], check=True)
    magenta = near((255, 0, 255), 8)
    try:
        start_to_menu(game)
        open_option_box(game)
        game.key("Down")
        labels = []
        for _ in range(3):  # SFX + Music -> SFX -> Music -> Off
            game.key("Return")
            time.sleep(0.2)
            labels.append(option_label_right(View(game.screen()), 1))
        # Characters are 14 pixels apart from x 100: "Sound : SFX", "Sound :
        # Music", "Sound : Off".
        check(all(abs(right - (100 + 14 * n)) < 16 for right, n in zip(labels, (11, 13, 11))),
              "the sound labels end at %s" % labels)
        game.key("Escape")
        wait_view(game, "the option box to close", lambda v: not option_box(v))
        # The box holds the menu's keys until it has slid away completely.
        time.sleep(0.6)
        wait_until("the settings saved", lambda: game.state_text() and game.state().settings()[5] == 0)
        check(game.state().checksums_valid(), "bad checksum in " + game.state().text)

        # Open again (the cog is still highlighted): one more step is SFX + Music.
        game.key("Return")
        wait_view(game, "the option box", option_box)
        time.sleep(0.6)
        game.key("Down")
        game.key("Return")
        time.sleep(0.2)
        right = option_label_right(View(game.screen()), 1)
        check(abs(right - (100 + 19 * 14)) < 16, "the label ends at %d, not after 'Sound : SFX + Music'" % right)

        # Full screen: the display line, two further down.
        game.key("Down")
        game.key("Down")
        game.key("Return")
        wait_until("a full-screen window", lambda: game.geometry() == (0, 0, 1280, 720))
        full = (0, 0)
        game.wait_screen("the menu backdrop at the -hd2 resolution",
                         lambda s: View(s, full, 2).count((10, 200, 30, 100), magenta) > 2000)
        game.key("Return")
        wait_until("the centred window again", lambda: game.geometry() == (WINDOW_X, WINDOW_Y, 640, 480))
        back = wait_view(game, "the option box in the window", option_box)
        check(back.count((10, 200, 30, 100), magenta) == 0, "the window still shows the -hd2 backdrop")
        check(not magenta(back.shot.at(5, 5)), "the screen outside the window is drawn")
        game.key("Escape")
        wait_until("the settings saved", lambda: game.state().settings()[5] == 1)
    finally:
        game.stop()


def damaged_settings(args):
    """A settings block whose checksum fails is reset; the scores stay; the
    next save is valid."""
    text = StateFile.make({5: 2}, best={2: [900, 500]}, last={2: [500, 900]})
    fields = text.split("|")
    fields[5] = "3"  # edited by hand, the checksum left as it was
    game = Game(args.game, args.source, state="|".join(fields))
    try:
        start_to_menu(game)
        out = game.output()
        check("Settings Checksum Invalid" in out, "no settings checksum message in %r" % out)
        check("Highscore 1 Loaded" in out, "the scores of mode 2 were not loaded: %r" % out)
        open_option_box(game)
        game.key("Escape")
        wait_until("a save", lambda: game.state_text() != "|".join(fields))
        state = game.state()
        check(state.checksums_valid(), "the new save is not valid: " + state.text)
        check(state.settings()[5] == 1, "settings not reset to the defaults: %s" % state.settings())
        check(state.scores(2) == ([900, 500] + [0] * 8, [500, 900] + [0] * 8), "scores lost: %s" % (state.scores(2),))
    finally:
        game.stop()


def random_state(args):
    """A state file of random bytes: the game starts with the defaults."""
    game = Game(args.game, args.source, state=random.Random(5).randbytes(3000))
    try:
        start_to_menu(game)
        open_option_box(game)
        game.key("Escape")
        wait_until("a save of the default settings and empty lists", lambda: game.state_text() == StateFile.make())
    finally:
        game.stop()


def damaged_data(args):
    """A missing image, a corrupt image and a corrupt sound: the game runs;
    those slots draw or play nothing."""
    game = Game(args.game, args.source, data="copy")
    os.remove(game.path("data/menu-hd.png"))  # the menu's backdrop
    with open(game.path("data/logo-hd.png"), "r+b") as f:  # the title logo: a PNG cut short
        f.truncate(200)
    with open(game.path("data/sfx/096.wav"), "wb") as f:  # the jingle: a header and noise
        f.write(b"RIFF\x10\x00\x00\x00WAVEfmt " + os.urandom(200))
    clear = near((0, 0, 80), 2)
    try:
        start_to_menu(game)
        # Without backdrop and logo the clear colour shows where they would be.
        wait_view(game, "the bare menu", lambda v: clear(v.at(100, 400)) and clear(v.at(256, 96)))
        time.sleep(1.0)
        game.quit_with_f4()
        check("Error" not in game.output(), game.output())
        # Nothing else sounds before the first key press.
        sound = game.sound()
        check(sound.loudness(0, sound.seconds()) < 0.003, "something played in place of the corrupt jingle")
    finally:
        game.stop()


def damaged_tune(args):
    """The tune with one byte of its comment header changed (which once
    crashed loading): the game reaches the menu and plays a game with sound
    and music on; the effects sound, the tune loads as none."""
    game = Game(args.game, args.source, data="copy")
    with open(game.path("data/sfx/Zirevuvi.ogg"), "r+b") as f:
        f.seek(166)
        f.write(b"\x40")
    try:
        start_to_menu(game)
        play_with_keys(game)
        check(game.state().settings()[5] == 1, "the sound mode is not 1 (effects and music)")
        game.quit_with_f4()
        check(game.sound().bounces(), "no bounce was heard")
    finally:
        game.stop()


def empty_data(args):
    """No data files at all: the window opens and the game runs."""
    game = Game(args.game, args.source, data="empty")
    try:
        game.start()
        # The menu without pictures or text: the clear colour and the panel.
        wait_view(game, "the bare menu", lambda v: near((0, 0, 80), 2)(v.at(100, 400)) and
                  near((0, 0, 48), 3)(v.at(600, 400)))
        game.key("Return")
        time.sleep(0.5)
        check(game.running(), "the game ended")
        game.quit_with_f4()
    finally:
        game.stop()


def closing(args):
    """The window's close request and F4 both end the game with status 0."""
    for how in ("close request", "F4"):
        game = Game(args.game, args.source, close_request=args.close_request)
        try:
            start_to_menu(game)
            if how == "F4":
                game.key("F4")
            else:
                game.request_close()
            check(game.wait_exit() == 0, "the %s did not end the game with status 0" % how)
        finally:
            game.stop()


def focus(args):
    """Losing the focus during play pauses and saves; regaining it shows the
    pause menu."""
    game = Game(args.game, args.source)
    other = None
    try:
        start_to_menu(game)
        game.key("Return")
        wait_view(game, "play", ready_message)
        check(game.state_text() is None, "saved before losing the focus")
        other, other_id = game.open_other_window("another window")
        game.x.run("xdotool", "windowfocus", "--sync", other_id)
        wait_until("a save on losing the focus", game.state_text)
        check(game.state().checksums_valid(), "bad checksum in " + game.state().text)
        game.x.run("xdotool", "windowfocus", "--sync", game.window)
        wait_view(game, "the pause menu", lambda v: pause_panel(v) is not None)
    finally:
        if other:
            other.kill()
            other.wait()
        game.stop()


def relative_luminance(p):
    """The luminance of an sRGB colour, 0 (black) to 1 (white), as the
    contrast ratio of text against its background is measured."""
    def linear(c):
        c /= 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in p)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast_ratio(a, b):
    return (max(a, b) + 0.05) / (min(a, b) + 0.05)


# Readable text needs a contrast of at least 4.5 to 1 with its background.
READABLE_CONTRAST = 4.5


def credits_roll_contrast(game, width, height, scale, origin):
    """Watches the credits roll for a few seconds on a virtual screen of
    width by height (drawn at scale from origin on the X screen). The lines
    roll through a zone right of the card's middle, on the round card; where
    a line is not, the card shows. So the darkest each pixel of the zone gets
    over the screenshots is the card behind the text. Returns the contrast of
    white text with the lightest of that, and how many white text pixels were
    seen."""
    # The zone: the roll's lines reach 40 left and 118 right of the middle
    # and 58 above and below it, and stay inside the card's rim (117).
    cx, cy = width / 2.0, height / 2.0
    zone = [(x, y) for y in range(int(cy - 58), int(cy + 59)) for x in range(int(cx - 40), int(cx + 119))
            if (x - cx) ** 2 + (y - cy) ** 2 <= 117 ** 2]
    darkest = {}
    text_pixels = 0
    for _ in range(15):
        shot = game.screen()
        for point in zone:
            # Every pixel of the zone at the screen's resolution.
            for dy in range(scale):
                for dx in range(scale):
                    p = shot.at(origin[0] + point[0] * scale + dx, origin[1] + point[1] * scale + dy)
                    key = (point, dx, dy)
                    darkest[key] = min(darkest.get(key, 1.0), relative_luminance(p))
                    if min(p) > 235:
                        text_pixels += 1
        time.sleep(0.3)
    return contrast_ratio(1.0, max(darkest.values())), text_pixels


def credits_contrast(args):
    """The credits roll's white text is readable wherever it passes over the
    test card, in the window and in full screen."""
    game = Game(args.game, args.source)
    try:
        start_to_menu(game)
        game.key("n")  # the credits key
        time.sleep(1.0)  # the box opens in half a second
        ratio, seen = credits_roll_contrast(game, 640, 480, 1, (WINDOW_X, WINDOW_Y))
        print("window: contrast %.2f to 1, %d text pixels seen" % (ratio, seen))
        check(seen > 200, "the credit lines were not seen rolling (%d text pixels)" % seen)
        check(ratio >= READABLE_CONTRAST, "the credits show at a contrast of %.2f to 1 in the window" % ratio)
        game.key("F11")
        wait_until("a full-screen window", lambda: game.geometry() == (0, 0, 1280, 720))
        time.sleep(1.5)  # the images load again at the full screen's resolution
        ratio, seen = credits_roll_contrast(game, 640, 360, 2, (0, 0))
        print("full screen: contrast %.2f to 1, %d text pixels seen" % (ratio, seen))
        check(seen > 800, "the credit lines were not seen rolling in full screen (%d text pixels)" % seen)
        check(ratio >= READABLE_CONTRAST, "the credits show at a contrast of %.2f to 1 in full screen" % ratio)
    finally:
        game.stop()


def unsaveable_state(args):
    """A folder where the state file goes: each save says on one line that it
    failed and why, and the game plays on."""
    game = Game(args.game, args.source)
    try:
        os.mkdir(game.path(".vantelstate"))
        start_to_menu(game)
        line = "brakkel: cannot save the game's progress in ./.vantelstate: Is a directory"
        play_with_keys(game)
        wait_until("the failed save's line", lambda: line in game.output())
        play_with_keys(game)
        wait_until("the second failed save's line", lambda: game.output().count(line) == 2)
        game.quit_with_f4()
        lines = [l for l in game.output().splitlines() if l.startswith("brakkel:")]
        check(lines == [line, line], "standard error said %r" % lines)
        check(os.path.isdir(game.path(".vantelstate")), "the folder in the state file's place is gone")
    finally:
        game.stop()


SCENARIOS = {f.__name__: f for f in (startup, keyboard_game, mouse_game, options, damaged_settings, random_state,
                                     damaged_data, damaged_tune, empty_data, closing, focus, credits_contrast,
                                     unsaveable_state)}


if __name__ == "__main__":
    sys.exit(scenario_main(SCENARIOS, ("game", "close-request", "source")))
