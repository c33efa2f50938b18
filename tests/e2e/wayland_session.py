#!/usr/bin/python3
"""The built game in a Wayland session with no X server, played by keyboard and closed by the
compositor.

Starts a headless Weston of the test's own (its own runtime folder and socket) with the test seat
module (weston_seat.c: a keyboard to type on, and the compositor's close of the focused window),
then the game with nothing but that Wayland display in its environment, as in a Wayland session.
First start: the window comes up with the desktop entry's id as its app id; Enter poses a
question once the buttons are awake; the compositor closes the window, and the game saves as on
any close. Second start: Enter accepts the offer to continue; the question's reading typed in
romaji answers it right; the compositor's close saves that too.

Usage: wayland_session.py PATH/TO/hirari-mojidama SOURCE_DIR ARTIFACT_DIR [SEAT_MODULE]
Exits 77 (skipped) when Weston or the seat module is missing or Weston does not start here.
Weston's log and the game's messages are left in ARTIFACT_DIR.
"""
import os
import re
import shutil
import socket
import sqlite3
import struct
import subprocess
import sys
import tempfile
import time

GAME, SOURCE, ARTIFACTS = sys.argv[1:4]
SEAT_MODULE = sys.argv[4] if len(sys.argv) > 4 else ""
TITLE = "ひらり文字玉2"
APP_ID = "invalid.yonaga_lab.hirari_mojidama"
SKIP = 77

# evdev key codes of a US keyboard, the layout Weston starts with.
KEYS = {c: code for row, first in (("1234567890", 2), ("qwertyuiop", 16), ("asdfghjkl", 30), ("zxcvbnm", 44))
        for code, c in enumerate(row, first)}
KEYS.update({"-": 12, "'": 40, ",": 51, ".": 52, "/": 53, " ": 57, "\n": 28})
SHIFTED = {"!": "1", "?": "/"}
SHIFT = 42


class Failure(Exception):
    pass


class Skip(Exception):
    pass


def builtin_readings():
    """Each built-in question's reading by its number, from the game's own table."""
    with open(os.path.join(SOURCE, "src/catalogue/builtin_proverbs.cpp"), encoding="utf-8") as f:
        return {int(n): r for n, r in re.findall(r'\{(\d+), u"([^"]*)"', f.read())}


def romaji_for(reading):
    """The keys that type a reading: the game's own spellings of one or two kana, taking two
    where a spelling makes two (きょ); an English saying as it stands."""
    if re.search("[A-Za-z]", reading):
        return reading
    with open(os.path.join(SOURCE, "src/input/romaji_table.cpp"), encoding="utf-8") as f:
        spellings = {}
        for romaji, kana in re.findall(r'\{"([^"]+)", u"([^"]+)"\}', f.read()):
            spellings.setdefault(kana, romaji)
    keys, i = "", 0
    while i < len(reading):
        for length in (2, 1):
            if reading[i:i + length] in spellings:
                keys += spellings[reading[i:i + length]]
                i += length
                break
        else:
            raise Failure(f"no spelling for {reading[i]} in {reading}")
    return keys


def read_record(path):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) != 2032:
        raise Failure(f"record1.dat has {len(data)} bytes, not 2032")
    mondai = struct.unpack_from("<i", data, 0)[0]
    return {"MondaiNo": mondai, "asked": data[4 + mondai - 1] if 1 <= mondai <= 170 else None,
            "Kaitochu": data[2004], "Seikai": struct.unpack_from("<i", data, 1984)[0]}


def history_answers(path):
    if not os.path.exists(path):
        return []
    db = sqlite3.connect(path, timeout=2)
    try:
        return db.execute("SELECT builtin_no, result FROM answers ORDER BY id").fetchall()
    except sqlite3.Error:
        return []
    finally:
        db.close()


