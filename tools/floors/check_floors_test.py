#!/usr/bin/env python3
"""Runs check_floors.py on small trees, each with one fault or none, and reads its verdict."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_floors.py")

# A tree that passes: a runner file, a test of it, and the folder's fixture under tests/fixtures/.
CLEAN = {
    "runner/io/file_reader.h": '#include "runner/value/memory/value.h"\n',
    "runner/io/file_reader_test.cpp": '#include "tests/fixtures/runner/io/reader_test_world.h"\n',
    "runner/value/memory/value.h": "",
    "runner/value/heap/heap_value.h": '#include "runner/value/memory/value.h"\n',
    "runner/draw/draw_state.h": '#include "runner/draw/particles/engine/particle_step.h"\n',
    "runner/draw/particles/records/particle_record.h": '#include "runner/draw/draw_state.h"\n',
    "runner/draw/particles/engine/particle_step.h":
        '#include "runner/draw/particles/records/particle_record.h"\n',
    "runner/draw/README.md": "# `runner/draw` (floor 6)\n",
    "tests/fixtures/runner/io/reader_test_world.h": '#include "runner/io/file_reader.h"\n',
    "game/hero/hero_fuzz.cpp": '#include "tests/fixtures/game/hero/hero_test_world.h"\n',
    "tests/fixtures/game/hero/hero_test_world.h": "",
    "runner/io/README.md": "# `runner/io` (floor 2)\n\nOwns the files.\n",
    "runner/value/README.md": "# `runner/value` (floor 1)\n",
}


def check(extra_files, exceptions=""):
    """The exit status and output of the check over CLEAN plus extra_files."""
    with tempfile.TemporaryDirectory() as root:
        for path, text in {**CLEAN, **extra_files}.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        listed = os.path.join(root, "exceptions.txt")
        with open(listed, "w", encoding="utf-8") as f:
            f.write(exceptions)
        run = subprocess.run([sys.executable, SCRIPT, "--root", root, "--exceptions", listed],
                             capture_output=True, text=True)
        return run.returncode, run.stdout + run.stderr


class CheckFloorsTest(unittest.TestCase):
    def test_clean_tree_passes(self):
        status, out = check({})
        self.assertEqual(status, 0, out)

    def test_faults_fail_with_their_message(self):
        cases = [
            ("product file includes a fixture under tests/",
             {"game/hero/hero_step.cpp": '#include "tests/fixtures/game/hero/hero_test_world.h"\n'},
             "game/hero/hero_step.cpp includes tests/fixtures/game/hero/hero_test_world.h, a test header"),
            ("product file includes tests/support",
             {"tools/datawin/writer.cpp": '#include "tests/support/game_data_variant.h"\n'},
             "tools/datawin/writer.cpp includes tests/support/game_data_variant.h, a test header"),
            ("product file includes a *_test*.h wherever it lies",
             {"platform/clock.cpp": '#include "runner/io/io_test_support.h"\n'},
             "platform/clock.cpp includes runner/io/io_test_support.h, a test header"),
            ("test header in a product folder",
             {"game/npcs/npc_test_world.h": ""},
             "game/npcs/npc_test_world.h is a test header in a product folder; "
             "move it to tests/fixtures/game/npcs/npc_test_world.h"),
            ("fixture includes a higher floor than its folder's",
             {"tests/fixtures/runner/value/memory/value_test_world.h": '#include "runner/io/file_reader.h"\n'},
             "tests/fixtures/runner/value/memory/value_test_world.h includes runner/io/file_reader.h, "
             "a higher floor"),
            ("folder without a README",
             {"runner/base/frame.h": ""},
             'floors: runner/base/README.md must open with "# `runner/base` (floor 3)"'),
            ("README naming another floor",
             {"runner/io/README.md": "# `runner/io` (floor 3)\n"},
             'runner/io/README.md must open with "# `runner/io` (floor 2)", not "# `runner/io` (floor 3)"'),
            ("product file includes a higher floor",
             {"runner/value/memory/value.cpp": '#include "runner/io/file_reader.h"\n'},
             "runner/value/memory/value.cpp includes runner/io/file_reader.h, a higher floor"),
            ("file of a layered folder includes a higher layer",
             {"runner/value/memory/value.cpp": '#include "runner/value/heap/heap_value.h"\n'},
             "runner/value/memory/value.cpp includes runner/value/heap/heap_value.h, a higher layer"),
            ("test of a layered folder includes a higher layer",
             {"runner/value/memory/value_test.cpp": '#include "runner/value/heap/heap_value.h"\n'},
             "runner/value/memory/value_test.cpp includes runner/value/heap/heap_value.h, a higher layer"),
            ("fixture of a layered folder includes a higher layer",
             {"tests/fixtures/runner/value/memory/value_test_world.h":
              '#include "runner/value/heap/heap_value.h"\n'},
             "tests/fixtures/runner/value/memory/value_test_world.h includes "
             "runner/value/heap/heap_value.h, a higher layer"),
            ("file of a layered folder outside its layers",
             {"runner/value/value_misc.h": ""},
             "runner/value/value_misc.h lies outside the layers of runner/value"),
            ("file of a layered sub-folder includes a higher layer",
             {"runner/draw/particles/records/particle_type.h":
              '#include "runner/draw/particles/engine/particle_step.h"\n'},
             "runner/draw/particles/records/particle_type.h includes "
             "runner/draw/particles/engine/particle_step.h, a higher layer"),
            ("file of a layered sub-folder outside its layers",
             {"runner/draw/particles/particle_misc.h": ""},
             "runner/draw/particles/particle_misc.h lies outside the layers of runner/draw/particles"),
            ("two layers include each other",
             {"runner/value/memory/value.cpp": '#include "runner/value/heap/heap_value.h"\n'},
             "runner/value/heap and runner/value/memory include each other"),
        ]
        for name, files, message in cases:
            with self.subTest(name):
                status, out = check(files)
                self.assertEqual(status, 1, out)
                self.assertIn(message, out)

    def test_exceptions_allow_a_listed_include_and_fail_when_stale(self):
        bad = {"game/hero/hero_step.cpp": '#include "tests/fixtures/game/hero/hero_test_world.h"\n'}
        entry = "test game/hero/hero_step.cpp tests/fixtures/game/hero/hero_test_world.h\n"
        status, out = check(bad, exceptions=entry)
        self.assertEqual(status, 0, out)
        status, out = check({}, exceptions=entry)
        self.assertEqual(status, 1, out)
        self.assertIn("exception no longer occurs", out)


if __name__ == "__main__":
    unittest.main()
