#!/usr/bin/env python3
"""Builds the open map, assets/scenes/openmap.json (build index 2), from the compact layout below.

    python3 tools/gen_openmap.py            # writes the scene and prints the circuit's figures
    python3 tools/gen_openmap.py --check    # exits 1 when the checked-in scene is out of date

The circuit is laid out like a kart track on paper: straights and arcs of given radius, the
lengths of two straights solved so that the loop closes. Waypoints are dropped along it, closer
together where it bends tightly, and the road is drawn along the same uniform Catmull-Rom curve
through those waypoints that WaypointCircuit follows, so the opponents drive where the road is.

Nothing solid may stand on a road: every run checks that no static collider (a building, a prop,
the town's whole grid) comes within a few metres of a course's road, nor within the run-off on
the outside of a bend that needs braking, and fails naming it. The bends' chevrons, the junction
arrows and the dirt road's edge posts come from the same curves (tools/course_signs.py).

The driving area is flat at y = 0 (one terrain patch) but for a low knoll in the infield; hills
rise around it from the terrain's noise and a ring of mounds. Everything else (checkpoints, spawn points, water, props) is placed by distance along the
route and offset across it, so moving a corner moves what belongs to it.
"""

import argparse
import math
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ left in the tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import openmap_traffic as traffic  # noqa: E402
import scenejson as sj  # noqa: E402
import openmap_ui as ui  # noqa: E402
import quality_panel  # noqa: E402
import course_signs  # noqa: E402
import road_corridors  # noqa: E402
from gen_cars import CATALOGUE  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENE = os.path.join(ROOT, "assets", "scenes", "openmap.json")

# ---- the layout -----------------------------------------------------------------------------

START = (-190.0, -100.0)  # where the route begins, heading north (+z)
# ("S", metres) straight; ("T", radius m, degrees) arc, + turns right. A straight named by a
# word has its length looked up: "east" is set below, "south" and "west" are solved so that the
# loop closes.
TRACK = [
    ("S", 200),            # the start straight
    ("T", 65, 90),         # Cedar Bend, wide, onto the north straight
    ("S", 70),
    ("T", 100, -25),       # the kink by the barns
    ("T", 100, 25),
    ("S", "east"),
    ("T", 50, 90),         # Quarry Turn, down the east side
    ("S", "south"),        # the long run down to the Elbow
    ("T", 18, 90),         # the Elbow, the tight one
    ("S", 60),
    ("T", 40, -55),        # the Esses
    ("T", 40, 55),
    ("S", "west"),
    ("T", 55, 90),         # Mill Corner, back onto the start straight
]
EAST_STRAIGHT = 100.0      # metres; "south" and "west" are solved from it

ROAD_WIDTH = 12.0          # m
LINE_WIDTH = 0.3           # m, painted edges
ROAD_TOP = 0.04            # m above the ground: the cars stand this much higher on a road
BED_SAG = 0.15             # m the road's solid beds may stray from its curve
START_LINE = 45.0          # m along the route from its start
# m between waypoints: tightest and widest. Close enough that the curve through them keeps to
# the arcs drawn on paper: spaced a bend's radius apart, it wandered 3 m off them and turned
# a 35 m arc as two 21 m kinks with a straighter bit between.
WAYPOINT_GAP = (5.0, 25.0)
GAP_PER_RADIUS = 0.3       # waypoint gap in a bend, per m of its radius
GAP_GROWTH = 0.12          # m of extra gap per m along the route, out of a bend

TERRAIN_SIZE = 1200.0      # m, square, centred on the origin
TERRAIN_RES = 257
NOISE_HEIGHT = 22.0        # m, top of the terrain's noise
HILLS = 16                 # mounds in the ring round the valley

CHECKPOINT_EVERY = 150.0   # m along the route, the first just past the start line
# Where the test furniture's lone opponent parks: m along the route, m right of it. Far enough
# back that it is on the road before the start gantry.
LONE_OPPONENT = (START_LINE - 14, 13)

# ---- geometry -------------------------------------------------------------------------------


def heading_vector(deg):
    r = math.radians(deg)
    return math.sin(r), math.cos(r)


def trace(commands, lengths, step=0.5, start=START):
    """The design line as (x, z, heading°) points every `step` m, from `start` heading north."""
    x, z = start
    h = 0.0
    pts = [(x, z, h)]
    for cmd in commands:
        if cmd[0] == "S":
            length = lengths.get(cmd[1], cmd[1]) if isinstance(cmd[1], str) else cmd[1]
            n = max(1, int(round(length / step)))
            dx, dz = heading_vector(h)
            for k in range(n):
                x += dx * length / n
                z += dz * length / n
                pts.append((x, z, h))
        else:
            radius, angle = cmd[1], cmd[2]
            arc = abs(math.radians(angle)) * radius
            n = max(2, int(round(arc / step)))
            d = angle / n
            chord = 2 * radius * math.sin(math.radians(abs(d)) / 2)
            for k in range(n):
                dx, dz = heading_vector(h + d / 2)
                x += dx * chord
                z += dz * chord
                h += d
                pts.append((x, z, h))
    return pts


def solve_lengths(track=None, start=START, lengths=None, west="west", south="south"):
    """Lengths of the two straights named `west` and `south` that close the loop."""
    track = track or TRACK
    lengths = dict(lengths or {"east": EAST_STRAIGHT, "south": 200.0, "west": 150.0})
    for _ in range(80):
        end = trace(track, lengths, step=1.0, start=start)[-1]
        lengths[west] += end[0] - start[0]  # ended too far east: a longer westward straight
        lengths[south] += end[1] - start[1]  # ended too far north: a longer southward straight
    end = trace(track, lengths, start=start)[-1]
    assert math.hypot(end[0] - start[0], end[1] - start[1]) < 0.05, "the loop does not close"
    assert abs(end[2] - 360.0) < 1e-6, "the loop does not turn once round"
    return lengths


def local_radius(pts, i, span=6):
    """Radius of the design line around point i (inf on a straight)."""
    a, b = pts[max(i - span, 0)], pts[min(i + span, len(pts) - 1)]
    turn = abs(b[2] - a[2])
    dist = span * 2 * math.hypot(pts[1][0] - pts[0][0], pts[1][1] - pts[0][1])
    return float("inf") if turn < 1e-6 else dist / math.radians(turn)


def place_waypoints(pts):
    """Indices of design points to use as waypoints: close together in tight bends, and the
    gap grows only gradually out of a bend (a uniform Catmull-Rom overshoots where a short
    span meets a long one)."""
    step = math.hypot(pts[1][0] - pts[0][0], pts[1][1] - pts[0][1])
    n = len(pts)
    want = [min(WAYPOINT_GAP[1], max(WAYPOINT_GAP[0], local_radius(pts, i) * GAP_PER_RADIUS))
            for i in range(n)]
    # At most GAP_GROWTH m more gap per m of route, both ways round the loop.
    for _ in range(2):
        for i in range(1, 2 * n):
            want[i % n] = min(want[i % n], want[(i - 1) % n] + GAP_GROWTH * step)
        for i in range(2 * n - 2, -1, -1):
            want[i % n] = min(want[i % n], want[(i + 1) % n] + GAP_GROWTH * step)
    chosen, since = [0], 0.0
    for i in range(1, n):
        since += step
        if since >= want[chosen[-1]]:
            chosen.append(i)
            since = 0.0
    # The loop's last gap must not be a sliver.
    if (n - chosen[-1]) * step < want[chosen[-1]] * 0.6:
        chosen.pop()
    return chosen


