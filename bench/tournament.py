#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Plays a table of battles headless, in parallel on the machine's cores, and prints win / loss /
undecided per map (or mission) and in total, with the average rounds and the wall time.

Each battle is one `tarvoss --headless --simulate --json` run. The side under test ("the
Veteran" by default) is every colour whose letter is V; a battle is a win when a V colour (or
its alliance) wins, a loss when another side wins, undecided when nobody has won within the
round limit (or the battle ended in a draw).

  bench/tournament.py --game build/release/tarvoss versus          # V against C, 12 maps x 10 seeds x 2 colourings
  bench/tournament.py --game build/release/tarvoss versus --difficulty 10
  bench/tournament.py --game build/release/tarvoss four --players VVVV --maps 1-9
  bench/tournament.py --game build/release/tarvoss campaign        # the Veteran as Red in missions 1-8
  bench/tournament.py --game build/release/tarvoss campaign --each battles.txt   # and each battle's verdict
"""
import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import time
from collections import defaultdict


def numbers(text):
    out = []
    for part in text.split(","):
        if "-" in part:
            lo, hi = part.split("-")
            out.extend(range(int(lo), int(hi) + 1))
        elif part:
            out.append(int(part))
    return out


def play(game, battle, max_rounds, timeout):
    args = [game, "--headless", "--simulate", "--json", "--max-rounds", str(max_rounds), "--seed", str(battle["seed"])]
    if "mission" in battle:
        args += ["--mission", str(battle["mission"]), "--players", battle["players"]]
    else:
        args += ["--skirmish", str(battle["map"]), "--players", battle["players"],
                 "--difficulty", str(battle["difficulty"])]
    try:
        run = subprocess.run(args, capture_output=True, text=True, timeout=timeout)
        result = json.loads(run.stdout.strip().splitlines()[-1])
    except (subprocess.TimeoutExpired, json.JSONDecodeError, IndexError) as e:
        return battle, {"winner": "none", "rounds": max_rounds, "error": str(e)}
    return battle, result


def verdict(battle, result):
    winner = result.get("winner", "none")
    if winner in ("none", "draw"):
        return "undecided"
    colours = result.get("colours", {})
    tested = [c for c, v in colours.items() if v.get("computer") == "Veteran"]
    if winner in colours:
        return "win" if winner in tested else "loss"
    # an alliance won
    return "win" if any(colours[c].get("team") == winner for c in tested) else "loss"


def table(args):
    battles = []
    if args.kind == "campaign":
        for mission in numbers(args.missions):
            for seed in numbers(args.seeds):
                battles.append({"key": "mission %d" % mission, "mission": mission, "seed": seed, "players": "VNNN"})
        return battles
    for m in numbers(args.maps):
        for seed in numbers(args.seeds):
            if args.kind == "versus":
                for players in ("VCNN", "CVNN"):
                    battles.append({"key": "map %d" % m, "map": m, "seed": seed, "players": players,
                                    "difficulty": args.difficulty})
            else:
                battles.append({"key": "map %d" % m, "map": m, "seed": seed, "players": args.players,
                                "difficulty": args.difficulty})
    return battles


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("kind", choices=["versus", "four", "campaign"])
    p.add_argument("--game", default="build/release/tarvoss")
    p.add_argument("--maps", default="1-12")
    p.add_argument("--missions", default="1-8")
    p.add_argument("--seeds", default="1-10")
    p.add_argument("--players", default="VVVV", help="for 'four': the letters of the four colours")
    p.add_argument("--difficulty", type=int, default=1)
    p.add_argument("--max-rounds", type=int, default=200)
    p.add_argument("--jobs", type=int, default=os.cpu_count())
    p.add_argument("--timeout", type=float, default=1800)
    p.add_argument("--each", metavar="FILE", help="also write one line per battle (its command-line choices, verdict, rounds)")
    args = p.parse_args()

    battles = table(args)
    start = time.time()
    rows = defaultdict(lambda: defaultdict(int))
    rounds = defaultdict(list)
    wins_by_seed = defaultdict(int)
    decided_in_time = 0
    each = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = [pool.submit(play, args.game, b, args.max_rounds, args.timeout) for b in battles]
        for f in concurrent.futures.as_completed(futures):
            battle, result = f.result()
            v = verdict(battle, result)
            rows[battle["key"]][v] += 1
            if v == "win":
                wins_by_seed[battle["seed"]] += 1
            rounds[battle["key"]].append(result.get("rounds", 0))
            if result.get("winner", "none") not in ("none", "draw"):
                decided_in_time += 1
            each.append((battle, v, result.get("rounds", 0)))
            if "error" in result:
                print("battle %s failed: %s" % (battle, result["error"]), file=sys.stderr)
    wall = time.time() - start
    if args.each:
        with open(args.each, "w") as out:
            for battle, v, played in sorted(each, key=lambda e: (e[0]["key"], e[0]["seed"], e[0]["players"])):
                where = ("--mission %d" % battle["mission"] if "mission" in battle
                         else "--skirmish %d --difficulty %d" % (battle["map"], battle["difficulty"]))
                out.write("%s --players %s --seed %d: %s in %d rounds\n" % (where, battle["players"], battle["seed"], v, played))

    total = defaultdict(int)
    print("%-11s %5s %5s %9s %7s" % ("", "win", "loss", "undecided", "rounds"))
    for key in sorted(rows, key=lambda k: int(k.split()[-1])):
        r = rows[key]
        avg = sum(rounds[key]) / len(rounds[key])
        print("%-11s %5d %5d %9d %7.1f" % (key, r["win"], r["loss"], r["undecided"], avg))
        for v in ("win", "loss", "undecided"):
            total[v] += r[v]
    n = len(battles)
    all_rounds = [x for v in rounds.values() for x in v]
    print("%-11s %5d %5d %9d %7.1f" % ("total", total["win"], total["loss"], total["undecided"],
                                        sum(all_rounds) / max(1, len(all_rounds))))
    print("battles %d: win %.0f %%, loss %.0f %%, undecided %.0f %%, decided within %d rounds %.0f %%; wall time %.0f s on %d jobs"
          % (n, 100.0 * total["win"] / n, 100.0 * total["loss"] / n, 100.0 * total["undecided"] / n,
             args.max_rounds, 100.0 * decided_in_time / n, wall, args.jobs))
    if args.kind == "campaign":
        seeds = numbers(args.seeds)
        print("missions won per seed: " + ", ".join("%d: %d" % (s, wins_by_seed[s]) for s in seeds))


if __name__ == "__main__":
    main()
