#!/usr/bin/env python3
"""Writes the index from each name a game routine calls to where it is defined.

A game routine reaches a built-in by its script name (`BW_FUNCTION(keyboard_check)`, then
`Call(keyboard_check)`), so neither an editor nor a reader can follow the call to the runner's
code. This index can. For every name the game's routines declare with `BW_FUNCTION(name)` or
`BW_FUNCTION_AS(cname, "name")` (tests and fuzzers left out) it gives:

  - a built-in: the routine that the built-in table holds under the name, as the runner's
    registration fills it (the table program beside this script prints each routine's address;
    the program's line tables give its file and line), and the line that registers the name (the
    first `Function_Add("name"`, table row `{"name",` or `X(name,` in the runner's sources);
  - a script of the game: the routine the game registers under the name (placed the same way,
    else the first `BW_SCRIPT(name)` of the game's files);
  - an extension function: its definition in `extensions/`.

Written into OUT: `tags` (the editors' tags format, sorted, paths relative to OUT), `routines.md`
(a page of the same, linked to the files) and `routines.tsv` (one name a line: name, kind, file,
line, registration file, registration line, the number of game files that declare it). A name
found nowhere is listed on the page and in the tsv with kind "unresolved".
"""
import argparse
import collections
import os
import re
import subprocess
import sys

SOURCE_SUFFIXES = (".cpp", ".h", ".inc", ".cc")
TEST_SOURCE = re.compile(r"_(test|fuzz|bench)\.(cpp|cc)$")
GAME_NAME = re.compile(r"\bBW_FUNCTION\(\s*(\w+)\s*\)|\bBW_FUNCTION_AS\(\s*\w+\s*,\s*\"([^\"]+)\"\s*\)")
GAME_SCRIPT = re.compile(r"\bBW_SCRIPT\(\s*(\w+)\s*\)")
DEFINE = re.compile(r"^\s*#\s*define\b")
# Registration forms, best first: the call that adds a name, a row of a table of names, a row of
# an X-macro list or of a registering macro (BW_MATH_REG(name, 2)), any other string literal of
# the name.
REGISTRATIONS = (
    (0, re.compile(r"\bFunction_Add\(\s*\"([^\"]+)\"")),
    (1, re.compile(r"\{\s*\"([^\"]+)\"\s*,")),
    (2, re.compile(r"\b(?:X|BW_\w*REG\w*)\(\s*(\w+)\s*,")),
    (3, re.compile(r"\"([\w@]+)\"")),
)


def sources(root, top, with_tests=False):
    """(repository path, text) of every source under top, sorted; tests left out unless asked."""
    out = []
    for dirpath, dirs, files in os.walk(os.path.join(root, top)):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES) or (not with_tests and TEST_SOURCE.search(name)):
                continue
            full = os.path.join(dirpath, name)
            with open(full, encoding="utf-8", errors="replace") as f:
                out.append((os.path.relpath(full, root).replace(os.sep, "/"), f.read()))
    return out


def game_names(root):
    """{name: [(file, line) of each declaration]} over the game's routine files."""
    names = collections.defaultdict(list)
    for path, text in sources(root, "game"):
        for number, line in enumerate(text.splitlines(), 1):
            if DEFINE.match(line):
                continue  # a macro that declares the name it is handed
            for m in GAME_NAME.finditer(line):
                names[m.group(1) or m.group(2)].append((path, number))
    return dict(names)


def game_scripts(root):
    """{name: (file, line)} of the scripts the game defines."""
    found = {}
    for path, text in sources(root, "game"):
        for number, line in enumerate(text.splitlines(), 1):
            for m in GAME_SCRIPT.finditer(line):
                found.setdefault(m.group(1), (path, number))
    return found