class Route:
    """WaypointCircuit's curve: uniform Catmull-Rom through the waypoints, by cumulative chord."""

    def __init__(self, points):
        self.p = points + [points[0]]
        self.n = len(points)
        self.d = [0.0]
        for k in range(self.n):
            a, b = self.p[k], self.p[k + 1]
            self.d.append(self.d[-1] + math.hypot(b[0] - a[0], b[1] - a[1]))
        self.length = self.d[-1]

    def position(self, dist):
        n, d = self.n, self.d
        dist = dist - math.floor(dist / self.length) * self.length
        point = 0
        while d[point] < dist:
            point += 1
        p1 = (point - 1 + n) % n
        p2 = point
        i = 0.0 if d[p2] == d[p1] else min(1.0, max(0.0, (dist - d[p1]) / (d[p2] - d[p1])))
        p0 = (point - 2 + n) % n
        p3 = (point + 1) % n
        p2 = p2 % n
        P0, P1, P2, P3 = self.p[p0], self.p[p1], self.p[p2], self.p[p3]
        return tuple(0.5 * (2 * P1[c] + (-P0[c] + P2[c]) * i +
                            (2 * P0[c] - 5 * P1[c] + 4 * P2[c] - P3[c]) * i * i +
                            (-P0[c] + 3 * P1[c] - 3 * P2[c] + P3[c]) * i * i * i) for c in (0, 1))

    def pose(self, dist):
        """(x, z, yaw°) at a distance along the route."""
        a, b = self.position(dist), self.position(dist + 0.5)
        return a[0], a[1], sj.yaw_of(b[0] - a[0], b[1] - a[1])

    def offset(self, dist, across):
        """A point `across` m to the right of the route (negative: left), and the yaw there."""
        x, z, yaw = self.pose(dist)
        rx, rz = heading_vector(yaw + 90)
        return x + rx * across, z + rz * across, yaw


class DesignLine:
    """The layout as drawn on paper, by distance: exact on the straights, where the starts
    stand (the curve through the waypoints leans a little where a straight leaves a corner)."""

    def __init__(self, pts):
        self.pts = pts
        self.step = math.hypot(pts[1][0] - pts[0][0], pts[1][1] - pts[0][1])

    def pose(self, dist):
        x, z, h = self.pts[int(round(dist / self.step)) % (len(self.pts) - 1)]
        return x, z, (h + 180) % 360 - 180

    def offset(self, dist, across):
        x, z, yaw = self.pose(dist)
        rx, rz = heading_vector(yaw + 90)
        return x + rx * across, z + rz * across, yaw


def turn_between(y0, y1):
    return (y1 - y0 + 180) % 360 - 180


# ---- scene pieces ---------------------------------------------------------------------------

ASPHALT = [0.2, 0.2, 0.22]
PAINT = [0.92, 0.92, 0.88]
KERB_RED = [0.78, 0.12, 0.1]


def road_beds(route, width, end):
    """The solid beds under a drawn road (scenejson.road_bed): chords of the route as long as
    the bend allows with the curve at most BED_SAG m off their middle, widened and moved out by
    that much so they cover the curve, overlapping at the joints like the drawn pieces. Fewer
    pieces than the drawing needs: every collider costs the physics a little each step."""
    beds = []
    dist = 0.0
    while dist < end - 1e-6:
        x0, z0, y0 = route.pose(dist)
        bend = abs(turn_between(y0, route.pose(dist + 4.0)[2])) / 4.0  # degrees per metre
        radius = 57.2958 / bend if bend > 1e-6 else 1e9
        step = min(48.0, max(3.0, math.sqrt(8.0 * radius * BED_SAG)), end - dist)
        x1, z1, y1 = route.pose(dist + step)
        cx, cz, _ = route.pose(dist + step / 2)
        sag_x, sag_z = cx - (x0 + x1) / 2, cz - (z0 + z1) / 2
        sag = math.hypot(sag_x, sag_z)
        turn = abs(math.radians(turn_between(y0, y1)))
        length = math.hypot(x1 - x0, z1 - z0) + width * math.tan(turn / 2) + 0.3
        beds.append(sj.road_bed((x0 + x1) / 2 + sag_x / 2, (z0 + z1) / 2 + sag_z / 2,
                                sj.yaw_of(x1 - x0, z1 - z0), width + sag, length, ROAD_TOP))
        dist += step
    return beds


def road(route, line, name="Road", surface=ASPHALT, width=ROAD_WIDTH, edges=True,
         start_line=START_LINE, upto=None):
    """Thin boxes along the route: the surface, painted edges and kerbs where it bends hard
    (`edges`), and a chequered line at `start_line` m (None: none)."""
    ROAD_WIDTH = width  # noqa: N806 (the pieces below are sized by it)
    parts = []
    dist = 0.0
    k = 0
    end = upto if upto is not None else route.length
    while dist < end - 1e-6:
        x0, z0, y0 = route.pose(dist)
        # Shorter pieces where the road bends, so the outside edge stays closed.
        probe = route.pose(dist + 6.0)[2]
        bend = abs(turn_between(y0, probe)) / 6.0  # degrees per metre
        step = 24.0 if bend < 0.02 else 8.0 if bend < 0.2 else max(2.0, min(8.0, 1.6 / bend))
        step = min(step, end - dist)
        x1, z1, y1 = route.pose(dist + step)
        mx, mz = (x0 + x1) / 2, (z0 + z1) / 2
        yaw = sj.yaw_of(x1 - x0, z1 - z0)
        seg = math.hypot(x1 - x0, z1 - z0)
        turn = abs(math.radians(turn_between(y0, y1)))
        # Long enough that the outside edge meets the next piece.
        length = seg + ROAD_WIDTH * math.tan(turn / 2) + 0.3
        parts.append(sj.box("Surface", [mx, ROAD_TOP - 0.03, mz], [ROAD_WIDTH, 0.06, length],
                            surface, rotation=[0, yaw, 0]))
        rx, rz = heading_vector(yaw + 90)
        for side in ((-1, 1) if edges else ()):
            off = side * (ROAD_WIDTH * 0.5 - LINE_WIDTH * 0.5 - 0.1)
            # Kerbs through the bends that need braking, painted lines elsewhere.
            hard = bend > math.degrees(1.0 / course_signs.BRAKING_RADIUS)
            colour = (KERB_RED if k % 2 else PAINT) if hard else PAINT
            width = 1.0 if hard else LINE_WIDTH
            off = side * (ROAD_WIDTH * 0.5 - width * 0.5) if hard else off
            parts.append(sj.box("Kerb" if hard else "EdgeLine",
                                [mx + rx * off, ROAD_TOP + 0.005, mz + rz * off],
                                [width, 0.02, length], colour, rotation=[0, yaw, 0]))
        dist += step
        k += 1
    parts += road_beds(route, ROAD_WIDTH, end)
    if start_line is None:
        return sj.obj(name, children=parts)
    # The start line, chequered across the road.
    x, z, yaw = line.pose(start_line)
    rx, rz = heading_vector(yaw + 90)
    n = 12
    for i in range(n):
        for row in range(2):
            across = (i + 0.5) * ROAD_WIDTH / n - ROAD_WIDTH / 2
            fx, fz = heading_vector(yaw)
            along = (row - 0.5) * ROAD_WIDTH / n
            colour = PAINT if (i + row) % 2 else [0.08, 0.08, 0.08]
            parts.append(sj.box("StartLine", [x + rx * across + fx * along, ROAD_TOP + 0.008,
                                              z + rz * across + fz * along],
                                [ROAD_WIDTH / n, 0.02, ROAD_WIDTH / n], colour,
                                rotation=[0, yaw, 0]))
    return sj.obj(name, children=parts,
                  comment="Drawn boxes over solid beds that the wheels stand on, 4 cm over the "
                          "flat terrain.")


def trigger(name, tag, x, z, yaw, size, centre_y, components=(), children=None, comment=None):
    extra = {"tag": tag}
    if comment:
        extra["comment"] = comment
    return sj.obj(name, [x, 0.05, z], [0, yaw, 0], components=[
        sj.comp("BoxCollider", isTrigger=True, size=size, center=[0, centre_y, 0]),
        *components], children=children, **extra)


def flag_posts(colour):
    """Two short posts beside the road that show the player where a checkpoint stands."""
    half = ROAD_WIDTH * 0.5 + 1.2
    posts = []
    for side in (-1, 1):
        posts.append(sj.cylinder("Post", [side * half, 0.9, 0], 0.12, 1.8, [0.9, 0.9, 0.9]))
        posts.append(sj.box("Flag", [side * half, 1.6, 0], [0.04, 0.4, 0.6], colour))
    return posts


