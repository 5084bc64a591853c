#!/usr/bin/env python3
"""What the generators' road check counts as standing on a road, on a straight road of 10 m up
the z axis (8 m from its middle are kept clear)."""

import os
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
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


if __name__ == "__main__":
    unittest.main()
