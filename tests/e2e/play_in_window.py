#!/usr/bin/python3
"""Drives the built game in a real X window, as a player would.

Starts hirari-mojidama under a private Xvfb with a temporary home folder, waits for the title
screen, checks that the buttons come alive after seven seconds, poses a question with a click,
closes the window the way a window manager asks it to, checks the saved files, starts again,
accepts the offer to continue, and checks that the restored game saves the same question.
A third start continues it once more and lets its time run out; the answer must reach the history
file, and the proverb collection, opened with its button, must show that proverb's cell on its
board as missed, in its place.

Usage: play_in_window.py PATH/TO/hirari-mojidama ARTIFACT_DIR
Screenshots are left in ARTIFACT_DIR: the collection window always, every step when one fails.
"""
import os
import shutil
import sqlite3
import struct
import subprocess
import sys
import tempfile
import time

from Xlib import X, display, protocol

import private_xvfb

GAME = sys.argv[1]
ARTIFACTS = sys.argv[2] if len(sys.argv) > 2 else tempfile.mkdtemp()
TITLE = "ひらり文字玉2"
COLLECTION_TITLE = "ことわざ図鑑"
# The collection board's cell colours (at their edges) and layout: 17 cells a row, 14 pixels
# wide, 17 apart.
UNANSWERED = (0x4A, 0x47, 0x7A)
MISSED = (0xD0, 0x34, 0x2C)
BOARD_COLUMNS, CELL, PITCH = 17, 14, 17


class Failure(Exception):
    pass