CIRCUIT_CHECKS = []  # the circuit's checkpoint ids in driving order, filled by checkpoints()


def checkpoints(route):
    objs = []
    CIRCUIT_CHECKS.clear()
    dist, k = START_LINE + 40.0, 0
    while dist < route.length - 60.0:
        x, z, yaw = route.pose(dist)
        objs.append(trigger("Checkpoint%d" % k, "checkpoint", x, z, yaw,
                            [ROAD_WIDTH + 6, 5, 2], 2.5, children=flag_posts([0.1, 0.5, 0.95])))
        objs[-1]["id"] = "checkpoint%d" % k
        CIRCUIT_CHECKS.append("#checkpoint%d" % k)
        dist += CHECKPOINT_EVERY
        k += 1
    return objs


def spawn_point(name, line, dist, across, comment):
    x, z, yaw = line.offset(dist, across)
    return sj.obj(name, [x, 0.05, z], [0, yaw, 0], comment=comment)


def sign(name, x, z, yaw, colour, text_colour=None, height=2.4, width=3.0, bars=0):
    """A board on two legs, facing oncoming cars (its +z side): a bar across it in
    `text_colour`, or `bars` slanted stripes (the countdown boards before a corner)."""
    parts = [sj.box("Board", [0, height, 0], [width, 1.0, 0.12], colour)]
    if text_colour and bars:
        for k in range(bars):
            across = (k - (bars - 1) / 2) * width / (bars + 0.5)
            parts.append(sj.box("Stripe%d" % k, [across, height, 0.07],
                                [width / (2 * bars + 1), 0.9, 0.02], text_colour,
                                rotation=[0, 0, 20]))
    elif text_colour:
        parts.append(sj.box("Chevron", [0, height, 0.07], [width * 0.5, 0.3, 0.02], text_colour))
    for side in (-1, 1):
        parts.append(sj.box("Leg", [side * width * 0.4, height * 0.5 - 0.25, 0],
                            [0.1, height - 0.5, 0.1], [0.3, 0.3, 0.3]))
    return sj.obj(name, [x, 0, z], [0, yaw + 180, 0], children=parts)


def building(name, route, dist, across, size, wall, roof, door=True):
    """A shed beside the road, its door side (-z) toward the road; size is along the road,
    height, depth."""
    w, h, d = size
    x, z, road_yaw = route.offset(dist, across)
    yaw = road_yaw + (90 if across > 0 else -90)
    parts = [sj.box("Walls", [0, h / 2, 0], [w, h, d], wall),
             sj.box("Roof", [0, h + 0.25, 0], [w + 0.6, 0.5, d + 0.6], roof)]
    if door:
        parts.append(sj.box("Door", [0, 1.2, -d / 2 - 0.03], [min(3.0, w * 0.3), 2.4, 0.06],
                            sj.shade(wall, 0.45)))
        for side in (-1, 1):
            parts.append(sj.box("Window", [side * w * 0.3, h * 0.6, -d / 2 - 0.03],
                                [w * 0.15, h * 0.25, 0.06], [0.25, 0.35, 0.45]))
    return sj.obj(name, [x, 0, z], [0, yaw, 0],
                  components=[sj.comp("BoxCollider", size=[w, h, d], center=[0, h / 2, 0])],
                  children=parts)


def tree(name, x, z, height, kind, ground=0.0):
    trunk_h = height * 0.45
    parts = [sj.cylinder("Trunk", [0, trunk_h / 2, 0], 0.45, trunk_h, [0.36, 0.25, 0.15])]
    if kind == "pine":
        parts.append(sj.obj("Crown", [0, trunk_h + height * 0.3, 0], scale=[2.6, height * 0.35, 2.6],
                            components=[sj.mesh("capsule", [0.16, 0.34, 0.17])]))
    else:
        parts.append(sj.obj("Crown", [0, trunk_h + height * 0.25, 0],
                            scale=[height * 0.55, height * 0.5, height * 0.55],
                            components=[sj.mesh("sphere", [0.3, 0.45, 0.18])]))
    return sj.obj(name, [x, ground, z], components=[
        sj.comp("CapsuleCollider", radius=0.3, height=trunk_h, center=[0, trunk_h / 2, 0])],
        children=parts)


def rock(name, x, z, size, yaw, ground=0.0):
    return sj.obj(name, [x, ground + size[1] * 0.3, z], [0, yaw, 0], size,
                  components=[sj.mesh("sphere", [0.52, 0.48, 0.44]),
                              sj.comp("BoxCollider", size=[0.75, 0.75, 0.75])])


KNOLL = {"x": -5.0, "z": 14.0, "size": 30.0, "height": 5.0, "blend": 45.0}  # infield, world m


def knoll_height(x, z):
    """Ground height on the levelled area: 0 but for the knoll (the terrain's patch blend)."""
    k = KNOLL
    ox = max(abs(x - k["x"]) - k["size"] / 2, 0.0)
    oz = max(abs(z - k["z"]) - k["size"] / 2, 0.0)
    out = math.hypot(ox, oz)
    t = min(1.0, max(0.0, 1.0 - out / k["blend"]))
    return k["height"] * t * t * (3 - 2 * t)


def hills(cx, cz, half):
    """Mounds (small patches with wide, smooth flanks) on a ring round the driving area."""
    rng = Scatter(7)
    out = []
    for k in range(HILLS):
        angle = 2 * math.pi * (k + rng.range(-0.3, 0.3)) / HILLS
        dist = rng.range(470, 560)
        x = cx + math.sin(angle) * dist * 1.05
        z = cz + math.cos(angle) * dist
        top = rng.range(45, 95)
        out.append({"x": x + half, "z": z + half, "sizeX": rng.range(30, 110),
                    "sizeZ": rng.range(30, 110), "angle": rng.range(0, 90), "height": top,
                    "endHeight": top * rng.range(0.7, 1.0), "blend": rng.range(120, 190)})
    return out


