"""What tells a driver where a course goes, made from the course's own curve: chevron boards on
the outside of every bend that needs braking, arrow boards where the course passes a road it
does not take, and edge posts along a road without painted lines. None of it is solid (a car
that runs wide meets the run-off, not a sign), and all of it faces the cars that come.

A route here is anything with `length`, `position(dist)` and `pose(dist)` -> (x, z, yaw°), +yaw
turning right, as gen_openmap.Route."""

import math

import scenejson as sj

BRAKING_RADIUS = 90.0  # m: a bend tighter than this needs braking at the cars' speeds
BRAKING_TURN = 30.0    # degrees a bend must turn in all to be marked
SAMPLE = 2.0           # m between the samples bends are found from
LOOK_BACK = 35.0       # m back along the route, where a board's reader comes from
# m beyond the road's edge that chevron boards stand: past the run-off, where a car that runs
# wide does not drive through them (and the chase camera with it).
CHEVRON_BACK = 9.0
BOARD_HEIGHT = 1.7     # m, middle of a board over the ground
BLACK = [0.06, 0.06, 0.07]
YELLOW = [1.0, 0.8, 0.08]
WHITE = [0.95, 0.95, 0.92]
SIGN_BLUE = [0.08, 0.3, 0.72]
GREY = [0.35, 0.35, 0.36]
RED = [0.85, 0.12, 0.08]


def _turn(a, b):
    return (b - a + 180) % 360 - 180


