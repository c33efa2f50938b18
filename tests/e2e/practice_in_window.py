#!/usr/bin/python3
"""Practice in the built game's real window, as a player would.

The data folder starts with a history file of the previous version that holds missed proverbs.
A first start poses a question and lets its time run out, and the game is closed between
questions; its record is kept. A second start takes the game up again, opens the collection,
chooses 間違えたことがある, presses れんしゅうする and types the romaji of each proverb shown; the
summary is closed with Escape. The history must hold those answers as practice, the counters must
look as before, and 出題 must go on with the game, whose record after a close keeps its counts.

Usage: practice_in_window.py PATH/TO/hirari-mojidama ARTIFACT_DIR
"""
import os
import shutil
import sqlite3
import sys
import time

import play_in_window as game
from play_in_window import Failure, check, read_record, history_answers

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURE = os.path.join(HERE, "..", "data", "history-v2.sqlite")
# The proverbs the fixture holds as missed, and the romaji of their readings.
MISSED = {3: "sumebamiyako", 4: "tamanikizu"}
# The counter areas of the stage: left and right of the top.
COUNTERS = [(8, 0, 135, 97), (583, 0, 175, 105)]


def crop(s, box):
    x, y, w, h = box
    xwd = game.subprocess.run(["xwd", "-silent", "-id", str(s.main_window), "-display", s.display_name],
                              capture_output=True).stdout
    return game.subprocess.run(["convert", "xwd:-", "-crop", f"{w}x{h}+{x}+{y}", "-depth", "8", "rgb:-"],
                               input=xwd, capture_output=True).stdout


GOLD = (0xFF, 0xD7, 0x00)


def gold_runs(width, height, pixels, min_run=60):
    """(y, x_start, x_end) of each row's first run of gold at least `min_run` long."""
    gold = bytes(GOLD)
    runs = []
    for y in range(height):
        row = pixels[y * width * 3:(y + 1) * width * 3]
        run = start = 0
        for x in range(width):
            if row[x * 3:x * 3 + 3] == gold:
                if run == 0:
                    start = x
                run += 1
            else:
                if run >= min_run:
                    runs.append((y, start, x))
                    break
                run = 0
    return runs


