#!/usr/bin/env python3
"""Checks the runner's floors from a build's symbols.

The include check (check_floors.py) sees what a file names; this one sees what the linker sees.
Every object of the runner's libraries is mapped to the folder it was compiled from (a unity batch
through the sources it includes; the build keeps one object library per folder, so no batch spans
two), and from there to its floor (floor_table.FLOORS). A folder "uses up" a name when one of its
objects leaves the name undefined and only folders of higher floors define it: the call a floor's
library could not link without the libraries above it. Inside a layered folder (runner/audio) the
same holds between its layers.

Uses that are known and not yet mended are listed in symbol_exceptions.txt beside this script, one
per line ("up USER_FOLDER DEFINING_FOLDER MANGLED_NAME"; a layer stands in place of the folder
inside a layered folder). The check fails on a use that is not listed, and on a listed one that no
longer occurs, so the list only shrinks.

With --circles, it measures instead of checking: from a build whose objects are one per source file
(configured with -DBW_UNITY=OFF), it draws the file graph (A -> B when A leaves undefined a name
that B defines) and prints its call circles, the strongly connected components of two or more
files, inside each folder (or layer) and across folders. It never fails on what it finds.
"""
import argparse
import collections
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import floor_table  # noqa: E402  (the floor table and the folder rules live there)
from strong_components import strong_components  # noqa: E402

# The targets whose objects are the runner's and the platform's library code.
# An object's build statement in a Ninja file: "build CMakeFiles/x.dir/a.cpp.o: CXX_COMPILER ...".
NINJA_OBJECT = re.compile(r"^build ((?:[^:$\s]|\$.)+\.o):")
LIBRARY_DIR = re.compile(r"^(bw_platform|bw_(?:runner|platform)_.*_objects)\.dir$")
NOT_LIBRARY = re.compile(r"(_test|_bench|_fuzz|/main|_main)\.(cpp|cc|c)$")
COMPILED = (".cpp", ".cc", ".c")  # a unity batch may name a precompiled header too
UNITY_INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
EXCEPTIONS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "symbol_exceptions.txt")


def repo_path(path, root):
    """A source path as the repository names it (runner/value/x.cpp), or None outside it."""
    rel = os.path.relpath(os.path.normpath(path), root)
    if not rel.startswith(".."):
        return rel
    m = re.search(r"(?:^|/)((?:runner|platform)/.+)$", path)
    return m.group(1) if m else None


def object_sources(obj, target_dir, root):
    """The repository paths of the sources an object was compiled from."""
    rest = os.path.relpath(obj, target_dir)
    if rest.startswith("Unity" + os.sep):
        batch = obj[:-2]  # unity_0_cxx.cxx.o -> unity_0_cxx.cxx
        found = []
        with open(batch, encoding="utf-8", errors="replace") as f:
            for text in f:
                m = UNITY_INCLUDE.match(text)
                if m:
                    found.append(repo_path(m.group(1), root))
        return found
    source = rest[:-2]  # runner/value/x.cpp.o -> runner/value/x.cpp
    if os.path.isabs(source) or source.startswith(".."):
        return [repo_path(source, root)]
    return [source]


def unit_of(path):
    """(folder, layer or None) of a repository path."""
    folder = floor_table.folder_of(path)
    layer = floor_table.layer_of(path) if folder else None
    return folder, (layer[0] if layer and layer[1] >= 0 else None)


def built_objects(build):
    """The objects the build's Ninja file still makes, as paths inside the build folder, or None
    without one. A folder built before files moved or unity batches shrank keeps the old objects
    on disk; read as current, they would report calls the sources no longer make."""
    path = os.path.join(build, "build.ninja")
    if not os.path.isfile(path):
        return None
    found = set()
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = NINJA_OBJECT.match(line)
            if m:
                found.add(os.path.normpath(m.group(1).replace("$:", ":").replace("$ ", " ")))
    return found


def library_objects(build, root):
    """(object path, folder, layer, source paths) for every object of the runner's and platform's
    libraries that the build still makes."""
    result = []
    errors = []
    base = os.path.join(build, "CMakeFiles")
    if not os.path.isdir(base):
        return result, [f"symbols: {build} is not a build folder (no CMakeFiles)"]
    current = built_objects(build)
    for entry in sorted(os.listdir(base)):
        if not LIBRARY_DIR.match(entry):
            continue
        target_dir = os.path.join(base, entry)
        for dirpath, _dirs, files in os.walk(target_dir):
            for name in sorted(files):
                if not name.endswith(".o"):
                    continue
                obj = os.path.join(dirpath, name)
                if current is not None and os.path.relpath(obj, build) not in current:
                    continue
                sources = [s for s in object_sources(obj, target_dir, root)
                           if s and s.endswith(COMPILED) and not NOT_LIBRARY.search(s)]
                units = {unit_of(s) for s in sources}
                if not units:
                    continue
                if len(units) > 1 or None in {u[0] for u in units}:
                    errors.append(f"symbols: {os.path.relpath(obj, build)} mixes folders or lies "
                                  f"outside the floors: {sorted(str(u) for u in units)}")
                    continue
                folder, layer = units.pop()
                result.append((obj, folder, layer, sorted(sources)))
    if not result and not errors:
        errors.append(f"symbols: no runner library objects under {base}")
    return result, errors


