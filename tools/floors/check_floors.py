#!/usr/bin/env python3
"""Checks the runner's floors from the include lines, and keeps test support out of the product.

Every folder of runner/ stands on a floor (the table below). A file may include its own folder,
the folders of lower floors, and platform/ (which stands below everything). Two rules are checked
over every `#include "runner/..."` and `#include "platform/..."` line of runner/ and platform/:

  - no include line goes up a floor;
  - no two folders include each other both ways (same floor or not).

A folder may stand in ranked layers, one sub-folder each (SUB_FLOORS in floor_table.py: runner/value,
runner/audio, runner/debug), or hold one sub-folder that does (runner/draw/particles). Inside such
a folder every file lies in a layer, and the same two rules hold between its layers: a layer
includes only its own and lower layers, and no two layers include each other both ways. Seen from
outside, the layers are one folder on the folder's floor.

Test files count like the rest: a folder's tests are built in its own test program, but a test
that needs a higher floor belongs in that floor's folder (or in tests/). The test worlds and
fixtures of a folder live under tests/fixtures/, at the folder's own path (tests/fixtures/runner/io/
holds runner/io's), and stand on that folder's floor.

Test support stays out of the product. A product file (every source of runner/, game/, platform/
and tools/ that is not a test, fuzzer or benchmark program's own .cpp) includes no test header: no
file under tests/ and no header named *_test*.h. And no header named *_test*.h lies in a product
folder: it belongs under tests/fixtures/.

Every folder on a floor that holds files opens with a README.md saying what it owns and whom it
may call; its first line names the folder and its floor as the table below holds them
("# `runner/io` (floor 2)"), so that moving a folder to another floor shows in its README too.

Violations that are known and not yet mended are listed in exceptions.txt beside this script,
one per line ("up SOURCE_FILE INCLUDED_PATH", "pair FOLDER FOLDER", "test SOURCE_FILE
INCLUDED_PATH" or "place TEST_HEADER"). The check fails on a
violation that is not listed, and on a listed exception that no longer occurs, so the list only
shrinks. `--counts` prints the figures without failing, and lists the circles of include lines
among the files of one folder, which it counts but does not fail on (a file and its header count as
one; floor_symbols.py --circles measures the circles of calls).

`--symbols BUILD_DIR` checks the same floors from a build's object files as well (floor_symbols.py
beside this script): no floor's library may use a name that only a higher floor defines.
"""
import argparse
import collections
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from floor_table import (FIXTURES, FLOORS, SUB_FLOORS, folder_of, layer_of, layer_rank,  # noqa: E402,F401
                         layered_folder, load_exceptions)
from strong_components import strong_components  # noqa: E402

INCLUDE = re.compile(r'^\s*#\s*include\s+"((?:tests/fixtures/)?(?:runner|platform)/[^"]+)"')
ANY_INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c", ".inc")
HEADER_SUFFIXES = (".h", ".hpp", ".inc")
PRODUCT_TOPS = ("runner", "game", "platform", "tools")
# The sources of test, fuzzer and benchmark programs, which may include test support.
TEST_PROGRAM_SOURCE = re.compile(r"_(test|fuzz|bench)\.(cpp|cc|c)$")


def scan(root):
    """Include lines across folders, and include lines across the layers of a layered folder."""
    lines = []  # (source file, line number, included path, source folder, target folder)
    layer_lines = []  # the same, with the source and target layers in place of the folders
    unranked = set()  # files of a layered folder outside its layers
    for top in ("runner", "platform", FIXTURES + "runner", FIXTURES + "platform"):
        for dirpath, _dirs, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                full = os.path.join(dirpath, name)
                rel = os.path.relpath(full, root)
                src = folder_of(rel)
                src_layer = layer_of(rel)
                if src_layer and src_layer[1] < 0:
                    unranked.add(rel)
                with open(full, encoding="utf-8", errors="replace") as f:
                    for number, text in enumerate(f, 1):
                        m = INCLUDE.match(text)
                        if not m:
                            continue
                        dst = folder_of(m.group(1))
                        if dst is None:
                            continue
                        if dst != src:
                            lines.append((rel, number, m.group(1), src, dst))
                            continue
                        dst_layer = layer_of(m.group(1))
                        if src_layer and dst_layer and src_layer[0] != dst_layer[0]:
                            layer_lines.append((rel, number, m.group(1), src_layer[0], dst_layer[0]))
    return lines, layer_lines, unranked


