#!/usr/bin/env python3
"""The include check on small trees: every form an include can take is
resolved and judged against the real layer list."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layers.py")

# (file, its include line, other files of the tree, the fault expected or None)
CASES = [
    ("game/core/a.cpp", '#include "game/frontend/b.h"', ["game/frontend/b.h"], "a higher layer"),
    ("game/core/a.cpp", "#include <game/frontend/b.h>", ["game/frontend/b.h"], "a higher layer"),
    ("game/core/a.cpp", '#include "../frontend/b.hpp"', ["game/frontend/b.hpp"], "a higher layer"),
    ("game/core/deep/a.cpp", '#  include "../../frontend/b.inl"', ["game/frontend/b.inl"], "a higher layer"),
    ("game/core/a.h", '#include "../frontend/missing.h"', [], "a higher layer"),
    ("input/a.cpp", '#include "graphics/c.hh"', ["graphics/c.hh"], "a folder of the same layer"),
    ("host/a.cpp", '#include "tests/helper.h"', ["tests/helper.h"], "stands outside the program"),
    ("game/frontend/b.cpp", '#include "../core/a.h"', ["game/core/a.h"], None),
    ("game/core/a.cpp", '#include "own.h"', ["game/core/own.h"], None),
    ("game/core/a.cpp", "#include <vector>", [], None),
    ("game/sim/a.cpp", '#include "base/errors.h"', ["base/errors.h"], None),
]


class IncludeForms(unittest.TestCase):
    def test_each_form_is_resolved_and_judged(self):
        for path, line, others, fault in CASES:
            with self.subTest(path=path, line=line), tempfile.TemporaryDirectory() as tree:
                for name in [path] + others:
                    os.makedirs(os.path.dirname(os.path.join(tree, name)), exist_ok=True)
                    with open(os.path.join(tree, name), "a", encoding="utf-8") as out:
                        out.write(line + "\n" if name == path else "// placeholder\n")
                run = subprocess.run([sys.executable, CHECK, tree], capture_output=True, text=True, timeout=60)
                if fault is None:
                    self.assertEqual(run.returncode, 0, run.stdout)
                else:
                    self.assertEqual(run.returncode, 1, run.stdout)
                    self.assertIn(f"{path}:1: {line.replace('#  ', '#')}", run.stdout.replace("#  ", "#"))
                    self.assertIn(fault, run.stdout)


if __name__ == "__main__":
    unittest.main()
