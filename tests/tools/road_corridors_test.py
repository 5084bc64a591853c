#!/usr/bin/env python3
"""What the generators' road check counts as standing on a road, on a straight road of 10 m up
the z axis (8 m from its middle are kept clear)."""

import math
import os
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import course_signs  # noqa: E402
import road_corridors as rc  # noqa: E402

ROAD = [("the road", rc.densify([(0.0, -60.0), (0.0, 60.0)]), 10.0)]


def box(name, x, z, size=(1, 2, 1), **extra):
    o = {"name": name, "position": [x, 0, z], "components": [
        {"type": "BoxCollider", "fields": {"size": list(size), "center": [0, size[1] / 2, 0]}}]}
    o.update(extra)
    return o


def dynamic(o):
    o["components"].append({"type": "Rigidbody", "fields": {"mass": 1000}})
    return o


TEMPLATES = {
    "@parked.json": box("Parked", 0, 0),
    "@car.json": dynamic(box("Car", 0, 0)),
}


def found(objects):
    return [b.path for _, b, _, _ in rc.intrusions(ROAD, rc.blockers(objects, TEMPLATES.get))]


class RoadCorridors(unittest.TestCase):
    def test_what_blocks_and_what_does_not(self):
        cases = [
            ("on the road", [box("Post", 2, 0)], ["Post:BoxCollider"]),
            ("over the whole road", [box("Shed", 0, 0, size=(40, 3, 200))], ["Shed:BoxCollider"]),
            ("within the margin", [box("Post", 7.2, 0)], ["Post:BoxCollider"]),
            ("beyond the margin", [box("Post", 8.8, 0)], []),
            ("a trigger", [box("Gate", 0, 0, components=[{"type": "BoxCollider", "fields": {
                "isTrigger": True}}])], []),
            ("what cars drive on", [box("Bed", 0, 0, tag="road")], []),
            ("a body that drives", [dynamic(box("Car", 0, 0))], []),
            ("buried", [box("Wall", 0, 0, components=[{"type": "BoxCollider", "fields": {
                "center": [0, -30, 0]}}])], []),
            ("over the cars", [box("Camera", 0, 0, position=[0, 9, 0])], []),
            # A 12 m beam 12 m off the middle, turned a quarter: across the road or along it.
            ("turned across", [box("Beam", 12, 0, size=(0.5, 1, 12), rotation=[0, 90, 0])],
             ["Beam:BoxCollider"]),
            ("turned along", [box("Beam", 12, 0, size=(12, 1, 0.5), rotation=[0, 90, 0])], []),
            ("scaled by its parent", [{"name": "Stand", "position": [12, 0, 0],
                                       "scale": [4, 1, 1], "children": [box("Deck", -1, 0)]}],
             ["Stand/Deck:BoxCollider"]),
            ("a static template", [{"template": "@parked.json", "position": [1, 0, 5]}],
             ["Parked:BoxCollider"]),
            ("a car's template", [{"template": "@car.json", "position": [1, 0, 5]}], []),
        ]
        for what, objects, expected in cases:
            with self.subTest(what):
                self.assertEqual(found(objects), expected)

    def test_a_town_counts_as_the_whole_grid_it_may_grow_on(self):
        def town(x):
            # 80 zones: a 17-cell grid of 20 m, 340 m across, whatever the draw builds on it.
            return [{"name": "Town", "components": [{"type": "AN_SimpleCityGenerator", "fields": {
                "CityZoneCount": 80, "SqareLength": 20, "CityCentre": [x, 0, 0]}}]}]
        self.assertEqual(found(town(177)), ["Town"])
        self.assertEqual(found(town(179)), [])

    def test_the_report_names_the_object_and_the_road(self):
        text = rc.describe(rc.intrusions(ROAD, rc.blockers([box("Post", 2, 0)], TEMPLATES.get)))
        self.assertIn("Post:BoxCollider comes within 1.5 m of the middle of the road", text)


class Arc:
    """A route: 100 m north from the origin, a right-hand quarter circle of 30 m radius, then
    100 m east (anything with length, position, pose and offset, as the generator's routes)."""
    R, STRAIGHT = 30.0, 100.0

    def __init__(self):
        self.bend = math.pi / 2 * self.R
        self.length = 2 * self.STRAIGHT + self.bend

    def pose(self, d):
        d = min(max(d, 0.0), self.length)
        if d <= self.STRAIGHT:
            return 0.0, d, 0.0
        if d <= self.STRAIGHT + self.bend:
            a = (d - self.STRAIGHT) / self.R  # radians turned, centre at (R, STRAIGHT)
            return self.R - self.R * math.cos(a), self.STRAIGHT + self.R * math.sin(a), \
                math.degrees(a)
        return self.R + d - self.STRAIGHT - self.bend, self.STRAIGHT + self.R, 90.0

    def position(self, d):
        return self.pose(d)[:2]

    def offset(self, d, across):
        x, z, yaw = self.pose(d)
        return (x + math.cos(math.radians(yaw)) * across,
                z - math.sin(math.radians(yaw)) * across, yaw)


class RunOffs(unittest.TestCase):
    def test_the_outside_of_a_bend_is_kept_clear_a_few_metres_back(self):
        route = Arc()
        bends = course_signs.bends(route)
        self.assertEqual(len(bends), 1)
        start, end, side, radius, turn = bends[0]
        self.assertEqual(side, 1, "a right-hander")
        self.assertAlmostEqual(radius, 30.0, delta=3.0)
        self.assertAlmostEqual(turn, 90.0, delta=6.0)
        self.assertLess(abs(start - Arc.STRAIGHT), 4.0)
        zones = rc.runoffs("the arc", route, 10.0, bends)
        centre = (Arc.R, Arc.STRAIGHT)  # inside the bend

        def at(across):
            # A rock across the bend's middle: + outward (left of a right-hander), - inward.
            a = math.pi / 4
            r = Arc.R + across
            return box("Rock", centre[0] - r * math.cos(a), centre[1] + r * math.sin(a))
        cases = [("on the run-off", 5 + 6, 1), ("at its back", 5 + rc.RUNOFF - 0.8, 1),
                 ("behind it", 5 + rc.RUNOFF + 1.5, 0), ("on the inside", -(5 + 6), 0)]
        for what, across, expected in cases:
            with self.subTest(what):
                hits = rc.intrusions(zones, rc.blockers([at(across)], TEMPLATES.get))
                self.assertEqual(len(hits), expected)
        self.assertIn("the run-off of the arc's bend at 100 m", rc.describe(
            rc.intrusions(zones, rc.blockers([at(11)], TEMPLATES.get))))

    def test_chevrons_stand_on_the_outside_and_face_the_cars_that_come(self):
        route = Arc()
        boards = course_signs.chevrons("Arc", route, 10.0)
        self.assertGreaterEqual(len(boards), 3)
        for b in boards:
            x, z = b["position"][0], b["position"][2]
            # Outside the right-hander: farther from its centre than the road's edge.
            self.assertGreater(math.hypot(x - Arc.R, z - Arc.STRAIGHT), Arc.R + 5 + 2)
            self.assertFalse(any(c["type"].endswith("Collider") for c in b.get("components", [])))
        # The first, at the turn-in, faces back down the straight (yaw ~180: +z toward -z).
        self.assertGreater(abs(boards[0]["rotation"][1]), 150)


if __name__ == "__main__":
    unittest.main()