class Session:
    def __init__(self):
        os.makedirs(ARTIFACTS, exist_ok=True)
        self.home = tempfile.mkdtemp(prefix="hirari-home-")
        # Weston and its clients meet in a runtime folder only this user can enter.
        self.runtime = tempfile.mkdtemp(prefix="hirari-wayland-")
        os.chmod(self.runtime, 0o700)
        self.seat_socket = os.path.join(self.runtime, "seat")
        self.weston = self.game = None
        self.starts = 0

    @property
    def data_folder(self):
        return os.path.join(self.home, "Documents", "夜長ラボ", "ひらり文字玉2Data")

    def start_weston(self):
        if not shutil.which("weston"):
            raise Skip("weston is not installed (scripts/deps.sh installs it)")
        if not SEAT_MODULE or not os.path.exists(SEAT_MODULE):
            raise Skip("the test seat module was not built: Weston's headers (libweston-10-dev) are missing")
        config = os.path.join(self.runtime, "weston.ini")
        with open(config, "w") as f:
            # No on-screen keyboard: the seat's keyboard is the only input.
            f.write("[input-method]\npath=\n")
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET")}
        env.update(HOME=self.home, XDG_RUNTIME_DIR=self.runtime, HIRARI_WESTON_SEAT_SOCKET=self.seat_socket)
        self.weston_log = os.path.join(ARTIFACTS, "weston.log")
        with open(self.weston_log, "w") as log:
            # No idle time: an idle desktop shell would lock the screen and take the focus away.
            self.weston = subprocess.Popen(
                ["weston", "--backend=headless-backend.so", "--socket=wayland-hirari", "--idle-time=0",
                 f"--config={config}", f"--modules={SEAT_MODULE}"],
                env=env, stdout=log, stderr=subprocess.STDOUT)
        end = time.monotonic() + 20
        while time.monotonic() < end:
            if self.weston.poll() is not None:
                raise Skip(f"Weston did not start here (exit {self.weston.returncode}): {self.log_tail()}")
            if os.path.exists(os.path.join(self.runtime, "wayland-hirari")) and os.path.exists(self.seat_socket):
                try:
                    self.seat("focus")
                    return
                except OSError:
                    pass
            time.sleep(0.2)
        raise Skip(f"Weston did not become ready: {self.log_tail()}")

    def log_tail(self):
        with open(self.weston_log, errors="replace") as f:
            return " | ".join(f.read().strip().splitlines()[-4:])

    def seat(self, command):
        """One command to the test seat, and its answer."""
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
            s.settimeout(5)
            s.connect(self.seat_socket)
            s.sendall(command.encode() + b"\n")
            answer = b""
            while not answer.endswith(b"\n"):
                chunk = s.recv(4096)
                if not chunk:
                    break
                answer += chunk
        return answer.decode(errors="replace").rstrip("\n")

    def focus(self):
        """The focused window as (title, app id, width, height), or None."""
        answer = self.seat("focus")
        if answer == "-":
            return None
        title, app_id, width, height = answer.split("\t")
        return title, app_id, int(width), int(height)

    def wait_for_focus(self, wanted, what, timeout=20):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            self.check_running()
            focused = self.focus()
            if focused and wanted(focused):
                return focused
            time.sleep(0.2)
        raise Failure(f"{what} never had the keyboard (focused: {self.focus()})")

    def type(self, text):
        for c in text:
            if c.isupper() or c in SHIFTED:
                self.seat(f"down {SHIFT}")
                self.seat(f"key {KEYS[SHIFTED.get(c, c.lower())]}")
                self.seat(f"up {SHIFT}")
            else:
                self.seat(f"key {KEYS[c]}")
            time.sleep(0.08)

    def start_game(self):
        self.starts += 1
        if self.game:
            self.game_log.close()
        env = {k: v for k, v in os.environ.items()
               if k not in ("DISPLAY", "QT_QPA_PLATFORM", "WAYLAND_SOCKET", "XDG_CURRENT_DESKTOP",
                            "XDG_SESSION_DESKTOP")}
        env.update(HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                   XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY="wayland-hirari", XDG_SESSION_TYPE="wayland")
        self.game_log = open(os.path.join(ARTIFACTS, f"game-{self.starts}.log"), "w+")
        self.game = subprocess.Popen([GAME], env=env, stdout=self.game_log, stderr=subprocess.STDOUT)
        self.started = time.monotonic()

    def check_running(self):
        if self.game.poll() is not None:
            self.game_log.seek(0)
            raise Failure(f"the game exited ({self.game.returncode}): {self.game_log.read().strip()}")

    def sleep_until(self, seconds_after_start):
        delay = self.started + seconds_after_start - time.monotonic()
        if delay > 0:
            time.sleep(delay)

    def close_by_compositor(self, timeout=15):
        """Weston asks the focused window to close (xdg_toplevel.close), as its close button or a
        window switcher does, again every few seconds until the game has ended."""
        end = time.monotonic() + timeout
        while self.game.poll() is None and time.monotonic() < end:
            if self.seat("close") == "-":
                raise Failure("no window had the keyboard to be closed")
            try:
                self.game.wait(timeout=4)
            except subprocess.TimeoutExpired:
                pass
        if self.game.poll() is None:
            raise Failure("the game did not end when the compositor closed its window")
        if self.game.returncode != 0:
            self.game_log.seek(0)
            raise Failure(f"the game ended with {self.game.returncode}: {self.game_log.read().strip()}")

    def saved_files_written(self, before):
        for name in ("record1.dat", "Settei.ini"):
            path = os.path.join(self.data_folder, name)
            if not os.path.exists(path):
                raise Failure(f"the close by the compositor did not write {name}")
            if before.get(name) is not None and os.stat(path).st_mtime_ns <= before[name]:
                raise Failure(f"the close by the compositor did not write {name} again")

    def file_times(self):
        times = {}
        for name in ("record1.dat", "Settei.ini"):
            path = os.path.join(self.data_folder, name)
            times[name] = os.stat(path).st_mtime_ns if os.path.exists(path) else None
        return times

    def close(self):
        if self.game and self.game.poll() is None:
            self.game.kill()
            self.game.wait()
        if self.game:
            self.game_log.close()
        if self.weston and self.weston.poll() is None:
            self.weston.terminate()
            try:
                self.weston.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.weston.kill()
                self.weston.wait()
        shutil.rmtree(self.home, ignore_errors=True)
        shutil.rmtree(self.runtime, ignore_errors=True)