def file_circles(root):
    """Circles of include lines among the files of one folder: the strongly connected components of
    two rooms or more, a room being a source file with its header (x.h and x.cpp are one room), tests
    and fixtures left out. [(folder, [rooms])], largest first."""
    edges = collections.defaultdict(set)
    rooms = {}
    for top in ("runner", "platform"):
        for dirpath, _dirs, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES) or TEST_PROGRAM_SOURCE.search(name):
                    continue
                full = os.path.join(dirpath, name)
                rel = os.path.relpath(full, root).replace(os.sep, "/")
                if is_test_header(rel):
                    continue
                room = rel.rsplit(".", 1)[0]
                rooms[room] = folder_of(rel)
                with open(full, encoding="utf-8", errors="replace") as f:
                    for text in f:
                        m = INCLUDE.match(text)
                        if m and not m.group(1).startswith(FIXTURES):
                            target = m.group(1).rsplit(".", 1)[0]
                            if target != room and folder_of(m.group(1)) == folder_of(rel):
                                edges[room].add(target)
    found = [(rooms[c[0]], c) for c in strong_components(
        rooms, lambda room: [t for t in edges[room] if t in rooms]) if len(c) > 1]
    return sorted(found, key=lambda c: (-len(c[1]), c[1]))


def is_test_header(path):
    return path.startswith("tests/") or (
        path.endswith(HEADER_SUFFIXES) and "_test" in os.path.basename(path))


def scan_test_support(root):
    """Product files that include a test header, and test headers that lie in product folders."""
    includes = []  # (product file, line number, included test header)
    misplaced = []  # test headers in product folders
    for top in PRODUCT_TOPS:
        for dirpath, _dirs, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES) or TEST_PROGRAM_SOURCE.search(name):
                    continue
                full = os.path.join(dirpath, name)
                rel = os.path.relpath(full, root).replace(os.sep, "/")
                if is_test_header(rel):
                    misplaced.append(rel)
                    continue  # reported as misplaced; its own includes follow it to tests/
                with open(full, encoding="utf-8", errors="replace") as f:
                    for number, text in enumerate(f, 1):
                        m = ANY_INCLUDE.match(text)
                        if m and is_test_header(m.group(1)):
                            includes.append((rel, number, m.group(1)))
    return includes, misplaced


def readme_faults(root):
    """Folders on a floor that hold files but no README.md whose first line names the folder and
    its floor."""
    faults = []
    for folder, floor in sorted(FLOORS.items()):
        path = os.path.join(root, folder)
        if not os.path.isdir(path):
            continue
        readme = os.path.join(path, "README.md")
        shown = folder + "/" if folder == "platform" else folder
        heading = f"# `{shown}` (floor {floor})"
        first = ""
        if os.path.isfile(readme):
            with open(readme, encoding="utf-8") as f:
                first = f.readline().rstrip("\n")
        if first != heading:
            faults.append(f"floors: {folder}/README.md must open with \"{heading}\""
                          + (f", not \"{first}\"" if first else ""))
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), "..", ".."))
    parser.add_argument("--counts", action="store_true", help="print the figures; never fail")
    parser.add_argument("--verbose", action="store_true", help="list every violation")
    parser.add_argument("--exceptions", help="the list of known violations (default: exceptions.txt "
                        "beside this script)")
    parser.add_argument("--write-exceptions", action="store_true",
                        help="rewrite exceptions.txt to the violations found now")
    parser.add_argument("--symbols", metavar="BUILD_DIR",
                        help="check the build's symbols too (floor_symbols.py)")
    args = parser.parse_args()
    status = check_includes(args)
    if args.symbols:
        import floor_symbols
        status = floor_symbols.run(args.symbols, os.path.normpath(os.path.abspath(args.root)), args.counts,
                                   args.verbose, args.write_exceptions) or status
    return status