class Session:
    def __init__(self):
        os.makedirs(ARTIFACTS, exist_ok=True)
        # Screenshots of an earlier run would read as this run's.
        for old in os.listdir(ARTIFACTS):
            if old.endswith(".png"):
                os.remove(os.path.join(ARTIFACTS, old))
        self.home = tempfile.mkdtemp(prefix="hirari-home-")
        # -noreset: the server would otherwise reset when the first game quits, and the second
        # start could find no display to connect to.
        try:
            self.xvfb, self.display_name = private_xvfb.start("1024x768x24", noreset=True)
        except RuntimeError as e:
            raise Failure(str(e))
        self.env = dict(os.environ, DISPLAY=self.display_name, HOME=self.home, QT_QPA_PLATFORM="xcb",
                        XDG_CONFIG_HOME=os.path.join(self.home, ".config"))
        self.env.pop("WAYLAND_DISPLAY", None)
        self.game = None
        self.shots = 0

    @property
    def data_folder(self):
        return os.path.join(self.home, "Documents", "夜長ラボ", "ひらり文字玉2Data")

    def start_game(self):
        self.game = subprocess.Popen([GAME], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.main_window = self.wait_for_windows(1)[0]
        self.started = time.monotonic()

    def press_key(self, key):
        """Presses and releases a key on the focused window, as a keyboard does. (Keys sent with
        --window leave the key held down in the server, which then repeats it into the next
        program started on this display.)"""
        self.xdotool("key", key)

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True).stdout.split()

    def windows(self):
        return [int(w) for w in self.xdotool("search", "--onlyvisible", "--name", TITLE)]

    def wait_for_windows(self, count, timeout=20):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if self.game.poll() is not None:
                raise Failure("the game exited early: " + self.game.stderr.read().decode(errors="replace"))
            ws = self.windows()
            if len(ws) >= count:
                return ws
            time.sleep(0.2)
        raise Failure(f"expected {count} window(s) named {TITLE}")

    def screenshot(self, name):
        self.shots += 1
        path = os.path.join(ARTIFACTS, f"{self.shots:02d}-{name}.png")
        xwd = subprocess.run(["xwd", "-silent", "-root", "-display", self.display_name], capture_output=True)
        subprocess.run(["convert", "xwd:-", path], input=xwd.stdout)
        return path

    def window_shot(self, window, name):
        """A screenshot of one window, saved, and its pixels as (width, height, RGB bytes)."""
        self.shots += 1
        path = os.path.join(ARTIFACTS, f"{self.shots:02d}-{name}.png")
        xwd = subprocess.run(["xwd", "-silent", "-id", str(window), "-display", self.display_name],
                             capture_output=True).stdout
        subprocess.run(["convert", "xwd:-", path], input=xwd)
        size = subprocess.run(["convert", "xwd:-", "-format", "%w %h", "info:"], input=xwd,
                              capture_output=True).stdout.split()
        pixels = subprocess.run(["convert", "xwd:-", "-depth", "8", "rgb:-"], input=xwd, capture_output=True).stdout
        return int(size[0]), int(size[1]), pixels

    def wait_for_named(self, name, timeout=10):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            found = self.xdotool("search", "--onlyvisible", "--name", name)
            if found:
                return int(found[0])
            time.sleep(0.2)
        raise Failure(f"no window named {name} appeared")

    def region_saturation(self, x, y, w, h):
        """Mean colour saturation of a region of the main window (0 grey .. 1 vivid)."""
        xwd = subprocess.run(["xwd", "-silent", "-id", str(self.main_window), "-display", self.display_name],
                             capture_output=True).stdout
        out = subprocess.run(["convert", "xwd:-", "-crop", f"{w}x{h}+{x}+{y}", "-colorspace", "HSL",
                              "-format", "%[fx:mean.g]", "info:"], input=xwd, capture_output=True)
        return float(out.stdout.decode() or "0")

    def click(self, x, y):
        self.xdotool("mousemove", "--window", str(self.main_window), str(x), str(y), "click", "1")

    def request_close(self, window):
        """Sends WM_DELETE_WINDOW, as a window manager does for the title bar's close button."""
        d = display.Display(self.display_name)
        w = d.create_resource_object("window", window)
        protocols = d.intern_atom("WM_PROTOCOLS")
        delete = d.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(window=w, client_type=protocols,
                                             data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        w.send_event(event, event_mask=X.NoEventMask)
        d.flush()
        d.close()

    def net_wm_name(self, window):
        """The title the window manager shows: _NET_WM_NAME as the program set it."""
        d = display.Display(self.display_name)
        try:
            w = d.create_resource_object("window", window)
            prop = w.get_full_property(d.intern_atom("_NET_WM_NAME"), d.intern_atom("UTF8_STRING"))
            return bytes(prop.value).decode() if prop else None
        finally:
            d.close()

    def close_window(self, window, gone, timeout=15):
        """Asks the window to close, and asks again every few seconds until `gone()` says it is,
        as a player clicks the close button again. Xvfb has no window manager, and now and then
        (about one run in five here) Qt drops a close request that comes soon after a modal window
        has come or gone; the game itself never refuses to close. True when it went."""
        end = time.monotonic() + timeout
        while True:
            self.request_close(window)
            retry = min(time.monotonic() + 4, end)
            while time.monotonic() < retry:
                if gone():
                    return True
                time.sleep(0.2)
            if time.monotonic() >= end:
                return gone()

    def close_game(self, timeout=15):
        if not self.close_window(self.main_window, lambda: self.game.poll() is not None, timeout):
            self.wait_for_exit(timeout=1)

    def wait_for_exit(self, timeout=15):
        try:
            self.game.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            # Say which: a close request the window did not take, or a program that closed its
            # window and then hung; with gdb at hand, where each thread stands.
            if self.main_window in self.windows():
                state = "its window is still shown"
            else:
                state = "its window is gone but the program still runs"
            if shutil.which("gdb"):
                path = os.path.join(ARTIFACTS, "not-closed-threads.txt")
                with open(path, "w") as out:
                    subprocess.run(["gdb", "-batch", "-p", str(self.game.pid), "-ex", "thread apply all bt"],
                                   stdout=out, stderr=subprocess.STDOUT, timeout=60)
                state += f"; its threads are in {path}"
            raise Failure(f"the game did not close: {state}")

    def sleep_until(self, seconds_after_start):
        delay = self.started + seconds_after_start - time.monotonic()
        if delay > 0:
            time.sleep(delay)

    def close(self):
        if self.game and self.game.poll() is None:
            self.game.kill()
        self.xvfb.kill()
        shutil.rmtree(self.home, ignore_errors=True)


def read_record(path):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) != 2032:
        raise Failure(f"record1.dat has {len(data)} bytes, not 2032")
    mondai = struct.unpack_from("<i", data, 0)[0]
    asked = data[4 + mondai - 1] if 1 <= mondai <= 170 else None
    return {"MondaiNo": mondai, "asked": asked, "Kaitochu": data[2004],
            "ShutudaiMojiCount": struct.unpack_from("<I", data, 180)[0],
            "ShutudaiCount": struct.unpack_from("<i", data, 176)[0],
            "Seikai": struct.unpack_from("<i", data, 1984)[0],
            "Fuseikai": struct.unpack_from("<i", data, 1992)[0],
            "Score": struct.unpack_from("<i", data, 2008)[0],
            "slots": struct.unpack_from("<40i", data, 984)}


