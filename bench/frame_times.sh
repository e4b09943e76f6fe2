#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Frame draw times of a real window under Xvfb: map 10, Red human and three computers whose
# turns are shown on the battlefield ("Computer turns: shown", fog of war off), so shells,
# smoke and flames build up on the screen as the battle goes on; Red ends each of its turns at
# once. Each game runs with --frame-times and is stopped after SECONDS_PLAYED; the builds
# given are run in turn, RUNS times each, in one Xvfb server.
#
#   bench/frame_times.sh GAME [GAME ...]
#
# A frame's time is its drawing and its presenting (the part spent handing the picture to the
# X server is shown too).
# Environment: SIZE (window pixels, default 1920x1080), SECONDS_PLAYED (default 60), RUNS
# (default 2), SEED (default 1). Prints, per build and run: frames, median / p90 / p99 of the
# draw, frames over 16.7 ms, the median of the first and of the last 10 s, and the longest frame
# (its steps and its draw together). The first frame, which loads the battle's pictures, is
# the start-up's and is left out.
set -euo pipefail

SIZE=${SIZE:-1920x1080}
[[ "$SIZE" =~ ^([0-9]+)x([0-9]+)$ ]] || { echo "frame_times.sh: SIZE is WIDTHxHEIGHT, not '$SIZE'" >&2; exit 2; }
if [[ "${1:-}" != "--inside-xvfb" ]]; then
    (($# > 0)) || { echo "usage: bench/frame_times.sh GAME [GAME ...]" >&2; exit 2; }
    command -v xvfb-run > /dev/null || { echo "frame_times.sh: needs xvfb-run (apt-get install xvfb)" >&2; exit 2; }
    w=$(( BASH_REMATCH[1] > 1280 ? BASH_REMATCH[1] : 1280 )) h=$(( BASH_REMATCH[2] > 720 ? BASH_REMATCH[2] : 720 ))
    exec xvfb-run -a -s "-screen 0 ${w}x${h}x24 -nolisten tcp" "$0" --inside-xvfb "$@"
fi
shift

SECONDS_PLAYED=${SECONDS_PLAYED:-60}
RUNS=${RUNS:-2}
SEED=${SEED:-1}
export SDL_AUDIODRIVER=dummy
work=$(mktemp -d /tmp/tarvoss-frames-XXXXXX)
trap 'rm -rf "$work"' EXIT
{
    echo "wait 1500"
    for ((i = 0; i < 1000; i++)); do echo "tap turnSymbol"; echo "wait 1000"; done
} > "$work/script"

# Reads a frame-times file: "frames median p90 p99 over first10 last10 longest".
figures() {
    grep -v '^#' "$1" | tail -n +2 | awk -v played="$SECONDS_PLAYED" '
        { shown = $4 + $5; d[NR] = shown; p[NR] = $5; if ($3 + shown > longest) longest = $3 + shown; if (shown > 1000 / 60) over++
          if ($1 < 10000) first[++nf] = shown; if ($1 >= (played - 10) * 1000) last[++nl] = shown }
        function sorted_rank(a, n, q,   i, j, v, k) {
            for (i = 2; i <= n; i++) { v = a[i]; for (j = i - 1; j >= 1 && a[j] > v; j--) a[j + 1] = a[j]; a[j + 1] = v }
            k = int(q * n); if (k < q * n) k++; if (k < 1) k = 1; return a[k] }
        END { n = NR; for (i = 1; i <= n; i++) all[i] = d[i]
              presented = sorted_rank(p, n, 0.5)
              med = sorted_rank(all, n, 0.5); p90 = all[int(0.9 * n) + (0.9 * n > int(0.9 * n))]
              p99 = all[int(0.99 * n) + (0.99 * n > int(0.99 * n))]
              printf "%d frames  median %.2f (present %.2f)  p90 %.2f  p99 %.2f ms  over 16.7 ms: %d  first 10 s %.2f  last 10 s %.2f ms  longest frame %.1f ms\n",
                     n, med, presented, p90, p99, over, sorted_rank(first, nf, 0.5), sorted_rank(last, nl, 0.5), longest }'
}

echo "window $SIZE, map 10, Red and three computers shown, seed $SEED, ${SECONDS_PLAYED} s; $(nproc) cores; load $(cut -d' ' -f1-3 /proc/loadavg)"
for ((run = 1; run <= RUNS; run++)); do
    for game in "$@"; do
        rm -rf "$work/data"
        mkdir -p "$work/data"
        echo 1 > "$work/data/computerTurns.data"
        "$game" --data-dir "$work/data" --screen-size "$SIZE" --renderer software --seed "$SEED" --skirmish 10 \
            --players HCCC --fog 0 --script "$work/script" --frame-times "$work/frames" > /dev/null 2>&1 &
        pid=$!
        sleep "$SECONDS_PLAYED"
        kill "$pid" 2> /dev/null || true
        wait "$pid" 2> /dev/null || true
        echo "$game run $run: $(figures "$work/frames")"
    done
done