def main():
    s = Session()
    try:
        s.start_weston()

        # First start: the main window takes the keyboard, named by the desktop entry's id.
        s.start_game()
        title, app_id, width, height = s.wait_for_focus(lambda f: f[0] == TITLE, "the game's window")
        if app_id != APP_ID:
            raise Failure(f"the window's app id is {app_id!r}, not the desktop entry's {APP_ID!r}")
        main_size = (width, height)
        s.sleep_until(8)  # the title's seven seconds, then the buttons wake
        s.type("\n")  # Enter = 出題
        time.sleep(1.5)
        before = s.file_times()
        s.close_by_compositor()
        s.saved_files_written(before)
        record = os.path.join(s.data_folder, "record1.dat")
        saved = read_record(record)
        if not 1 <= saved["MondaiNo"] <= 170 or saved["asked"] != 1 or saved["Kaitochu"] != 1:
            raise Failure(f"Enter did not pose a question, or it was not saved: {saved}")

        # Second start: Enter takes the offer to continue; the reading typed in romaji answers it.
        s.start_game()
        s.wait_for_focus(lambda f: f[0] == TITLE and (f[2], f[3]) != main_size, "the offer to continue")
        s.type("\n")  # はい is the default button
        s.wait_for_focus(lambda f: (f[2], f[3]) == main_size, "the game's window after the offer")
        time.sleep(0.5)
        mondai = saved["MondaiNo"]
        s.type(romaji_for(builtin_readings()[mondai]))
        history = os.path.join(s.data_folder, "history.sqlite")
        end = time.monotonic() + 10
        while (mondai, "right") not in history_answers(history) and time.monotonic() < end:
            time.sleep(0.3)
        if history_answers(history) != [(mondai, "right")]:
            raise Failure(f"the typed reading did not answer question {mondai}: {history_answers(history)}")
        time.sleep(1)
        before = s.file_times()
        s.close_by_compositor()
        s.saved_files_written(before)
        answered = read_record(record)
        if answered["Seikai"] != 1:
            raise Failure(f"the saved game does not count the right answer: {answered}")
        print("a Wayland session: started, posed and answered by keyboard, saved on the compositor's close: ok")
        return 0
    except Skip as e:
        print(f"SKIPPED: {e}")
        return SKIP
    except Failure as e:
        print(f"FAILED: {e}\nWeston's log and the game's messages are in {ARTIFACTS}")
        return 1
    finally:
        s.close()


if __name__ == "__main__":
    sys.exit(main())
