#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Many online battles at once through one nats-server, or through a three-node cluster with a
node killed in the middle.

    bench/online_load.py --load build/bench/bench/tarvoss_online_load --games 200 --workers 5
    bench/online_load.py --load ... --games 50 --workers 5 --cluster --kill-after 60

It starts the server(s) on free loopback ports with their stores in a temporary folder, runs
--workers processes of tarvoss_online_load (each with its share of the games: two clients a
game, each its own Game and connection) and sums up what they print: games finished with every
hash agreed, the time from publishing an input event to the other client having played its
step (p50, p99), the clients' CPU, and the server's CPU and peak memory read from /proc.
"""
import argparse
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def proc_cpu_s(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def proc_peak_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024
    return 0.0


class Node:
    def __init__(self, root, index, cluster_ports=None):
        self.index = index
        self.port = free_port()
        self.http = free_port()
        self.dir = os.path.join(root, f"node{index}")
        os.makedirs(self.dir)
        args = ["nats-server", "--jetstream", "--store_dir", self.dir, "--addr", "127.0.0.1",
                "--port", str(self.port), "--http_port", str(self.http), "--server_name", f"n{index}",
                "--log", os.path.join(self.dir, "server.log")]
        if cluster_ports:
            routes = ",".join(f"nats://127.0.0.1:{p}" for i, p in enumerate(cluster_ports) if i != index)
            args += ["--cluster_name", "tarvoss", "--cluster", f"nats://127.0.0.1:{cluster_ports[index]}",
                     "--routes", routes]
        self.proc = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.cpu_s = None
        self.peak_mb = None

    @property
    def url(self):
        return f"nats://127.0.0.1:{self.port}"

    def healthy(self):
        try:
            with urllib.request.urlopen(f"http://127.0.0.1:{self.http}/healthz", timeout=1) as r:
                return b"ok" in r.read()
        except OSError:
            return False

    def jsz(self):
        try:
            with urllib.request.urlopen(f"http://127.0.0.1:{self.http}/jsz", timeout=2) as r:
                return json.loads(r.read())
        except (OSError, ValueError):
            return {}

    def sample(self):
        if self.proc.poll() is None:
            self.cpu_s = proc_cpu_s(self.proc.pid)
            self.peak_mb = proc_peak_mb(self.proc.pid)

    def stop(self, sig=signal.SIGTERM):
        self.sample()
        if self.proc.poll() is None:
            self.proc.send_signal(sig)
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


def percentile(values, p):
    if not values:
        return 0.0
    values = sorted(values)
    return values[min(len(values) - 1, int(p * len(values)))]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--load", required=True, help="the tarvoss_online_load program")
    ap.add_argument("--games", type=int, default=10)
    ap.add_argument("--workers", type=int, default=1, help="processes the games are shared out to")
    ap.add_argument("--speed", type=float, default=1.0, help="game time over wall time of every client")
    ap.add_argument("--threads", type=int, default=1, help="threads each worker steps its games on")
    ap.add_argument("--map", type=int, default=11)
    ap.add_argument("--limit-s", type=int, default=1800)
    ap.add_argument("--cluster", action="store_true", help="three nodes, streams and buckets on all three")
    ap.add_argument("--kill-after", type=float, default=0, help="kill one node this many seconds into play")
    ap.add_argument("--probe", type=int, default=0,
                    help="the first worker plays only this many of the games, so that its clients wait for no others:"
                         " its times are given apart")
    ap.add_argument("--parts", action="store_true",
                    help="time the parts of each event's way too (each connection wrapped, a thread per stream read)")
    ap.add_argument("--kill-node", type=int, default=-1, help="which node (default: the meta leader)")
    args = ap.parse_args()

    root = tempfile.mkdtemp(prefix="tarvoss-load-")
    nodes = []
    try:
        if args.cluster:
            cluster_ports = [free_port() for _ in range(3)]
            nodes = [Node(root, i, cluster_ports) for i in range(3)]
        else:
            nodes = [Node(root, 0)]
        deadline = time.time() + 60
        while not all(n.healthy() for n in nodes):
            if time.time() > deadline:
                sys.exit("the server(s) did not get ready")
            time.sleep(0.2)
        urls = ",".join(n.url for n in nodes)

        # An online client writes its record once, among the replays at the battle's end (with an
        # fsync); in memory, so that one client's wait for the disk does not hold up the others.
        env = dict(os.environ)
        if os.access("/dev/shm", os.W_OK):
            env["TMPDIR"] = "/dev/shm"
        rest, others = args.games - args.probe, args.workers - (1 if args.probe else 0)
        per = [rest // others + (1 if i < rest % others else 0) for i in range(others)]
        if args.probe:
            per = [args.probe] + per
        began = time.time()
        workers = []
        for i, games in enumerate(per):
            if games == 0:
                continue
            cmd = [args.load, "--server", urls, "--games", str(games), "--prefix", f"w{i}",
                   "--speed", str(args.speed), "--map", str(args.map), "--limit-s", str(args.limit_s),
                   "--seed", str(i + 1), "--threads", str(min(args.threads, games))]
            if args.parts:
                cmd += ["--parts", "1"]
            workers.append(subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=env))

        killed = None
        if args.kill_after > 0:
            def kill_later():
                nonlocal killed
                time.sleep(args.kill_after)
                index = args.kill_node
                if index < 0:
                    leader = nodes[0].jsz().get("meta_cluster", {}).get("leader", "n0")
                    index = int(leader[1:]) if leader.startswith("n") else 0
                node = nodes[index]
                node.stop(signal.SIGKILL)
                killed = (node.index, time.time() - began)
                print(f"killed node n{node.index} ({node.url}) {killed[1]:.1f} s in", file=sys.stderr, flush=True)
            threading.Thread(target=kill_later, daemon=True).start()

        results, errors = [], []
        for w in workers:
            out, err = w.communicate()
            errors += [line for line in err.splitlines() if line.strip()]
            for line in out.splitlines():
                if line.startswith("{"):
                    results.append(json.loads(line))
        wall = time.time() - began
        for n in nodes:
            n.sample()
    finally:
        for n in nodes:
            n.stop()
        shutil.rmtree(root, ignore_errors=True)

    latencies = [x for r in results for x in r["latencies_ms"]]
    summary = {
        "games": sum(r["games"] for r in results),
        "finished": sum(r["finished"] for r in results),
        "agreed": sum(r["agreed"] for r in results),
        "events": len(latencies),
        "p50_ms": round(percentile(latencies, 0.50), 2),
        "p99_ms": round(percentile(latencies, 0.99), 2),
        "max_ms": round(max(latencies, default=0), 1),
        # How long a worker took to go once over all its clients: what a client may wait for its turn.
        "worker_round_p99_ms": round(max((r.get("round_p99_ms", 0) for r in results), default=0), 1),
        "game_steps": sum(r["steps"] for r in results),
        "client_cpu_s": round(sum(r["cpu_s"] for r in results), 1),
        "client_setup_s": round(max((r["setup_s"] for r in results), default=0), 1),
        # Processor time of one client's frame (its steps, its network work and its stand-in's play).
        "client_frame_cpu_us": round(sum(r.get("client_frame_cpu_us", 0) * r.get("frames", 0) for r in results) /
                                     max(1, sum(r.get("frames", 0) for r in results)), 1),
        "client_threads": [r.get("threads", 0) for r in results],
        "client_peak_rss_mb": round(max((r["peak_rss_kb"] for r in results), default=0) / 1024, 1),
        "wall_s": round(wall, 1),
        "servers": [{"node": f"n{n.index}", "cpu_s": round(n.cpu_s or 0, 1),
                     "cpu_pct_of_core": round(100 * (n.cpu_s or 0) / wall, 1),
                     "peak_rss_mb": round(n.peak_mb or 0, 1)} for n in nodes],
    }
    probes = [r for r in results if r.get("prefix") == "w0"]
    if args.probe and probes:
        probe = probes[0]["latencies_ms"]
        summary["probe"] = {"games": probes[0]["games"], "events": len(probe),
                            "p50_ms": round(percentile(probe, 0.50), 2), "p99_ms": round(percentile(probe, 0.99), 2)}
    if args.parts:
        # Per worker, p50 / p99 / max in ms of each part: given to the connection, through the
        # server to the receiver's connection, waiting there for its battle to look, waiting for the step.
        summary["parts"] = {r["prefix"]: r.get("parts", {}) for r in results}
    if killed:
        summary["killed"] = {"node": f"n{killed[0]}", "at_s": round(killed[1], 1)}
    print(json.dumps(summary, indent=1))
    for line in errors[:40]:
        print("worker: " + line, file=sys.stderr)
    return 0 if summary["agreed"] == summary["games"] and summary["games"] == args.games else 1


if __name__ == "__main__":
    sys.exit(main())
