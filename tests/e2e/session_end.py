#!/usr/bin/python3
"""A shutdown or a logout ends the built game with a signal: the game must save as closing its
window does, and leave.

Under a private Xvfb with a temporary home folder: a posed question, then SIGTERM: both files of
the saved game are written and the program ends by itself. The next start offers the game; a
SIGTERM while the offer is open ends that start without touching the saved game. The start after
offers it again and takes it up, and two SIGTERMs back to back save it once more, whole. A last
start takes it up again, which it can only do from a matching pair, and SIGINT (Ctrl+C) saves it.

Usage: session_end.py PATH/TO/hirari-mojidama ARTIFACT_DIR
"""
import os
import signal
import sys
import time

import play_in_window as play

OFFER_WINDOWS = 2  # the game and the offer's box


def saved_files(folder):
    """record1.dat and Settei.ini as bytes (None when missing), and what else lies beside them."""
    files = {}
    for name in ("record1.dat", "Settei.ini"):
        path = os.path.join(folder, name)
        files[name] = open(path, "rb").read() if os.path.exists(path) else None
    others = sorted(n for n in os.listdir(folder) if n.endswith(".saving") or n == "saving.complete")
    return files, others


def end_with(s, *signals):
    """Sends the signals one right after the other and waits for the program to end by itself."""
    for number in signals:
        os.kill(s.game.pid, number)
    try:
        code = s.game.wait(timeout=20)
    except Exception:
        raise play.Failure(f"the game did not end after {[signal.Signals(n).name for n in signals]}")
    play.check(code == 0, f"the game ended with {code} after {[signal.Signals(n).name for n in signals]}")


def take_offer(s, answer_yes):
    s.sleep_until(7.5)
    windows = s.wait_for_windows(OFFER_WINDOWS, timeout=10)
    box = [w for w in windows if w != s.main_window][0]
    if not answer_yes:
        return box
    s.xdotool("windowactivate", "--sync", str(box))
    s.xdotool("windowfocus", "--sync", str(box))
    s.press_key("Return")  # Yes is the default button
    end = time.monotonic() + 10
    while len(s.windows()) > 1 and time.monotonic() < end:
        time.sleep(0.2)
    play.check(len(s.windows()) == 1, "the offer's box did not go away")
    time.sleep(1)
    return box


def check_pair(s, what):
    """Both files there, nothing left half done, and the row the record holds is the settings'."""
    files, others = saved_files(s.data_folder)
    play.check(files["record1.dat"] is not None, f"{what}: no record1.dat")
    play.check(files["Settei.ini"] is not None, f"{what}: no Settei.ini")
    play.check(others == [], f"{what}: left behind {others}")
    record = play.read_record(os.path.join(s.data_folder, "record1.dat"))
    play.check(1 <= record["MondaiNo"] <= 170 and record["Kaitochu"] == 1, f"{what}: no question saved")
    empty_row = all(slot == -1 for slot in record["slots"])
    play.check(empty_row == (b"Value=\r\n" in files["Settei.ini"]), f"{what}: the record and Settei.ini disagree")
    return files, record


def scenario(s):
    s.start_game()
    s.sleep_until(7.5)
    s.click(256 + 50, 525 + 32)  # 出題
    time.sleep(1.5)
    end_with(s, signal.SIGTERM)
    files, record = check_pair(s, "after SIGTERM")

    s.start_game()
    take_offer(s, answer_yes=False)
    s.screenshot("offer-open")
    end_with(s, signal.SIGTERM)
    play.check(saved_files(s.data_folder) == (files, []), "a SIGTERM during the offer changed the saved game")

    s.start_game()
    take_offer(s, answer_yes=True)
    s.screenshot("taken-up")
    end_with(s, signal.SIGTERM, signal.SIGTERM)
    again, resaved = check_pair(s, "after two SIGTERMs")
    # Written again (the time left has moved on), and still the same question.
    play.check(again != files, "the game taken up was not saved again")
    play.check(resaved["MondaiNo"] == record["MondaiNo"], "the game taken up saved another question")

    s.start_game()
    take_offer(s, answer_yes=True)
    end_with(s, signal.SIGINT)
    last, final = check_pair(s, "after SIGINT")
    play.check(last != again and final["MondaiNo"] == record["MondaiNo"], "the game was not taken up again")
    print("SIGTERM, SIGTERM during the offer, two SIGTERMs, SIGINT: saved and offered each time: ok")


def main():
    return play.run(scenario)


if __name__ == "__main__":
    sys.exit(main())
