#!/usr/bin/env python3
"""The list of functions the shipped program's start-up runs, for its link to lay out side by side
(runner/main/start_up_order.txt, read by the link of `brasswick` in CMakeLists.txt).

The game is run once under the instruction-level profiler (valgrind's callgrind) up to the first
presented frame of its title, as the start-up benchmark times it (bw_first_frame_exit preloaded,
built with the benchmarks: BW_BENCH=ON). Every function of the program that ran is listed by its
link name, in the order of their addresses in that program: the list keeps the layout the
functions had among themselves, so the code a step runs stays together.

  tools/start_up_order.py [--build build] [--display :57] [--out runner/main/start_up_order.txt]

--display names an X server (Xvfb) for a real window; without it the program draws off screen.
Run it again after start-up has changed much: a function renamed or added since the list was
made is only laid out where the link would have put it anyway.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import start_up_timeline  # noqa: E402  (a run's environment and the title's frame number)


def ran_functions(profile, binary):
    """The names (as the profiler writes them, demangled) of the functions of `binary` that ran."""
    objects, functions, ran = {}, {}, set()
    current = None
    with open(profile, errors="replace") as f:
        for line in f:
            m = re.match(r"^(c?ob|c?fn)=\((\d+)\)(?: (.*))?$", line.rstrip("\n"))
            if not m:
                continue
            kind, index, name = m.groups()
            table = objects if kind.endswith("ob") else functions
            if name:
                table[index] = name
            if kind == "ob":
                current = objects.get(index)
            elif kind == "fn" and current is not None and os.path.realpath(current) == binary:
                ran.add(functions[index])
    return ran


def symbols(binary, demangle):
    """(address, size) -> name of every function the program defines."""
    args = ["nm", "-S", "--defined-only"] + (["-C"] if demangle else []) + [binary]
    out = subprocess.run(args, capture_output=True, text=True, check=True).stdout
    table = {}
    for line in out.split("\n"):
        parts = line.split(None, 3)
        if len(parts) == 4 and parts[2] in "tTwW":
            table.setdefault((parts[0], parts[1]), parts[3])
    return table


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--build", default="build")
    ap.add_argument("--display")
    ap.add_argument("--out", default="runner/main/start_up_order.txt")
    args = ap.parse_args()
    build = os.path.abspath(args.build)
    binary = os.path.realpath(f"{build}/brasswick")
    env = start_up_timeline.game_environment(build, ["libbw_first_frame_exit.so"], args.display, "start_up_order")
    frame = start_up_timeline.title_frame(build, env)
    if frame <= 0:
        sys.exit("start_up_order: the game did not reach its title")
    with tempfile.TemporaryDirectory() as scratch:
        profile = f"{scratch}/profile"
        run = subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={profile}",
                              binary, "-game", f"{build}/data.win"],
                             env=dict(env, BW_FIRST_FRAME_EXIT_AT=str(frame)),
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if run.returncode != 0 or not os.path.exists(profile):
            sys.exit(f"start_up_order: the profiled run failed ({run.returncode})")
        ran = ran_functions(profile, binary)
    demangled, linked = symbols(binary, True), symbols(binary, False)
    rows = sorted((int(key[0], 16), linked[key]) for key, name in demangled.items()
                  if name in ran and key in linked)
    with open(args.out, "w") as f:
        f.write("".join(name + "\n" for _, name in rows))
    size = sum(int(key[1], 16) for key, name in demangled.items() if name in ran)
    print(f"start_up_order: {len(rows)} functions, {size / 1e6:.2f} MB, to the title's frame {frame}")


if __name__ == "__main__":
    main()
