#!/bin/bash
# Allocations per frame of the real game counted at the C allocator from outside: the game run
# under LD_PRELOAD with bench/preload's counter (every malloc, calloc, realloc and aligned
# allocation of the process), headless, twice over the same input and a different length; the
# difference over the extra frames is the per-frame figure. Deterministic (the simulated clock),
# so one pair of runs a phase is enough.
#   menu idle   nobody taps: frames 600 to 1200 on the menu;
#   bot play    --autoplay 1 in the middle of its first level: from 2/5 to 9/10 of the frames the
#               level took (read from a first run).
# The second run's extra frames also leave more behind to tear down at exit (thrown balls): the
# bot figure includes that, so it is an upper bound of what play makes. bench_frame_allocations
# counts frame by frame inside one process.
#
#     bash bench/frame_allocations.sh [BUILD_DIR]      exit 1 when a phase allocates
set -euo pipefail
build=${1:-build/default}
game="$PWD/$build/hoophop"
counter="$PWD/$build/libhh_malloc_counter.so"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$work}

# count FRAMES ARGS...: the allocations of one whole run.
count() {
    local frames=$1
    shift
    (cd "$work" && HH_MALLOC_COUNT="$work/count" LD_PRELOAD="$counter" "$game" --headless --quiet --frames "$frames" "$@" \
        >"$work/out" 2>&1) || true
    sed -n 's/^allocations //p' "$work/count"
}

per_frame() { # NAME A B ARGS...
    local name=$1 a=$2 b=$3
    shift 3
    local ca cb
    ca=$(count "$a" "$@")
    cb=$(count "$b" "$@")
    awk -v n="$name" -v a="$a" -v b="$b" -v ca="$ca" -v cb="$cb" \
        'BEGIN { printf "%-10s frames %5d..%-5d allocations %6d  per frame %.2f\n", n, a, b, cb - ca, (cb - ca) / (b - a) }'
    [[ "$ca" == "$cb" ]]
}

level=$(cd "$work" && "$game" --headless --quiet --autoplay 1 | sed -n 's/.* won in \([0-9]*\) frames.*/\1/p' | head -1)
[[ -n "$level" ]] || { echo "frame allocations: the bot did not win its level" >&2; exit 2; }
clean=0
per_frame "menu idle" 600 1200 || clean=1
per_frame "bot play" $((level * 2 / 5)) $((level * 9 / 10)) --autoplay 1 || clean=1
exit $clean
