#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole-process figures of the game, in a window under Xvfb: the time from exec to the first
# painted frame, the peak resident memory (VmHWM of /proc/PID/status) and the CPU it takes
# (utime + stime of /proc/PID/stat) while it stands still; and the speed of a computer-only
# battle with --simulate, game time over wall time.
#
#   bench/measure.sh [GAME]      GAME defaults to build-bench/tarvoss or build/release/tarvoss
#
# Environment: RUNS (start-up runs, default 7), IDLE_S (seconds of CPU sampling, default 30;
# the kernel counts CPU time in 10 ms ticks), SIM_SEEDS (seeds of the simulation, default
# "1 2 3"), AUDIO (SDL audio driver, default dummy: the mixer plays the music as it would on a
# sound card), SIZE (the window's size in pixels, default 854x480; the Xvfb screen is made
# large enough for it), COMPUTERS_S (seconds of the four-computer battle, default 40),
# SKIP_SIM=1 (no simulation figures).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")

SIZE=${SIZE:-854x480}
[[ "$SIZE" =~ ^([0-9]+)x([0-9]+)$ ]] || { echo "measure.sh: SIZE is WIDTHxHEIGHT, not '$SIZE'" >&2; exit 2; }
screen_w=$(( BASH_REMATCH[1] > 1280 ? BASH_REMATCH[1] : 1280 ))
screen_h=$(( BASH_REMATCH[2] > 720 ? BASH_REMATCH[2] : 720 ))

# Everything below runs inside one Xvfb server.
if [[ "${1:-}" != "--inside-xvfb" ]]; then
    command -v xvfb-run > /dev/null || { echo "measure.sh: needs xvfb-run (apt-get install xvfb)" >&2; exit 2; }
    exec xvfb-run -a -s "-screen 0 ${screen_w}x${screen_h}x24 -nolisten tcp" "$0" --inside-xvfb "$@"
fi
shift

game=${1:-}
if [[ -z "$game" ]]; then
    for candidate in "$root/../build-bench/tarvoss" "$root/build-bench/tarvoss" "$root/build/release/tarvoss"; do
        if [[ -x "$candidate" ]]; then game=$candidate; break; fi
    done
fi
[[ -x "$game" ]] || { echo "measure.sh: no game binary (give its path)" >&2; exit 2; }
game=$(realpath "$game")

RUNS=${RUNS:-7}
IDLE_S=${IDLE_S:-30}
MENU_SETTLE_S=4    # the intro ends at 2.5 s
MAP1_SETTLE_S=17   # map 1's hints fade out over the first 15 s
SIM_SEEDS=${SIM_SEEDS:-"1 2 3"}
export SDL_AUDIODRIVER=${AUDIO:-dummy}
tick=$(getconf CLK_TCK)