def history_answers(path, source=None):
    """The answers in the history file as (builtin_no, result), all or those of one source
    ('game' or 'review')."""
    if not os.path.exists(path):
        return []
    db = sqlite3.connect(path, timeout=2)
    try:
        if source is None:
            return db.execute("SELECT builtin_no, result FROM answers ORDER BY id").fetchall()
        return db.execute("SELECT builtin_no, result FROM answers WHERE source = ? ORDER BY id", (source,)).fetchall()
    except sqlite3.Error:
        return []
    finally:
        db.close()


def review_answers(path):
    return history_answers(path, "review")


def add_old_miss(path, builtin_no, days_ago):
    """A wrong answer to a built-in proverb, given `days_ago` days ago in a game of its own."""
    db = sqlite3.connect(path, timeout=2)
    try:
        at = int(time.time() * 1000) - days_ago * 86_400_000
        db.execute("INSERT INTO answers (answered_at, game_id, builtin_no, result, hints, seconds, stage,"
                   " source, seconds_given) VALUES (?, 1, ?, 'wrong', 0, 12.0, 1, 'game', 25.0)", (at, builtin_no))
        db.commit()
    finally:
        db.close()


def pixel(width, pixels, x, y):
    i = (y * width + x) * 3
    return tuple(pixels[i:i + 3])


