#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Measures, in a real window, how long a person waits between two of Red's turns while
the computers play behind their cover: map 10, Red human, three computers.

    xvfb-run -a python3 bench/turn_wait.py build/release/tarvoss [computer-speed]
"""
import json
import subprocess
import sys
import tempfile
import time


def main():
    binary = sys.argv[1]
    speed = sys.argv[2] if len(sys.argv) > 2 else "8"
    data = tempfile.mkdtemp(prefix="tarvoss-wait-")
    game = subprocess.Popen(
        [binary, "--nosound", "--seed", "5", "--data-dir", data, "--computer-speed", speed,
         "--skirmish", "10", "--players", "HCCC", "--script", "-"],
        stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)

    def ask(command):
        game.stdin.write(command + "\n")
        game.stdin.flush()

    def state():
        ask("dump -")
        return json.loads(game.stdout.readline())

    ask("wait 500")
    start = time.monotonic()
    ask("tap turnSymbol")  # Red ends its turn
    while True:
        ask("wait 100")
        s = state()
        names = {o["name"] for o in s["objects"]}
        if s["WhoseTurn"] == "Red" and "turnSymbolButton" in names:
            break
    waited = time.monotonic() - start
    ask("quit")
    game.wait(timeout=30)
    print(f"computer-speed {speed}: {waited:.1f} s of wall time between Red's turns")


if __name__ == "__main__":
    main()