def registrations(root, wanted):
    """{name: (file, line)}: the best registration form met for each wanted name in runner/."""
    best = {}
    for path, text in sources(root, "runner"):
        for number, line in enumerate(text.splitlines(), 1):
            for rank, pattern in REGISTRATIONS:
                for m in pattern.finditer(line):
                    name = m.group(1)
                    if name in wanted and (name not in best or rank < best[name][0]):
                        best[name] = (rank, path, number)
    return {name: (path, number) for name, (_rank, path, number) in best.items()}


def extension_functions(root, wanted):
    """{name: (file, line)} of functions defined in extensions/ under a wanted name: the line that
    names one, opens a parameter list and ends in the body's brace."""
    found = {}
    if not wanted:
        return found
    named = re.compile(r"\b(" + "|".join(sorted(map(re.escape, wanted))) + r")\s*\(")
    for path, text in sources(root, "extensions"):
        for number, line in enumerate(text.splitlines(), 1):
            m = named.search(line)
            if m and line.rstrip().endswith("{") and not re.match(r"\s*(if|for|while|switch|return)\b", line):
                found.setdefault(m.group(1), (path, number))
    return found


KINDS = ("builtin", "script")


def read_table(path):
    """[(kind, name, address or None, image base or None)] in table order (the first of a kind and
    name counts, as the first built-in of a name is the one a call finds)."""
    rows = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) != 4 or parts[0] not in KINDS:
                raise ValueError(f"{path}: not a table row: {line!r}")
            kind, name, address, base = parts
            rows.append((kind, name, None if address == "-" else int(address, 16),
                         None if base == "-" else int(base, 16)))
    return rows


def position_independent(program):
    """True when the program is loaded at an address of the loader's choosing (ELF type 3)."""
    with open(program, "rb") as f:
        head = f.read(18)
    if head[:4] != b"\x7fELF":
        raise ValueError(f"{program}: not an ELF program")
    order = "little" if head[5] == 1 else "big"
    return int.from_bytes(head[16:18], order) == 3


def routine_lines(root, program, table):
    """{(kind, name): (file, line)} of each table routine the program's line tables place in root."""
    pie = position_independent(program)
    first = {}
    for kind, name, address, base in table:
        if (kind, name) not in first and address is not None:
            first[(kind, name)] = address - base if pie else address
    names = sorted(first)
    if not names:
        return {}
    run = subprocess.run(["addr2line", "-e", program], input="".join(f"{first[n]:#x}\n" for n in names),
                         capture_output=True, text=True, check=True)
    answers = run.stdout.splitlines()
    if len(answers) != len(names):
        raise RuntimeError(f"addr2line gave {len(answers)} answers for {len(names)} addresses")
    found = {}
    for name, answer in zip(names, answers):
        place = answer.split(" (discriminator")[0]
        path, _, line = place.rpartition(":")
        if not line.isdigit() or int(line) == 0 or not path or path.startswith("??"):
            continue
        rel = in_tree(root, path)
        if rel:
            found[name] = (rel, int(line))
    return found


TOPS = ("runner", "platform", "game", "extensions", "tools", "tests")


def in_tree(root, path):
    """The tree's path of a file the line tables name. An object the compiler cache took from a
    copy of the tree elsewhere names that copy's file, which has the same text (the cache keys on
    it): the path from its top folder on is this tree's."""
    parts = path.replace(os.sep, "/").split("/")
    for i, part in enumerate(parts):
        if part in TOPS:
            rel = "/".join(parts[i:])
            if os.path.isfile(os.path.join(root, rel)):
                return rel
    return None


Entry = collections.namedtuple("Entry", "name kind place registration callers")