class Scatter:
    """Deterministic pseudo-random numbers for the props (the same scene every run)."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state * 1103515245 + 12345) % 2 ** 31
        return self.state / 2 ** 31

    def range(self, lo, hi):
        return lo + (hi - lo) * self.next()


def clear_of_road(route, samples, x, z, margin):
    return all(math.hypot(x - sx, z - sz) > margin for sx, sz in samples)


def scenery(route, water_at, area, other_roads=(), trees=70, rocks=40):
    samples = [route.position(d) for d in range(0, int(route.length), 4)]
    samples += list(other_roads)
    # The pond, the free-roam props, and the paddock where the player and the parked opponent
    # start.
    keep_clear = [water_at, (-110, 100), (100, -80), (-100, -94), (-120, -94),
                  route.offset(START_LINE - 24, 15)[:2], route.offset(*LONE_OPPONENT)[:2]]
    rng = Scatter(20260301)
    objs = []
    # The paddock beside the start straight: pits, grandstand opposite.
    objs.append(building("PitBuilding", route, START_LINE - 10, 34, [40, 6, 10],
                         [0.85, 0.82, 0.74], [0.55, 0.18, 0.14]))
    x, z, yaw = route.offset(START_LINE + 5, -22)
    stand = [sj.box("Deck%d" % k, [0, (k + 1) * 0.45, k * 1.4], [34, (k + 1) * 0.9, 1.4],
                    [0.6, 0.6, 0.62] if k % 2 else [0.52, 0.52, 0.55]) for k in range(5)]
    stand.append(sj.box("Canopy", [0, 6.2, 3.2], [35, 0.3, 8], [0.2, 0.35, 0.6]))
    objs.append(sj.obj("Grandstand", [x, 0, z], [0, yaw - 90, 0],
                       components=[sj.comp("BoxCollider", size=[34, 5, 8], center=[0, 2.5, 3])],
                       children=stand))
    # Barns by the kink, a mill by Mill Corner, a quarry shed by Quarry Turn.
    for name, dist, across, size, wall, roof in (
            ("Barn", 420, -30, [20, 7, 14], [0.55, 0.2, 0.15], [0.3, 0.3, 0.32]),
            ("BarnSmall", 450, -44, [12, 5, 9], [0.6, 0.5, 0.35], [0.3, 0.3, 0.32]),
            ("Mill", route.length - 60, 32, [10, 12, 10], [0.75, 0.72, 0.66], [0.35, 0.2, 0.15]),
            ("QuarryShed", QUARRY_AT + 120, 30, [16, 6, 10], [0.5, 0.5, 0.52], [0.7, 0.45, 0.2])):
        objs.append(building(name, route, dist, across, size, wall, roof))
    # Distance boards before the Elbow (its chevrons come from the course, course_signs).
    for k, before in enumerate((150, 100, 50)):
        x, z, yaw = route.offset(ELBOW_AT - before, 10.5)
        objs.append(sign("Board%d" % before, x, z, yaw, [0.95, 0.95, 0.95], [0.1, 0.1, 0.1],
                         height=1.6, width=1.6, bars=3 - k))
    # Tyre stacks on the outside of the Elbow, behind its run-off.
    for k in range(9):
        x, z, yaw = route.offset(ELBOW_AT - 6 + k * 3.5,
                                 -(ROAD_WIDTH * 0.5 + road_corridors.RUNOFF + 1.5 + k * 0.4))
        objs.append(sj.obj("Tyres%d" % k, [x, 0, z], components=[
            sj.comp("CapsuleCollider", radius=0.6, height=1.2, center=[0, 0.6, 0])], children=[
            sj.cylinder("Tyre%d" % t, [0, 0.2 + t * 0.4, 0], 1.2, 0.38,
                        [0.08, 0.08, 0.08] if t % 2 else [0.85, 0.85, 0.85]) for t in range(3)]))
    # Trees and rocks scattered off the road and out of the water.
    n_tree = n_rock = 0
    while n_tree < trees or n_rock < rocks:
        x, z = rng.range(area[0], area[1]), rng.range(area[2], area[3])
        if not clear_of_road(route, samples, x, z, 16):
            continue
        if any(math.hypot(x - cx, z - cz) < 28 for cx, cz in keep_clear):
            continue
        tx0, tx1, tz0, tz1 = traffic.town_area(10)
        if tx0 < x < tx1 and tz0 < z < tz1:
            continue  # the town's streets
        if any(math.hypot(x - o["position"][0], z - o["position"][2]) < 24 for o in objs
               if o["name"] in ("PitBuilding", "Grandstand", "Barn", "BarnSmall", "Mill",
                                "QuarryShed")):
            continue
        if n_tree < trees:
            objs.append(tree("Tree%d" % n_tree, x, z, rng.range(6, 11),
                             "pine" if rng.next() < 0.5 else "oak", knoll_height(x, z)))
            n_tree += 1
        else:
            s = rng.range(1.2, 3.5)
            objs.append(rock("Rock%d" % n_rock, x, z, [s * rng.range(1, 1.6), s * 0.7,
                                                      s * rng.range(0.9, 1.4)],
                             rng.range(0, 360), knoll_height(x, z)))
            n_rock += 1
    return sj.obj("Scenery", children=objs)


def free_roam_props():
    """Jumps and a cone slalom in the infield, off the circuit: free roam's playthings."""
    props = []
    for name, (x, z, yaw) in (("JumpNorth", (-110, 100, 90)), ("JumpSouth", (100, -80, -90))):
        props.append(sj.obj(name, [x, 0.6, z], [-8, yaw, 0], components=[
            sj.comp("BoxCollider", size=[6, 1, 12])], children=[
            sj.box("Surface", [0, 0, 0], [6, 1, 12], [0.5, 0.38, 0.25])]))
    for k in range(8):
        props.append(sj.obj("Cone%d" % k, [-135 + k * 9, 0.4, -95 + (k % 2) * 3],
                            scale=[0.5, 0.8, 0.5], components=[
                                sj.mesh("cylinder", [1, 0.45, 0.05])]))
    return sj.obj("FreeRoamProps", children=props,
                  comment="The level controller's disablesprops: shown in free roam.")


def gantry(x, z, yaw, width=ROAD_WIDTH, name="StartGantry", clear=road_corridors.CORRIDOR_MARGIN):
    # The towers stand `clear` m beyond the road's edges, where a car that runs wide meets
    # nothing: outside its corridor, or its run-off in a bend.
    half = width * 0.5 + clear + 0.4
    parts = [sj.box("Banner", [0, 6.0, 0], [2 * half + 0.6, 1.4, 0.3], [0.8, 0.1, 0.08]),
             sj.box("BannerStripe", [0, 6.0, -0.16], [width, 0.4, 0.02], [1, 1, 1])]
    for side in (-1, 1):
        tower = sj.box("Tower", [side * half, 3.4, 0], [0.6, 6.8, 0.6], [0.85, 0.85, 0.85])
        tower["components"].append(sj.comp("BoxCollider", size=[1, 1, 1]))  # scaled with it
        parts.append(tower)
    return sj.obj(name, [x, 0, z], [0, yaw, 0], children=parts)


BUTTON_TEXT = [1, 1, 1]


def button(name, anchor, x, y, w, h, colour, caption, press, release=None, click=False):
    spawner = "#spawner/spawnscript"
    if click:
        fields = {"onClick": [{"target": spawner, "method": press}]}
    else:
        fields = {"onPress": [{"target": spawner, "method": press}]}
        if release:
            fields["onRelease"] = [{"target": spawner, "method": release}]
    return sj.obj(name, components=[
        sj.comp("UiRect", anchor=anchor, x=x, y=y, width=w, height=h),
        sj.comp("Image", color=colour, alpha=0.55),
        sj.comp("Button", **fields)], children=[
        sj.obj("Caption", components=[sj.comp("Text", text=caption, fontSize=26 if len(caption) > 2
                                              else 44, color=BUTTON_TEXT, alignment="center")])])


def canvas():
    return sj.obj("Canvas", id="carcanvas", components=[
        sj.comp("Canvas", sortOrder=2), sj.comp("TouchFade")], children=[
        button("Throttle", "bottom-right", -36, -36, 130, 190, [0.15, 0.55, 0.2], "GAS",
               "accelrate", "notaccelrate"),
        button("Brake", "bottom-right", -182, -36, 130, 120, [0.6, 0.15, 0.12], "BRAKE",
               "brake", "notbrake"),
        button("Handbrake", "bottom-right", -328, -36, 110, 100, [0.65, 0.5, 0.08], "HAND",
               "hbrake", "nothbrake"),
        dict(button("Left", "bottom-left", 36, -36, 140, 140, [0.3, 0.3, 0.34], "<", "lturn",
                    "lcentr"), id="leftbut"),
        dict(button("Right", "bottom-left", 196, -36, 140, 140, [0.3, 0.3, 0.34], ">", "rturn",
                    "rcentr"), id="rightbut"),
        sj.obj("SteeringWheel", id="wheel", components=[
            sj.comp("UiRect", anchor="bottom-left", x=60, y=-200, width=250, height=250),
            sj.comp("Image", color=[0.1, 0.1, 0.12], alpha=0.7),
            sj.comp("SteeringWheel", maxAngle=450, returnSpeed=540)]),
        button("Camera", "top-right", -36, 110, 100, 56, [0.2, 0.25, 0.5], "CAM", "switchcamera"),
        button("RearView", "top-right", -148, 110, 100, 56, [0.2, 0.25, 0.5], "REAR", "rearcam"),
        # A reset takes a whole tap, so a finger brushing past does not throw the race away.
        button("Reset", "top-right", -260, 110, 100, 56, [0.45, 0.2, 0.45], "RESET", "Resetcar",
               click=True),
    ], comment="levelmanagerscript.carcanvas, the driving buttons; each calls the spawner, which "
               "forwards to the car. They fade while only keys and pads are used.")


# ---- the rally road: a dirt loop round the circuit -------------------------------------------

