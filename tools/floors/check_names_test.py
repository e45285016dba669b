#!/usr/bin/env python3
"""The names check on small trees and builds of its own: a name that breaks the scheme fails, a
listed one passes, and a listed one that no longer occurs fails (the list only shrinks)."""
import contextlib
import io
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_names  # noqa: E402

COMPILER = os.environ.get("CXX", "c++")

# runner/room defines Room_ functions in bw, a built-in, a member of a global class and a
# file-local helper: nothing to report.
CLEAN = {
    "runner/room/room_start.cpp": (
        "namespace bw {\nint Room_Start() { return 1; }\nint Room_End(int) { return 0; }\n"
        "void F_room_goto() {}\n}\n"
        "struct CRoom { int Count(); };\nint CRoom::Count() { return 2; }\n"
        "static int Twice(int x) { return 2 * x; }\nint Room_UsesTwice();\n"),
    # Header functions that are not free functions of the global namespace or unprefixed ones:
    # members (in their class and qualified by it), an unnamed namespace's helper, an operator, a
    # variable holding a lambda, a function a macro line defines, and braces in literals.
    "runner/room/room_view.h": (
        "#pragma once\n#define ROOM_TWICE(x) { return 2 * (x); }\nnamespace bw {\n"
        "inline int Room_View() { return 1; }\n"
        "template <class T>\n[[nodiscard]] T Room_Pick(T a, T b) { return a < b ? a : b; }\n"
        "struct RoomBox { int Width() const { return 1; } template <class T> T Of() { return T(); } };\n"
        "template <class T> struct RoomList { void Add(T); };\n"
        "template <class T> void RoomList<T>::Add(T) {}\n"
        "inline bool operator==(const RoomBox&, const RoomBox&) { return true; }\n"
        "namespace { inline int Helper() { return 3; } }\n"
        "inline auto kRoomLess = [](int a, int b) { return a < b; };\n"
        "inline const char* Room_Brace() { return \"}{ int Fake() {\"; }  // } int Commented() {\n"
        "ROOM_DEFINE(Room_Macro)\ninline int Room_AfterMacro() { return 4; }\n"
        "}  // namespace bw\n"),
    "runner/room/README.md": "",
    "runner/value/README.md": "",
    "platform/README.md": "",
}