def practice_button(width, height, pixels):
    """The centre of れんしゅうする: the gold face in the right half above the list."""
    runs = [r for r in gold_runs(width, height, pixels) if r[1] > width // 2 and r[0] < height // 3]
    if not runs:
        return None
    face = [r for r in runs if r[0] - runs[0][0] < 40]
    return (face[0][1] + face[0][2]) // 2, (face[0][0] + face[-1][0]) // 2


def missed_filter_button(width, height, pixels):
    """The centre of 間違えたことがある, the third of the filter buttons: the chosen one (すべて)
    is gold at the top left, and the others follow it on its row, apart by the window's own
    colour."""
    runs = [r for r in gold_runs(width, height, pixels, 30) if r[1] < width // 2]
    if not runs:
        return None
    face = [r for r in runs if r[0] - runs[0][0] < 40]
    top, bottom = face[0][0], face[-1][0]
    y = top + 3  # above the letters
    row = pixels[y * width * 3:(y + 1) * width * 3]
    left = min(r[1] for r in face) - 6  # just left of すべて and its edge: the window's colour
    background = row[left * 3:left * 3 + 3]
    buttons = []
    inside = False
    for x in range(left, width):
        here = row[x * 3:x * 3 + 3] != background
        if here and not inside:
            buttons.append([x, x])
        if here:
            buttons[-1][1] = x
        inside = here
    buttons = [b for b in buttons if b[1] - b[0] > 30]
    if len(buttons) < 3:
        return None
    return (buttons[2][0] + buttons[2][1]) // 2, (top + bottom) // 2


def strong_changes(before, after):
    """Pixels that changed plainly: a firefly lying over a counter shimmers a little from frame to
    frame, while a label's letters changing turn dark pixels light."""
    if len(before) != len(after):
        return len(before)
    return sum(1 for i in range(0, len(before), 3)
               if max(abs(before[i + c] - after[i + c]) for c in range(3)) > 64)


def accept_offer(s):
    s.sleep_until(7.5)
    windows = s.wait_for_windows(2, timeout=10)
    box = [w for w in windows if w != s.main_window][0]
    s.xdotool("windowactivate", "--sync", str(box))
    s.xdotool("windowfocus", "--sync", str(box))
    s.press_key("Return")  # Yes
    end = time.monotonic() + 10
    while len(s.windows()) > 1 and time.monotonic() < end:
        time.sleep(0.2)
    check(len(s.windows()) == 1, "the offer to continue did not go away")


def scenario(s):
    os.makedirs(s.data_folder)
    history = os.path.join(s.data_folder, "history.sqlite")
    shutil.copy(FIXTURE, history)
    os.chmod(history, 0o644)
    record = os.path.join(s.data_folder, "record1.dat")

    # First start: a question of the game runs out of time; the game is closed between questions.
    s.start_game()
    s.sleep_until(8)
    s.xdotool("windowfocus", "--sync", str(s.main_window))
    s.press_key("Return")
    end = time.monotonic() + 200  # five seconds a letter, and a player's question may be long
    while not history_answers(history, "game")[4:] and time.monotonic() < end:
        time.sleep(0.5)
    timed_out = history_answers(history, "game")[4:]
    check(len(timed_out) == 1 and timed_out[0][1] == "timeout", f"no question ran out of time: {timed_out}")
    time.sleep(1)
    s.close_game()
    before = read_record(record)
    with open(record, "rb") as f:
        before_bytes = f.read()
    check(before["Kaitochu"] == 0 and before["Fuseikai"] == 1, f"not closed between questions: {before}")
    # That miss is not one of the proverbs whose romaji is known here: it is taken out of the
    # history, so that the list of missed ones is the fixture's.
    db = sqlite3.connect(history)
    db.execute("DELETE FROM answers WHERE id > 6")
    db.commit()
    db.close()

    # Second start: the game comes back between questions, and the collection can be opened.
    s.start_game()
    accept_offer(s)
    time.sleep(1.5)
    counters = [crop(s, box) for box in COUNTERS]
    s.screenshot("game-before")
    s.click(150 + 50, 525 + 32)
    collection = s.wait_for_named(game.COLLECTION_TITLE)
    time.sleep(1)
    width, height, pixels = s.window_shot(collection, "collection")
    practice = practice_button(width, height, pixels)
    missed = missed_filter_button(width, height, pixels)
    check(practice is not None and missed is not None, "no practice button or filter buttons found")
    s.xdotool("mousemove", "--window", str(collection), str(missed[0]), str(missed[1]), "click", "1")
    time.sleep(0.5)
    s.window_shot(collection, "collection-missed")
    s.xdotool("mousemove", "--window", str(collection), str(practice[0]), str(practice[1]), "click", "1")
    end = time.monotonic() + 5
    while s.xdotool("search", "--onlyvisible", "--name", game.COLLECTION_TITLE) and time.monotonic() < end:
        time.sleep(0.2)
    check(not s.xdotool("search", "--onlyvisible", "--name", game.COLLECTION_TITLE),
          "the collection did not make way for practice")
    time.sleep(1)
    s.screenshot("practice-first")
    s.xdotool("windowfocus", "--sync", str(s.main_window))
    for question in range(len(MISSED)):
        if question > 0:
            s.press_key("Return")  # 出題: the next one
            time.sleep(1)
        # The romaji of either proverb: the other's letters are on no firefly of this one.
        for romaji in MISSED.values():
            s.xdotool("type", "--delay", "120", romaji)
        end = time.monotonic() + 10
        while len(history_answers(history, "practice")) <= question and time.monotonic() < end:
            time.sleep(0.3)
    practised = history_answers(history, "practice")
    check(sorted(practised) == [(3, "right"), (4, "right")],
          f"the practice answers are {practised}, not both missed proverbs right")
    time.sleep(2.5)  # the pause before the summary
    s.screenshot("practice-summary")
    s.press_key("Escape")
    time.sleep(1.5)
    s.screenshot("back-to-game")
    for box, was in zip(COUNTERS, counters):
        changed = strong_changes(was, crop(s, box))
        check(changed <= 10, f"the counters in {box} do not look as they did before practice: {changed} pixels")
    db = sqlite3.connect(history)
    ids = db.execute("SELECT DISTINCT game_id FROM answers WHERE source = 'practice'").fetchall()
    version = db.execute("PRAGMA user_version").fetchone()[0]
    db.close()
    check(len(ids) == 1 and ids[0][0] < 0, f"the practice answers carry the ids {ids}")
    check(version == 4, f"the history is at version {version}")

    # Closed now, the game saves as it was before practice.
    s.close_game()
    with open(record, "rb") as f:
        check(f.read() == before_bytes, "record1.dat after practice differs from the one before it")

    # Third start: 出題 goes on with the game.
    s.start_game()
    accept_offer(s)
    time.sleep(1)
    s.xdotool("windowfocus", "--sync", str(s.main_window))
    s.press_key("Return")
    time.sleep(1)
    s.close_game()
    after = read_record(record)
    for field in ("Seikai", "Fuseikai", "Score"):
        check(after[field] == before[field], f"the game's {field} went from {before[field]} to {after[field]}")
    check(after["ShutudaiCount"] == before["ShutudaiCount"] + 1, "the game did not pose its next question")
    check(after["Kaitochu"] == 1, "the game's next question is not being answered")
    print("practised the missed proverbs, recorded as practice, the game unchanged and going on: ok")


if __name__ == "__main__":
    sys.exit(game.run(scenario))