RALLY_START = (-305.0, -190.0)  # where the rally road's design line begins, heading north
RALLY_TRACK = [
    ("S", 430),            # up the west side, past the lake track
    ("T", 60, 90),
    ("S", 160),
    ("T", 90, -35),        # the ridge kink
    ("T", 90, 35),
    ("S", 120),
    # The north hook: out toward the hills and back. The hook and the hairpins below are
    # where a careful player loses the most time; tighter, they left the first car no margin
    # on the 2 minutes by keyboard.
    ("T", 45, -45),
    ("T", 45, 90),
    ("T", 45, -45),
    ("S", 90),
    ("T", 55, 90),         # onto the long east side
    ("S", 140),
    ("T", 42, 50),         # the quarry hairpins
    ("T", 42, -100),
    ("T", 42, 50),
    ("S", "re"),
    ("T", 45, 90),
    ("S", 130),
    ("T", 55, -55),        # the creek chicane
    ("T", 55, 55),
    ("S", "rw"),
    ("T", 60, 90),         # back onto the west side
]
DIRT = [0.52, 0.4, 0.27]
GRAVEL = [0.56, 0.54, 0.5]
RALLY_ROAD_WIDTH = 11.0    # m
# m before the loop closes: on the straight before the last bend, where a finish is seen from
# far off; the start stands on that bend's exit.
RALLY_FINISH = 110.0
RALLY_CHECKPOINT_EVERY = 260.0  # m
RALLY_LIMIT = 120.0        # s, the rules text announces 2 minutes


def rally_route():
    lengths = solve_lengths(RALLY_TRACK, RALLY_START, {"re": 400.0, "rw": 200.0}, west="rw",
                            south="re")
    pts = trace(RALLY_TRACK, lengths, start=RALLY_START)
    idx = place_waypoints(pts[:-1])
    return Route([(pts[i][0], pts[i][1]) for i in idx]), DesignLine(pts), pts


def circuit_object(name, id, route, wp_prefix, comment):
    waypoints = []
    for k, (x, z) in enumerate(route.p[:-1]):
        nx, nz = route.p[k + 1]
        waypoints.append(sj.obj("Waypoint%02d" % k, [x, 0.3, z], [0, sj.yaw_of(nx - x, nz - z), 0],
                                id="%s%d" % (wp_prefix, k)))
    return sj.obj(name, id=id, components=[sj.comp(
        "WaypointCircuit", waypointList={"items": ["#%s%d" % (wp_prefix, k)
                                                   for k in range(len(waypoints))]},
        smoothRoute=True)], children=waypoints,
        comment=comment % (len(waypoints), route.length))


# ---- the three race courses --------------------------------------------------------------

def course_trigger(name, route, dist, script, fields, tag="nulltag", width=ROAD_WIDTH + 6,
                   id=None, posts=None):
    x, z, yaw = route.pose(dist)
    o = trigger(name, tag, x, z, yaw, [width, 5, 2], 2.5,
                components=[sj.comp(script, **fields)],
                children=flag_posts(posts) if posts else None)
    if id:
        o["id"] = id
    return o


START_COUNTS = []  # the modes' start-count triggers, placed under the intro panel by build()
GHOST_GATES = {}  # by mode: the checkpoints, then the finish, that the ghost's splits time


def intro_camera(name, id, route, at, across, height, glide, look_back, active=True):
    """A camera that glides in toward a point beside the start, high over the road, and sets
    off the start-count trigger on its way (so the intro ends by itself a few seconds in, unless
    a shake or Enter ends it first). It carries a small kinematic body so that triggers see it."""
    x, z, yaw = route.offset(at, across)
    fx, fz = heading_vector(yaw)
    tx, tz, _ = route.offset(at + look_back, 0)
    look = sj.yaw_of(tx - x, tz - z)
    start = [x - fx * glide, height + 28, z - fz * glide]
    final = [x, height, z]
    # The trigger stands where the glide has about 14 m to go.
    share = 14.0 / math.hypot(glide, 28)
    tpos = [final[i] + (start[i] - final[i]) * share for i in range(3)]
    extra = {} if active else {"active": False}
    camera = sj.obj(name, start, [14, look, 0], id=id, components=[
        sj.comp("Camera", depth=3, farClip=900),
        sj.comp("varoanimate", finalpoint="#%s_target" % id, initposition=start, duration=0.42),
        sj.comp("Rigidbody", isKinematic=True, useGravity=False, mass=1),
        sj.comp("SphereCollider", radius=1.0)], **extra)
    target = sj.obj(name + "Target", final, id=id + "_target")
    count = sj.obj(name + "StartCount", tpos, components=[
        sj.comp("BoxCollider", isTrigger=True, size=[10, 10, 10]),
        sj.comp("startcount", manager="#level/levelmanagerscript")],
        comment="Ends the intro when the camera glides through it. It lives under the intro "
                "panel, so it goes with it: an intro ended early by a shake is not ended again.")
    return [camera, target], count


def race_course(route, line):
    """The single-lap race: four checkpoints and the finish at the start line; the grid is two
    abreast behind it."""
    objs = []
    checks = []
    for k, dist in enumerate((250, 560, 860, 1120)):
        objs.append(course_trigger("RaceCheck%d" % k, route, dist, "racecopmpletescript", {},
                                   id="racecheck%d" % k))
        checks.append("#racecheck%d/racecopmpletescript" % k)
    x, z, yaw = line.pose(START_LINE)
    finish = trigger("RaceFinish", "nulltag", x, z, yaw, [ROAD_WIDTH + 6, 5, 2], 2.5,
                     components=[sj.comp("racecopmpletescript", isfinishline=True, checks=checks,
                                         Disptext="#raceresult/Text",
                                         manager="#level/levelmanagerscript")])
    finish["id"] = "racefinish"
    objs.append(finish)
    GHOST_GATES["race"] = [c.split("/")[0] for c in checks] + ["#racefinish"]
    objs.append(sign("RaceBoard", *route.offset(START_LINE + 2, 10.5), [0.8, 0.1, 0.08], [1, 1, 1]))
    cams, count = intro_camera("RaceIntroCamera", "raceintro", line, START_LINE - 12, 16, 7, 110,
                               30)
    objs += cams
    START_COUNTS.append(count)
    objs.append(ui.mode_hud("RaceHud", [
        ui.label("Position", "Pos- -/2", "top", 0, 20, 300, 60, 44, id="position"),
        ui.label("Result", "", "center", 0, -60, 900, 140, 96, ui.GOLD, id="raceresult"),
        ui.minimap([CIRCUIT], GHOST_GATES["race"])]))
    return sj.obj("RaceProps", id="raceprops", children=objs,
                  comment="levelmanagerscript.raceprops: on in mode \"race\" only.")


CIRCUIT = "#circuit/WaypointCircuit"
RALLY_CIRCUIT = "#rallyroute/WaypointCircuit"
LAP_GRID = 5  # opponents' slots of the lap race


def lap_course(route, line):
    """The three-lap race on the same circuit: three checkpoints, the finish at the start line,
    the opponents' lap gate half way round, five opponents' slots and the player at the back."""
    objs = []
    checks = []
    for k, dist in enumerate((330, 700, 1050)):
        objs.append(course_trigger("LapCheck%d" % k, route, dist, "lapscript", {"laps": 3},
                                   id="lapcheck%d" % k))
        checks.append("#lapcheck%d/lapscript" % k)
    x, z, yaw = line.pose(START_LINE)
    objs.append(trigger("LapFinish", "nulltag", x, z, yaw, [ROAD_WIDTH + 6, 5, 2], 2.5,
                        components=[sj.comp("lapscript", laps=3, isfinish=True, checkpoints=checks,
                                            displaytext="#laplabel/Text",
                                            manager="#level/levelmanagerscript")]))
    objs[-1]["id"] = "lapfinish"
    GHOST_GATES["lap"] = [c.split("/")[0] for c in checks] + ["#lapfinish"]
    objs.append(sign("LapBoard", *route.offset(START_LINE + 2, -10.5), [0.1, 0.3, 0.7], [1, 1, 1]))
    cams, count = intro_camera("LapIntroCamera", "lapintro", line, START_LINE - 30, -16, 9, 120,
                               40, active=False)
    objs += cams
    START_COUNTS.append(count)
    position = ui.label("Position", "Pos- %d/%d" % (LAP_GRID + 1, LAP_GRID + 1), "top", 0, 20, 300,
                        60, 44, id="lapposition")
    position["components"].append(sj.comp(
        "LapPosition", manager="#level/levelmanagerscript", finish="#lapfinish/lapscript",
        checkpoints=list(CIRCUIT_CHECKS), label="#lapposition/Text"))
    objs.append(ui.mode_hud("LapHud", [
        position,
        ui.label("LapLabel", "Lap- 1/3", "top", 0, 74, 300, 44, 34, id="laplabel"),
        ui.minimap([CIRCUIT], GHOST_GATES["lap"])]))
    return sj.obj("LapProps", id="lapprops", children=objs,
                  comment="levelmanagerscript.lapprops: on in mode \"lap\" only.")


