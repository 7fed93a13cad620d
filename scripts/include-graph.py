#!/usr/bin/env python3
"""Prints the module include graph of the tree, read from its #include lines, and fails on a cycle.

A module is what the build makes a library of: a folder under engine/ (engine/core,
engine/physics, ...), game/ and app/. With --game-folders the folders of game/ are modules of
their own, to show how the game's parts lean on each other: they are one library, so nothing
in the build keeps them apart, and this check does instead. Each folder stands on a floor of
GAME_FLOORS and includes only its own floor and those under it; an include from a lower floor
to a higher one fails, and so does a folder of game/ that has no floor. An edge A -> B means
some file of A includes a header of B; the files behind each edge are
listed with --files. Exit code 0 when the graph has no cycle, 1 when it has one (the cycle is
printed), 2 when the tree cannot be read. Three more faults fail it: engine/ including game/ or
app/, a header under some module's detail/ folder included from outside that module, and an
engine module whose libraries in CMakeLists.txt (hh_module(NAME DEPS hh_...)) are not exactly
the modules it includes (hh_log is engine/core's log).

With --app-seam it reads app/ alone instead: every game header an app file includes, how many
include lines name it and from which files, and the totals; it fails when app/ includes a game
header past APP_SEAM (the seam, game/GameSeam.h, and the game's tools, game/tools/).

    python3 scripts/include-graph.py [--root DIR] [--files] [--dot] [--game-folders]
    python3 scripts/include-graph.py [--root DIR] [--files] --app-seam
    python3 scripts/include-graph.py --self-test   (each fault in a small tree of its own)
"""
import argparse
import contextlib
import io
import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCES = (".h", ".hpp", ".cpp")
TOP = ("engine", "game", "app")

# The floors of game/, lowest first. The foundation (channels, base kinds, helpers, constants)
# stands on the engine alone; the level's pieces and authored data on it; the actors of play
# (player, enemies, hoops) on those; play's controllers (the level build, the camera) on the
# actors; feedback and services beside the interface that shows them; the screens and their
# flow above all of those; the tools (the bot, the screenshot tour, the content and level
# checks, the screenshot sizes) look at the whole game from above; "game" is the folder's own
# files, the seam that gathers every folder's kinds.
GAME_FLOORS = ("game/foundation", "game/level", "game/combat", "game/play", "game/feedback", "game/services",
               "game/ui", "game/tools", "game")

# What app/ may include of the game: the seam, and the game's tools that the app's modes run.
APP_SEAM = ("game/GameSeam.h", "game/tools/")


def module_of(path, game_folders=False):
    """The module a repository-relative path belongs to, or None outside the modules."""
    parts = path.split("/")
    if parts[0] == "app":
        return "app"
    if parts[0] == "game" and len(parts) >= 2:
        return "game/" + parts[1] if game_folders and len(parts) >= 3 else "game"
    if parts[0] == "engine" and len(parts) >= 3:
        return "engine/" + parts[1]
    return None


def read_graph(root, game_folders=False):
    edges = {}  # (from, to) -> sorted list of "file -> header"
    modules = set()
    private = []  # "file -> header" for a detail/ header reached from another module
    for top in TOP:
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if not name.endswith(SOURCES):
                    continue
                full = os.path.join(folder, name)
                rel = os.path.relpath(full, root).replace(os.sep, "/")
                source = module_of(rel, game_folders)
                if source is None:
                    continue
                modules.add(source)
                with open(full, encoding="utf-8", errors="replace") as f:
                    for line in f:
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = module_of(m.group(1), game_folders)
                        if target is None or target == source:
                            continue
                        if "/detail/" in m.group(1) and module_of(m.group(1)) != module_of(rel):
                            private.append(rel + " -> " + m.group(1))
                        edges.setdefault((source, target), []).append(rel + " -> " + m.group(1))
    return modules, edges, private


def cmake_deps(root):
    """engine module -> the engine modules its hh_module line links, or None without the file."""
    path = os.path.join(root, "CMakeLists.txt")
    if not os.path.isfile(path):
        return None
    with open(path, encoding="utf-8") as f:
        text = f.read()
    deps = {}
    for name, args in re.findall(r"^\s*hh_module\(\s*(\w+)([^)]*)\)", text, re.M):
        linked = set()
        for word in args.split():
            if word.startswith("hh_"):
                linked.add("engine/" + ("core" if word == "hh_log" else word[3:]))
        linked.discard("engine/" + name)
        deps["engine/" + name] = linked
    return deps


