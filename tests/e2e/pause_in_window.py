#!/usr/bin/python3
"""A rest in the built game, in a real X window: a posed question's window minimised and shown
again comes back resting under the dark panel; Escape goes on and rests again; and a SIGTERM
during the rest saves the time it had, not less.

Under a private Xvfb with a temporary home folder. A question's time is five seconds a letter or
more: a rest of several seconds that the clock ran through would show in the saved time left.

Usage: pause_in_window.py PATH/TO/hirari-mojidama ARTIFACT_DIR
"""
import os
import signal
import struct
import subprocess
import sys
import time

import play_in_window as play
from Xlib import X, display

ICONIC, NORMAL = 3, 1

PANEL = (0x0E, 0x14, 0x30)  # the rest panel's dark fill


def time_fields(folder):
    with open(os.path.join(folder, "record1.dat"), "rb") as f:
        data = f.read()
    left, limit = struct.unpack_from("<iI", data, 1996)
    return left, limit, data[2004]


def iconify(s, iconic):
    """Minimises the window as a window manager does (Xvfb runs none): WM_STATE Iconic and the
    window unmapped; and back, Normal and mapped."""
    d = display.Display(s.display_name)
    try:
        w = d.create_resource_object("window", s.main_window)
        state = d.intern_atom("WM_STATE")
        w.change_property(state, state, 32, [ICONIC if iconic else NORMAL, X.NONE])
        if iconic:
            w.unmap()
        else:
            w.map()
        d.sync()
    finally:
        d.close()


def panel_share(s):
    """The share of a grid of points over the flight area that shows the panel's colour."""
    width, height, pixels = s.window_shot(s.main_window, "stage")
    # The player's button in the lower left corner (4..148, 493..521) stays over the panel.
    points = [(x, y) for x in range(160, 600, 40) for y in range(110, 180, 10)] + \
             [(x, y) for x in range(20, 740, 60) for y in range(400, 515, 15) if not (x < 150 and y >= 490)]
    hits = sum(play.pixel(width, pixels, x, y) == PANEL for x, y in points)
    return hits / len(points)


def scenario(s):
    s.start_game()
    s.sleep_until(7.5)
    s.click(256 + 50, 525 + 32)  # 出題
    posed = time.monotonic()
    time.sleep(1)
    play.check(panel_share(s) < 0.5, "the panel was there before any rest")

    # Minimised and back: resting, so the child finds their place first.
    hidden = time.monotonic()
    iconify(s, True)
    time.sleep(3)
    iconify(s, False)
    time.sleep(1)
    play.check(panel_share(s) == 1.0, "the window came back without the panel")

    # Escape goes on, and rests again.
    s.xdotool("windowfocus", "--sync", str(s.main_window))
    s.press_key("Escape")
    went_on = time.monotonic()
    time.sleep(1)
    play.check(panel_share(s) < 0.5, "Escape did not take the panel away")
    s.press_key("Escape")
    rested = time.monotonic()
    time.sleep(0.5)
    play.check(panel_share(s) == 1.0, "Escape laid no panel over the whole flight area")

    time.sleep(4)
    os.kill(s.game.pid, signal.SIGTERM)
    code = s.game.wait(timeout=20)
    play.check(code == 0, f"the game ended with {code} after SIGTERM")
    left, limit, answering = time_fields(s.data_folder)
    play.check(answering == 1, "no question was saved as being answered")
    # Only the time before the window was hidden and that between the two Escapes ran; the
    # margin is for the keys and the window to reach the game.
    ran = (hidden - posed) + (rested - went_on) + 1.0
    rest = (went_on - hidden) + (time.monotonic() - rested)
    play.check(limit - left <= ran * 1000,
               f"{limit - left} ms of {limit} used, though only {ran:.1f} s ran outside the rests of {rest:.1f} s")
    print(f"{rest:.1f} s of rest: {limit - left} ms of {limit} used, the rest's time saved: ok")


def main():
    return play.run(scenario)


if __name__ == "__main__":
    sys.exit(main())