def bends(route):
    """(start m, end m, +1 right / -1 left, tightest radius m, turn°) of each bend of the route
    tighter than BRAKING_RADIUS that turns at least BRAKING_TURN degrees one way."""
    n = int(route.length // SAMPLE)
    rate = []  # degrees per metre at each sample, + right
    for k in range(n):
        d = k * SAMPLE
        rate.append(_turn(route.pose(d - 2.0)[2], route.pose(d + 2.0)[2]) / 4.0)
    limit = math.degrees(1.0 / BRAKING_RADIUS)
    tight = [abs(r) > limit for r in rate]
    # Start where a straight begins, so no bend is split at the loop's seam.
    first = next((k for k in range(n) if not tight[k]), None)
    if first is None:
        return []
    out, k = [], 0
    while k < n:
        i = (first + k) % n
        if not tight[i]:
            k += 1
            continue
        side = 1 if rate[i] > 0 else -1
        start, turn, peak = k, 0.0, 0.0
        while k < n and tight[(first + k) % n] and (rate[(first + k) % n] > 0) == (side > 0):
            r = rate[(first + k) % n]
            turn += r * SAMPLE
            peak = max(peak, abs(r))
            k += 1
        if abs(turn) >= BRAKING_TURN:
            a = ((first + start) * SAMPLE) % route.length
            b = ((first + k) * SAMPLE) % route.length
            out.append((a, b if b > a else b + route.length, side, math.degrees(1.0) / peak,
                        abs(turn)))
    return out


def _facing(route, dist, x, z):
    """Yaw that turns a board's +z face toward the cars coming LOOK_BACK m up the road."""
    vx, vz = route.position(dist - LOOK_BACK)
    return sj.yaw_of(vx - x, vz - z)


def _legs(width, height):
    return [sj.box("Leg", [side * width * 0.38, (height - 0.5) / 2, -0.08],
                   [0.12, height - 0.5, 0.12], GREY) for side in (-1, 1)]


def _arm(name, a, b, thickness, colour, z):
    """A flat bar from a to b (board x, y) on the board's face."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    return sj.box(name, [(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, z],
                  [math.hypot(dx, dy) + thickness * 0.5, thickness, 0.03], colour,
                  rotation=[0, 0, math.degrees(math.atan2(dy, dx))])


def chevron_board(name, x, z, yaw, side, width=3.0, height=1.3):
    """A black board of three yellow chevrons pointing the way the road turns (`side` +1:
    right). A reader faces -z of the board, so their right is the board's -x."""
    tip = -side
    h = BOARD_HEIGHT
    parts = [sj.box("Board", [0, h, 0], [width, height, 0.1], BLACK)]
    for k in (-1, 0, 1):
        cx = k * width * 0.28
        for arm, dy in (("Upper", 0.4 * height), ("Lower", -0.4 * height)):
            parts.append(_arm("Chevron%s" % arm, (cx - tip * 0.22 * height, h + dy),
                              (cx + tip * 0.22 * height, h), 0.17 * height, YELLOW, 0.065))
    return sj.obj(name, [x, 0, z], [0, yaw, 0], children=parts + _legs(width, h + height / 2))


def _clear(x, z, avoid):
    """No other road within reach: `avoid` is (samples, reach m) pairs."""
    return all((x - px) ** 2 + (z - pz) ** 2 > reach * reach
               for samples, reach in avoid for px, pz in samples)


def chevrons(prefix, route, road_width, avoid=()):
    """Boards along the outside of each bend that needs braking, from just before it turns in
    to its end, closer together the tighter it is; none on another road (`avoid`, see _clear)."""
    objs = []
    for n, (a, b, side, radius, _) in enumerate(bends(route)):
        gap = max(8.0, min(18.0, radius * 0.45))
        count = max(3, int((b - a + 10) / gap) + 1)
        for k in range(count):
            d = a - 8.0 + (b - a + 8.0) * k / (count - 1)
            x, z, _ = route.offset(d, -side * (road_width / 2 + CHEVRON_BACK))
            if not _clear(x, z, avoid):
                continue
            objs.append(chevron_board("%sBend%dChevron%d" % (prefix, n, k), x, z,
                                      _facing(route, d, x, z), side))
    return objs


def arrow_board(name, x, z, yaw, way, width=2.6, height=1.8):
    """A blue board with a white arrow: `way` 0 straight on, +1 right, -1 left (as read)."""
    h = BOARD_HEIGHT + 0.3
    parts = [sj.box("Board", [0, h, 0], [width, height, 0.1], SIGN_BLUE),
             sj.box("Rim", [0, h, -0.02], [width + 0.16, height + 0.16, 0.08], WHITE)]
    t = 0.2 * height
    if way == 0:
        parts.append(sj.box("Shaft", [0, h - 0.12 * height, 0.065], [t, 0.5 * height, 0.03],
                            WHITE))
        head = (0, h + 0.3 * height)
        for s in (-1, 1):
            parts.append(_arm("Head", (s * 0.28 * height, h + 0.05 * height), head, t, WHITE,
                              0.065))
    else:
        d = -way  # the reader's right is the board's -x
        parts.append(sj.box("Shaft", [-d * 0.1 * width, h, 0.065], [0.5 * width, t, 0.03],
                            WHITE))
        head = (d * 0.3 * width, h)
        for s in (-1, 1):
            parts.append(_arm("Head", (d * 0.08 * width, h + s * 0.3 * height), head, t, WHITE,
                              0.065))
    return sj.obj(name, [x, 0, z], [0, yaw, 0], children=parts + _legs(width, h + height / 2))


def junctions(route, road_width, others, reach=4.0):
    """(m along the route, +1 / -1 side the other road leaves on) wherever another road (a
    polyline of (x, z) samples) comes within `reach` m of this road's edge."""
    found = []
    for samples in others:
        best = None
        for d in range(0, int(route.length), 2):
            x, z, yaw = route.pose(d)
            near = min(samples, key=lambda p: (p[0] - x) ** 2 + (p[1] - z) ** 2)
            gap = math.hypot(near[0] - x, near[1] - z)
            if gap < road_width / 2 + reach and (best is None or gap < best[2]):
                rx, rz = math.sin(math.radians(yaw + 90)), math.cos(math.radians(yaw + 90))
                # Which side the other road goes off to: its far end from here.
                far = max(samples, key=lambda p: (p[0] - x) ** 2 + (p[1] - z) ** 2)
                side = 1 if (far[0] - x) * rx + (far[1] - z) * rz > 0 else -1
                best = (d, side, gap)
        if best:
            found.append(best[:2])
    return found


def junction_arrows(prefix, route, road_width, others):
    """Before each junction a board on either side of the road, both pointing the way the
    course goes on."""
    objs = []
    for n, (d, side) in enumerate(junctions(route, road_width, others)):
        turn = _turn(route.pose(d)[2], route.pose(d + 40.0)[2])
        way = 0 if abs(turn) < 25 else (1 if turn > 0 else -1)
        for k, (at, across) in enumerate(((d - 22.0, side * (road_width / 2 + 3.5)),
                                          (d - 8.0, -side * (road_width / 2 + 3.5)))):
            x, z, _ = route.offset(at, across)
            objs.append(arrow_board("%sJunction%dArrow%d" % (prefix, n, k), x, z,
                                    _facing(route, at, x, z), way))
    return objs


def edge_posts(prefix, route, road_width, straight_gap=40.0, bend_gap=10.0):
    """White posts with red tops along both edges of a road without painted lines: every
    `straight_gap` m, and every `bend_gap` m through the bends that need braking."""
    marked = bends(route)
    objs = []
    d, k = 0.0, 0
    while d < route.length:
        in_bend = any(a - 15 <= d <= b + 5 or a - 15 <= d + route.length <= b + 5
                      for a, b, *_ in marked)
        for side in (-1, 1):
            x, z, _ = route.offset(d, side * (road_width / 2 + 0.9))
            objs.append(sj.obj("%sPost%d" % (prefix, k), [x, 0, z], children=[
                sj.box("Post", [0, 0.5, 0], [0.14, 1.0, 0.14], WHITE),
                sj.box("Top", [0, 1.05, 0], [0.16, 0.22, 0.16], RED)]))
            k += 1
        d += bend_gap if in_bend else straight_gap
    return objs
