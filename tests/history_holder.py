#!/usr/bin/python3
"""Another program holding a SQLite file: runs the statements it is sent, one a line, on one
connection of its own, and answers each line with "ok" or "error: ..." once it is done.
"sleep MS" waits before the next line, so a lock can be let go while the game waits for it."""
import sqlite3
import sys
import time

db = sqlite3.connect(sys.argv[1], isolation_level=None, timeout=0)
for line in sys.stdin:
    line = line.strip()
    if not line:
        continue
    try:
        if line.startswith("sleep "):
            time.sleep(int(line.split()[1]) / 1000)
        else:
            db.execute(line).fetchall()
        print("ok", flush=True)
    except sqlite3.Error as e:
        print("error:", e, flush=True)