def check_includes(args):
    root = os.path.normpath(args.root)

    lines, layer_lines, unranked = scan(root)
    unknown = sorted({(src, dst) for _f, _n, _p, src, dst in lines
                      if src not in FLOORS or dst not in FLOORS})
    if unknown or unranked:
        for src, dst in unknown:
            print(f"floors: folder without a floor: {src if src not in FLOORS else dst}")
        for rel in sorted(unranked):
            print(f"floors: {rel} lies outside the layers of {layered_folder(rel)}")
        return 1

    def violations(lines, rank, unit, level):
        pair_lines = collections.Counter((src, dst) for _f, _n, _p, src, dst in lines)
        upward = [(f, n, p, src, dst) for f, n, p, src, dst in lines if rank(dst) > rank(src)]
        two_way = sorted({tuple(sorted((a, b))) for (a, b) in pair_lines if (b, a) in pair_lines})
        print(f"floors: {len(lines)} include lines across {unit}s, "
              f"{len(upward)} going up a {level}, {len(two_way)} two-way {unit} pairs")
        if args.counts or args.verbose:
            by_pair = collections.Counter((src, dst) for _f, _n, _p, src, dst in upward)
            for (src, dst), count in sorted(by_pair.items(), key=lambda kv: -kv[1]):
                print(f"  up   {src} -> {dst}: {count}")
            for a, b in two_way:
                print(f"  pair {a} <-> {b}: {pair_lines[(a, b)]}/{pair_lines[(b, a)]}")
        if args.verbose:
            for f, n, p, _src, _dst in upward:
                print(f"  {f}:{n}: {p}")
        return {("up", f, p) for f, _n, p, _s, _d in upward} | {("pair", a, b) for a, b in two_way}

    found = (violations(lines, FLOORS.get, "folder", "floor")
             | violations(layer_lines, layer_rank, "layer", "layer"))
    circles = file_circles(root)
    print(f"floors: {len(circles)} include circles among the files of one folder "
          f"({sum(len(c) for _f, c in circles)} files)")
    if args.counts or args.verbose:
        for folder, circle in circles:
            print(f"  circle {folder}: {len(circle)} files: {', '.join(os.path.basename(r) for r in circle)}")
    test_includes, misplaced = scan_test_support(root)
    print(f"floors: {len(test_includes)} test-header include lines in product files, "
          f"{len(misplaced)} test headers in product folders")
    if args.verbose:
        for f, n, p in test_includes:
            print(f"  {f}:{n}: {p}")
        for f in misplaced:
            print(f"  {f}")
    found |= {("test", f, p) for f, _n, p in test_includes} | {("place", f) for f in misplaced}
    readmes = readme_faults(root)
    exceptions_path = args.exceptions or os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "exceptions.txt")
    if args.write_exceptions:
        with open(exceptions_path, "w", encoding="utf-8") as out:
            out.write("# Floor violations not yet mended; the check fails on any other, and on a line\n"
                      "# here that no longer occurs. The list only shrinks.\n")
            for entry in sorted(found):
                out.write(" ".join(entry) + "\n")
        print(f"floors: wrote {len(found)} exceptions")
        return 0
    if args.counts:
        return 0

    allowed = load_exceptions(exceptions_path)
    new = sorted(found - allowed)
    stale = sorted(allowed - found)
    for entry in new:
        if entry[0] == "up":
            level = "layer" if folder_of(entry[1]) == folder_of(entry[2]) else "floor"
            print(f"floors: {entry[1]} includes {entry[2]}, a higher {level}")
        elif entry[0] == "test":
            print(f"floors: {entry[1]} includes {entry[2]}, a test header; a product file includes "
                  f"no test support (move the code that needs it beside its tests)")
        elif entry[0] == "place":
            print(f"floors: {entry[1]} is a test header in a product folder; move it to "
                  f"{FIXTURES}{entry[1]}")
        else:
            print(f"floors: {entry[1]} and {entry[2]} include each other")
    for entry in stale:
        print(f"floors: exception no longer occurs, remove it: {' '.join(entry)}")
    for fault in readmes:
        print(fault)
    if new or stale or readmes:
        return 1
    print(f"floors: ok ({len(allowed)} listed exceptions remain)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
