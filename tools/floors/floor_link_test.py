#!/usr/bin/env python3
"""The build's floor link check on a small project of its own: two floors built with the project's
own CMake functions (cmake/targets.cmake), once with the low floor calling only itself and once with
it calling a name only the high floor defines. The low floor's link check must link in the first and
fail in the second, naming the name."""
import os
import subprocess
import tempfile
import unittest

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

PROJECT = """cmake_minimum_required(VERSION 3.24)
project(floor_link_probe CXX)
set(BW_UNITY OFF)
add_library(bw_platform STATIC platform/platform.cpp)
include({repo}/cmake/targets.cmake)
include({repo}/cmake/build_time.cmake)
bw_floor_library(bw_runner_value BELOW bw_platform FOLDERS runner/value)
bw_floor_library(bw_runner_main BELOW bw_runner_value FOLDERS runner/main)
bw_floor_link_check(bw_runner_value bw_runner_main)
"""
PLATFORM = "int Platform_Zero() { return 0; }\n"
LOW_CLEAN = "int Low_Twice(int x) { return 2 * x; }\n"
LOW_CALLS_UP = "int High_Frame();\nint Low_Twice(int x) { return 2 * x + High_Frame(); }\n"
HIGH = "int Low_Twice(int);\nint High_Frame() { return Low_Twice(3); }\n"


class FloorLink(unittest.TestCase):
    def build(self, low):
        """Configures and builds the probe with `low` as the low floor's source; returns the
        build's exit status and output."""
        with tempfile.TemporaryDirectory() as root:
            files = {"CMakeLists.txt": PROJECT.format(repo=REPO), "platform/platform.cpp": PLATFORM,
                     "runner/value/low.cpp": low, "runner/main/high.cpp": HIGH}
            for rel, text in files.items():
                path = os.path.join(root, rel)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)
            build = os.path.join(root, "build")
            subprocess.run(["cmake", "-S", root, "-B", build], check=True, capture_output=True)
            done = subprocess.run(["cmake", "--build", build], capture_output=True,
                                  text=True)
            return done.returncode, done.stdout + done.stderr

    def test_a_call_up_a_floor_fails_the_low_floors_link(self):
        status, out = self.build(LOW_CLEAN)
        self.assertEqual(status, 0, out)
        status, out = self.build(LOW_CALLS_UP)
        self.assertNotEqual(status, 0, out)
        self.assertIn("High_Frame", out)
        self.assertIn("bw_floor_link_check_bw_runner_value", out)


if __name__ == "__main__":
    unittest.main()