def lap_grid(line):
    """Staggered two abreast behind the start line; the player's LapStart is behind them."""
    slots = []
    for k in range(LAP_GRID):
        slots.append(spawn_point("LapGrid%d" % k, line, START_LINE - 9 - 7 * k,
                                 3 if k % 2 == 0 else -3, "Lap race opponent slot %d." % k))
        slots[-1]["id"] = "lapgrid%d" % k
    return slots


def rally_course(rroute, rline):
    objs = []
    checks = []
    dist, k = RALLY_CHECKPOINT_EVERY, 0
    while dist < rroute.length - RALLY_FINISH - 80:
        objs.append(course_trigger("RallyCheck%d" % k, rroute, dist, "rallyscript", {},
                                   tag="checkpoint", width=RALLY_ROAD_WIDTH + 6,
                                   id="rallycheck%d" % k, posts=[0.95, 0.6, 0.05]))
        checks.append("#rallycheck%d/rallyscript" % k)
        dist += RALLY_CHECKPOINT_EVERY
        k += 1
    x, z, yaw = rline.pose(rroute.length - RALLY_FINISH)
    finish = trigger("RallyFinish", "nulltag", x, z, yaw, [RALLY_ROAD_WIDTH + 6, 5, 2], 2.5,
                     components=[sj.comp("rallyscript", isfinishline=True, checks=checks,
                                         Disptext="#rallyclock/Text",
                                         completetimeinseconds=RALLY_LIMIT,
                                         timeicon="#clockicon",
                                         manager="#level/levelmanagerscript")],
                     children=flag_posts([0.95, 0.6, 0.05]))
    finish["id"] = "rallyfinish"
    objs.append(finish)
    GHOST_GATES["rally"] = [c.split("/")[0] for c in checks] + ["#rallyfinish"]
    # The towers stand back as far as a bend's run-off, should the finish come near one.
    objs.append(gantry(x, z, yaw, RALLY_ROAD_WIDTH, "RallyGantry", road_corridors.RUNOFF))
    objs.append(sign("RallyBoard", *rroute.offset(25, 10), [0.95, 0.6, 0.05], [0, 0, 0]))
    cams, count = intro_camera("RallyIntroCamera", "rallyintro", rline, 10, 14, 7, 110, 30)
    objs += cams
    START_COUNTS.append(count)
    clock = ui.label("Minutes", "2:00", "top", 10, 18, 150, 64, 54, id="rallyminutes")
    clock["components"].append(sj.comp("RallyClock", finish="#rallyfinish/rallyscript",
                                       label="#rallyminutes/Text"))
    objs.append(ui.mode_hud("RallyHud", [
        ui.panel("ClockIcon", "top", -190, 26, 130, 44, [0.95, 0.6, 0.05], 0.95, id="clockicon",
                 children=[ui.label("Hand", "TIME LEFT", "center", 0, 0, 130, 44, 22,
                                    [0, 0, 0])]),
        clock,
        ui.label("Clock", "2m", "top", 150, 28, 180, 44, 30, [0.85, 0.85, 0.85],
                 id="rallyclock"),
        ui.minimap([RALLY_CIRCUIT], GHOST_GATES["rally"])]))
    objs[-1]["children"][0]["active"] = False  # the clock icon shows at "Go!"
    return sj.obj("RallyProps", id="rallyprops", children=objs,
                  comment="levelmanagerscript.rallyprops: on in mode \"rally\" only.")


GRAVEL_WIDTH = 8.0  # m


def gravel_road(route):
    """A gravel track from the paddock west to the dirt loop: a short straight of its own."""
    x0, z0, _ = route.offset(START_LINE - 24, -30)
    pts = [(x0 - t, z0) for t in range(0, 90, 2)]
    parts = []
    for k in range(0, len(pts) - 1, 6):
        (ax, az), (bx, bz) = pts[k], pts[min(k + 6, len(pts) - 1)]
        parts.append(sj.box("Surface", [(ax + bx) / 2, ROAD_TOP - 0.03, (az + bz) / 2],
                            [GRAVEL_WIDTH, 0.06, math.hypot(bx - ax, bz - az) + 0.2], GRAVEL,
                            rotation=[0, sj.yaw_of(bx - ax, bz - az), 0]))
    (ax, az), (bx, bz) = pts[0], pts[-1]
    parts.append(sj.road_bed((ax + bx) / 2, (az + bz) / 2, sj.yaw_of(bx - ax, bz - az),
                             GRAVEL_WIDTH, math.hypot(bx - ax, bz - az) + 0.2, ROAD_TOP))
    return sj.obj("GravelRoad", children=parts), pts


def coins(route, rroute, gravel):
    """Coins along the roads that free roam drives: the dirt loop, the gravel track and a few
    on the circuit's verges (the lap race's bonus)."""
    spots = []
    d = 90.0
    while d < rroute.length - 60:
        x, z, _ = rroute.offset(d, 3.5 if int(d / 180) % 2 else -3.5)
        spots.append((x, z, 100 if int(d) % 3 else 250))
        d += 180.0
    for k in range(6, len(gravel) - 2, 14):
        spots.append((gravel[k][0], gravel[k][1], 50))
    for dist in (150, 480, 790, 1000):
        x, z, _ = route.offset(dist, 4.5)
        spots.append((x, z, 500))
    objs = []
    for k, (x, z, value) in enumerate(spots):
        objs.append(sj.obj("Coin%d" % k, [x, 1.2, z], tag="nulltag", components=[
            sj.comp("BoxCollider", isTrigger=True, size=[3, 3, 3]),
            sj.comp("AudioSource", clip="coin"),
            sj.comp("coinscript", value=value, label="#coin%d_label/Text" % k,
                    coin="#coin%d_disc/Rigidbody" % k)], children=[
            sj.obj("Disc", id="coin%d_disc" % k, scale=[1.1, 0.16, 1.1], rotation=[90, 0, 0],
                   components=[sj.mesh("cylinder", [1, 0.8, 0.15]),
                               # No collider: it only spins (a shape would touch the trigger).
                               sj.comp("Rigidbody", mass=1, useGravity=False, angularDrag=0)]),
            sj.obj("Label", [0, 1.4, 0], id="coin%d_label" % k, components=[
                sj.comp("Text", text=str(value), fontSize=24, color=[1, 0.85, 0.2])])]))
    return sj.obj("Coins", children=objs, comment="Each pays its value once per level.")


def water_surface(size_x, size_z):
    """The shaded top of a lake or river reach: ripples, the sky mirrored, a pale fading shore
    where the terrain rises through it."""
    return sj.obj("Surface", components=[
        sj.comp("WaterSurface", sizeX=size_x, sizeZ=size_z, color=[0.16, 0.38, 0.46],
                deepColor=[0.04, 0.16, 0.24])])


