#!/usr/bin/python3
"""Two children on one computer, in the built game's real window.

A family of one first: a start shows no list, and playing and closing leaves nothing beside the
data folder. Then the family has two players, はなこ (the first, whose folder is the data folder
and whose history holds two proverbs missed two days ago) and たろう. Each start shows the list
first. はなこ skips one question and closes on the next; たろう skips two and closes on the third,
and switches to はなこ from the game through the player button, which saves his game as a close
does. Each continues their own game, with their own counters; each one's history holds only their
own answers, and only はなこ's 図鑑 carries the red badge of proverbs due.

Usage: players_in_window.py PATH/TO/hirari-mojidama ARTIFACT_DIR
"""
import os
import shutil
import sys
import time

import play_in_window as game
from play_in_window import Failure, check, read_record, history_answers

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURE = os.path.join(HERE, "..", "data", "history-v2.sqlite")  # proverbs 3 and 4 missed
LIST_TITLE = "だれが あそぶ？"
SHUTUDAI = (256 + 50, 525 + 32)
PLAYER_BUTTON = (4 + 72, 493 + 14)
ZUKAN = (150, 525, 100, 64)
BADGE = (0xE8, 0x4A, 0x3C)


def players_folder(s):
    return os.path.join(s.home, "Documents", "夜長ラボ", "ひらり文字玉2Players")


def taro_folder(s):
    return os.path.join(players_folder(s), "p2")


def write_roster(s):
    os.makedirs(taro_folder(s), exist_ok=True)
    with open(os.path.join(players_folder(s), "players.txt"), "w", encoding="utf-8") as f:
        f.write("hirari-players\t1\nnext\t3\nlast\tmain\n"
                "player\tmain\tred-star\tはなこ\nplayer\tp2\tblue-circle\tたろう\n")


def start_with_list(s):
    """Starts the game, which must show the list of players first, and no game window yet."""
    s.game = game.subprocess.Popen([game.GAME], env=s.env, stdout=game.subprocess.DEVNULL,
                                   stderr=game.subprocess.PIPE)
    window = s.wait_for_named(LIST_TITLE, timeout=20)
    check(s.windows() == [], "the game window came before the list of players")
    return window


def choose(s, window, *moves):
    """In the list: the arrow keys given, then Enter."""
    s.xdotool("windowactivate", "--sync", str(window))
    s.xdotool("windowfocus", "--sync", str(window))
    time.sleep(0.3)
    for key in moves:
        s.press_key(key)
    s.press_key("Return")


def game_window(s):
    s.main_window = s.wait_for_windows(1)[0]
    s.started = time.monotonic()


def skip(s, times):
    """Poses a question and skips it `times` times, leaving the next one on show."""
    s.sleep_until(7.5)
    s.click(*SHUTUDAI)
    for _ in range(times):
        time.sleep(0.8)
        s.click(*SHUTUDAI)
    time.sleep(0.8)


def has_badge(s, name):
    width, height, pixels = s.window_shot(s.main_window, name)
    x0, y0, w, h = ZUKAN
    return any(game.pixel(width, pixels, x, y) == BADGE for y in range(y0, y0 + 24) for x in range(x0 + w - 40, x0 + w))


def take_offer(s):
    s.sleep_until(7.5)
    windows = s.wait_for_windows(2, timeout=10)
    box = [w for w in windows if w != s.main_window][0]
    s.xdotool("windowactivate", "--sync", str(box))
    s.xdotool("windowfocus", "--sync", str(box))
    s.press_key("Return")  # Yes is the default
    end = time.monotonic() + 10
    while len(s.windows()) > 1 and time.monotonic() < end:
        time.sleep(0.2)
    check(len(s.windows()) == 1, "the offer to continue did not go away")
    time.sleep(0.5)


def listing(folder):
    return sorted(n for n in os.listdir(folder) if not n.endswith(("-wal", "-shm", ".lock")))


def scenario(s):
    # A family of one: no list, and nothing written beside the data folder.
    s.start_game()
    skip(s, 1)
    s.close_game()
    check(not os.path.exists(players_folder(s)), "a family of one got a folder of players")
    check(listing(s.data_folder) == ["Settei.ini", "history.sqlite", "record1.dat", "record1.history"],
          f"the data folder holds {listing(s.data_folder)}")

    # Two players from here on; はなこ's history holds two old misses.
    for name in os.listdir(s.data_folder):
        os.remove(os.path.join(s.data_folder, name))
    shutil.copy(FIXTURE, os.path.join(s.data_folder, "history.sqlite"))
    before = len(history_answers(os.path.join(s.data_folder, "history.sqlite")))
    write_roster(s)

    choose(s, start_with_list(s))  # はなこ, who played last
    game_window(s)
    skip(s, 1)
    check(has_badge(s, "hanako-badge"), "はなこ's 図鑑 has no badge for her two missed proverbs")
    s.close_game()
    hanako = read_record(os.path.join(s.data_folder, "record1.dat"))
    check(hanako["Kaitochu"] == 1, "はなこ's game was not saved mid-question")

    choose(s, start_with_list(s), "Down")  # たろう
    game_window(s)
    check(not os.path.exists(os.path.join(taro_folder(s), "record1.dat")), "たろう found a saved game")
    skip(s, 2)
    check(not has_badge(s, "taro-no-badge"), "たろう's 図鑑 counts proverbs he never answered")
    # From the game to はなこ: his game is saved as a close saves it, hers is offered.
    s.click(*PLAYER_BUTTON)
    choose(s, s.wait_for_named(LIST_TITLE), "Up")  # the list starts on him; はなこ is above
    taro = None
    end = time.monotonic() + 10
    while time.monotonic() < end and taro is None:
        path = os.path.join(taro_folder(s), "record1.dat")
        taro = read_record(path) if os.path.exists(path) else None
        time.sleep(0.2)
    check(taro is not None and taro["Kaitochu"] == 1, "switching did not save たろう's game mid-question")
    check(taro["MondaiNo"] != 0, "たろう's saved question is missing")
    game_window(s)
    take_offer(s)
    check(has_badge(s, "hanako-again"), "はなこ's badge went away")
    s.close_game()
    check(read_record(os.path.join(s.data_folder, "record1.dat"))["MondaiNo"] == hanako["MondaiNo"],
          "はなこ did not continue her own question")

    # たろう continues his own game.
    choose(s, start_with_list(s), "Down")
    game_window(s)
    take_offer(s)
    s.close_game()
    again = read_record(os.path.join(taro_folder(s), "record1.dat"))
    check((again["MondaiNo"], again["ShutudaiCount"]) == (taro["MondaiNo"], taro["ShutudaiCount"]),
          "たろう did not continue his own game")

    # Each history holds only its player's answers: one skip for はなこ, two for たろう.
    mine = history_answers(os.path.join(s.data_folder, "history.sqlite"))
    his = history_answers(os.path.join(taro_folder(s), "history.sqlite"))
    check(len(mine) == before + 1, f"はなこ's history holds {len(mine) - before} new answers, not 1")
    check(len(his) == 2 and all(r == "skipped" for _, r in his), f"たろう's history holds {his}")
    check(not os.path.exists(os.path.join(taro_folder(s), "NewTuikamondai.txt")),
          "たろう got a questions file of his own")


if __name__ == "__main__":
    sys.exit(game.run(scenario))
