"""Keeps the courses' roads clear: no solid static collider of a scene may reach into a road's
corridor (half its width plus CORRIDOR_MARGIN on each side), nor into the run-off beyond the
outside edge of a bend that needs braking (RUNOFF m, see runoffs). Used by tools/gen_openmap.py on
every run, so `--check` in CTest fails when a prop, a building or the town is moved onto a road.

Every collider the scene holds is checked, whatever its group's active flag, since some mode or
quality setting shows each group ("hidebuilding" the town, "hideprops" the free-roam props, the
mode the course props): the union of all of them covers every setting. A generated town is
checked as the whole grid its generator may build on, so no seed of the game's random numbers
can put a building on a road.
"""

import json
import math
import os

CORRIDOR_MARGIN = 3.0  # m kept free beyond each edge of a road
RUNOFF = 8.0           # m kept free beyond the outside edge of a bend that needs braking
HEADROOM = 4.0         # m over the ground: a collider wholly above it (a camera) blocks no car
GROUND_CLEAR = 0.1     # m: a collider wholly below this (buried test furniture) blocks no car
BUCKET = 25.0          # m, side of the cells road samples are sorted into

# ---- transforms (the engine's: Euler degrees applied as yaw * pitch * roll) -----------------


def _rotation(euler):
    x, y, z = (math.radians(a) for a in euler)
    cx, sx, cy, sy, cz, sz = math.cos(x), math.sin(x), math.cos(y), math.sin(y), math.cos(z), \
        math.sin(z)
    ry = [[cy, 0, sy], [0, 1, 0], [-sy, 0, cy]]
    rx = [[1, 0, 0], [0, cx, -sx], [0, sx, cx]]
    rz = [[cz, -sz, 0], [sz, cz, 0], [0, 0, 1]]
    return _mul3(_mul3(ry, rx), rz)


def _mul3(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def _local(o):
    """The object's affine transform as (3x3 linear part, translation)."""
    r = _rotation(o.get("rotation", [0, 0, 0]))
    s = o.get("scale", [1, 1, 1])
    m = [[r[i][j] * s[j] for j in range(3)] for i in range(3)]
    return m, list(o.get("position", [0, 0, 0]))


def _compose(parent, child):
    (pm, pt), (cm, ct) = parent, child
    return _mul3(pm, cm), [pt[i] + sum(pm[i][k] * ct[k] for k in range(3)) for i in range(3)]


def _apply(t, p):
    m, o = t
    return [o[i] + sum(m[i][k] * p[k] for k in range(3)) for i in range(3)]


IDENTITY = ([[1, 0, 0], [0, 1, 0], [0, 0, 1]], [0, 0, 0])

# ---- what blocks a car ---------------------------------------------------------------------


def _local_box(comp):
    """Centre and full size of a collider's local bounding box, or None for no solid shape."""
    f = comp.get("fields", {})
    kind = comp["type"]
    if f.get("isTrigger") or kind not in ("BoxCollider", "SphereCollider", "CapsuleCollider",
                                          "MeshCollider"):
        return None
    centre = f.get("center", [0, 0, 0])
    if kind == "BoxCollider":
        return centre, f.get("size", [1, 1, 1])
    if kind == "SphereCollider":
        d = 2 * f.get("radius", 0.5)
        return centre, [d, d, d]
    if kind == "CapsuleCollider":
        d = 2 * f.get("radius", 0.5)
        size = [d, d, d]
        size[f.get("direction", 1)] = max(d, f.get("height", 2.0))
        return centre, size
    vs = f.get("vertices", [])
    if not vs:
        raise ValueError("a MeshCollider without vertices cannot be checked")
    lo = [min(v[i] for v in vs) for i in range(3)]
    hi = [max(v[i] for v in vs) for i in range(3)]
    return [(lo[i] + hi[i]) / 2 for i in range(3)], [hi[i] - lo[i] for i in range(3)]


def _is_dynamic(o):
    for c in o.get("components", []):
        if c["type"] == "Rigidbody" and not c.get("fields", {}).get("isKinematic", False):
            return True
    return False


def _hull(points):
    """Convex hull of 2-D points, counter-clockwise."""
    pts = sorted(set((round(x, 6), round(z, 6)) for x, z in points))
    if len(pts) <= 2:
        return pts

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])
    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


class Blocker:
    """A solid static shape seen from above: its footprint and the heights it spans."""

    def __init__(self, path, corners, note=""):
        self.path = path
        self.note = note
        self.footprint = _hull([(p[0], p[2]) for p in corners])
        self.low = min(p[1] for p in corners)
        self.high = max(p[1] for p in corners)

    def blocks_cars(self):
        return self.high > GROUND_CLEAR and self.low < HEADROOM

    def distance(self, x, z):
        """Distance from (x, z) to the footprint, 0 inside it."""
        poly = self.footprint
        inside = len(poly) >= 3
        best = float("inf")
        for k, a in enumerate(poly):
            b = poly[(k + 1) % len(poly)]
            ex, ez = b[0] - a[0], b[1] - a[1]
            if ex * (z - a[1]) - ez * (x - a[0]) < 0:
                inside = False
            length2 = ex * ex + ez * ez
            t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((x - a[0]) * ex + (z - a[1]) * ez)
                                                      / length2))
            best = min(best, math.hypot(x - a[0] - ex * t, z - a[1] - ez * t))
        return 0.0 if inside else best