def lake_and_river(half):
    """The lake in the north-west corner, outside the dirt loop, and the river from it east
    through the hills: terrain dips for both, and water volumes in them."""
    patches, objs = [], []
    lake = (-430.0, 360.0, 110.0, 80.0)  # centre x, z, size x, z (m)
    patches.append({"x": lake[0] + half, "z": lake[1] + half, "sizeX": lake[2], "sizeZ": lake[3],
                    "angle": 0, "height": -2.5, "endHeight": -2.5, "blend": 30})
    objs.append(sj.obj("Lake", [lake[0], -0.9, lake[1]], tag="water", components=[
        sj.comp("BoxCollider", isTrigger=True, size=[lake[2] - 6, 3, lake[3] - 6],
                center=[0, -0.6, 0])], children=[water_surface(lake[2] + 8, lake[3] + 8)]))
    # The river: straight reaches from the lake's east shore north-east to the terrain's edge.
    course = [(lake[0] + 40, lake[1] + 20), (-300, 470), (-120, 520), (80, 505), (260, 540),
              (420, 520), (590, 560)]
    for k in range(len(course) - 1):
        (ax, az), (bx, bz) = course[k], course[k + 1]
        mx, mz = (ax + bx) / 2, (az + bz) / 2
        length = math.hypot(bx - ax, bz - az) + 14
        yaw = sj.yaw_of(bx - ax, bz - az)
        patches.append({"x": mx + half, "z": mz + half, "sizeX": 16, "sizeZ": length,
                        "angle": yaw, "height": -2.0, "endHeight": -2.0, "blend": 14})
        objs.append(sj.obj("River%d" % k, [mx, -0.8, mz], [0, yaw, 0], tag="water", components=[
            sj.comp("BoxCollider", isTrigger=True, size=[12, 3, length], center=[0, -0.6, 0])],
            children=[water_surface(20, length)]))
    return patches, sj.obj("LakeAndRiver", children=objs,
                           comment="Water volumes: a car driven in goes back to its last "
                                   "checkpoint.")


# Where the named corners start, m along the route (filled in by build()).
CEDAR_AT = QUARRY_AT = ELBOW_AT = 0.0


def corner_starts(lengths):
    """Distance along the design line at which each arc of TRACK begins."""
    starts, dist = [], 0.0
    for cmd in TRACK:
        if cmd[0] == "S":
            dist += lengths[cmd[1]] if isinstance(cmd[1], str) else cmd[1]
        else:
            starts.append((cmd, dist))
            dist += abs(math.radians(cmd[2])) * cmd[1]
    return starts


