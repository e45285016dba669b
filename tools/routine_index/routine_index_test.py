#!/usr/bin/env python3
"""The routine index on small trees of its own, and the index the build wrote (BW_BUILD_DIR): an
entry for every built-in the game's routines call, at a file and line that exist."""
import os
import re
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "routine_index.py")
sys.path.insert(0, HERE)
import routine_index  # noqa: E402

# A game that declares built-ins, a script, an extension function and a name defined nowhere; a
# runner that registers the built-ins in each of the forms it uses, beside mere mentions of them.
TREE = {
    "game/hero/hero_step.cpp": (
        "BW_FUNCTION(keyboard_check);\nBW_FUNCTION(ds_list_add);\nBW_FUNCTION_AS(typeof_fn, \"typeof\");\n"
        "BW_FUNCTION(Hero_Push);\nBW_FUNCTION(choose);\nBW_FUNCTION(ProcessExecuteAsync);\nBW_FUNCTION(store_only);\n"
        "#define DECLARE(name) BW_FUNCTION(name)\n"),
    "game/hero/hero_push.cpp": "BW_FUNCTION(keyboard_check);\n\nBW_SCRIPT(Hero_Push) {\n}\n",
    "game/hero/hero_step_test.cpp": "BW_FUNCTION(only_a_test_calls_this);\n",
    "runner/debug/debugger/evaluation_readers.cpp": "const char* kNames[] = {\"keyboard_check\", \"typeof\"};\n",
    "runner/input/input_check_builtins.cpp": (
        "void F_keyboard_check() {\n}\n\nvoid Register() {\n  Function_Add(\"keyboard_check\", F_keyboard_check, 1);\n}\n"),
    "runner/builtins/ds_builtins.h": "#define DS_LIST(X) \\\n  X(ds_list_size, 1) X(ds_list_add, -1)\n",
    "runner/builtins/random_builtins.cpp": "void choose() {\n}\n",
    "runner/builtins/math_group_register.cpp": "void Register() {\n  BW_MATH_REG(choose, -1)\n}\n",
    "runner/builtins/type_builtins.cpp": "const Row kRows[] = {\n  {\"is_real\", F_is_real, 1},\n  {\"typeof\", F_typeof, 1},\n};\n",
    "extensions/process/process.cpp": (
        "extern \"C\" {\n__attribute__((visibility(\"default\"))) double ProcessExecuteAsync(const char* c) {\n"
        "  if (ProcessExecuteAsync(nullptr) > 0) {\n  }\n}\n}\n"),
}
TABLE = ("builtin\tkeyboard_check\t-\t-\nbuiltin\tds_list_add\t-\t-\nbuiltin\tchoose\t-\t-\nbuiltin\ttypeof\t-\t-\n"
         "builtin\tis_real\t-\t-\nscript\tHero_Push\t-\t-\n")


def write_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)


