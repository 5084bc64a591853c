#!/usr/bin/env python3
"""Checks which source folder may include which, as the architecture draws it.

Arrows point down only: the game's folders stand on platform/, desktop/ stands on platform/,
app/ stands on everything. Inside platform/ the engine core includes nothing else of ours, and no
two folders include each other, directly or round a loop. The game's folders stand in one order
(GAME_ORDER, drawn in docs/ARCHITECTURE.md): each may include only those before it. Only desktop/
and app/ may include SDL, GL, ImGui or OpenAL, so the game runs headless.

Prints every offending include with its file and line and exits 1; exits 0 when all hold.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SRC = ROOT / "src"
# The game's folders, lowest first: a folder may include only the folders before it.
GAME_ORDER = [
    "tags",      # tag names, shared by every folder that compares them
    "profile",   # the player's saved profile: keys, cars owned, prizes
    "settings",  # quality presets and the settings panels
    "vehicle",   # the cars: controller, input, effects, spawning
    "ai",        # opponents and traffic
    "race",      # the race kinds, results and rules the track reports to the level
    "track",     # the race triggers: finish lines, laps, the rally clock
    "drift",     # the drift map's scorer
    "ads",       # the drift map's advertising
    "coins",     # coins that pay money or a bonus
    "level",     # the open map's level controller
    "replay",    # recorded runs: the file, the recorder, re-simulation
    "ghost",     # the ghost car of the best run and its splits
    "menu",      # the main menu and the garage
    "citygen",   # the generated city's viewer
    "game",      # registration of every type, start order, demo content
]
GAME = set(GAME_ORDER)
BACKEND_HEADERS = re.compile(r"^(SDL|GL/|GLES|epoxy/|imgui|AL/|al\.h|alc\.h)")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def unit_of(rel):
    """The folder a header or source belongs to: platform/<sub> inside the engine, else top."""
    parts = pathlib.PurePosixPath(rel).parts
    if len(parts) < 2:
        return None
    if parts[0] == "platform" and len(parts) >= 3:
        return "platform/" + parts[1]
    return parts[0]


def allowed(src, dst):
    """Whether folder `src` may include folder `dst` at all (cycles are checked apart)."""
    if src == dst:
        return True
    if src == "app":
        return True
    if src == "platform/core":
        return False
    if src.startswith("platform/"):
        return dst.startswith("platform/")
    if src == "desktop":
        return dst.startswith("platform/")
    if src in GAME:
        if dst.startswith("platform/"):
            return True
        return dst in GAME and GAME_ORDER.index(dst) < GAME_ORDER.index(src)
    return False


def problems_in(src_root):
    """Every offending include and folder loop under `src_root`, as printable lines."""
    problems = []
    edges = {}
    for path in sorted(src_root.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        rel = path.relative_to(src_root).as_posix()
        src = unit_of(rel)
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            bracket, target = m.groups()
            where = f"src/{rel}:{number}"
            if bracket == "<":
                if BACKEND_HEADERS.match(target) and src not in ("desktop", "app"):
                    problems.append(f"{where}: {src} includes the backend header <{target}>")
                continue
            if not (src_root / target).exists():
                continue
            dst = unit_of(target)
            if dst is None or dst == src:
                continue
            if not allowed(src, dst):
                problems.append(f"{where}: {src} may not include {dst} ({target})")
            edges.setdefault(src, {}).setdefault(dst, where)

    # Folder cycles: any strongly connected set of more than one folder is a loop to break.
    index, low, stack, on_stack, counter = {}, {}, [], set(), [0]

    def strongconnect(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in edges.get(v, {}):
            if w not in index:
                strongconnect(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                members = set(group)
                links = [f"{a} -> {b} at {edges[a][b]}" for a in sorted(members)
                         for b in sorted(edges.get(a, {})) if b in members]
                problems.append("folders include each other: " + "; ".join(links))

    for v in sorted(edges):
        if v not in index:
            strongconnect(v)
    return problems


def main():
    problems = problems_in(SRC)
    for p in problems:
        print(p)
    if problems:
        print(f"include-direction check: {len(problems)} problem(s)")
        return 1
    print("include-direction check: every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