def find_cycle(modules, edges):
    """One cycle as a list of modules (first == last), or None."""
    out = {m: sorted(t for (s, t) in edges if s == m) for m in modules}
    state = {m: 0 for m in modules}  # 0 new, 1 on the path, 2 done
    path = []

    def visit(m):
        state[m] = 1
        path.append(m)
        for n in out.get(m, []):
            if state.get(n, 0) == 1:
                return path[path.index(n):] + [n]
            if state.get(n, 0) == 0:
                found = visit(n)
                if found:
                    return found
        path.pop()
        state[m] = 2
        return None

    for m in sorted(modules):
        if state[m] == 0:
            found = visit(m)
            if found:
                return found
    return None


# Small trees, each with one fault or none: the files (path -> #include targets) and CMake lines.
SELF_TESTS = [
    ("clean", 0, {"engine/core/A.h": [], "engine/time/T.h": ["engine/core/A.h"], "game/G.h": ["engine/time/T.h"]},
     "hh_module(core DEPS)\nhh_module(time DEPS hh_core)\n"),
    ("cycle", 1, {"engine/core/A.h": ["engine/time/T.h"], "engine/time/T.h": ["engine/core/A.h"]},
     "hh_module(core DEPS hh_time)\nhh_module(time DEPS hh_core)\n"),
    ("engine includes the game", 1, {"engine/core/A.h": ["game/flow/G.h"], "game/flow/G.h": []},
     "hh_module(core DEPS)\n"),
    ("detail header outside its module", 1,
     {"engine/physics/detail/B.h": [], "engine/physics/P.h": [], "game/combat/C.h": ["engine/physics/detail/B.h"]},
     "hh_module(physics DEPS)\n"),
    ("include not linked", 1, {"engine/core/A.h": [], "engine/time/T.h": ["engine/core/A.h"]},
     "hh_module(core DEPS)\nhh_module(time DEPS)\n"),
    ("link not included", 1, {"engine/core/A.h": [], "engine/time/T.h": []},
     "hh_module(core DEPS)\nhh_module(time DEPS hh_core)\n"),
    ("game floors: downward includes", 0,
     {"game/low/A.h": [], "game/high/B.h": ["game/low/A.h"], "game/S.cpp": ["game/high/B.h"]}, ""),
    ("game floors: an upward include", 1, {"game/low/A.h": ["game/high/B.h"], "game/high/B.h": []}, ""),
    ("game floors: a folder with no floor", 1, {"game/low/A.h": [], "game/loose/L.h": ["game/low/A.h"]}, ""),
    ("app seam: through the seam and the tools", 0,
     {"game/Seam.h": [], "game/tools/Bot.h": ["game/low/A.h"], "game/low/A.h": [],
      "app/Mode.cpp": ["game/Seam.h", "game/tools/Bot.h", "engine/core/A.h"]}, ""),
    ("app seam: a game header past the seam", 1,
     {"game/Seam.h": [], "game/low/A.h": [], "app/Mode.cpp": ["game/Seam.h", "game/low/A.h"]}, ""),
]
SELF_TEST_FLOORS = ("game/low", "game/high", "game")
SELF_TEST_SEAM = ("game/Seam.h", "game/tools/")


def self_test():
    failures = 0
    for name, expected, files, cmake in SELF_TESTS:
        with tempfile.TemporaryDirectory() as root:
            for path, includes in files.items():
                os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                    f.writelines(f'#include "{i}"\n' for i in includes)
            os.makedirs(os.path.join(root, "engine"), exist_ok=True)
            with open(os.path.join(root, "CMakeLists.txt"), "w", encoding="utf-8") as f:
                f.write(cmake)
            sink = io.StringIO()
            with contextlib.redirect_stdout(sink), contextlib.redirect_stderr(sink):
                if name.startswith("app seam"):
                    got = app_seam(root, files=False, seam=SELF_TEST_SEAM)
                else:
                    got = check(root, game_folders=name.startswith("game floors"), files=False, dot=False,
                                floors=SELF_TEST_FLOORS)
        verdict = "ok" if got == expected else "WRONG"
        failures += got != expected
        print(f"self-test {verdict}: {name}: exit {got}, expected {expected}")
    return 1 if failures else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    parser.add_argument("--files", action="store_true", help="list the includes behind each edge")
    parser.add_argument("--dot", action="store_true", help="print the graph in Graphviz form")
    parser.add_argument("--game-folders", action="store_true", help="one module per folder of game/")
    parser.add_argument("--app-seam", action="store_true", help="the game headers app/ includes, and only the seam's")
    parser.add_argument("--self-test", action="store_true", help="check that each fault is caught")
    args = parser.parse_args()
    if args.self_test:
        return self_test()
    if args.app_seam:
        return app_seam(os.path.abspath(args.root), args.files)
    return check(os.path.abspath(args.root), args.game_folders, args.files, args.dot)


