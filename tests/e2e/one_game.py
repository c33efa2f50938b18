#!/usr/bin/python3
"""Two starts of the game on one data folder, as two real processes under a private Xvfb.

The first poses a question; the second must leave within three seconds, touching no file, and
the first must stay the only window; closed, the first saves its own game.

Usage: one_game.py PATH/TO/hirari-mojidama ARTIFACT_DIR
"""
import os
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


def main():
    s = play.Session()
    try:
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
        print("one game per data folder: ok")
        return 0
    except play.Failure as e:
        path = s.screenshot("failure")
        print(f"FAILED: {e}\nscreenshots in {play.ARTIFACTS} (last: {path})")
        return 1
    finally:
        s.close()


if __name__ == "__main__":
    sys.exit(main())
