#!/usr/bin/env python3
"""The symbol check on small builds of its own: objects compiled into a build folder laid out as
the real one is (one object library per folder), with and without a call up a floor."""
import contextlib
import io
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import floor_symbols  # noqa: E402

COMPILER = os.environ.get("CXX", "c++")

# A low floor (runner/value), a high floor (runner/main), and an audio layer pair.
LOW_CLEAN = "int Low_Twice(int x) { return 2 * x; }\n"
LOW_CALLS_UP = "int High_Frame();\nint Low_Twice(int x) { return 2 * x + High_Frame(); }\n"
HIGH = "int Low_Twice(int);\nint High_Frame() { return Low_Twice(3); }\n"
MIXER_CALLS_UP = "int Engine_Tick();\nint Mixer_Mix() { return Engine_Tick(); }\n"
ENGINE = "int Mixer_Mix();\nint Engine_Tick() { return 1; }\nint Engine_Run() { return Mixer_Mix(); }\n"


class FloorSymbols(unittest.TestCase):
    def build(self, root, sources):
        """Compiles {repository path: text} into root/build as the runner's object libraries."""
        build = os.path.join(root, "build")
        for rel, text in sources.items():
            src = os.path.join(root, rel)
            os.makedirs(os.path.dirname(src), exist_ok=True)
            with open(src, "w", encoding="utf-8") as f:
                f.write(text)
            folder = os.path.dirname(rel).replace("/", "_")
            obj = os.path.join(build, "CMakeFiles", f"bw_{folder}_objects.dir", rel + ".o")
            os.makedirs(os.path.dirname(obj), exist_ok=True)
            subprocess.run([COMPILER, "-c", src, "-o", obj], check=True)
        return build

    def check(self, sources, exceptions=()):
        with tempfile.TemporaryDirectory() as root:
            build = self.build(root, sources)
            listed = os.path.join(root, "symbol_exceptions.txt")
            with open(listed, "w", encoding="utf-8") as f:
                f.writelines(line + "\n" for line in exceptions)
            out = io.StringIO()
            with contextlib.redirect_stdout(out):
                status = floor_symbols.run(build, root, exceptions_path=listed)
            return status, out.getvalue()

    def test_cases(self):
        up = "up runner/value runner/main _Z10High_Framev"
        cases = [
            # (what, sources, listed exceptions, expected status, expected in the output)
            ("a high floor calling down links", {"runner/value/low.cpp": LOW_CLEAN,
                                                 "runner/main/high.cpp": HIGH}, [], 0, "symbols: ok"),
            ("a low floor calling up fails", {"runner/value/low.cpp": LOW_CALLS_UP,
                                              "runner/main/high.cpp": HIGH}, [], 1,
             "runner/value uses High_Frame(), which only runner/main"),
            ("a listed call up passes", {"runner/value/low.cpp": LOW_CALLS_UP,
                                         "runner/main/high.cpp": HIGH}, [up], 0, "1 listed"),
            ("a listed call that no longer occurs fails", {"runner/value/low.cpp": LOW_CLEAN,
                                                           "runner/main/high.cpp": HIGH}, [up], 1,
             "no longer occurs"),
            ("a layer calling a higher layer of its folder fails",
             {"runner/audio/mixer/mix.cpp": MIXER_CALLS_UP, "runner/audio/engine/engine.cpp": ENGINE}, [], 1,
             "runner/audio/mixer uses Engine_Tick(), which only runner/audio/engine, a higher layer"),
        ]
        for what, sources, listed, status, text in cases:
            with self.subTest(what):
                got, out = self.check(sources, listed)
                self.assertEqual(got, status, out)
                self.assertIn(text, out)

    def test_circles(self):
        # a -> b -> c -> a close a circle inside runner/graphics; d only uses it. x (runner/draw)
        # and y (runner/sprite) use each other across folders.
        sources = {
            "runner/graphics/a.cpp": "int B();\nint A() { return B(); }\n",
            "runner/graphics/b.cpp": "int C();\nint B() { return C(); }\n",
            "runner/graphics/c.cpp": "int A();\nint C() { return A(); }\n",
            "runner/graphics/d.cpp": "int A();\nint D() { return A(); }\n",
            "runner/draw/x.cpp": "int Y();\nint X() { return Y(); }\n",
            "runner/sprite/y.cpp": "int X();\nint Y() { return X(); }\n",
        }
        with tempfile.TemporaryDirectory() as root:
            build = self.build(root, sources)
            out = io.StringIO()
            with contextlib.redirect_stdout(out):
                status = floor_symbols.measure_circles(build, root, verbose=True)
            text = out.getvalue()
        self.assertEqual(status, 0, text)
        self.assertIn("circles inside a folder: 1\n  runner/graphics (3 files): a.cpp b.cpp c.cpp\n", text)
        self.assertIn("      c.cpp -> a.cpp: A()\n", text)
        self.assertIn("circles across folders: 1\n  2 files in runner/draw, runner/sprite: "
                      "runner/draw/x.cpp runner/sprite/y.cpp\n", text)

    def test_an_object_the_build_no_longer_makes_is_not_read(self):
        # A folder's old object (a file since moved up a floor, a unity batch since gone) stays on
        # disk after the build changes; only what build.ninja still makes counts.
        with tempfile.TemporaryDirectory() as root:
            build = self.build(root, {"runner/value/low.cpp": LOW_CALLS_UP, "runner/main/high.cpp": HIGH})
            listed = os.path.join(root, "none.txt")
            kept = "CMakeFiles/bw_runner_main_objects.dir/runner/main/high.cpp.o"
            for ninja, status in ((None, 1), ([kept], 0), ([kept, "CMakeFiles/bw_runner_value_objects."
                                                        "dir/runner/value/low.cpp.o"], 1)):
                with self.subTest(ninja=ninja):
                    path = os.path.join(build, "build.ninja")
                    if ninja is None:
                        if os.path.exists(path):
                            os.remove(path)
                    else:
                        with open(path, "w", encoding="utf-8") as f:
                            f.writelines(f"build {o}: CXX_COMPILER__x_RelWithDebInfo /src/x.cpp\n" for o in ninja)
                    out = io.StringIO()
                    with contextlib.redirect_stdout(out):
                        got = floor_symbols.run(build, root, exceptions_path=listed)
                    self.assertEqual(got, status, out.getvalue())

    def test_object_mixing_folders_is_refused(self):
        # A unity batch that spans two folders would hide a call between them.
        with tempfile.TemporaryDirectory() as root:
            build = self.build(root, {"runner/main/high.cpp": HIGH})
            batch_dir = os.path.join(build, "CMakeFiles", "bw_runner_value_objects.dir", "Unity")
            os.makedirs(batch_dir)
            batch = os.path.join(batch_dir, "unity_0_cxx.cxx")
            for rel, text in {"runner/value/a.cpp": "int A() { return 1; }\n",
                              "runner/io/b.cpp": "int B() { return 2; }\n"}.items():
                os.makedirs(os.path.join(root, os.path.dirname(rel)), exist_ok=True)
                with open(os.path.join(root, rel), "w", encoding="utf-8") as f:
                    f.write(text)
            with open(batch, "w", encoding="utf-8") as f:
                f.write(f'#include "{root}/runner/value/a.cpp"\n#include "{root}/runner/io/b.cpp"\n')
            subprocess.run([COMPILER, "-x", "c++", "-c", batch, "-o", batch + ".o"], check=True)
            out = io.StringIO()
            with contextlib.redirect_stdout(out):
                status = floor_symbols.run(build, root, exceptions_path=os.path.join(root, "none.txt"))
            self.assertEqual(status, 1)
            self.assertIn("mixes folders", out.getvalue())


if __name__ == "__main__":
    unittest.main()
