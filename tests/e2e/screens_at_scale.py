#!/usr/bin/python3
"""Screenshots of the built game at display scales 1 and 2, for looking at.

For each scale, starts hirari-mojidama with QT_SCALE_FACTOR set, under a private Xvfb large
enough for the window at twice its size and with a temporary home folder; takes the title
screen, presses 出題 once it has come alive, and takes the posed question. Checks
that the window has the size the scale asks for.

Usage: screens_at_scale.py PATH/TO/hirari-mojidama ARTIFACT_DIR [SCALE ...]
Leaves ARTIFACT_DIR/scale<S>-title.png and scale<S>-question.png.
"""
import math
import os
import shutil
import subprocess
import sys
import tempfile
import time

import private_xvfb

GAME = sys.argv[1]
ARTIFACTS = sys.argv[2]
SCALES = sys.argv[3:] or ["1", "2"]
TITLE = "ひらり文字玉2"
CLIENT = (755, 600)
QUESTION_BUTTON = (256 + 50, 525 + 32)  # the middle of 出題, in the window's units


def device(units, scale):
    """Units in device pixels, rounded as Qt rounds them (halves up, not to even)."""
    return math.floor(units * float(scale) + 0.5)


def shoot(scale):
    xvfb, name = private_xvfb.start("1600x1280x24")
    home = tempfile.mkdtemp(prefix="hirari-home-")
    env = dict(os.environ, DISPLAY=name, HOME=home, QT_QPA_PLATFORM="xcb", QT_SCALE_FACTOR=scale,
               XDG_CONFIG_HOME=os.path.join(home, ".config"))
    env.pop("WAYLAND_DISPLAY", None)
    game = subprocess.Popen([GAME], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    started = time.monotonic()

    def xdotool(*args):
        return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True).stdout.split()

    def button_saturation(window, x, y):
        xwd = subprocess.run(["xwd", "-silent", "-id", window, "-display", name], capture_output=True).stdout
        out = subprocess.run(["convert", "xwd:-", "-crop", f"20x10+{x - 10}+{y - 5}", "-colorspace", "HSL",
                              "-format", "%[fx:mean.g]", "info:"], input=xwd, capture_output=True)
        return float(out.stdout.decode() or "0")

    def screenshot(window, what):
        path = os.path.join(ARTIFACTS, f"scale{scale}-{what}.png")
        xwd = subprocess.run(["xwd", "-silent", "-id", window, "-display", name], capture_output=True)
        subprocess.run(["convert", "xwd:-", path], input=xwd.stdout, check=True)
        return path

    try:
        window = None
        while window is None and time.monotonic() < started + 20:
            if game.poll() is not None:
                raise RuntimeError("the game exited early")
            found = xdotool("search", "--onlyvisible", "--name", TITLE)
            window = found[0] if found else None
            time.sleep(0.2)
        if window is None:
            raise RuntimeError("no window")
        size = xdotool("getwindowgeometry", "--shell", window)
        geometry = dict(item.split("=") for item in size if "=" in item)
        expected = [device(c, scale) for c in CLIENT]
        if [int(geometry["WIDTH"]), int(geometry["HEIGHT"])] != expected:
            raise RuntimeError(f"window is {geometry['WIDTH']}x{geometry['HEIGHT']}, not {expected}")
        time.sleep(max(0.0, started + 2.5 - time.monotonic()))
        screenshot(window, "title")
        # The buttons come alive seven seconds after the start: the grey face turns green.
        x, y = (device(c, scale) for c in QUESTION_BUTTON)
        while button_saturation(window, x, y) < 0.3:
            if time.monotonic() > started + 30:
                raise RuntimeError("the question button did not come alive")
            time.sleep(0.3)
        xdotool("mousemove", "--window", window, str(x), str(y), "click", "1")
        time.sleep(1.5)
        screenshot(window, "question")
    finally:
        game.kill()
        game.wait()
        xvfb.kill()
        xvfb.wait()
        shutil.rmtree(home, ignore_errors=True)


def main():
    os.makedirs(ARTIFACTS, exist_ok=True)
    try:
        for scale in SCALES:
            shoot(scale)
    except RuntimeError as e:
        print(f"FAILED: {e}")
        return 1
    print(f"screenshots in {ARTIFACTS}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
