#!/usr/bin/python3
"""Starts of the game on one data folder, as real processes under a private Xvfb.

Two starts at the same moment, over the empty lock a power cut leaves: exactly one plays, the
other leaves. Then the first poses a question; a second start must leave within three seconds,
touching no file, and the first must stay the only window; closed, the first saves its own game.
Last, what a game that is gone may leave in the lock's place never keeps the game from starting:
random bytes start it as usual; a folder, or a lock written on another computer, start it after a
box that says so.

Usage: one_game.py PATH/TO/hirari-mojidama ARTIFACT_DIR
"""
import os
import socket
import subprocess
import sys
import time

import play_in_window as play


def snapshot(folder):
    """Every file under the folder, with its bytes."""
    files = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            with open(path, "rb") as f:
                files[os.path.relpath(path, folder)] = f.read()
    return files


def lock_path(s):
    return os.path.join(s.data_folder, ".hirari-mojidama.lock")


def windows_of(s, game):
    return [int(w) for w in s.xdotool("search", "--all", "--onlyvisible", "--pid", str(game.pid), "--name", play.TITLE)]


def is_box(s, window):
    """A message box, not the game's window (755 x 600)."""
    geometry = dict(token.split("=", 1) for token in s.xdotool("getwindowgeometry", "--shell", str(window)))
    return int(geometry.get("HEIGHT", 0)) < 400


def press_return_on(s, window):
    s.xdotool("windowactivate", "--sync", str(window))
    s.xdotool("windowfocus", "--sync", str(window))
    s.press_key("Return")


def become(s, game):
    """Makes `game` the session's game, so that the session closes it."""
    s.game = game
    s.main_window = [w for w in windows_of(s, game) if not is_box(s, w)][0]
    s.started = time.monotonic()


def two_at_once(s):
    """Two starts at the same moment over an empty lock: one game, and the other leaves (after
    saying that a game runs, when the one that won could not be asked yet)."""
    os.makedirs(s.data_folder, exist_ok=True)
    open(lock_path(s), "wb").close()
    starts = [subprocess.Popen([play.GAME], env=s.env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
              for _ in range(2)]
    end = time.monotonic() + 30
    winner = None
    while winner is None and time.monotonic() < end:
        time.sleep(0.2)
        alive = [game for game in starts if game.poll() is None]
        playing = [game for game in alive if any(not is_box(s, w) for w in windows_of(s, game))]
        play.check(len(playing) <= 1, "both starts show the game's window")
        for game in alive:
            if game not in playing:
                for box in [w for w in windows_of(s, game) if is_box(s, w)]:
                    press_return_on(s, box)
        if len(alive) == 1 and playing == alive:
            winner = alive[0]
    if winner is None:
        for game in starts:
            if game.poll() is None:
                game.kill()
        raise play.Failure(f"two starts at once left {len(alive)} running, {len(playing)} playing")
    loser = [game for game in starts if game is not winner][0]
    play.check(loser.returncode == 0, f"the start that left ended with {loser.returncode}")
    become(s, winner)
    time.sleep(1)
    play.check(len(s.windows()) == 1, f"{len(s.windows())} windows after two starts at once")
    s.screenshot("two-at-once")
    s.close_game()
    play.check(not os.path.exists(lock_path(s)), "the game left its lock behind when it closed")


def start_over(s, name, leave, box):
    """Leaves something in the lock's place and starts the game: it plays, after a box when
    `box`, and nothing else."""
    leave(lock_path(s))
    game = subprocess.Popen([play.GAME], env=s.env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    end = time.monotonic() + 20
    shown = []
    while not shown and time.monotonic() < end:
        if game.poll() is not None:
            raise play.Failure(f"over {name} the game did not start (it ended with {game.returncode})")
        shown = windows_of(s, game)
        time.sleep(0.2)
    play.check(len(shown) == 1, f"over {name}: {len(shown)} windows at start")
    play.check(is_box(s, shown[0]) == box, f"over {name} the game " + ("said nothing" if box else "showed a box"))
    if box:
        s.screenshot(f"box-over-{name.replace(' ', '-')}")
        press_return_on(s, shown[0])
        s.game = game
        s.wait_for_windows(1)
        time.sleep(0.5)
    become(s, game)
    play.check(game.poll() is None, f"over {name} the game ended")
    s.close_game()


def bad_locks(s):
    def folder(path):
        os.makedirs(os.path.join(path, "inside"))

    def random_bytes(path):
        with open(path, "wb") as f:
            f.write(b"\xff" + os.urandom(511))  # never a process number on the first line

    def another_computer(path):
        with open(path, "wb") as f:
            f.write(f"{os.getpid()}\nhirari-mojidama\nnot-{socket.gethostname()}\n".encode())

    start_over(s, "random bytes", random_bytes, box=False)
    start_over(s, "a lock of another computer", another_computer, box=True)
    play.check(not os.path.exists(lock_path(s)), "the game left its lock behind when it closed")
    start_over(s, "a folder", folder, box=True)
    play.check(os.path.isdir(os.path.join(lock_path(s), "inside")), "the folder in the lock's place was touched")


def scenario(s):
    two_at_once(s)
    s.start_game()
    s.sleep_until(7.5)
    s.click(256 + 50, 525 + 32)  # 出題
    time.sleep(1)
    before = snapshot(s.data_folder)
    play.check(any(name.endswith(".lock") for name in before), "the first game holds no lock in its folder")

    second = subprocess.Popen([play.GAME], env=s.env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        code = second.wait(timeout=3)
    except subprocess.TimeoutExpired:
        second.kill()
        raise play.Failure("the second start did not leave within three seconds")
    play.check(code == 0, f"the second start ended with {code}")
    time.sleep(0.5)
    play.check(len(s.windows()) == 1, f"{len(s.windows())} windows after the second start")
    play.check(snapshot(s.data_folder) == before, "the second start changed a file of the data folder")
    s.screenshot("first-game-only")

    s.close_game()
    record = play.read_record(os.path.join(s.data_folder, "record1.dat"))
    play.check(record["Kaitochu"] == 1, "the first game did not save its question")
    # Not going on with it: the boxes at the next starts are then only the lock's.
    os.remove(os.path.join(s.data_folder, "record1.dat"))
    bad_locks(s)
    print("one game per data folder: ok")


def main():
    return play.run(scenario)


if __name__ == "__main__":
    sys.exit(main())
