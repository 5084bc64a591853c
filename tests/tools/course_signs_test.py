#!/usr/bin/env python3
"""The open map's boards carry their marks on the face the cars see: a board's +z side, which
its yaw turns toward the cars that come."""

import math
import os
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import course_signs  # noqa: E402
import gen_openmap  # noqa: E402
import road_corridors  # noqa: E402

BODY = ("Board", "Rim", "Leg")


def marks(board):
    return [c for c in board["children"] if c["name"] not in BODY]


class Boards(unittest.TestCase):
    def test_marks_are_on_the_face_toward_the_cars(self):
        cases = [
            ("a mode's board", gen_openmap.sign("B", 0, 0, 0, [1, 1, 1], [0, 0, 0])),
            ("a countdown board", gen_openmap.sign("B", 0, 0, 0, [1, 1, 1], [0, 0, 0], bars=3)),
            ("a chevron board", course_signs.chevron_board("C", 0, 0, 0, 1)),
            ("an arrow ahead", course_signs.arrow_board("A", 0, 0, 0, 0)),
            ("an arrow right", course_signs.arrow_board("A", 0, 0, 0, 1)),
        ]
        for what, board in cases:
            with self.subTest(what):
                self.assertTrue(marks(board))
                for m in marks(board):
                    self.assertGreater(m["position"][2], 0, m["name"])

    def test_a_countdown_board_shows_as_many_stripes_as_asked(self):
        for bars in (1, 2, 3):
            board = gen_openmap.sign("B", 0, 0, 0, [1, 1, 1], [0, 0, 0], bars=bars)
            self.assertEqual(len(marks(board)), bars)

    def test_chevrons_point_the_way_the_road_turns(self):
        # A reader faces the board's -z, so the reader's right is the board's -x: a chevron for
        # a right-hander has its tip (where the arms meet) at -x and opens toward +x, so its
        # upper arm rises toward +x.
        for side in (1, -1):
            arms = marks(course_signs.chevron_board("C", 0, 0, 0, side))
            upper = [a for a in arms if a["name"] == "ChevronUpper"][1]  # the middle chevron
            slope = math.tan(math.radians(upper["rotation"][2]))
            self.assertEqual(slope > 0, side > 0, "side %d" % side)



class Placing(unittest.TestCase):
    def test_chevrons_stand_beyond_the_run_off(self):
        # A car that runs wide through the run-off would drive through a board nearer the road,
        # and the chase camera with it.
        route, _, _ = gen_openmap.rally_route()
        width = gen_openmap.RALLY_ROAD_WIDTH
        boards = course_signs.chevrons("T", route, width)
        self.assertTrue(boards)
        samples = road_corridors.along(route, 1.0)
        for b in boards:
            x, z = b["position"][0], b["position"][2]
            gap = min(math.hypot(x - px, z - pz) for px, pz in samples) - width / 2
            self.assertGreater(gap, road_corridors.RUNOFF, b["name"])


if __name__ == "__main__":
    unittest.main()