def read_symbols(objects):
    """Per object: (defined global names, undefined names), from nm."""
    defined = collections.defaultdict(set)
    undefined = collections.defaultdict(set)
    paths = [o[0] for o in objects]
    for start in range(0, len(paths), 200):
        chunk = paths[start:start + 200]
        out = subprocess.run(["nm", "-P", "-A", *chunk], check=True, capture_output=True,
                             text=True).stdout
        for line in out.splitlines():
            head, _, tail = line.rpartition(": ")
            fields = tail.split()
            if not head or len(fields) < 2:
                continue
            name, kind = fields[0], fields[1]
            if kind == "U":
                undefined[head].add(name)
            elif kind.isupper() or kind in ("u", "i"):
                defined[head].add(name)
            # w/v: weak references left undefined never fail a link; lower case: file-local.
    return defined, undefined


def uses_up(objects, defined, undefined):
    """Set of (user unit, defining unit, name): a name a unit leaves undefined that only higher
    units define. A unit is a folder, or a layer when both sides lie in one layered folder."""
    floor = floor_table.FLOORS
    definers = collections.defaultdict(set)  # name -> {(folder, layer)}
    for obj, folder, layer, _sources in objects:
        for name in defined.get(obj, ()):
            definers[name].add((folder, layer))
    found = set()
    for obj, folder, layer, _sources in objects:
        for name in undefined.get(obj, ()):
            where = definers.get(name)
            if not where:
                continue  # the C library, the platform's dependencies, the game
            if (folder, layer) in where:
                continue
            if any(floor[f] < floor[folder] for f, _l in where):
                continue
            if any(f != folder and floor[f] == floor[folder] for f, _l in where):
                continue  # folders of one floor share a library
            own = [l for f, l in where if f == folder]
            if own:
                # Only this folder defines it among its floor: inside a layered folder, its layers
                # count as floors.
                if layer is None or any(l is None or floor_table.layer_rank(l) <= floor_table.layer_rank(layer)
                                        for l in own):
                    continue
                found.add((layer, min(own, key=floor_table.layer_rank), name))
                continue
            lowest = min((f for f, _l in where), key=lambda f: (floor[f], f))
            found.add((folder, lowest, name))
    return found


def demangle(names):
    try:
        out = subprocess.run(["c++filt"], input="\n".join(names), check=True, capture_output=True,
                             text=True).stdout.splitlines()
        return dict(zip(names, out))
    except (OSError, subprocess.CalledProcessError):
        return {n: n for n in names}


def unit_floor(unit):
    folder = floor_table.folder_of(unit + "/x")
    return floor_table.FLOORS.get(folder, -1)


def report(found, verbose):
    by_pair = collections.Counter((user, owner) for user, owner, _n in found)
    by_floor = collections.Counter(unit_floor(user) for user, _o, _n in found)
    print(f"symbols: {len(found)} names used up a floor")
    for level in sorted(by_floor):
        print(f"  floor {level}: {by_floor[level]}")
    for (user, owner), count in sorted(by_pair.items(), key=lambda kv: (unit_floor(kv[0][0]), -kv[1])):
        print(f"  up   {user} -> {owner}: {count}")
    if verbose:
        names = demangle(sorted({n for _u, _o, n in found}))
        for user, owner, name in sorted(found):
            print(f"  {user} -> {owner}: {names[name]}")


def file_graph(objects, defined, undefined):
    """{file: {file it uses: names}} over the objects, one source file each: A -> B when A leaves
    a name undefined that B defines (a weak definition counts: a vtable or an instantiated
    template a user leaves undefined is one file's). {file: folder or layer} beside it."""
    unit = {}
    definer = collections.defaultdict(set)  # name -> {file}
    source_of = {}
    for obj, folder, layer, sources in objects:
        (path,) = sources
        source_of[obj] = path
        unit[path] = layer or folder
        for name in defined.get(obj, ()):
            definer[name].add(path)
    graph = {path: collections.defaultdict(set) for path in unit}
    for obj, path in source_of.items():
        for name in undefined.get(obj, ()):
            for other in definer.get(name, ()):
                if other != path:
                    graph[path][other].add(name)
    return graph, unit


