#!/bin/bash
# Allocations per frame of the real game counted at the C allocator from outside: the game run
# under LD_PRELOAD with bench/preload's counter (every malloc, calloc, realloc and aligned
# allocation of the process), headless, twice over the same input and a different length; the
# difference over the extra frames is the per-frame figure. Deterministic (the simulated clock),
# so one pair of runs a phase is enough.
#   menu idle   nobody taps: frames 600 to 1200 on the menu;
#   bot play    --autoplay 1 in the middle of its first level: from 2/5 to 9/10 of the frames the
#               level took (read from a first run);
#   bot level   the bot's play of level LEVEL (4 unless HH_BOT_LEVEL says; from a save the bot
#               made by winning the levels before it): from 2/5 of the level to a second after
#               its win, so its throws, baskets, knock-downs and the winning frame are counted.
# The second run's extra frames also leave more behind to tear down at exit: the figures
# include that, so they are upper bounds of what play makes. bench_frame_allocations counts
# frame by frame inside one process.
#
#     bash bench/frame_allocations.sh [BUILD_DIR [DATA_DIR]]     exit 1 when a phase allocates
set -euo pipefail
build=${1:-build/default}
data=${2:-}
game="$PWD/$build/hoophop"
counter="$PWD/$build/libhh_malloc_counter.so"
botLevel=${HH_BOT_LEVEL:-4}
[[ "$botLevel" =~ ^[0-9]{1,2}$ && "$botLevel" -ge 1 ]] || { echo "frame allocations: HH_BOT_LEVEL is a level number" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$work}
dataArgs=()
[[ -z "$data" ]] || dataArgs=(--data "$data")

# run ARGS...: the game headless in the work folder, its save and event log there; a save
# prepared beforehand (start.save) is copied in first, so every run starts from the same one.
run() {
    rm -f "$work/run.save" "$work/run.events"
    [[ ! -f "$work/start.save" ]] || cp "$work/start.save" "$work/run.save"
    (cd "$work" && "$@" --save "$work/run.save" --events "$work/run.events")
}

# count FRAMES ARGS...: the allocations of one whole run.
count() {
    local frames=$1
    shift
    HH_MALLOC_COUNT="$work/count" LD_PRELOAD="$counter" run "$game" --headless --quiet "${dataArgs[@]}" \
        --frames "$frames" "$@" >"$work/out" 2>&1 || true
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

# won ARGS...: the frames the bot's (last) level took.
won() { run "$game" --headless --quiet "${dataArgs[@]}" "$@" | sed -n 's/.* won in \([0-9]*\) frames.*/\1/p' | tail -1; }

level=$(won --autoplay 1)
[[ -n "$level" ]] || { echo "frame allocations: the bot did not win its level" >&2; exit 2; }
clean=0
per_frame "menu idle" 600 1200 || clean=1
per_frame "bot play" $((level * 2 / 5)) $((level * 9 / 10)) --autoplay 1 || clean=1

if ((botLevel > 1)); then
    run "$game" --headless --quiet "${dataArgs[@]}" --autoplay $((botLevel - 1)) >/dev/null
    cp "$work/run.save" "$work/start.save"
fi
level=$(won --autoplay 1)
[[ -n "$level" ]] || { echo "frame allocations: the bot did not win level $botLevel" >&2; exit 2; }
per_frame "bot level $botLevel" $((level * 2 / 5)) $((level + 60)) --autoplay 1 || clean=1
exit $clean
