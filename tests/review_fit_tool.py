#!/usr/bin/env python3
"""hirari_review_fit on a small review log, on bad logs, and on a player's history (read only)."""
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile

tool, data = sys.argv[1], sys.argv[2]
LAST = re.compile(r"^defaults: log loss \d+\.\d{4}, RMSE\(bins\) \d+\.\d{4}; "
                  r"fitted: log loss \d+\.\d{4}, RMSE\(bins\) \d+\.\d{4}$")
failures = []


def run(*args):
    return subprocess.run([tool, *args], capture_output=True, text=True, timeout=60)


def check_fitted(what, p):
    lines = p.stdout.strip().splitlines()
    if p.returncode != 0 or not lines or not LAST.match(lines[-1]):
        failures.append(f"{what}: exit {p.returncode}, output {p.stdout!r} {p.stderr!r}")
        return None
    weights = [l for l in lines if l.startswith("weights:")]
    if len(weights) != 1 or len(weights[0].split()) != 22:
        failures.append(f"{what}: expected one line of 21 weights: {p.stdout!r}")
    return [float(x) for x in re.findall(r"\d+\.\d+", lines[-1])]


losses = check_fitted("review log", run(os.path.join(data, "review_log.csv")))
if losses and not losses[2] < losses[0]:
    failures.append(f"review log: the fit should predict its own log better: {losses}")

with tempfile.TemporaryDirectory() as tmp:
    # (contents, the line the message must name)
    bad = [
        ("q,day,grade\nq1,0,3\n", 1),
        ("question,day,grade\nq1,0,3\nq1,1,5\n", 3),
        ("question,day,grade\nq1,0,3\nq1,two,3\n", 3),
        ("question,day,grade\nq1,0,3\nq1,1\n", 3),
        ("question,day,grade\nq1,4,3\nq2,2,3\n", 3),
        ("question,day,grade\n,0,3\n", 2),
    ]
    for i, (text, line) in enumerate(bad):
        path = os.path.join(tmp, f"bad{i}.csv")
        with open(path, "w") as f:
            f.write(text)
        p = run(path)
        if p.returncode != 2 or f"bad{i}.csv:{line}:" not in p.stderr:
            failures.append(f"bad log {text!r}: exit {p.returncode}, message {p.stderr!r}")
    p = run(os.path.join(tmp, "missing.csv"))
    if p.returncode != 2:
        failures.append(f"missing file: exit {p.returncode}")

    # A history of the previous version, read where it lies: not a byte of it changes and no
    # journal appears beside it.
    folder = os.path.join(tmp, "player")
    os.mkdir(folder)
    history = os.path.join(folder, "history.sqlite")
    shutil.copy(os.path.join(data, "history-v2.sqlite"), history)
    os.chmod(history, 0o444)
    before = hashlib.sha256(open(history, "rb").read()).hexdigest()
    check_fitted("history", run("--history", history))
    after = hashlib.sha256(open(history, "rb").read()).hexdigest()
    if before != after or sorted(os.listdir(folder)) != ["history.sqlite"]:
        failures.append(f"history: the file or its folder changed: {os.listdir(folder)}")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