def app_seam(root, files, seam=APP_SEAM):
    """Lists the game headers app/ includes; 1 when one of them is past the seam."""
    if not os.path.isdir(os.path.join(root, "app")):
        print(f"include-graph: no app/ folder under {root}", file=sys.stderr)
        return 2
    behind = {}  # game header -> the app files that include it, once per include line
    for folder, _, names in os.walk(os.path.join(root, "app")):
        for name in sorted(names):
            if not name.endswith(SOURCES):
                continue
            full = os.path.join(folder, name)
            rel = os.path.relpath(full, root).replace(os.sep, "/")
            with open(full, encoding="utf-8", errors="replace") as f:
                for line in f:
                    m = INCLUDE.match(line)
                    if m and m.group(1).startswith("game/"):
                        behind.setdefault(m.group(1), []).append(rel)
    inside = lambda header: any(header == s or (s.endswith("/") and header.startswith(s)) for s in seam)
    for header in sorted(behind):
        print(f"app -> {header}: {len(behind[header])} line(s){'' if inside(header) else '  PAST THE SEAM'}")
        if files:
            for rel in sorted(behind[header]):
                print(f"    {rel}")
    lines = sum(len(v) for v in behind.values())
    sources = len({rel for v in behind.values() for rel in v})
    print(f"include-graph: app/ includes game headers on {lines} line(s) in {sources} file(s), {len(behind)} header(s)")
    past = sorted(h for h in behind if not inside(h))
    for header in past:
        print(f"include-graph: app/ includes {header}: it reaches the game through {', '.join(seam)} only",
              file=sys.stderr)
        for rel in sorted(set(behind[header])):
            print(f"    {rel} -> {header}", file=sys.stderr)
    return 1 if past else 0


def floor_faults(modules, edges, floors):
    """Messages for each game folder without a floor and each include from a floor to a higher one."""
    level = {m: i for i, m in enumerate(floors)}
    faults = []
    for m in sorted(x for x in modules if x.startswith("game") and x not in level):
        faults.append((f"{m} stands on no floor: add it to GAME_FLOORS in scripts/include-graph.py", []))
    for (s, t) in sorted(edges):
        if s in level and t in level and level[s] < level[t]:
            faults.append((f"{s} includes {t}, a floor above it", edges[(s, t)]))
    return faults


def check(root, game_folders, files, dot, floors=GAME_FLOORS):
    if not os.path.isdir(os.path.join(root, "engine")):
        print(f"include-graph: no engine/ folder under {root}", file=sys.stderr)
        return 2
    modules, edges, private = read_graph(root, game_folders)
    targets = lambda m: sorted(t for (s, t) in edges if s == m)
    if dot:
        print("digraph modules {")
        for (s, t) in sorted(edges):
            print(f'  "{s}" -> "{t}";')
        print("}")
    else:
        for m in sorted(modules):
            print(f"{m} -> {', '.join(targets(m)) or '(nothing)'}")
            if files:
                for t in targets(m):
                    for e in edges[(m, t)]:
                        print(f"    {e}")
    upward = sorted((s, t) for (s, t) in edges if s.startswith("engine/") and not t.startswith("engine/"))
    failed = False
    for s, t in upward:
        print(f"include-graph: {s} includes {t}: the engine never includes the game", file=sys.stderr)
        for e in edges[(s, t)]:
            print(f"    {e}", file=sys.stderr)
        failed = True
    linked = cmake_deps(root)
    for m in sorted(linked or {}):
        included = {t for (s, t) in edges if s == m and t.startswith("engine/")}
        for t in sorted(included - linked[m]):
            print(f"include-graph: {m} includes {t} but CMakeLists.txt does not link it", file=sys.stderr)
            failed = True
        for t in sorted(linked[m] - included):
            print(f"include-graph: {m} links {t} in CMakeLists.txt but includes nothing of it", file=sys.stderr)
            failed = True
    for e in private:
        print(f"include-graph: {e}: a detail/ header is private to its module", file=sys.stderr)
        failed = True
    if game_folders:
        for message, behind in floor_faults(modules, edges, floors):
            print(f"include-graph: {message}", file=sys.stderr)
            for e in behind:
                print(f"    {e}", file=sys.stderr)
            failed = True
    cycle = find_cycle(modules, edges)
    if cycle:
        print("include-graph: CYCLE " + " -> ".join(cycle), file=sys.stderr)
        for a, b in zip(cycle, cycle[1:]):
            for e in edges[(a, b)]:
                print(f"    {e}", file=sys.stderr)
        failed = True
    if not failed and not cycle:
        print(f"include-graph: {len(modules)} modules, {len(edges)} edges, no cycle")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
