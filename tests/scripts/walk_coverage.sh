#!/usr/bin/env bash
# What a walk through the shipped game never reached: runs the end-to-end walk (test_tests, by
# default the save walk: title, a new user, levels 0 to 3 with their boss, a save, a quit and a
# Continue) with "-coverage" given to every program it drives (BW_WALK_ARGS), adds up the blocks
# of its runs and prints, grouped by the folder of their defining file, the game routines no run
# called, then the objects of the game data no run made an instance of, grouped by the folder of
# their event routines. An object that has no instance of its own but whose child had one is
# marked "(parent)". The lists are also left in OUT_DIR: coverage.tsv (the raw blocks),
# never_called.txt and never_made.txt ("COUNT NAME FILE-OR-PARENT" lines).
# Usage: walk_coverage.sh BUILD_DIR [GTEST_FILTER] [OUT_DIR]
set -euo pipefail
BUILD=$(cd "${1:?BUILD dir}" && pwd)
FILTER=${2:-FirstMinutesWalk.ANewPlayerSavesAtTheTentQuitsAndContinues}
OUT=${3:-$BUILD/walk_coverage}
mkdir -p "$OUT"; OUT=$(cd "$OUT" && pwd)
rm -f "$OUT/coverage.tsv"

set +e
BW_WALK_ARGS="-coverage $OUT/coverage.tsv" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  BW_BUILD_DIR="$BUILD" "$BUILD/test_tests" --gtest_filter="$FILTER" > "$OUT/walk.log" 2>&1
WALK=$?
set -e
# The stages the walk reached, without their state lines.
grep -E '^\[  (PASSED|FAILED)|^walk ' "$OUT/walk.log" | sed -E 's/^(walk .*\([0-9.]+ s\)): .*/\1/' || true
[ "$WALK" -eq 0 ] || echo "the walk failed (exit $WALK; $OUT/walk.log): the lists are of what it reached"
if [ ! -s "$OUT/coverage.tsv" ]; then
  echo "no coverage was written ($OUT/coverage.tsv)" >&2
  exit 1
fi

python3 - "$OUT" <<'EOF'
import collections, os, sys

out = sys.argv[1]
blocks = 0
routines = {}  # name -> [calls, file]
objects = {}  # name -> [made, parent]
with open(os.path.join(out, "coverage.tsv")) as f:
    for line in f:
        line = line.rstrip("\n")
        if line == "# coverage":
            blocks += 1
            continue
        kind, count, name, where = line.split("\t")
        table = routines if kind == "routine" else objects
        entry = table.setdefault(name, [0, where])
        entry[0] += int(count)

def source(path):
    at = path.rfind("/game/")
    return path[at + 1:] if at >= 0 else path

def folder(path):
    return os.path.dirname(source(path))

# The folder an object's event routines live in (the first one's, by name).
object_folder = {}
for name in sorted(routines):
    if name.startswith("bws_Object_"):
        rest = name[len("bws_Object_"):]
        for obj in objects:
            if rest.startswith(obj + "_") and rest[len(obj) + 1:].split("_")[0] in (
                    "Create", "Destroy", "Alarm", "Step", "Collision", "Keyboard", "Mouse", "Other", "Draw",
                    "KeyPress", "KeyRelease", "Trigger", "CleanUp", "Gesture", "PreCreate"):
                object_folder.setdefault(obj, folder(routines[name][1]))

children_made = collections.defaultdict(int)
for name, (made, parent) in objects.items():
    p = parent
    seen = set()
    while made > 0 and p != "-" and p in objects and p not in seen:
        seen.add(p)
        children_made[p] += made
        p = objects[p][1]

never_called = sorted((folder(f), n) for n, (c, f) in routines.items() if c == 0)
never_made = sorted((object_folder.get(n, "(no routines)"), n) for n, (m, p) in objects.items() if m == 0)

print("%d runs; %d of %d routines never called; %d of %d objects never made (%d of them parents of made ones)"
      % (blocks, len(never_called), len(routines), len(never_made), len(objects),
         sum(1 for _, n in never_made if children_made[n] > 0)))

def grouped(title, rows, label):
    print("\n== %s ==" % title)
    by = collections.defaultdict(list)
    for group, name in rows:
        by[group].append(name)
    for group in sorted(by):
        print("%s (%d)" % (group, len(by[group])))
        for name in by[group]:
            print("  " + label(name))

grouped("routines never called, by folder", never_called, lambda n: "%s  %s" % (n, source(routines[n][1])))
grouped("objects never made, by the folder of their events", never_made,
        lambda n: n + ("  (parent)" if children_made[n] > 0 else "") +
        ("  < " + objects[n][1] if objects[n][1] != "-" else ""))

with open(os.path.join(out, "never_called.txt"), "w") as f:
    for _, n in never_called:
        f.write("0 %s %s\n" % (n, source(routines[n][1])))
with open(os.path.join(out, "never_made.txt"), "w") as f:
    for _, n in never_made:
        f.write("0 %s %s%s\n" % (n, objects[n][1], " parent-of-made" if children_made[n] > 0 else ""))
EOF
exit "$WALK"