class SmallTree(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        cls.root = os.path.join(cls.dir.name, "src")
        write_tree(cls.root, TREE)
        cls.table = os.path.join(cls.dir.name, "table.tsv")
        with open(cls.table, "w", encoding="utf-8") as f:
            f.write(TABLE)
        cls.out = os.path.join(cls.dir.name, "out")
        run = subprocess.run([sys.executable, SCRIPT, "--root", cls.root, "--table", cls.table, "--out", cls.out],
                             capture_output=True, text=True)
        cls.status, cls.output = run.returncode, run.stdout + run.stderr
        with open(os.path.join(cls.out, "routines.tsv"), encoding="utf-8") as f:
            cls.rows = {line.split("\t")[0]: line.rstrip("\n").split("\t")[1:] for line in f}
        with open(os.path.join(cls.out, "tags"), encoding="utf-8") as f:
            cls.tags = f.read().splitlines()

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    def test_each_declared_name_is_found_where_it_is_defined(self):
        self.assertEqual(self.status, 0, self.output)
        cases = [
            # name, kind, file and line, registration file and line, game files declaring it
            ("keyboard_check", "builtin", "runner/input/input_check_builtins.cpp", "5",
             "runner/input/input_check_builtins.cpp", "5", "2"),
            ("ds_list_add", "builtin", "runner/builtins/ds_builtins.h", "2", "runner/builtins/ds_builtins.h", "2", "1"),
            ("choose", "builtin", "runner/builtins/math_group_register.cpp", "2",
             "runner/builtins/math_group_register.cpp", "2", "1"),
            ("typeof", "builtin", "runner/builtins/type_builtins.cpp", "3", "runner/builtins/type_builtins.cpp", "3", "1"),
            ("Hero_Push", "script", "game/hero/hero_push.cpp", "3", "-", "0", "1"),
            ("ProcessExecuteAsync", "extension", "extensions/process/process.cpp", "2", "-", "0", "1"),
            ("store_only", "unresolved", "-", "0", "-", "0", "1"),
        ]
        for name, *expected in cases:
            with self.subTest(name=name):
                self.assertEqual(self.rows.get(name), expected)

    def test_names_of_tests_macros_and_the_table_alone_are_left_out(self):
        for name in ("only_a_test_calls_this", "name", "is_real", "ds_list_size"):
            with self.subTest(name=name):
                self.assertNotIn(name, self.rows)

    def test_the_tags_file_is_sorted_and_points_into_the_tree(self):
        self.assertTrue(self.tags[0].startswith("!_TAG_FILE_FORMAT\t2"))
        self.assertTrue(self.tags[1].startswith("!_TAG_FILE_SORTED\t1"))
        lines = self.tags[2:]
        self.assertEqual([t.split("\t")[0].encode() for t in lines], sorted(t.split("\t")[0].encode() for t in lines))
        self.assertIn("keyboard_check\t../src/runner/input/input_check_builtins.cpp\t5;\"\tkind:f", lines)
        self.assertFalse([t for t in lines if t.startswith("store_only\t")])

    def test_the_page_lists_the_names_defined_nowhere(self):
        with open(os.path.join(self.out, "routines.md"), encoding="utf-8") as f:
            page = f.read()
        self.assertIn("## Names defined nowhere", page)
        self.assertIn("| `store_only` | - | - | 1 |", page)
        self.assertIn("[runner/builtins/type_builtins.cpp:3](../src/runner/builtins/type_builtins.cpp#L3)", page)

    def test_a_line_table_path_is_read_as_the_trees_own(self):
        cases = [
            (os.path.join(self.root, "runner/builtins/type_builtins.cpp"), "runner/builtins/type_builtins.cpp"),
            ("/elsewhere/copy/runner/builtins/type_builtins.cpp", "runner/builtins/type_builtins.cpp"),
            ("/elsewhere/copy/runner/builtins/gone.cpp", None),
            ("/usr/include/c++/12/bits/basic_string.h", None),
        ]
        for path, expected in cases:
            with self.subTest(path=path):
                self.assertEqual(routine_index.in_tree(self.root, path), expected)

    def test_a_damaged_table_is_refused(self):
        for text in ("keyboard_check\t-\t-\n", "builtin\tkeyboard_check\t-\n", "event\tx\t-\t-\n"):
            with self.subTest(text=text):
                damaged = os.path.join(self.dir.name, "damaged.tsv")
                with open(damaged, "w", encoding="utf-8") as f:
                    f.write(text)
                with self.assertRaises(ValueError):
                    routine_index.read_table(damaged)


class BuiltIndex(unittest.TestCase):
    """The index the build wrote, against the game's own declarations read here again."""

    def test_every_builtin_the_game_calls_points_at_a_line_that_exists(self):
        build = os.environ.get("BW_BUILD_DIR")
        if not build:
            self.skipTest("BW_BUILD_DIR names no build")
        root = os.path.normpath(os.path.join(HERE, "..", ".."))
        index = os.path.join(build, "routine_index")
        with open(os.path.join(index, "builtins.tsv"), encoding="utf-8") as f:
            builtins = {line.split("\t")[1] for line in f if line.startswith("builtin\t")}
        declared = set()
        pattern = re.compile(r"BW_FUNCTION(?:_AS)?\(\s*(\w+)\s*(?:,\s*\"([^\"]+)\")?\s*\)")
        for dirpath, _dirs, files in os.walk(os.path.join(root, "game")):
            for name in files:
                if name.endswith((".cpp", ".h")) and not re.search(r"_(test|fuzz)\.cpp$", name):
                    with open(os.path.join(dirpath, name), encoding="utf-8", errors="replace") as f:
                        for line in f:
                            if not line.lstrip().startswith("#"):
                                declared.update(m.group(2) or m.group(1) for m in pattern.finditer(line))
        called = sorted(declared & builtins)
        self.assertTrue(called, "the game declares no built-in")
        with open(os.path.join(index, "routines.tsv"), encoding="utf-8") as f:
            rows = {line.split("\t")[0]: line.rstrip("\n").split("\t") for line in f}
        with open(os.path.join(index, "tags"), encoding="utf-8") as f:
            tagged = {line.split("\t")[0] for line in f if not line.startswith("!")}
        lengths = {}
        for name in called:
            with self.subTest(name=name):
                self.assertIn(name, rows)
                _name, kind, path, line, reg_path, reg_line, _callers = rows[name]
                self.assertEqual(kind, "builtin")
                self.assertIn(name, tagged)
                for where, number in ((path, line), (reg_path, reg_line)):
                    full = os.path.join(root, where)
                    self.assertTrue(os.path.isfile(full), f"{name}: {where}")
                    if full not in lengths:
                        with open(full, encoding="utf-8", errors="replace") as f:
                            lengths[full] = sum(1 for _ in f)
                    self.assertTrue(1 <= int(number) <= lengths[full], f"{name}: {where}:{number}")


if __name__ == "__main__":
    unittest.main()
