#!/usr/bin/env python3
"""The open map's roads keep to the layout drawn on paper: the curve through the waypoints,
which the road is drawn along and the opponents follow, neither strays far from the design
line nor turns an arc tighter than the arc it stands for (a driver brakes for what the curve
does, and a kink in a bend is a bend nobody signed)."""

import math
import os
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import gen_openmap  # noqa: E402

MAX_STRAY = 1.5      # m from the design line
TIGHTEST_SHARE = 0.6  # of an arc's radius that its curve may tighten to, away from its ends
SPAN = 6.0           # m each side over which the curve's radius is measured


def arcs(track, lengths):
    """(from m, to m, radius m) of each arc along the design line."""
    out, dist = [], 0.0
    for cmd in track:
        if cmd[0] == "S":
            dist += lengths[cmd[1]] if isinstance(cmd[1], str) else cmd[1]
        else:
            arc = abs(math.radians(cmd[2])) * cmd[1]
            out.append((dist, dist + arc, cmd[1]))
            dist += arc
    return out


def courses():
    lengths = gen_openmap.solve_lengths()
    pts = gen_openmap.trace(gen_openmap.TRACK, lengths)
    idx = gen_openmap.place_waypoints(pts[:-1])
    circuit = gen_openmap.Route([(pts[i][0], pts[i][1]) for i in idx])
    rally, _, rpts = gen_openmap.rally_route()
    rlengths = gen_openmap.solve_lengths(gen_openmap.RALLY_TRACK, gen_openmap.RALLY_START,
                                         {"re": 400.0, "rw": 200.0}, west="rw", south="re")
    return [("the circuit", circuit, pts, arcs(gen_openmap.TRACK, lengths)),
            ("the rally road", rally, rpts, arcs(gen_openmap.RALLY_TRACK, rlengths))]


def radius(route, d):
    a, b = route.pose(d - SPAN)[2], route.pose(d + SPAN)[2]
    turn = abs(gen_openmap.turn_between(a, b))
    return float("inf") if turn < 1e-4 else 2 * SPAN / math.radians(turn)


class Curves(unittest.TestCase):
    def test_the_curve_keeps_to_the_design_line(self):
        for name, route, pts, _ in courses():
            with self.subTest(name):
                worst, d, k = 0.0, 0.0, 0
                while d < route.length:
                    x, z = route.position(d)
                    # The design point nearest, walking along with the curve.
                    while k + 1 < len(pts) and (math.hypot(pts[k + 1][0] - x, pts[k + 1][1] - z)
                                                < math.hypot(pts[k][0] - x, pts[k][1] - z)):
                        k += 1
                    worst = max(worst, math.hypot(pts[k][0] - x, pts[k][1] - z))
                    d += 2.0
                self.assertLess(worst, MAX_STRAY)

    def test_no_arc_is_turned_tighter_than_drawn(self):
        for name, route, pts, bends in courses():
            step = gen_openmap.DesignLine(pts).step
            for start, end, drawn in bends:
                with self.subTest(name, at=round(start), radius=drawn):
                    # The curve's distance runs close to the design line's: search near it.
                    tightest = float("inf")
                    # Where an arc meets a straight the curve eases in and out: judged inside.
                    trim = max(SPAN, 0.2 * (end - start))
                    for k in range(int((start + trim) / step), int((end - trim) / step), 4):
                        x, z = pts[k][0], pts[k][1]
                        d = min((k * step + o for o in range(-20, 21)), key=lambda d: (
                            (route.position(d)[0] - x) ** 2 + (route.position(d)[1] - z) ** 2))
                        tightest = min(tightest, radius(route, d))
                    self.assertGreaterEqual(tightest, TIGHTEST_SHARE * drawn)


if __name__ == "__main__":
    unittest.main()