def _town(path, comp):
    """The grid a city generator may build on (its run-time layout is drawn at random)."""
    f = comp.get("fields", {})
    side = int(math.floor(math.sqrt(4.0 * max(f.get("CityZoneCount", 200), 0))))
    cell = f.get("SqareLength", 20)
    cx, cy, cz = f.get("CityCentre", [0, 0, 0])
    c = side // 2
    lo, hi = cell * (0 - c) - cell / 2, cell * (side - 1 - c) + cell / 2
    corners = [[cx + x, cy + y, cz + z] for x in (lo, hi) for y in (0, 50) for z in (lo, hi)]
    return Blocker(path, corners, "the whole grid its city generator may build on")


def blockers(objects, template_root, path="", parent=IDENTITY):
    """Every solid collider under `objects` that a car could meet, in world space."""
    out = []
    for o in objects:
        here = path + "/" + o.get("name", "?") if path else o.get("name", "?")
        if "template" in o:
            root = template_root(o["template"])
            if _is_dynamic(root):
                continue  # a car or a truck: it drives, it does not stand on the road
            placed = dict(root, position=o.get("position", [0, 0, 0]),
                          rotation=o.get("rotation", [0, 0, 0]))
            out += blockers([placed], template_root, path, parent)
            continue
        if _is_dynamic(o):
            continue
        world = _compose(parent, _local(o))
        # What the cars drive on (the roads' beds, paving) is no obstacle.
        for c in ([] if o.get("tag") == "road" else o.get("components", [])):
            if c["type"] == "AN_SimpleCityGenerator":
                out.append(_town(here, c))
                continue
            box = _local_box(c)
            if box is None:
                continue
            centre, size = box
            corners = [_apply(world, [centre[i] + s * size[i] / 2 for i, s in enumerate(signs)])
                       for signs in [(a, b, d) for a in (-1, 1) for b in (-1, 1) for d in (-1, 1)]]
            out.append(Blocker(here + ":" + c["type"], corners))
        out += blockers(o.get("children", []), template_root, here, world)
    return [b for b in out if b.blocks_cars()]


def template_loader(assets):
    cache = {}

    def load(ref):
        if ref not in cache:
            with open(os.path.join(assets, ref.lstrip("@")), encoding="utf-8") as f:
                cache[ref] = json.load(f)["root"]
        return cache[ref]
    return load


def along(route, step=1.0):
    """Centre-line samples of a route (anything with `length` and `position(dist)`)."""
    n = max(1, int(math.ceil(route.length / step)))
    return [route.position(route.length * k / n) for k in range(n + 1)]


def densify(points, step=1.0):
    """A polyline's points with more put in so that none are over `step` m apart."""
    out = [tuple(points[0])]
    for (ax, az), (bx, bz) in zip(points, points[1:]):
        n = max(1, int(math.ceil(math.hypot(bx - ax, bz - az) / step)))
        out += [(ax + (bx - ax) * k / n, az + (bz - az) * k / n) for k in range(1, n + 1)]
    return out


def runoffs(name, route, width, bends, before=10.0, after=15.0):
    """Zones in the form `intrusions` takes: the band RUNOFF m wide beyond the outside edge of
    each bend (start m, end m, +1 right / -1 left, ...), from `before` m ahead of it to `after`
    m past it, where a car that runs wide goes."""
    zones = []
    for k, (a, b, side, *_) in enumerate(bends):
        d, samples = a - before, []
        while d <= b + after:
            x, z, _ = route.offset(d, -side * (width / 2 + RUNOFF / 2))
            samples.append((x, z))
            d += 1.0
        zones.append(("the run-off of %s's bend at %.0f m" % (name, a % route.length), samples,
                      width, RUNOFF / 2))
    return zones


def intrusions(roads, found):
    """(road, blocker, closest distance to the centre line in m, corridor's half width in m) for
    each blocker reaching into a corridor. `roads`: (name, centre-line samples at most a metre
    apart, width in m), or (name, samples, width, reach m round each sample) for a zone that is
    not a road's corridor (see runoffs)."""
    buckets = {}
    widest = 0.0
    for name, samples, width, *given in roads:
        reach = given[0] if given else width / 2 + CORRIDOR_MARGIN
        widest = max(widest, reach)
        for x, z in samples:
            buckets.setdefault((math.floor(x / BUCKET), math.floor(z / BUCKET)), []).append(
                (x, z, reach, name))
    out = []
    for b in found:
        xs = [p[0] for p in b.footprint]
        zs = [p[1] for p in b.footprint]
        closest = {}
        for i in range(math.floor((min(xs) - widest) / BUCKET),
                       math.floor((max(xs) + widest) / BUCKET) + 1):
            for j in range(math.floor((min(zs) - widest) / BUCKET),
                           math.floor((max(zs) + widest) / BUCKET) + 1):
                for x, z, reach, name in buckets.get((i, j), ()):
                    d = b.distance(x, z)
                    if d < reach and d < closest.get(name, (reach, 0))[0]:
                        closest[name] = (d, reach)
        out += [(name, b, d, reach) for name, (d, reach) in sorted(closest.items())]
    return out


def describe(found):
    return "\n".join("  %s comes within %.1f m of the middle of %s (%.1f m are kept clear)%s" % (
        b.path, d, road, reach, "; %s" % b.note if b.note else "")
        for road, b, d, reach in found)