work=$(mktemp -d /tmp/tarvoss-measure-XXXXXX)
pid=""
cleanup() {
    if [[ -n "$pid" ]]; then kill "$pid" 2> /dev/null || true; wait "$pid" 2> /dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

# Starts the game in the background with a fresh documents folder; sets pid.
start_game() {
    rm -rf "$work/data"
    "$game" --data-dir "$work/data" --screen-size "$SIZE" "$@" 2> "$work/stderr" > /dev/null &
    pid=$!
}

stop_game() {
    kill "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
    pid=""
}

cpu_ticks() {  # utime + stime of the process, in clock ticks
    local stat
    stat=$(< "/proc/$pid/stat")
    stat=${stat##*) }  # the fields after the command name
    read -r -a f <<< "$stat"
    echo $(( f[11] + f[12] ))  # fields 14 and 15 of the whole line
}

peak_kb() { awk '/^VmHWM:/ {print $2}' "/proc/$pid/status"; }

median() { sort -n | awk '{v[NR] = $1} END {if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# Time from exec to the first presented frame of the main menu, as the game reports it.
first_frame_ms() {
    local i times=()
    for ((i = 0; i < RUNS; i++)); do
        TARVOSS_REPORT_FIRST_FRAME=1 start_game
        local waited=0
        until grep -q "first frame presented" "$work/stderr"; do
            sleep 0.05
            waited=$((waited + 1))
            if ((waited > 200)); then echo "measure.sh: no first frame within 10 s" >&2; cat "$work/stderr" >&2; exit 1; fi
        done
        times+=("$(sed -n 's/.*presented \([0-9.]*\) ms.*/\1/p' "$work/stderr")")
        stop_game
    done
    printf '%s\n' "${times[@]}" | median
}

# Starts the game with the given options, lets it settle for $1 seconds, samples its CPU over
# IDLE_S seconds and reports "cpu% peakMB".
idle_figures() {
    local settle=$1
    shift
    start_game "$@"
    sleep "$settle"
    local before after
    before=$(cpu_ticks)
    sleep "$IDLE_S"
    after=$(cpu_ticks)
    local peak
    peak=$(peak_kb)
    stop_game
    awk -v t=$((after - before)) -v hz="$tick" -v s="$IDLE_S" -v kb="$peak" \
        'BEGIN {printf "%.2f %.1f\n", 100 * t / hz / s, kb / 1024}'
}

# A battle played on for a while, for its peak memory in MB.
battle_peak_mb() {
    local seconds=$1
    shift
    start_game "$@"
    sleep "$seconds"
    local peak
    peak=$(peak_kb)
    stop_game
    awk -v kb="$peak" 'BEGIN {printf "%.1f\n", kb / 1024}'
}

# Game time over wall time of a computer-only battle on map 10, played to its end.
simulation_speed() {
    local seed ratios=()
    for seed in $SIM_SEEDS; do
        local start end json game_ms
        start=$(date +%s%N)
        json=$("$game" --simulate --skirmish 10 --players CCCC --seed "$seed" --json --data-dir "$work/sim")
        end=$(date +%s%N)
        game_ms=$(sed -n 's/.*"gameTimeMs":\([0-9]*\).*/\1/p' <<< "$json")
        local rounds
        rounds=$(sed -n 's/.*"rounds":\([0-9]*\).*/\1/p' <<< "$json")
        local ratio
        ratio=$(awk -v g="$game_ms" -v w=$(((end - start) / 1000000)) 'BEGIN {printf "%.0f", g / w}')
        echo "  seed $seed: $rounds rounds, $((game_ms / 1000)) s of game time in $(((end - start) / 1000000)) ms: ${ratio} x real time" >&2
        ratios+=("$ratio")
    done
    printf '%s\n' "${ratios[@]}" | median
}

echo "game: $game"
echo "audio driver: $SDL_AUDIODRIVER; window $SIZE; $(nproc) cores; load $(cut -d' ' -f1-3 /proc/loadavg)"

echo "first painted main-menu frame (median of $RUNS): $(first_frame_ms) ms after exec   (target <= 150)"

read -r cpu peak <<< "$(idle_figures "$MENU_SETTLE_S")"
echo "main menu, idle after its intro: CPU ${cpu} % of one core (target <= 1), peak memory ${peak} MB (target <= 30)"

read -r cpu peak <<< "$(idle_figures "$MAP1_SETTLE_S" --skirmish 1 --players HCNN)"
echo "map 1, a human's turn, nothing moving: CPU ${cpu} % of one core (target <= 3), peak memory ${peak} MB"

echo "map 10 battle, four humans, Red's turn: peak memory $(battle_peak_mb 8 --skirmish 10 --players HHHH) MB (target <= 60)"
echo "map 10 battle, four computers, ${COMPUTERS_S:-40} s: peak memory $(battle_peak_mb "${COMPUTERS_S:-40}" --skirmish 10 --players CCCC) MB (target <= 60)"

if [[ "${SKIP_SIM:-0}" != 1 ]]; then
    echo "computer-only battle on map 10 with --simulate:"
    echo "  median: $(simulation_speed) x real time (target >= 300)"
fi
