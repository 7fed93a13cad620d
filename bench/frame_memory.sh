#!/bin/bash
# Resident memory of the game over FRAMES frames of play (the bot playing, a throwaway save)
# beside the bare GL loop over as many frames on the same surface, sampled every 0.25 s, RUNS
# times in turn (game, bare, game, bare, ...); the last lines give each peak and their ratio as
# minimum / median / maximum over the runs.
# "Flat" reads as: the last quarter's median no higher than the second quarter's (start-up is
# left out) by more than a few MiB. The surface is SDL's choice: run with SDL_VIDEODRIVER=offscreen,
# or with DISPLAY set for a real window.
#
#     bash bench/frame_memory.sh [BUILD_DIR] [FRAMES] [RUNS]     (RUNS defaults to 3)
set -euo pipefail
build=${1:-build/default}
frames=${2:-10000}
runs=${3:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$work}

# sample NAME CMD...: runs CMD, writes "seconds kib" lines to $work/NAME.rss.
sample() {
    local name=$1
    shift
    "$@" >"$work/$name.out" 2>&1 &
    local pid=$! t0
    t0=$(date +%s.%N)
    : >"$work/$name.rss"
    while kill -0 "$pid" 2>/dev/null; do
        awk -v t="$(date +%s.%N)" -v t0="$t0" '/^VmRSS/ {printf "%.2f %d\n", t - t0, $2}' \
            "/proc/$pid/status" >>"$work/$name.rss" 2>/dev/null || true
        sleep 0.25
    done
    if ! wait "$pid"; then
        echo "$name failed:" >&2
        cat "$work/$name.out" >&2
        exit 1
    fi
}

summary() {
    sort -n -k1 "$work/$1.rss" | awk -v name="$1" '
        { t[NR] = $1; r[NR] = $2 / 1024; if (r[NR] > peak) peak = r[NR] }
        function median(a, b,   n, i, j, tmp, v) {
            n = 0; for (i = a; i <= b; i++) v[++n] = r[i]
            for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { tmp = v[j]; v[j] = v[j - 1]; v[j - 1] = tmp }
            return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
        }
        END {
            q = int(NR / 4); if (q < 1) q = 1
            printf "%-5s %7d %8.1f %12.1f %12.1f %9.1f\n", name, NR, t[NR], median(q + 1, 2 * q), median(NR - q + 1, NR), peak
        }'
}

echo "surface: ${SDL_VIDEODRIVER:-window on ${DISPLAY:-?}}; $frames frames; MiB"
printf "%-5s %7s %8s %12s %12s %9s\n" run samples seconds "2nd quarter" "last quarter" peak
: >"$work/peaks"
for ((i = 1; i <= runs; i++)); do
    # A fresh save each run, so every run plays the same levels.
    rm -f "$work/save.json" "$work/events.jsonl"
    sample game "$build/hoophop" --frames "$frames" --autoplay 1000 --save "$work/save.json" --events "$work/events.jsonl"
    sample bare "$build/bench_bare_gl_loop" "$frames"
    summary game
    summary bare
    awk 'FNR == 1 { f++ } { if ($2 > p[f]) p[f] = $2 } END { printf "%.1f %.1f %.3f\n", p[1] / 1024, p[2] / 1024, p[1] / p[2] }' \
        "$work/game.rss" "$work/bare.rss" >>"$work/peaks"
done
# One column of the peaks file as "min / median / max".
spread() {
    sort -n -k"$1" "$work/peaks" | awk -v k="$1" -v f="$2" '
        { v[NR] = $k }
        END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf f " / " f " / " f, v[1], m, v[NR] }'
}
echo "over $runs runs, min / median / max:"
echo "  game peak $(spread 1 %.1f) MiB; bare peak $(spread 2 %.1f) MiB; ratio game/bare $(spread 3 %.2f)"
