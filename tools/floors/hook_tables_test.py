#!/usr/bin/env python3
"""Checks hook_tables.py: how it ranks a filler against its table (floors first, and inside a floor
only the layers of one layered folder), and --check-page on small trees: a page whose list of
tables is the tree's passes; a row missing, a count that is not the table's and a row for a table
that is gone each fail, as does a figure the page quotes that is not the tree's."""
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import hook_tables  # noqa: E402

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "hook_tables.py")

# A table on floor 3 with two entries that runner/main (floor 10) fills and runner/base calls, and
# a table that its own folder fills (no true inversion: the page need not list it).
TREE = {
    "runner/base/frame_hooks.h": (
        "namespace bw {\nstruct FrameHooks {\n  void (*inputClear)() = nullptr;\n"
        "  long (*drawInWait)(long budget) = nullptr;\n};\nFrameHooks& Base_FrameHooks();\n}\n"),
    "runner/base/error_report.cpp": (
        "void Report() {\n  if (bw::Base_FrameHooks().inputClear) bw::Base_FrameHooks().inputClear();\n}\n"),
    "runner/base/deferred_work.cpp": "long Wait() { return bw::Base_FrameHooks().drawInWait(5); }\n",
    "runner/main/frame_wiring.cpp": (
        "void Wire() {\n  bw::Base_FrameHooks().inputClear = &Clear;\n  bw::Base_FrameHooks().drawInWait = &Ahead;\n}\n"),
    "runner/io/job_hooks.h": "struct JobHooks {\n  void (*wake)() = nullptr;\n};\nJobHooks& Job_Hooks();\n",
    "runner/io/jobs.cpp": "void Start() { Job_Hooks().wake = &Wake; }\nvoid Run() { Job_Hooks().wake(); }\n",
}
ROW = "| 3 | `bw::Base_FrameHooks()` (`runner/base/frame_hooks.h`) | {count} | `runner/main` | the input and the drawing stand above |\n"
GONE = "| 5 | `bw::Gone_Hooks()` (`runner/input/gone_hooks.h`) | 1 | `runner/debug` | once |\n"


# The tree's figures: 3 entries, the two of FrameHooks across floors (true inversions), the job
# hook inside its folder, none in the runtime table.
FIGURES = {"entries across folders or layers": "2", "of them in the runtime table ([io.md](io.md))": "0",
           "of them in the other tables": "2", "entries that need no hook (unfilled)": "0",
           "entries inside one folder or floor": "1"}


def figures(**changed):
    quoted = {**FIGURES, **changed}
    return ("| figure | before | now |\n|---|---|---|\n" +
            "".join(f"| {name} | 9 | {value} |\n" for name, value in quoted.items()) + "\n")


def page(rows, quoted=""):
    return ("# Floors\n\n" + quoted + "### The tables, floor by floor\n\n| floor | table (header) | entries | filled by | why |\n"
            "|---|---|---|---|---|\n" + "".join(rows) + "\n### Next\n\n| 9 | `x` (`y.h`) | 1 | z | w |\n")


def check(page_text):
    with tempfile.TemporaryDirectory() as root:
        for path, text in {**TREE, "docs/architecture/floors-and-hooks.md": page_text}.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        run = subprocess.run([sys.executable, SCRIPT, "--root", root, "--check-page"], capture_output=True, text=True)
        return run.returncode, run.stdout + run.stderr


class HookPageTest(unittest.TestCase):
    def test_a_true_page_passes(self):
        for what, quoted in (("without figures", ""), ("with the tree's figures", figures()),
                             ("with a figure in bold", figures(**{"entries across folders or layers": "**2**"}))):
            with self.subTest(what):
                status, out = check(page([ROW.format(count=2)], quoted))
                self.assertEqual(status, 0, out)
                self.assertIn("hook page: ok", out)

    def test_a_page_that_is_not_the_trees_fails_with_what_it_gets_wrong(self):
        cases = [
            ("an entry left out of the count", [ROW.format(count=1)],
             "hook page gives 1 entries for `bw::Base_FrameHooks()` (`runner/base/frame_hooks.h`); the tree has 2: "
             "FrameHooks.inputClear, FrameHooks.drawInWait"),
            ("the table's row missing", [],
             "hook page misses the table of frame_hooks (2 entries: FrameHooks.inputClear, FrameHooks.drawInWait)"),
            ("a row for a table the tree no longer has", [ROW.format(count=2), GONE],
             "hook page lists `bw::Gone_Hooks()` (`runner/input/gone_hooks.h`), which holds no true inversion"),
            ("a row that names no header", [ROW.format(count=2), "| 4 | `bw::Nameless()` | 1 | a | b |\n"],
             "hook page: row \"`bw::Nameless()`\" names no header"),
        ]
        for what, rows, message in cases:
            with self.subTest(what):
                status, out = check(page(rows))
                self.assertEqual(status, 1, out)
                self.assertIn(message, out)
        stale = [
            ("the entries across folders left at an old count", {"entries across folders or layers": "**62**"},
             "hook page quotes 62 for \"entries across folders or layers\"; the tree has 2"),
            ("the other tables' entries not counted again", {"of them in the other tables": "1"},
             "hook page quotes 1 for \"of them in the other tables\"; the tree has 2"),
            ("an unfilled entry the tree no longer has", {"entries that need no hook (unfilled)": "1 (`gone`)"},
             "hook page quotes 1 for \"entries that need no hook (unfilled)\"; the tree has 0"),
            ("a figure given in words", {"entries inside one folder or floor": "one"},
             "hook page: the figure \"entries inside one folder or floor\" has no number in its last column"),
        ]
        for what, changed, message in stale:
            with self.subTest(what):
                status, out = check(page([ROW.format(count=2)], figures(**changed)))
                self.assertEqual(status, 1, out)
                self.assertIn(message, out)

    def test_a_page_without_the_section_fails(self):
        status, out = check("# Floors\n\nNo tables here.\n")
        self.assertEqual(status, 1, out)
        self.assertIn("hook page: no section", out)


class StandsAboveTest(unittest.TestCase):
    def test_ranks(self):
        cases = [
            # (filler, table's header, stands above)
            ("runner/main/startup.cpp", "runner/value/memory/runtime_hooks.h", True),
            ("runner/value/memory/runtime_hooks.cpp", "runner/main/frame_steps.h", False),
            ("runner/value/objects/script_calls.cpp", "runner/value/heap/heap_hooks.h", True),
            ("runner/value/heap/gc_collect.cpp", "runner/value/objects/object_hooks.h", False),
            ("runner/value/heap/vx_object.cpp", "runner/value/heap/heap_hooks.h", False),
            ("runner/audio/library/al_source.cpp", "runner/audio/mixer/sound_mixer.h", True),
            # Layers of two folders on one floor do not rank against each other, nor against a
            # folder without layers.
            ("runner/debug/debugger/debugger_link.cpp", "runner/interp/vm_breakpoints.h", False),
            ("runner/audio/builtins/audio_builtins_register.cpp", "runner/graphics/batch_hooks.h", False),
            ("runner/draw/particles/builtins/effect_builtins.cpp", "runner/draw/draw_hooks.h", False),
        ]
        for filler, header, above in cases:
            with self.subTest(filler=filler, header=header):
                self.assertEqual(hook_tables.stands_above(filler, header), above)


if __name__ == "__main__":
    unittest.main()
