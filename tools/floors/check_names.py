#!/usr/bin/env python3
"""Checks the runner's naming scheme: file names, namespaces and prefixes.

Three rules, kept like the floors (check_floors.py beside this script):

  - file: no file name is used in two folders of runner/ or platform/. A name is a file's name up
    to its first dot (instance.h and instance.cpp are one name; a folder's README.md does not
    count), so that a drawing of the files or a search for one never ties two folders' files
    together.
  - global: every runner function is in namespace bw. A runner function is a function that an
    object of a runner/ folder's library defines for the linker (nm kind T: inline, template and
    file-local functions are not), read with its parameters dropped, and a free function that a
    runner/ folder's header defines (inline functions and templates, which objects rarely show
    the linker, read from the source by header_functions.py). It is outside bw when its
    name has no qualifier or its first qualifier is a namespace other than bw (a class's member
    functions go with their class).
  - prefix: a free function (global, or directly in bw) is named PREFIX_What, with one prefix per
    folder: the folder's name in CamelCase (runner/room: Room_, runner/ds: Ds_). The script-facing
    built-ins keep their names: F_name and lower_snake_case names are not checked. A name
    without a prefix is listed by name ("bare"), a foreign prefix by folder.

Known breaks are listed in names_exceptions.txt beside this script, sorted, one a line:
"file NAME", "global FOLDER FUNCTION", "prefix FOLDER PREFIX" or "bare FOLDER FUNCTION". The
check fails on a break that is not listed, on a listed one that no longer occurs, and on a list
that is not sorted, so the list only shrinks.

Without --build only the file names are checked (the source tree alone, for the run before the
build); with --build BUILD_DIR the functions too, from the build's objects and the runner's headers
(under a second).
--counts prints the figures without failing.
"""
import argparse
import collections
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_floors  # noqa: E402  (the folder rules)
import floor_symbols  # noqa: E402  (the build's objects, by folder)
import header_functions  # noqa: E402  (the headers' inline functions)

EXCEPTIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "names_exceptions.txt")
HEADER = ("# Names that break the scheme, not yet mended (check_names.py): file NAME, global FOLDER\n"
          "# FUNCTION, prefix FOLDER PREFIX, bare FOLDER FUNCTION. Sorted; the check fails on any other\n"
          "# break and on a line here that no longer occurs, so the list only shrinks.\n")
FILE_TOPS = ("runner", "platform")
NOT_NAMED = {"README.md"}
# A folder whose prefix is not its name in CamelCase. Empty: every folder is named for its prefix.
PREFIXES = {}
# The names scripts call a built-in by: F_draw_sprite, ds_list_create.
BUILTIN_NAME = re.compile(r"^(F_\w+|[a-z][a-z0-9]*_\w*)$")
TOP_NAMESPACE = re.compile(r"^\s*(?:inline\s+)?namespace\s+([A-Za-z_]\w*)")


def file_faults(root):
    """{name: [folders]} for every file name used in more than one folder."""
    folders = collections.defaultdict(set)
    for top in FILE_TOPS:
        for dirpath, _dirs, files in os.walk(os.path.join(root, top)):
            for name in files:
                if name in NOT_NAMED:
                    continue
                folders[name.split(".", 1)[0]].add(os.path.relpath(dirpath, root).replace(os.sep, "/"))
    return {name: sorted(where) for name, where in folders.items() if len(where) > 1}


def folder_prefix(folder):
    if folder in PREFIXES:
        return PREFIXES[folder]
    return "".join(part.capitalize() for part in folder.split("/")[-1].split("_"))


def without_parameters(name):
    """A demangled function name without its parameter list and qualifiers after it."""
    depth = 0
    for i, c in enumerate(name):
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
        elif c == "(" and depth == 0 and not name[:i].endswith("operator"):
            return name[:i]
    return name


def split_qualifiers(name):
    """["bw", "detail", "Foo"] for bw::detail::Foo (template arguments kept whole)."""
    parts, depth, start = [], 0, 0
    i = 0
    while i < len(name):
        c = name[i]
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
        elif c == ":" and depth == 0 and name.startswith("::", i):
            parts.append(name[start:i])
            start = i + 2
            i += 1
        i += 1
    parts.append(name[start:])
    return parts


def source_namespaces(root):
    """The names that open a namespace anywhere in runner/ (a qualifier that is one of these and
    not bw is a namespace outside bw, not a class)."""
    found = set()
    for dirpath, _dirs, files in os.walk(os.path.join(root, "runner")):
        for name in files:
            if not name.endswith(check_floors.SOURCE_SUFFIXES):
                continue
            with open(os.path.join(dirpath, name), encoding="utf-8", errors="replace") as f:
                for text in f:
                    m = TOP_NAMESPACE.match(text)
                    if m:
                        found.add(m.group(1))
    found.discard("bw")
    return found


def runner_functions(build, root):
    """{(folder, function name)} of the functions the runner's library objects define, and the
    errors met reading them."""
    objects, errors = floor_symbols.library_objects(build, root)
    if errors:
        return set(), errors
    objects = [o for o in objects if o[1].startswith("runner/")]
    mangled = set()
    for start in range(0, len(objects), 200):
        chunk = objects[start:start + 200]
        folder_of = {o[0]: o[1] for o in chunk}
        out = subprocess.run(["nm", "-P", "-A", *folder_of], check=True, capture_output=True,
                             text=True).stdout
        for line in out.splitlines():
            head, _, tail = line.rpartition(": ")
            fields = tail.split()
            if head in folder_of and len(fields) >= 2 and fields[1] == "T":
                mangled.add((folder_of[head], fields[0]))
    names = floor_symbols.demangle(sorted({m for _f, m in mangled}))
    return {(folder, without_parameters(names[m])) for folder, m in mangled}, []


