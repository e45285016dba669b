#!/usr/bin/env python3
"""The start-up layout: the profile reader of tools/start_up_order.py on small profiles of its own,
and the built program (BW_PROGRAM names it) with the functions its list names laid out side by
side, as its link was told to (skipped where the build links it without the list)."""
import os
import subprocess
import sys
import tempfile
import unittest

TOOLS = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(TOOLS)
sys.path.insert(0, TOOLS)
import start_up_order  # noqa: E402


class ProfileReader(unittest.TestCase):
    def test_lists_the_functions_of_the_program_alone(self):
        program = "/opt/game/brasswick"
        # Each case: a profile's lines and the functions it says ran in the program. Names are
        # given once with their number and after that by the number alone, for objects and
        # functions both; a call line names the callee's object and function.
        cases = [
            (["ob=(1) /opt/game/brasswick", "fn=(1) Runner_StartUp()", "0 5"], {"Runner_StartUp()"}),
            (["ob=(1) /opt/game/brasswick", "fn=(1) A()", "ob=(2) /usr/lib/libc.so.6", "fn=(2) malloc",
              "ob=(1)", "fn=(3) B()", "fn=(1)"], {"A()", "B()"}),
            (["ob=(2) /usr/lib/libGL.so", "fn=(1) glClear", "cob=(1) /opt/game/brasswick",
              "cfn=(2) Hook()", "calls=1 0"], set()),
            (["ob=(1) /opt/game/brasswick.old", "fn=(1) Old()"], set()),
        ]
        for lines, expected in cases:
            with tempfile.NamedTemporaryFile("w", suffix=".out") as f:
                f.write("\n".join(lines) + "\n")
                f.flush()
                self.assertEqual(start_up_order.ran_functions(f.name, program), expected, lines)


class Layout(unittest.TestCase):
    def test_listed_functions_lie_side_by_side(self):
        program = os.environ.get("BW_PROGRAM")
        if not program or os.environ.get("BW_START_UP_ORDERED") != "1":
            self.skipTest("the program is linked without the start-up list")
        with open(os.path.join(REPO, "runner/main/start_up_order.txt")) as f:
            listed = set(f.read().split())
        out = subprocess.run(["nm", "-S", "--defined-only", program], capture_output=True, text=True,
                             check=True).stdout
        spans = []
        for line in out.split("\n"):
            parts = line.split(None, 3)
            if len(parts) == 4 and parts[2] in "tTwW" and parts[3] in listed:
                spans.append((int(parts[0], 16), int(parts[1], 16)))
        self.assertGreater(len(spans), len(listed) // 2, "most listed functions are in the program")
        size = sum(s for _, s in spans)
        start = min(a for a, _ in spans)
        end = max(a + s for a, s in spans)
        # Alignment padding apart, the listed functions fill the stretch they lie in; scattered
        # over the program they span several times their size.
        self.assertLess(end - start, size * 1.5 + (1 << 20), f"{size} bytes over {end - start}")


if __name__ == "__main__":
    unittest.main()
