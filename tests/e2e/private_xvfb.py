"""An Xvfb of the test's own, on a display it picks itself."""
import os
import subprocess


def start(screen, noreset=False):
    """Starts Xvfb with one screen of `screen` (WIDTHxHEIGHTxDEPTH); returns the process and
    the display's name once the server is ready. With `noreset` the server does not reset when
    its last client leaves, so that a program started next still finds it."""
    read_fd, write_fd = os.pipe()
    args = ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", screen, "-nolisten", "tcp"]
    if noreset:
        args.append("-noreset")
    xvfb = subprocess.Popen(args, pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_fd, 16)
        if not chunk:
            os.close(read_fd)
            raise RuntimeError("Xvfb did not start")
        number += chunk
    os.close(read_fd)
    return xvfb, ":" + number.decode().strip()