def build_index(root, table, program):
    """[Entry] for every name the game declares, sorted by name."""
    declared = game_names(root)
    wanted = set(declared)
    table_names = {name for kind, name, _a, _b in table if kind == "builtin"}
    script_names = {name for kind, name, _a, _b in table if kind == "script"}
    scripts = game_scripts(root)
    routines = routine_lines(root, program, table) if program else {}
    registered = registrations(root, wanted & table_names)
    extensions = extension_functions(root, wanted)
    entries = []
    for name in sorted(declared):
        callers = len({path for path, _line in declared[name]})
        if name in table_names:
            registration = registered.get(name)
            place = routines.get(("builtin", name)) or registration
            entries.append(Entry(name, "builtin", place, registration, callers))
        elif name in script_names or name in scripts:
            entries.append(Entry(name, "script", routines.get(("script", name)) or scripts.get(name), None, callers))
        elif name in extensions:
            entries.append(Entry(name, "extension", extensions[name], None, callers))
        else:
            entries.append(Entry(name, "unresolved", None, None, callers))
    return entries


def write_tags(entries, root, out):
    kinds = {"builtin": "f", "script": "s", "extension": "e"}
    lines = []
    for e in entries:
        if e.place:
            lines.append((e.name, e.place, kinds[e.kind]))
        if e.kind == "builtin" and e.registration and e.registration != e.place:
            lines.append((e.name, e.registration, "r"))
    with open(os.path.join(out, "tags"), "w", encoding="utf-8") as f:
        f.write("!_TAG_FILE_FORMAT\t2\t/extended format/\n!_TAG_FILE_SORTED\t1\t/0=unsorted, 1=sorted/\n")
        for name, (path, line), kind in sorted(lines, key=lambda t: (t[0].encode(), t[2])):
            f.write(f"{name}\t{os.path.relpath(os.path.join(root, path), out)}\t{line};\"\tkind:{kind}\n")


def write_tsv(entries, out):
    with open(os.path.join(out, "routines.tsv"), "w", encoding="utf-8") as f:
        for e in entries:
            place = e.place or ("-", 0)
            registration = e.registration or ("-", 0)
            f.write(f"{e.name}\t{e.kind}\t{place[0]}\t{place[1]}\t{registration[0]}\t{registration[1]}\t{e.callers}\n")


def write_page(entries, root, out):
    def link(place):
        if not place:
            return "-"
        path, line = place
        return f"[{path}:{line}]({os.path.relpath(os.path.join(root, path), out)}#L{line})"

    counts = collections.Counter(e.kind for e in entries)
    with open(os.path.join(out, "routines.md"), "w", encoding="utf-8") as f:
        f.write("# The names game routines call, and where each is defined\n\n")
        f.write("Written by the build (`tools/routine_index/routine_index.py`) from the game's `BW_FUNCTION` "
                "declarations and the runner's built-in table. "
                + ", ".join(f"{counts[k]} {k}" for k in ("builtin", "script", "extension", "unresolved")) + ".\n\n")
        for kind, title in (("builtin", "Built-ins"), ("script", "Scripts of the game"),
                            ("extension", "Extension functions"), ("unresolved", "Names defined nowhere")):
            rows = [e for e in entries if e.kind == kind]
            if not rows:
                continue
            f.write(f"## {title}\n\n| name | defined | registered | game files that declare it |\n|---|---|---|---|\n")
            for e in rows:
                f.write(f"| `{e.name}` | {link(e.place)} | {link(e.registration)} | {e.callers} |\n")
            f.write("\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", required=True, help="the source tree")
    parser.add_argument("--table", required=True, help="the built-in table the table program printed")
    parser.add_argument("--program", help="the table program, whose line tables place the routines")
    parser.add_argument("--out", required=True, help="the folder to write tags, routines.md and routines.tsv into")
    args = parser.parse_args()
    table = read_table(args.table)
    entries = build_index(args.root, table, args.program)
    os.makedirs(args.out, exist_ok=True)
    root = os.path.abspath(args.root)
    write_tags(entries, root, args.out)
    write_tsv(entries, args.out)
    write_page(entries, root, args.out)
    unresolved = [e.name for e in entries if e.kind == "unresolved"]
    placed = sum(1 for e in entries if e.place)
    print(f"routine index: {len(entries)} names, {placed} placed"
          + (f"; defined nowhere: {', '.join(unresolved)}" if unresolved else ""))


if __name__ == "__main__":
    sys.exit(main())