def function_faults(functions, namespaces):
    """The breaks of the global and prefix rules, as list entries, and the figures."""
    found = set()
    figures = collections.Counter()
    prefixes = set()
    for folder, name in functions:
        parts = split_qualifiers(name)
        if parts[0] == "bw":
            figures["bw"] += 1
            figures["bw free"] += len(parts) == 2
        elif len(parts) == 1 or parts[0] in namespaces:
            figures["global"] += 1
            figures["unqualified"] += len(parts) == 1
            found.add(("global", folder, name))
        else:
            continue  # a member function of a class in the global namespace
        free = len(parts) == 1 or (len(parts) == 2 and parts[0] == "bw")
        if not free:
            continue
        leaf = parts[-1]
        if BUILTIN_NAME.match(leaf):
            figures["builtin"] += 1
            continue
        prefix = leaf.split("_", 1)[0] if "_" in leaf.strip("_") else None
        if prefix is None:
            found.add(("bare", folder, name))
            continue
        prefixes.add(prefix)
        if prefix != folder_prefix(folder):
            found.add(("prefix", folder, prefix))
    figures["prefixes"] = len(prefixes)
    return found, figures


def load_exceptions(path):
    """The listed entries (kind, folder, rest) and whether the list is sorted."""
    entries, lines = set(), []
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            for text in f:
                text = text.rstrip("\n")
                if not text.strip() or text.startswith("#"):
                    continue
                lines.append(text)
                entries.add(tuple(text.split(" ", 2)) if not text.startswith("file ")
                            else tuple(text.split(" ", 1)))
    return entries, lines == sorted(lines)


def entry_text(entry):
    return " ".join(entry)


def describe(entry):
    kind = entry[0]
    if kind == "file":
        return f"the file name {entry[1]} is used in more than one folder"
    if kind == "global":
        return f"{entry[1]} defines {entry[2]} outside namespace bw"
    if kind == "prefix":
        return (f"{entry[1]} names functions {entry[2]}_..., not {folder_prefix(entry[1])}_... "
                f"(one prefix per folder)")
    return f"{entry[1]} defines {entry[2]} without a prefix ({folder_prefix(entry[1])}_...)"


def run(root, build=None, counts=False, verbose=False, write_exceptions=False, exceptions_path=EXCEPTIONS):
    files = file_faults(root)
    found = {("file", name) for name in files}
    print(f"names: {len(files)} file names used in more than one folder")
    if counts or verbose:
        for name, where in sorted(files.items()):
            print(f"  {name}: {' '.join(where)}")
    checked = {"file"}
    if build:
        functions, errors = runner_functions(build, root)
        for e in errors:
            print(e)
        if errors:
            return 1
        inline = header_functions.runner_header_functions(root)
        print(f"names: {len(inline)} free functions defined in the runner's headers")
        functions |= inline
        faults, figures = function_faults(functions, source_namespaces(root))
        found |= faults
        checked |= {"global", "prefix", "bare"}
        by_kind = collections.Counter(e[0] for e in faults)
        print(f"names: {len(functions)} functions defined by the runner's objects and headers: "
              f"{figures['global']} outside bw ({figures['unqualified']} unqualified), "
              f"{figures['bw']} in bw ({figures['bw free']} directly in it), the rest members of "
              f"global classes; {figures['prefixes']} prefixes of free functions "
              f"({figures['builtin']} built-in names not counted); {by_kind['prefix']} foreign "
              f"prefixes by folder, {by_kind['bare']} names without a prefix")
        if counts or verbose:
            per_folder = collections.defaultdict(collections.Counter)
            for entry in faults:
                per_folder[entry[1]][entry[0]] += 1
            for folder in sorted(per_folder):
                c = per_folder[folder]
                print(f"  {folder} ({folder_prefix(folder)}_): {c['global']} outside bw, "
                      f"{c['prefix']} foreign prefixes, {c['bare']} without a prefix")
    if write_exceptions:
        with open(exceptions_path, "w", encoding="utf-8") as out:
            out.write(HEADER)
            for line in sorted(entry_text(e) for e in found):
                out.write(line + "\n")
        print(f"names: wrote {len(found)} exceptions")
        return 0
    if counts:
        return 0
    allowed, is_sorted = load_exceptions(exceptions_path)
    allowed = {e for e in allowed if e[0] in checked}
    new = sorted(found - allowed)
    stale = sorted(allowed - found)
    for entry in new:
        print(f"names: {describe(entry)}")
        if verbose:
            print(f"  (entry: {entry_text(entry)})")
    for entry in stale:
        print(f"names: exception no longer occurs, remove it: {entry_text(entry)}")
    if not is_sorted:
        print(f"names: {os.path.basename(exceptions_path)} is not sorted (LC_ALL=C sort)")
    if new or stale or not is_sorted:
        return 1
    print(f"names: ok ({len(allowed)} listed exceptions remain)")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), "..", ".."))
    parser.add_argument("--build", metavar="BUILD_DIR", help="check the functions of this build too")
    parser.add_argument("--counts", action="store_true", help="print the figures; never fail")
    parser.add_argument("--verbose", action="store_true", help="list every break")
    parser.add_argument("--write-exceptions", action="store_true",
                        help="rewrite names_exceptions.txt to the breaks found now (with --build)")
    parser.add_argument("--exceptions", default=EXCEPTIONS, help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.write_exceptions and not args.build:
        parser.error("--write-exceptions needs --build (the list holds the functions' entries too)")
    return run(os.path.normpath(os.path.abspath(args.root)), args.build, args.counts, args.verbose,
               args.write_exceptions, args.exceptions)


if __name__ == "__main__":
    sys.exit(main())