class CheckNames(unittest.TestCase):
    def check(self, extra, exceptions=()):
        """The status and output of the check over CLEAN plus extra ({path: text}; a .cpp under
        runner/ is compiled into the build's object library of its folder)."""
        with tempfile.TemporaryDirectory() as root:
            build = os.path.join(root, "build")
            for rel, text in {**CLEAN, **extra}.items():
                src = os.path.join(root, rel)
                os.makedirs(os.path.dirname(src), exist_ok=True)
                with open(src, "w", encoding="utf-8") as f:
                    f.write(text)
                if rel.startswith("runner/") and rel.endswith(".cpp"):
                    folder = os.path.dirname(rel).replace("/", "_")
                    obj = os.path.join(build, "CMakeFiles", f"bw_{folder}_objects.dir", rel + ".o")
                    os.makedirs(os.path.dirname(obj), exist_ok=True)
                    subprocess.run([COMPILER, "-c", src, "-o", obj], check=True)
            listed = os.path.join(root, "names_exceptions.txt")
            with open(listed, "w", encoding="utf-8") as f:
                f.writelines(line + "\n" for line in exceptions)
            out = io.StringIO()
            with contextlib.redirect_stdout(out):
                status = check_names.run(root, build, exceptions_path=listed)
            return status, out.getvalue()

    def test_clean_tree_passes(self):
        status, out = self.check({})
        self.assertEqual(status, 0, out)
        self.assertIn("names: ok (0 listed", out)

    def test_breaks_fail_and_pass_when_listed(self):
        cases = [
            # (what, extra files, their list entry, the failure's text)
            ("a file name used in two folders",
             {"runner/value/room_start.h": ""}, "file room_start",
             "the file name room_start is used in more than one folder"),
            ("a function in the global namespace",
             {"runner/room/room_load.cpp": "int Room_Load() { return 1; }\n"},
             "global runner/room Room_Load",
             "runner/room defines Room_Load outside namespace bw"),
            ("a function in a namespace other than bw",
             {"runner/room/room_load.cpp": "namespace rooms { int Room_Load() { return 1; } }\n"},
             "global runner/room rooms::Room_Load",
             "runner/room defines rooms::Room_Load outside namespace bw"),
            ("a second prefix in one folder",
             {"runner/room/room_load.cpp": "namespace bw { int Rooms_Load() { return 1; } }\n"},
             "prefix runner/room Rooms",
             "runner/room names functions Rooms_..., not Room_..."),
            ("a function without a prefix",
             {"runner/room/room_load.cpp": "namespace bw { int LoadRoom() { return 1; } }\n"},
             "bare runner/room bw::LoadRoom",
             "runner/room defines bw::LoadRoom without a prefix (Room_...)"),
            # The linker never sees most inline functions and templates: the headers tell them.
            ("an inline function in the global namespace",
             {"runner/room/room_colour.h": "#pragma once\ninline int Room_Colour() { return 1; }\n"},
             "global runner/room Room_Colour",
             "runner/room defines Room_Colour outside namespace bw"),
            ("a template without a prefix",
             {"runner/room/room_colour.h": "#pragma once\nnamespace bw {\ntemplate <class T>\n"
                                           "T Lerp(T a, T b, float t) { return a + (b - a) * t; }\n}\n"},
             "bare runner/room bw::Lerp",
             "runner/room defines bw::Lerp without a prefix (Room_...)"),
            ("an inline function of another folder's prefix",
             {"runner/room/room_colour.h": "namespace bw {\ninline int Colour_Get() { return 1; }\n}\n"},
             "prefix runner/room Colour",
             "runner/room names functions Colour_..., not Room_..."),
        ]
        for what, files, entry, message in cases:
            with self.subTest(what):
                status, out = self.check(files)
                self.assertEqual(status, 1, out)
                self.assertIn(message, out)
                status, out = self.check(files, [entry])
                self.assertEqual(status, 0, out)
                status, out = self.check({}, [entry])
                self.assertEqual(status, 1, out)
                self.assertIn(f"exception no longer occurs, remove it: {entry}", out)

    def test_unsorted_list_fails(self):
        files = {"runner/room/room_load.cpp": "int Room_Load() { return 1; }\nint Room_Add() { return 1; }\n"}
        entries = ["global runner/room Room_Load", "global runner/room Room_Add"]
        status, out = self.check(files, entries)
        self.assertEqual(status, 1, out)
        self.assertIn("is not sorted", out)
        status, out = self.check(files, sorted(entries))
        self.assertEqual(status, 0, out)

    def test_file_names_alone_without_a_build(self):
        # The run before the build: only the file names, and the functions' entries left alone.
        with tempfile.TemporaryDirectory() as root:
            for rel in ("runner/base/instance.h", "runner/instance/instance.cpp", "platform/clock.h"):
                os.makedirs(os.path.join(root, os.path.dirname(rel)), exist_ok=True)
                open(os.path.join(root, rel), "w").close()
            listed = os.path.join(root, "names_exceptions.txt")
            with open(listed, "w", encoding="utf-8") as f:
                f.write("global runner/room Room_Load\n")
            out = io.StringIO()
            with contextlib.redirect_stdout(out):
                status = check_names.run(root, exceptions_path=listed)
            self.assertEqual(status, 1, out.getvalue())
            self.assertIn("the file name instance is used in more than one folder", out.getvalue())
            self.assertNotIn("Room_Load", out.getvalue())


if __name__ == "__main__":
    unittest.main()