def build():
    global CEDAR_AT, QUARRY_AT, ELBOW_AT
    START_COUNTS.clear()
    lengths = solve_lengths()
    pts = trace(TRACK, lengths)
    arcs = corner_starts(lengths)
    CEDAR_AT = arcs[0][1]
    QUARRY_AT = arcs[3][1]
    ELBOW_AT = arcs[4][1]

    idx = place_waypoints(pts[:-1])
    route = Route([(pts[i][0], pts[i][1]) for i in idx])
    line = DesignLine(pts)
    rroute, rline, rpts = rally_route()

    with open(CATALOGUE, encoding="utf-8") as f:
        catalogue = sj.json.load(f)
    cars = ["@templates/cars/car_%02d.json" % i for i in range(len(catalogue["cars"]))]
    opponents = ["@templates/opponents/opponent_%d.json" % i
                 for i in range(len(catalogue["opponents"]["cars"]))]

    objs = []
    objs.append(sj.obj("Settings", components=[sj.comp(
        "RenderSettings", fog=True, fogColor=[0.78, 0.74, 0.66], fogStart=140, fogEnd=620,
        ambientColor=[0.46, 0.45, 0.44], skyColor=[0.6, 0.72, 0.86])]))
    objs.append(sj.obj("Sun", rotation=[48, -35, 0], components=[
        sj.comp("Light", color=[1, 0.95, 0.86], intensity=1.0)]))

    # Terrain: noise hills, the driving area (both loops) levelled to y = 0, a dip for the
    # pond, the lake and the river.
    water_dist = 120.0
    wx, wz, _ = route.offset(water_dist, -34)
    half = TERRAIN_SIZE / 2
    xs = [p[0] for p in pts + rpts]
    zs = [p[1] for p in pts + rpts]
    cx, cz = (min(xs) + max(xs)) / 2, (min(zs) + max(zs)) / 2
    water_patches, water = lake_and_river(half)
    patches = hills(cx, cz, half) + [
        {"x": cx + half, "z": cz + half, "sizeX": max(xs) - min(xs) + 70,
         "sizeZ": max(zs) - min(zs) + 70, "angle": 0, "height": 0, "endHeight": 0, "blend": 90},
        {"x": KNOLL["x"] + half, "z": KNOLL["z"] + half, "sizeX": KNOLL["size"],
         "sizeZ": KNOLL["size"], "angle": 0, "height": KNOLL["height"],
         "endHeight": KNOLL["height"], "blend": KNOLL["blend"]},
        {"x": wx + half, "z": wz + half, "sizeX": 20, "sizeZ": 26, "angle": 0, "height": -1.4,
         "endHeight": -1.4, "blend": 7},
    ] + water_patches + [traffic.town_patch(half)]
    objs.append(sj.obj("Terrain", [-half, 0, -half], tag="terrain", id="terrain", components=[
        sj.comp("Terrain", color=[0.66, 0.58, 0.42], sizeX=TERRAIN_SIZE, sizeZ=TERRAIN_SIZE,
                maxHeight=NOISE_HEIGHT, resolution=TERRAIN_RES, noiseScale=0.006, octaves=4,
                persistence=0.5, noiseOffsetX=311, noiseOffsetZ=127, patches=patches,
                shoreHeight=-0.45, treeMinHeight=6.5, decorationSeed=7),
        sj.comp("TerrainCollider")],
        comment="Corner at (-%d, 0, -%d). Noise and a ring of mounds make the hills; the next "
                "patches level the driving area to y = 0, raise the knoll in the infield and "
                "sink the pond, the lake and the river." % (half, half)))

    objs.append(road(route, line))
    objs.append(sj.loosen(road(rroute, rline, "RallyRoad", DIRT, RALLY_ROAD_WIDTH, edges=False,
                               start_line=rroute.length - RALLY_FINISH), DIRT))
    gravel, gravel_pts = gravel_road(route)
    objs.append(sj.loosen(gravel, GRAVEL))

    # The routes: the opponents' circuit, and the rally road's for the autopilot.
    objs.append(circuit_object("Circuit", "circuit", route, "wp",
                               "%d waypoints, %.0f m round; the road is drawn along this curve."))
    objs.append(circuit_object("RallyRoute", "rallyroute", rroute, "rwp",
                               "%d waypoints, %.0f m round: the dirt loop the rally runs on."))

    # Checkpoints every mode on the circuit respawns on, the lap gate half way round and the
    # braking zone before the Elbow.
    objs.append(sj.obj("Checkpoints", children=checkpoints(route)))
    x, z, yaw = route.pose(route.length / 2)
    objs.append(trigger("LapGate", "racecheck", x, z, yaw, [ROAD_WIDTH + 6, 5, 2], 2.5,
                        comment="Half way round: arms the opponents' next lap at the finish."))
    x, z, yaw = line.pose(START_LINE)
    objs.append(gantry(x, z, yaw))
    zone_len = 36.0
    x, z, yaw = route.pose(ELBOW_AT - zone_len / 2 - 4)
    objs.append(trigger("BrakingZone", "stopdrag", x, z, yaw, [ROAD_WIDTH + 4, 4, zone_len], 2.0,
                        components=[sj.comp("dragpointscript", dragvalue=0.6)],
                        comment="Holds opponents near 10 m/s into the Elbow."))

    # The pond beside the start straight: a water trigger in its dip.
    objs.append(sj.obj("Water", [wx, -0.35, wz], tag="water", components=[
        sj.comp("BoxCollider", isTrigger=True, size=[18, 3, 24], center=[0, -0.6, 0]),
        sj.comp("watereffect", effect="#splash", offfx=0, offfy=0),
        sj.comp("WaterSurface", sizeX=21, sizeZ=27, color=[0.16, 0.36, 0.42],
                deepColor=[0.05, 0.17, 0.24])],
        children=[sj.obj("Splash", [0, 0.1, 0], active=False, id="splash", components=[
            sj.comp("ParticleEmitter", preset="splash", rateOverTime=60, maxParticles=160)])],
        comment="Driving in puts the player's car back on its last checkpoint."))
    objs.append(water)

    # Starts. The grid stands behind the start line: the single-lap race two abreast, the lap
    # race in staggered rows with the player at the back.
    objs.append(spawn_point("RaceStart", line, START_LINE - 9, -3, "The player, race mode."))
    objs.append(spawn_point("RaceAiStart", line, START_LINE - 9, 3,
                            "The single-lap opponent's slot (levelmanagerscript.aispawnposition)."))
    objs[-1]["id"] = "raceaistart"
    objs += lap_grid(line)
    objs.append(spawn_point("LapStart", line, START_LINE - 9 - 7 * LAP_GRID, -3,
                            "The player, lap mode (and drift mode on this map)."))
    objs.append(spawn_point("RallyStart", rline, 12, 0,
                            "The player, rally mode: on the dirt loop just past its finish."))
    px, pz, pyaw = line.offset(START_LINE - 24, 15)
    objs.append(sj.obj("Spawner", [px, 0.05, pz], [0, pyaw - 10, 0], id="spawner", components=[
        sj.comp("spawnscript", cars=cars, racespawnpoint="#racestart", rallyspawnpoint="#rallystart",
                lapspawnpoint="#lapstart", steering="#wheel/SteeringWheel")],
        comment="Free roam starts here, in the paddock; cars in catalogue order."))
    for o in objs:
        if o["name"] in ("RaceStart", "RallyStart", "LapStart"):
            o["id"] = o["name"].lower()
    ax, az, ayaw = line.offset(*LONE_OPPONENT)
    objs.append(sj.obj("AiSpawner", [ax, 0.05, az], [0, ayaw - 25, 0], active=False, components=[
        sj.comp("aispawner", circuit="#circuit/WaypointCircuit", aicars=[opponents[3]])],
        comment="Test furniture, off in every mode (the level controller makes the opponents "
                "of the races): switched on, it parks a lone opponent in the paddock exit, which "
                "joins the circuit once released (go, drivable, startai)."))

    # The modes' prop groups, each with its course, intro camera and HUD.
    objs.append(race_course(route, line))
    objs.append(lap_course(route, line))
    objs.append(rally_course(rroute, rline))
    props = free_roam_props()
    props["id"] = "freeroamprops"
    objs.append(props)
    objs.append(coins(route, rroute, gravel_pts))
    objs += traffic.traffic(route)
    objs.append(traffic.town())

    # A wall the wall scenario raises across the north straight; buried until then.
    x, z, yaw = route.pose(CEDAR_AT + 125)
    objs.append(sj.obj("TestWall", [x, 0, z], [0, yaw, 0], components=[
        sj.comp("Rigidbody", mass=50000, isKinematic=True, useGravity=False),
        sj.comp("BoxCollider", size=[ROAD_WIDTH + 4, 3, 1.5], center=[0, -30, 0])], children=[
        sj.obj("Visual", [0, 1.5, 0], scale=[ROAD_WIDTH + 4, 3, 1.5], components=[
            sj.comp("MeshRenderer", mesh="box", color=[0.6, 0.6, 0.6], visible=False)])],
        comment="Test furniture, buried until a scenario raises it across the north straight: "
                "set the collider's center to [0, 1.5, 0], then flip the body's isKinematic "
                "off for a frame and on again (which rebuilds it), and show the visual."))

    # Chevrons on the outside of the bends, arrows where the rally passes the gravel track, and
    # posts along the dirt road's edges.
    circuit_samples = road_corridors.along(route, 4.0)
    rally_samples = road_corridors.along(rroute, 4.0)
    gravel_samples = road_corridors.densify(gravel_pts, 4.0)
    objs.append(sj.obj("CourseSigns", children=(
        course_signs.chevrons("Circuit", route, ROAD_WIDTH,
                              [(rally_samples, RALLY_ROAD_WIDTH / 2 + 1),
                               (gravel_samples, GRAVEL_WIDTH / 2 + 1)]) +
        course_signs.chevrons("Rally", rroute, RALLY_ROAD_WIDTH,
                              [(circuit_samples, ROAD_WIDTH / 2 + 1),
                               (gravel_samples, GRAVEL_WIDTH / 2 + 1)]) +
        course_signs.junction_arrows("Rally", rroute, RALLY_ROAD_WIDTH, [gravel_pts]) +
        course_signs.edge_posts("Rally", rroute, RALLY_ROAD_WIDTH)),
        comment="Generated from the courses by tools/course_signs.py; none of it is solid."))

    # Props stay on the levelled ground (the hills' heights are the engine's noise).
    other_roads = [rroute.position(d) for d in range(0, int(rroute.length), 4)] + gravel_pts
    objs.append(scenery(route, (wx, wz), (min(xs) - 30, max(xs) + 30, min(zs) - 30, max(zs) + 30),
                        other_roads, trees=130, rocks=60))

    # The panels and the level controller.
    objs.append(canvas())
    objs += quality_panel.objects()
    objs.append(ui.level_canvas())
    objs.append(ui.canvas("FreeRoamHud", 1, [ui.minimap([CIRCUIT, RALLY_CIRCUIT], mode="freeroam")],
                          comment="The map of free roam, whose props the player may hide."))
    objs.append(ui.start_canvas(START_COUNTS))
    objs.append(ui.win_canvas())
    objs.append(ui.save_notice_canvas())
    objs.append(ui.loading_canvas())
    objs.append(ui.level_manager({}, opponents, ["lapgrid%d" % k for k in range(LAP_GRID)],
                                 GHOST_GATES))

    scene = {"name": "Open Map", "comment": "Scene 2, the open map. Generated by "
             "tools/gen_openmap.py; edit the layout there and re-run it.", "objects": objs}
    roads = [("the circuit", road_corridors.along(route), ROAD_WIDTH),
             ("the rally road", road_corridors.along(rroute), RALLY_ROAD_WIDTH),
             ("the gravel track", road_corridors.densify(gravel_pts), GRAVEL_WIDTH)]
    roads += road_corridors.runoffs("the circuit", route, ROAD_WIDTH, course_signs.bends(route))
    roads += road_corridors.runoffs("the rally road", rroute, RALLY_ROAD_WIDTH,
                                    course_signs.bends(rroute))
    figures = {
        "length": route.length, "waypoints": len(route.p) - 1, "lengths": lengths,
        "elbow_at": ELBOW_AT, "route": route, "pts": pts, "rally": rroute.length, "roads": roads,
    }
    return scene, figures


def report(fig):
    route = fig["route"]
    worst, tight = 0.0, float("inf")
    dist = 0.0
    while dist < route.length:
        a, b, c = route.pose(dist), route.pose(dist + 2), route.pose(dist + 4)
        turn = abs(math.radians(turn_between(a[2], c[2])))
        if turn > 1e-4:
            tight = min(tight, 4.0 / turn)
        dist += 1.0
    pts = fig["pts"]
    for d in range(0, int(route.length), 5):
        x, z = route.position(d)
        worst = max(worst, min(math.hypot(x - p[0], z - p[1]) for p in pts[::4]))
    print("circuit: %.0f m, %d waypoints, tightest radius %.1f m, strays %.1f m from the "
          "design line at most; straights solved: %s" % (
              route.length, fig["waypoints"], tight, worst,
              ", ".join("%s %.0f m" % kv for kv in fig["lengths"].items())))
    print("rally road: %.0f m" % fig["rally"])


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--check", action="store_true",
                        help="compare with the checked-in scene instead of writing it")
    args = parser.parse_args()
    scene, figures = build()
    found = road_corridors.intrusions(figures["roads"], road_corridors.blockers(
        scene["objects"], road_corridors.template_loader(os.path.join(ROOT, "assets"))))
    if found:
        sys.exit("solid colliders stand on the roads%s:\n" % (
            "" if args.check else "; the scene was not written") + road_corridors.describe(found))
    text = sj.dumps(sj.rounded(scene, 2)) + "\n"
    sj.write_or_check({SCENE: text}, "tools/gen_openmap.py", args.check)
    if not args.check:
        report(figures)


if __name__ == "__main__":
    main()
