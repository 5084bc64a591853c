#!/usr/bin/env python3
"""What the include-direction check reports, on small source trees written for each case."""

import os
import pathlib
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import check_includes as ci  # noqa: E402


def problems(files):
    """The check's findings on a tree of {path: [included paths]}."""
    with tempfile.TemporaryDirectory() as root:
        src = pathlib.Path(root)
        for path, includes in files.items():
            (src / path).parent.mkdir(parents=True, exist_ok=True)
            (src / path).write_text("".join(f'#include "{i}"\n' for i in includes))
        return ci.problems_in(src)


class IncludeDirections(unittest.TestCase):
    def test_cases(self):
        cases = [
            # (what, tree, expected fragment or None when clean)
            ("the engine's sources and its header are one folder, so a service that includes "
             "the engine closes a loop",
             {"platform/engine/engine.h": [], "platform/engine/engine.cpp":
              ["platform/engine/engine.h", "platform/audio/mixer.h"],
              "platform/audio/mixer.h": [], "platform/audio/source.cpp":
              ["platform/audio/mixer.h", "platform/engine/engine.h"]},
             "folders include each other: platform/audio -> platform/engine"),
            ("a lower game folder may not include a higher one",
             {"level/controller.h": [], "track/finish.cpp": ["level/controller.h"]},
             "track may not include level"),
            ("a higher game folder includes a lower one",
             {"track/finish.h": [], "race/report.h": [],
              "level/controller.cpp": ["track/finish.h", "race/report.h"]}, None),
            ("a game folder the order does not know is refused",
             {"race/report.h": [], "newthing/x.cpp": ["race/report.h"]},
             "newthing may not include race"),
        ]
        for what, tree, expected in cases:
            with self.subTest(what):
                found = problems(tree)
                if expected is None:
                    self.assertEqual(found, [])
                else:
                    self.assertTrue(any(expected in p for p in found), found)


if __name__ == "__main__":
    unittest.main()
