#!/usr/bin/env python3
"""Checks which source folder may include which, as the architecture draws it.

Arrows point down only: the game's folders stand on platform/, desktop/ stands on platform/,
app/ stands on everything. Inside platform/ the engine core includes nothing else of ours, and no
two folders include each other, directly or round a loop; the same holds between game folders.
Only desktop/ and app/ may include SDL, GL, ImGui or OpenAL, so the game runs headless.

Prints every offending include with its file and line and exits 1; exits 0 when all hold.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SRC = ROOT / "src"
GAME = {"profile", "menu", "level", "track", "vehicle", "ai", "settings", "ads", "citygen", "game", "tags"}
BACKEND_HEADERS = re.compile(r"^(SDL|GL/|GLES|epoxy/|imgui|AL/|al\.h|alc\.h)")
# Folder pairs that speak both ways by design, each with its reason.
TWO_WAY = {
    frozenset({"level", "track"}): "the track's race rules report finishes, laps and coins to the "
                                   "level controller, which starts the rally clock",
}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def unit_of(rel):
    """The folder a header or source belongs to: platform/<sub> inside the engine, else top.
    The engine's composition (platform/engine/*.cpp) builds every service, so it stands apart
    from the engine header that the services' components reach through."""
    parts = pathlib.PurePosixPath(rel).parts
    if len(parts) < 2:
        return None
    if parts[:2] == ("platform", "engine") and rel.endswith(".cpp"):
        return "platform/engine (composition)"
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
        return dst.startswith("platform/") or dst in GAME
    return False


def main():
    problems = []
    edges = {}
    for path in sorted(SRC.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        rel = path.relative_to(SRC).as_posix()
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
            if not (SRC / target).exists():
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
            if len(group) == 2 and frozenset(group) in TWO_WAY:
                return
            if len(group) > 1:
                members = set(group)
                links = [f"{a} -> {b} at {edges[a][b]}" for a in sorted(members)
                         for b in sorted(edges.get(a, {})) if b in members]
                problems.append("folders include each other: " + "; ".join(links))

    for v in sorted(edges):
        if v not in index:
            strongconnect(v)

    for p in problems:
        print(p)
    if problems:
        print(f"include-direction check: {len(problems)} problem(s)")
        return 1
    print("include-direction check: every include points down")
    return 0


if __name__ == "__main__":
    sys.exit(main())
