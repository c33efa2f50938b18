#!/usr/bin/python3
"""The game's X window carries its icon, for title bars, task bars and Alt-Tab.

Starts hirari-mojidama under a private Xvfb with a temporary home folder and checks that its
window has _NET_WM_ICON holding the picture the package installs for the desktop entry, pixel for
pixel, and that its WM_CLASS is the one the desktop entry names (StartupWMClass), by which X11
task bars find the entry.

Usage: window_icon.py PATH/TO/hirari-mojidama PATH/TO/icon.png PATH/TO/desktop-entry
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

from Xlib import X, display

import private_xvfb

GAME, ICON, ENTRY = sys.argv[1:4]
TITLE = "ひらり文字玉2"


class Failure(Exception):
    pass


def icon_pictures(prop):
    """_NET_WM_ICON as [(width, height, ARGB values)]: each picture is its width, its height and
    then its pixels, one 32-bit value each."""
    values = list(prop.value)
    pictures = []
    while len(values) >= 2:
        width, height = values[0], values[1]
        pixels = values[2:2 + width * height]
        if width <= 0 or height <= 0 or len(pixels) < width * height:
            raise Failure(f"_NET_WM_ICON holds a broken picture of {width}x{height}")
        pictures.append((width, height, pixels))
        values = values[2 + width * height:]
    return pictures


def png_as_argb(path, width, height):
    """The PNG's pixels as non-premultiplied ARGB values, as _NET_WM_ICON holds them."""
    raw = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], capture_output=True, check=True).stdout
    if len(raw) != width * height * 4:
        raise Failure(f"{path} is not {width}x{height}")
    return [(raw[i + 3] << 24) | (raw[i] << 16) | (raw[i + 1] << 8) | raw[i + 2] for i in range(0, len(raw), 4)]


def startup_wm_class(path):
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("StartupWMClass="):
                return line.strip().split("=", 1)[1]
    return None


def main():
    xvfb, name = private_xvfb.start("1024x768x24")
    home = tempfile.mkdtemp(prefix="hirari-home-")
    env = dict(os.environ, DISPLAY=name, HOME=home, QT_QPA_PLATFORM="xcb",
               XDG_CONFIG_HOME=os.path.join(home, ".config"))
    env.pop("WAYLAND_DISPLAY", None)
    game = subprocess.Popen([GAME], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        window = None
        end = time.monotonic() + 20
        while window is None and time.monotonic() < end:
            if game.poll() is not None:
                raise Failure("the game exited early: " + game.stderr.read().decode(errors="replace"))
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", TITLE], env=env,
                                   capture_output=True, text=True).stdout.split()
            window = int(found[0]) if found else None
            time.sleep(0.2)
        if window is None:
            raise Failure(f"no window named {TITLE} appeared")

        d = display.Display(name)
        try:
            w = d.create_resource_object("window", window)
            prop = w.get_full_property(d.intern_atom("_NET_WM_ICON"), X.AnyPropertyType)
            wm_class = w.get_wm_class()
        finally:
            d.close()
        if not prop or not prop.value:
            raise Failure("the window has no _NET_WM_ICON: task bars show a blank icon")
        pictures = icon_pictures(prop)
        width, height, pixels = max(pictures, key=lambda p: p[0] * p[1])
        expected = png_as_argb(ICON, width, height)
        differing = sum(1 for a, b in zip(pixels, expected) if a != b)
        if differing:
            raise Failure(f"the window's {width}x{height} icon differs from {ICON} in {differing} pixels")
        wanted = startup_wm_class(ENTRY)
        if not wm_class or wm_class[1] != wanted:
            raise Failure(f"WM_CLASS is {wm_class}, but the desktop entry names {wanted}")
        print(f"the window wears the installed icon ({width}x{height}) and the entry's class {wanted}: ok")
        return 0
    except Failure as e:
        print(f"FAILED: {e}")
        return 1
    finally:
        if game.poll() is None:
            game.kill()
            game.wait()
        xvfb.kill()
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
