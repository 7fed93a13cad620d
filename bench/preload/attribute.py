#!/usr/bin/env python3
"""Turns the allocation counter's backtraces into counts per source.

Reads the standard error of `HH_ALLOC_TRACE=1 bench_frame_allocations` (or of the game run under
LD_PRELOAD with HH_MALLOC_FRAMES and HH_MALLOC_TRACE=1, as `HH_ALLOC_TRACE_DIR=DIR
bench/frame_allocations.sh` does: one round, --round 1) and names, for every allocation, the
innermost function of our own code that asked for it (the first frame in engine/, game/, app/ or bench/ once the C
library, the C++ library and the counter are left out) and the outermost game-side caller that led
there. Frames are named with addr2line, inlined calls included, so the program must carry debug
information (the default preset does).

    HH_ALLOC_TRACE=1 build/default/bench_frame_allocations 2>trace.txt
    python3 bench/preload/attribute.py build/default/bench_frame_allocations trace.txt [--round N]

The bench marks each counted frame with "=== frame F (phase)"; a phase that comes back after
others starts a new round (the bench plays two, the second is the checked one: --round 2, the
default). Without frame marks every allocation counts in one phase, "run".
"""
import argparse
import collections
import os
import re
import subprocess
import sys

OWN = ("engine/", "game/", "app/", "bench/")
FRAME = re.compile(r"^=== frame (\d+) \((.*)\)$")
ADDRESS = re.compile(r"^(.*)\((.*)\)\[(0x[0-9a-f]+)\]$")


def read(path, want_round, want_frame):
    """Allocations as (phase, [(module, offset)]) in the chosen round (or frame)."""
    allocations, phase, rnd, seen, stack, frame = [], "run", 1, [], None, None
    with open(path, errors="replace") as f:
        for line in f:
            line = line.rstrip("\n")
            m = FRAME.match(line)
            if m:
                if stack is not None:
                    allocations.append((rnd, phase, stack, frame))
                    stack = None
                frame = int(m.group(1))
                if m.group(2) != phase:
                    if m.group(2) in seen:
                        rnd += 1
                        seen = []
                    seen.append(m.group(2))
                    phase = m.group(2)
                continue
            if line == "--- allocation":
                if stack is not None:
                    allocations.append((rnd, phase, stack, frame))
                stack = []
                continue
            m = ADDRESS.match(line)
            if m and stack is not None:
                module, symbol = m.group(1), m.group(2)
                offset = symbol[1:] if symbol.startswith("+") else None
                stack.append((module, int(offset, 16) if offset else None, symbol))
            elif stack is not None:
                allocations.append((rnd, phase, stack, frame))
                stack = None
    if stack is not None:
        allocations.append((rnd, phase, stack, frame))
    if want_frame is not None:
        return [(p, s) for r, p, s, f in allocations if f == want_frame]
    return [(p, s) for r, p, s, f in allocations if want_round is None or r == want_round]


def symbolise(binary, offsets):
    """offset -> [(function, file:line)], innermost inlined call first."""
    names = {}
    if not offsets:
        return names
    # A return address points after the call: look up the byte before it.
    query = "\n".join(hex(o - 1) for o in sorted(offsets))
    out = subprocess.run(["addr2line", "-f", "-C", "-i", "-a", "-e", binary], input=query, capture_output=True,
                         text=True, check=True).stdout.splitlines()
    current, i = None, 0
    while i < len(out):
        if out[i].startswith("0x"):
            current = int(out[i], 16) + 1
            names[current] = []
            i += 1
            continue
        function = out[i]
        where = out[i + 1] if i + 1 < len(out) else "??"
        names[current].append((function, where))
        i += 2
    return names


def own(where):
    path = where.split(" ")[0]
    for root in OWN:
        at = path.find("/" + root)
        if at >= 0:
            return path[at + 1:]
    return None


def short(function):
    function = re.sub(r"\(.*", "", function)
    return function.replace("hoophop::", "").replace("engine::", "")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("binary")
    parser.add_argument("trace")
    parser.add_argument("--round", type=int, default=2, help="the round to count (0: every round)")
    parser.add_argument("--frame", type=int, help="only this frame (its number in the marks)")
    parser.add_argument("--depth", type=int, default=1, help="own frames shown per source")
    args = parser.parse_args()
    allocations = read(args.trace, args.round or None, args.frame)
    base = os.path.basename(args.binary)
    offsets = {o for _, s in allocations for m, o, _ in s if o is not None and os.path.basename(m) == base}
    names = symbolise(args.binary, offsets)

    per = collections.defaultdict(collections.Counter)
    for phase, stack in allocations:
        chain = []
        for module, offset, symbol in stack:
            if offset is None or os.path.basename(module) != base:
                continue
            for function, where in names.get(offset, []):
                path = own(where)
                if path:
                    chain.append(f"{short(function)} ({path.split(' ')[0]})")
        if not chain:
            source = "outside our code: " + next((s for m, o, s in stack[2:] if s), "?")
        else:
            # Drop the bench's and the engine loop's own frames from the far end; keep the
            # innermost `depth` and the outermost caller in game/ code.
            inner = chain[:args.depth]
            outer = next((c for c in reversed(chain) if "(game/" in c), None)
            source = " <- ".join(inner) + (f"  [via {outer}]" if outer and outer not in inner else "")
        per[phase][source] += 1

    for phase, counts in per.items():
        print(f"{phase}: {sum(counts.values())} allocations")
        for source, n in counts.most_common():
            print(f"  {n:6d}  {source}")


if __name__ == "__main__":
    sys.exit(main())
