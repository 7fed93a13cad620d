#!/bin/bash
# Allocations per frame of the real game counted at the C allocator from outside: the game run
# under LD_PRELOAD with bench/preload's counter (every malloc, calloc, realloc and aligned
# allocation of the process), headless, one run a phase. The engine marks the end of each frame
# and the counter counts between the marks of frames A and B of that run, nothing before or
# after (HH_MALLOC_FRAMES). Deterministic (the simulated clock), so one run a phase is exact.
#   menu idle   nobody taps: frames 600 to 1200 on the menu;
#   bot play    --autoplay 1 in the middle of its first level: from 2/5 to 9/10 of the frames the
#               level took (read from a first run);
#   bot level   the bot's play of level LEVEL (4 unless HH_BOT_LEVEL says; from a save the bot
#               made by winning the levels before it): from 2/5 of the level to a second after
#               its win, so its throws, baskets, knock-downs and the winning frame are counted.
# HH_ALLOC_TRACE_DIR=DIR writes each phase's backtraces to DIR/PHASE.trace, for
#     python3 bench/preload/attribute.py BUILD/hoophop DIR/PHASE.trace --round 1
#
#     bash bench/frame_allocations.sh [BUILD_DIR [DATA_DIR]]     exit 1 when a phase allocates
set -euo pipefail
build=${1:-build/default}
data=${2:-}
game="$PWD/$build/hoophop"
counter="$PWD/$build/libhh_malloc_counter.so"
botLevel=${HH_BOT_LEVEL:-4}
[[ "$botLevel" =~ ^[0-9]{1,2}$ && "$botLevel" -ge 1 ]] || { echo "frame allocations: HH_BOT_LEVEL is a level number" >&2; exit 2; }
traceDir=${HH_ALLOC_TRACE_DIR:-}
[[ -z "$traceDir" || -d "$traceDir" ]] || { echo "frame allocations: HH_ALLOC_TRACE_DIR is a folder that exists" >&2; exit 2; }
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

# per_frame NAME A B ARGS...: one run of B frames, the allocations of frames A+1 to B counted.
per_frame() {
    local name=$1 a=$2 b=$3
    shift 3
    local err="$work/err" trace=() result
    if [[ -n "$traceDir" ]]; then
        err="$traceDir/${name// /-}.trace"
        trace=(HH_MALLOC_TRACE=1)
    fi
    rm -f "$work/count"
    run env HH_MALLOC_COUNT="$work/count" HH_MALLOC_FRAMES="$a..$b" "${trace[@]}" LD_PRELOAD="$counter" \
        "$game" --headless --quiet "${dataArgs[@]}" --frames "$b" "$@" >"$work/out" 2>"$err" || true
    result=$(sed -n "s/^frames $a\.\.$b allocations \([0-9]*\)$/\1/p" "$work/count" 2>/dev/null || true)
    if [[ -z "$result" ]]; then
        echo "frame allocations: $name: no count of frames $a..$b ($(cat "$work/count" 2>/dev/null || echo 'none written'))" >&2
        return 1
    fi
    awk -v n="$name" -v a="$a" -v b="$b" -v c="$result" \
        'BEGIN { printf "%-10s frames %5d..%-5d allocations %6d  per frame %.2f\n", n, a, b, c, c / (b - a) }'
    [[ "$result" == 0 ]]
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