def circles(graph, unit):
    """(circles inside a unit: [(unit, files)], circles across units: [files]), two files or more
    each. A circle across units is a component of the whole graph that no unit holds alone."""
    inside = []
    for name in sorted(set(unit.values())):
        members = {p for p, u in unit.items() if u == name}
        for component in strong_components(members, lambda p: (q for q in graph[p] if q in members)):
            if len(component) > 1:
                inside.append((name, component))
    held = {tuple(files) for _u, files in inside}
    across = [c for c in strong_components(set(graph), lambda p: graph[p])
              if len(c) > 1 and tuple(c) not in held]
    return inside, across


def print_circles(graph, unit, verbose):
    inside, across = circles(graph, unit)
    arrows = sum(len(targets) for targets in graph.values())
    print(f"circles: {len(graph)} files, {arrows} arrows")
    names = demangle(sorted({n for p in graph for q in graph[p] for n in graph[p][q]})) if verbose else {}

    def arrows_of(files, cut):
        members = set(files)
        for p in files:
            for q in sorted(graph[p]):
                if q in members:
                    shown = ", ".join(sorted(names[n] for n in graph[p][q]))
                    print(f"      {cut(p)} -> {cut(q)}: {shown}")

    print(f"circles inside a folder: {len(inside)}")
    for name, files in inside:
        cut = lambda p, name=name: p[len(name) + 1:]
        print(f"  {name} ({len(files)} files): {' '.join(cut(p) for p in files)}")
        if verbose:
            arrows_of(files, cut)
    print(f"circles across folders: {len(across)}")
    for files in across:
        units = sorted({unit[p] for p in files})
        print(f"  {len(files)} files in {', '.join(units)}: {' '.join(files)}")
        if verbose:
            arrows_of(files, lambda p: p)


def measure_circles(build, root, verbose=False):
    objects, errors = library_objects(build, root)
    errors += [f"circles: {os.path.relpath(o[0], build)} holds {len(o[3])} files; configure the build "
               f"with -DBW_UNITY=OFF so that each file has its own object"
               for o in objects if len(o[3]) != 1]
    for e in errors:
        print(e)
    if errors:
        return 1
    defined, undefined = read_symbols(objects)
    graph, unit = file_graph(objects, defined, undefined)
    print_circles(graph, unit, verbose)
    return 0


def run(build, root, counts=False, verbose=False, write_exceptions=False, exceptions_path=EXCEPTIONS):
    objects, errors = library_objects(build, root)
    for e in errors:
        print(e)
    if errors:
        return 1
    defined, undefined = read_symbols(objects)
    found = uses_up(objects, defined, undefined)
    if counts or verbose:
        report(found, verbose)
    if write_exceptions:
        with open(exceptions_path, "w", encoding="utf-8") as out:
            out.write("# Names a folder uses that only higher floors define, not yet mended; the check\n"
                      "# fails on any other, and on a line here that no longer occurs. The list only\n"
                      "# shrinks. (up USER DEFINER MANGLED_NAME)\n")
            for user, owner, name in sorted(found, key=lambda e: (unit_floor(e[0]), e)):
                out.write(f"up {user} {owner} {name}\n")
        print(f"symbols: wrote {len(found)} exceptions")
        return 0
    if counts:
        return 0
    # The list's lines are "up USER DEFINER NAME", read as the include check reads its own.
    allowed = {e[1:] for e in floor_table.load_exceptions(exceptions_path) if len(e) == 4 and e[0] == "up"}
    new = sorted(found - allowed)
    stale = sorted(allowed - found)
    names = demangle([n for _u, _o, n in new])
    for user, owner, name in new:
        level = "layer" if floor_table.folder_of(user + "/x") == floor_table.folder_of(owner + "/x") else "floor"
        print(f"symbols: {user} uses {names[name]}, which only {owner}, a higher {level}, defines")
    for entry in stale:
        print(f"symbols: exception no longer occurs, remove it: up {' '.join(entry)}")
    if new or stale:
        return 1
    print(f"symbols: ok ({len(objects)} objects, {len(allowed)} listed exceptions remain)")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", help="the build folder")
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), "..", ".."))
    parser.add_argument("--counts", action="store_true", help="print the figures; never fail")
    parser.add_argument("--verbose", action="store_true", help="list every name used up")
    parser.add_argument("--write-exceptions", action="store_true",
                        help="rewrite symbol_exceptions.txt to the uses found now")
    parser.add_argument("--circles", action="store_true",
                        help="measure: print the call circles between files (a build with "
                             "-DBW_UNITY=OFF; --verbose adds each arrow's names); never fails on them")
    parser.add_argument("--exceptions", default=EXCEPTIONS, help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.circles:
        return measure_circles(args.build, os.path.abspath(args.root), args.verbose)
    return run(args.build, os.path.abspath(args.root), args.counts, args.verbose,
               args.write_exceptions, args.exceptions)


if __name__ == "__main__":
    sys.exit(main())