def gold_button(width, height, pixels):
    """The centre of the collection's review button, a gold face below the board's top, as
    (x, y) in the window, or None."""
    gold = bytes((0xFF, 0xD7, 0x00))
    rows = []
    for y in range(height // 2, height):
        row = pixels[y * width * 3:(y + 1) * width * 3]
        run = start = 0
        for x in range(width // 2):
            if row[x * 3:x * 3 + 3] == gold:
                if run == 0:
                    start = x
                run += 1
                if run >= 60:
                    rows.append((y, start))
                    break
            else:
                run = 0
    if not rows:
        return None
    face = [r for r in rows if r[0] - rows[0][0] < 40]
    return face[0][1] + 40, (face[0][0] + face[-1][0]) // 2


def board_cells(width, height, pixels):
    """The board's cells found in a screenshot: {number: colour} for cells 1..170, from the
    top left corner of the cells painted in either colour of the never-answered and missed."""
    def colour(x, y):
        i = (y * width + x) * 3
        return tuple(pixels[i:i + 3])
    left = top = None
    for y in range(height):
        row = pixels[y * width * 3:(y + 1) * width * 3]
        for x in range(width):
            if tuple(row[x * 3:x * 3 + 3]) in (UNANSWERED, MISSED):
                if top is None:
                    top = y
                left = x if left is None else min(left, x)
                break
    if top is None:
        raise Failure("no board cells in the collection window")
    # Near the cell's corner: its middle carries the state's mark.
    return {n: colour(left + ((n - 1) % BOARD_COLUMNS) * PITCH + 1,
                      top + ((n - 1) // BOARD_COLUMNS) * PITCH + 1) for n in range(1, 171)}


def check(condition, message):
    if not condition:
        raise Failure(message)


def run(scenario):
    """Plays scenario(session) in a session of its own: 0 when every check holds, 1 with a
    screenshot of the moment one failed."""
    s = Session()
    try:
        scenario(s)
        return 0
    except Failure as e:
        path = s.screenshot("failure")
        print(f"FAILED: {e}\nscreenshots in {ARTIFACTS} (last: {path})")
        return 1
    finally:
        s.close()


def scenario(s):
    # First start: the title screen, then the buttons come alive.
    s.start_game()
    time.sleep(2)
    button_bar = (256, 525, 400, 64)
    grey = s.region_saturation(*button_bar)
    s.screenshot("title")
    # Sound loads after the first frame, not with the program.
    with open(f"/proc/{s.game.pid}/maps") as maps:
        loaded = maps.read()
    check("libhirari_sound.so" in loaded and "libespeak-ng" in loaded,
          "the sound module was not loaded after the first frame")
    s.sleep_until(8)
    alive = s.region_saturation(*button_bar)
    s.screenshot("title-after-7s")
    check(alive > grey + 0.1, f"the buttons did not come alive (saturation {grey:.2f} -> {alive:.2f})")

    # The editor's title bar reads its own title and nothing more; Escape with nothing typed
    # closes it at once.
    check(s.net_wm_name(s.main_window) == TITLE, f"main window titled {s.net_wm_name(s.main_window)!r}")
    s.click(256 + 350, 525 + 32)
    editor = s.wait_for_named("追加問題の編集")
    name = s.net_wm_name(editor)
    check(name == "追加問題の編集", f"the editor is titled {name!r}")
    s.xdotool("windowfocus", "--sync", str(editor))
    s.press_key("Escape")
    end = time.monotonic() + 10
    while [int(w) for w in s.xdotool("search", "--onlyvisible", "--name", "追加問題の編集")] and time.monotonic() < end:
        time.sleep(0.2)
    check(not s.xdotool("search", "--onlyvisible", "--name", "追加問題の編集"), "Escape did not close the editor")

    # The question button poses a question; closing saves it.
    s.click(256 + 50, 525 + 32)
    time.sleep(1.5)
    s.screenshot("question")
    s.close_game()
    record = os.path.join(s.data_folder, "record1.dat")
    check(os.path.exists(record), "closing did not write record1.dat")
    check(os.path.exists(os.path.join(s.data_folder, "Settei.ini")), "closing did not write Settei.ini")
    saved = read_record(record)
    check(1 <= saved["MondaiNo"] <= 170, f"no built-in question saved: {saved['MondaiNo']}")
    check(saved["asked"] == 1, "the posed question is not marked as asked")
    check(saved["Kaitochu"] == 1, "the saved game is not marked as being answered")
    check(all(slot == -1 for slot in saved["slots"]), "the answer row should be empty")

    # Second start: the offer to continue; Yes restores the same question.
    s.start_game()
    s.sleep_until(7.5)
    windows = s.wait_for_windows(2, timeout=10)
    box = [w for w in windows if w != s.main_window][0]
    check(s.net_wm_name(box) == TITLE, f"the offer's box is titled {s.net_wm_name(box)!r}")
    s.screenshot("offer")
    s.xdotool("windowactivate", "--sync", str(box))
    s.xdotool("windowfocus", "--sync", str(box))
    s.press_key("Return")  # Yes is the default button
    end = time.monotonic() + 10
    while len(s.windows()) > 1 and time.monotonic() < end:
        time.sleep(0.2)
    check(len(s.windows()) == 1, "the confirmation box did not go away")
    time.sleep(1)
    s.screenshot("restored")
    s.close_game()
    restored = read_record(record)
    check(restored["MondaiNo"] == saved["MondaiNo"], "the restored game saved another question")
    check(restored["Kaitochu"] == 1, "the restored game is not being answered")

    # Third start: continue once more and let the time run out. The answer goes to the history
    # and shows in the collection.
    mondai = restored["MondaiNo"]
    s.start_game()
    s.sleep_until(7.5)
    windows = s.wait_for_windows(2, timeout=10)
    box = [w for w in windows if w != s.main_window][0]
    s.xdotool("windowactivate", "--sync", str(box))
    s.xdotool("windowfocus", "--sync", str(box))
    s.press_key("Return")
    history = os.path.join(s.data_folder, "history.sqlite")
    # Five seconds a letter at most, and a little for the tick and the speech.
    end = time.monotonic() + restored["ShutudaiMojiCount"] * 5 + 10
    while not history_answers(history) and time.monotonic() < end:
        time.sleep(0.5)
    check(history_answers(history) == [(mondai, "timeout")],
          f"the history holds {history_answers(history)}, not question {mondai} out of time")
    time.sleep(1)
    s.click(150 + 50, 525 + 32)
    collection = s.wait_for_named(COLLECTION_TITLE)
    time.sleep(1)
    width, height, pixels = s.window_shot(collection, "collection")
    cells = board_cells(width, height, pixels)
    missed = [n for n, c in cells.items() if c == MISSED]
    check(missed == [mondai], f"the board shows {missed} as missed, not question {mondai}")
    check(all(c in (UNANSWERED, MISSED) for c in cells.values()), "a cell of the board has another colour")
    # Escape closes it, as a dialog. While it shows, the main window is blocked and would not
    # take the close request.
    s.xdotool("windowfocus", "--sync", str(collection))
    s.press_key("Escape")
    end = time.monotonic() + 5
    while s.xdotool("search", "--onlyvisible", "--name", COLLECTION_TITLE) and time.monotonic() < end:
        time.sleep(0.2)
    check(not s.xdotool("search", "--onlyvisible", "--name", COLLECTION_TITLE), "Escape did not close the collection")
    s.screenshot("after-collection")
    s.close_game()

    # Fourth start: a proverb missed two days ago is due. The badge and the collection offer
    # a review round; typing its reading answers it; the game then goes on as it was.
    review_no, romaji = (3, "sumebamiyako") if mondai == 4 else (4, "tamanikizu")
    add_old_miss(history, review_no, days_ago=2)
    before = read_record(record)
    s.start_game()
    s.sleep_until(7.5)
    windows = s.wait_for_windows(2, timeout=10)
    box = [w for w in windows if w != s.main_window][0]
    s.xdotool("windowactivate", "--sync", str(box))
    s.xdotool("windowfocus", "--sync", str(box))
    s.press_key("Return")
    time.sleep(1.5)
    width, height, pixels = s.window_shot(s.main_window, "badge")
    badge = pixel(width, pixels, 150 + 83, 525 + 6)
    check(badge[0] > 200 and badge[1] < 130 and badge[2] < 110, f"no red badge on the collection button: {badge}")
    s.click(150 + 50, 525 + 32)
    collection = s.wait_for_named(COLLECTION_TITLE)
    time.sleep(1)
    width, height, pixels = s.window_shot(collection, "collection-review")
    button = gold_button(width, height, pixels)
    check(button is not None, "the collection offers no review round")
    s.xdotool("mousemove", "--window", str(collection), str(button[0]), str(button[1]), "click", "1")
    end = time.monotonic() + 5
    while s.xdotool("search", "--onlyvisible", "--name", COLLECTION_TITLE) and time.monotonic() < end:
        time.sleep(0.2)
    time.sleep(1)
    s.screenshot("review-question")
    s.xdotool("windowfocus", "--sync", str(s.main_window))
    s.xdotool("type", "--delay", "150", romaji)
    end = time.monotonic() + 10
    while (review_no, "right") not in review_answers(history) and time.monotonic() < end:
        time.sleep(0.3)
    check(review_answers(history) == [(review_no, "right")],
          f"the review answers are {review_answers(history)}, not question {review_no} right")
    time.sleep(2.5)
    s.screenshot("review-summary")
    s.press_key("Escape")
    time.sleep(1)
    s.screenshot("back-to-game")
    s.press_key("Return")  # 出題: the game's next question
    time.sleep(1)
    s.close_game()
    after = read_record(record)
    for field in ("Seikai", "Fuseikai", "Score"):
        check(after[field] == before[field], f"the game's {field} went from {before[field]} to {after[field]}")
    check(after["ShutudaiCount"] == before["ShutudaiCount"] + 1, "the game did not pose its next question")
    check(after["Kaitochu"] == 1, "the game's next question is not being answered")
    print("played, saved, resumed, answer in the collection, reviewed: ok")


def main():
    return run(scenario)


if __name__ == "__main__":
    sys.exit(main())
