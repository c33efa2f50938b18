#!/usr/bin/python3
"""The built game while another program holds its answer history, as real processes under a
private Xvfb.

First start: each 出題 while a question is out skips it, which is an answer. Another program takes
hold of history.sqlite after the first; three more are skipped while it holds on; it lets go
only once the window has been asked to close. Every answer must be in the file, once.
Second start, with the file put back in the ordinary journal mode and held from before the first
answer: the answers given while it is held and after it has let go are all kept.

Usage: history_held.py PATH/TO/hirari-mojidama ARTIFACT_DIR
"""
import os
import sqlite3
import subprocess
import sys
import time

import play_in_window as play

POSE = (256 + 50, 525 + 32)  # 出題


def hold(path):
    """Another program's connection, holding the whole file until it commits."""
    db = sqlite3.connect(path, isolation_level=None, timeout=5)
    db.execute("BEGIN EXCLUSIVE")
    return db


def skip(s, times):
    for _ in range(times):
        s.click(*POSE)
        time.sleep(1.5)


def skipped(history):
    return [r for _, r in play.history_answers(history)].count("skipped")


def answer_to_continue(s):
    """Yes to the offer to continue the saved game."""
    s.sleep_until(7.5)
    windows = s.wait_for_windows(2, timeout=10)
    box = [w for w in windows if w != s.main_window][0]
    s.xdotool("windowactivate", "--sync", str(box))
    s.xdotool("windowfocus", "--sync", str(box))
    s.press_key("Return")
    end = time.monotonic() + 10
    while len(s.windows()) > 1 and time.monotonic() < end:
        time.sleep(0.2)
    time.sleep(1)


def scenario(s):
    history = os.path.join(s.data_folder, "history.sqlite")
    # First start: held after the first answer, let go while the window closes.
    s.start_game()
    s.sleep_until(8)
    skip(s, 2)  # the first question is posed, then skipped
    play.check(skipped(history) == 1, f"the first skip is not in the history: {play.history_answers(history)}")
    other = hold(history)
    skip(s, 3)
    s.request_close(s.main_window)
    time.sleep(0.5)
    other.commit()
    other.close()
    try:
        s.game.wait(timeout=10)
    except subprocess.TimeoutExpired:
        s.close_game()  # the request was dropped (see close_window); ask again
    play.check(skipped(history) == 4,
               f"the history holds {play.history_answers(history)}, not the four skips, each once")

    # Second start: the ordinary journal, held from before the first answer of the session.
    db = sqlite3.connect(history, isolation_level=None)
    db.execute("PRAGMA journal_mode = DELETE")
    db.close()
    other = hold(history)
    s.start_game()
    answer_to_continue(s)
    skip(s, 3)  # the resumed question and two more, while held
    other.commit()
    other.close()
    skip(s, 2)  # after it let go
    s.close_game()
    play.check(skipped(history) == 4 + 5,
               f"the history holds {play.history_answers(history)}, not the nine skips, each once")
    print("answers kept through another program's hold: ok")


def main():
    return play.run(scenario)


if __name__ == "__main__":
    sys.exit(main())
