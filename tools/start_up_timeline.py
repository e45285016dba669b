#!/usr/bin/env python3
"""Where start-up's time goes: the shipped game started a few times, each run's SDL calls and
presented frames marked on one time line in milliseconds from the launch, up to the first
presented frame of its title (the room the first room goes on to), as the start-up benchmark
times it. With --peer, LOVE's empty game (bench/love/empty) is started the same way in the same
rounds, up to its first frame, so that the two lines can be read side by side.

  tools/start_up_timeline.py [--build build] [--rounds 5] [--cores 11-14] [--display :57]
                             [--peer] [--probe FUNCTION ...]

--display names an X server (Xvfb) for a real window; without it the programs draw off screen.
--probe adds the entry and return of a function of the runner (its name as `nm -C` shows it, up
to the parenthesis) to the line, through the kernel's user probes: it needs write access to
/sys/kernel/tracing (root), and the probes are removed afterwards.

The marks come from bw_start_up_marks (bench/programs/start_up_marks.cpp), preloaded after
bw_first_frame_exit; both are built with the benchmarks (BW_BENCH=ON).
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

TRACING = "/sys/kernel/tracing"
GROUP = "bw_start_up"


def add_event(definition):
    """Appends one probe definition: os.open, since Python's append mode seeks, which the
    tracing files refuse, and one definition a write, as the kernel reads them."""
    fd = os.open(f"{TRACING}/uprobe_events", os.O_WRONLY | os.O_APPEND)
    try:
        os.write(fd, (definition + "\n").encode())
    finally:
        os.close(fd)


def title_frame(build, env):
    """The number of the first presented frame of the room the first room goes on to (0: none)."""
    env = dict(env, BW_FIRST_FRAME_EXIT_AT="mark")
    env.pop("BW_START_UP_MARKS", None)
    cmd = [f"{build}/brasswick", "-game", f"{build}/data.win", "-statelines", "room"]
    p = subprocess.Popen(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    first = room = None
    found = 0
    deadline = time.monotonic() + 30
    for line in p.stdout:
        m = re.match(r"state \d+ room=(\S+)", line)
        if m:
            room = m.group(1)
            first = first or room
        elif line.startswith("swap ") and first is not None and room != first:
            found = int(line.split()[1])
            break
        if time.monotonic() > deadline:
            break
    p.kill()
    p.wait()
    return found


def game_environment(build, modules, display, tool):
    """The environment a run of the game starts with: the build's `modules` preloaded (the tool
    named `tool` ends when one is missing), no sound device, and a real window on the X server
    `display` names or none (off screen)."""
    paths = [f"{build}/{m}" for m in modules]
    for path in paths:
        if not os.path.exists(path):
            sys.exit(f"{tool}: {path} is missing (configure with BW_BENCH=ON and build it)")
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", LD_PRELOAD=":".join(paths))
    if display:
        env.update(DISPLAY=display, SDL_VIDEODRIVER="x11")
    else:
        env["SDL_VIDEODRIVER"] = "offscreen"
    return env


def function_offsets(binary, names):
    """File offsets of the named functions' entries, for the user probes."""
    nm = subprocess.run(["nm", "-C", binary], capture_output=True, text=True, check=True).stdout
    loads = subprocess.run(["readelf", "-lW", binary], capture_output=True, text=True, check=True).stdout
    segments = []
    for line in loads.split("\n"):
        parts = line.split()
        if parts[:1] == ["LOAD"] and "E" in parts[6:-1]:
            segments.append((int(parts[1], 16), int(parts[2], 16), int(parts[5], 16)))
    offsets = {}
    for line in nm.split("\n"):
        parts = line.split(" ", 2)
        if len(parts) < 3 or parts[1] not in "tT" or ".cold" in parts[2]:
            continue
        name = parts[2].split("(")[0]
        if name in names and name not in offsets:
            address = int(parts[0], 16)
            for file_offset, vaddr, size in segments:
                if vaddr <= address < vaddr + size:
                    offsets[name] = address - vaddr + file_offset
    missing = [n for n in names if n not in offsets]
    if missing:
        sys.exit(f"start_up_timeline: no function named {', '.join(missing)} in {binary}")
    return offsets


class Probes:
    """User probes at the entries and returns of functions, written to the trace buffer."""

    def __init__(self, binary, names):
        self.names = {}
        offsets = function_offsets(binary, names)
        with open(f"{TRACING}/trace_clock", "w") as f:
            f.write("mono")
        # Each line names its process, so that another run of the same program (a test, a game
        # left open) does not join the line.
        with open(f"{TRACING}/options/record-tgid") as f:
            self.tgid_before = f.read().strip()
        with open(f"{TRACING}/options/record-tgid", "w") as f:
            f.write("1")
        try:
            for i, name in enumerate(names):
                self.names[str(i)] = name
                add_event(f"p:{GROUP}/e{i} {binary}:{offsets[name]:#x}")
                add_event(f"r:{GROUP}/r{i} {binary}:{offsets[name]:#x}")
            self.set_enabled(True)
        except OSError:
            # The probes made so far go again, and the error is said.
            self.remove()
            raise

    def set_enabled(self, on):
        with open(f"{TRACING}/events/{GROUP}/enable", "w") as f:
            f.write("1" if on else "0")

    def clear(self):
        with open(f"{TRACING}/trace", "w") as f:
            f.write("")

    def marks(self, t0_ns, pid):
        out = []
        with open(f"{TRACING}/trace") as f:
            for line in f:
                m = re.search(r"\(\s*(\d+)\).*\s([\d.]+): ([er])(\d+):", line)
                if m and m.group(1) == str(pid) and m.group(4) in self.names:
                    edge = "<" if m.group(3) == "e" else ">"
                    out.append((float(m.group(2)) * 1000 - t0_ns / 1e6, self.names[m.group(4)] + edge))
        return out

    def remove(self):
        if os.path.exists(f"{TRACING}/events/{GROUP}/enable"):
            self.set_enabled(False)
        with open(f"{TRACING}/uprobe_events") as f:
            ours = [l.split()[0].split(":", 1)[1] for l in f if f":{GROUP}/" in l]
        for event in ours:
            add_event(f"-:{event}")
        with open(f"{TRACING}/options/record-tgid", "w") as f:
            f.write(self.tgid_before)


def run_once(cmd, env, probes):
    """One run: (wall ms to its exit, processor ms, resident MB, marks sorted by time)."""
    with tempfile.NamedTemporaryFile(prefix="bw_marks_", delete=False) as f:
        marks_file = f.name
    if probes:
        probes.clear()
    t0 = time.monotonic_ns()
    env = dict(env, BW_START_UP_MARKS=marks_file, BW_START_UP_T0=str(t0))
    p = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # wait4 returns as the program ends; a timed wait would round the end to its polling step.
    _, status, use = os.wait4(p.pid, 0)
    wall = (time.monotonic_ns() - t0) / 1e6
    marks = []
    with open(marks_file) as f:
        for line in f:
            ms, name = line.split(" ", 1)
            marks.append((float(ms), name.strip()))
    os.unlink(marks_file)
    if probes:
        marks += probes.marks(t0, p.pid)
    marks.sort()
    ok = os.WIFEXITED(status) and os.WEXITSTATUS(status) == 0
    return (wall if ok else -1, (use.ru_utime + use.ru_stime) * 1000, use.ru_maxrss / 1024, marks)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default="build")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--cores", help="a CPU list every program is pinned to (taskset)")
    parser.add_argument("--display", help="an X server for a real window, such as :57")
    parser.add_argument("--peer", action="store_true", help="LOVE's empty game in the same rounds")
    parser.add_argument("--probe", action="append", default=[], metavar="FUNCTION")
    args = parser.parse_args()

    build = os.path.abspath(args.build)
    env = game_environment(build, ["libbw_first_frame_exit.so", "libbw_start_up_marks.so"], args.display,
                           "start_up_timeline")
    pin = ["taskset", "-c", args.cores] if args.cores else []

    frame = title_frame(build, env)
    if frame <= 0:
        sys.exit("start_up_timeline: the game did not reach its title")
    game = pin + [f"{build}/brasswick", "-game", f"{build}/data.win"]
    kit = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "bench", "love", "empty")
    peer = pin + ["love", os.path.abspath(kit)]

    try:
        probes = Probes(f"{build}/brasswick", args.probe) if args.probe else None
    except OSError as e:
        sys.exit(f"start_up_timeline: the probes need write access to {TRACING} (root): {e}")
    walls = {"game": [], "peer": []}
    try:
        for r in range(args.rounds):
            runs = [("game", game, str(frame), probes)]
            if args.peer:
                runs.append(("peer", peer, "1", None))
            for what, cmd, exit_at, p in runs:
                wall, cpu, resident, marks = run_once(cmd, dict(env, BW_FIRST_FRAME_EXIT_AT=exit_at), p)
                walls[what].append(wall)
                line = "  ".join(f"{t:.2f} {n}" for t, n in marks)
                print(f"round {r} {what}: {wall:.1f} ms, processor {cpu:.1f} ms, resident {resident:.0f} MB\n  {line}")
    finally:
        if probes:
            probes.remove()
    # A run that failed (its wall time negative) counts in no median.
    ran = {what: [w for w in times if w > 0] for what, times in walls.items()}
    if not ran["game"]:
        sys.exit("start_up_timeline: no run of the game ended well")
    summary = f"title frame {frame}; game median {statistics.median(ran['game']):.1f} ms"
    if args.peer and ran["peer"]:
        ratios = [g / p for g, p in zip(walls["game"], walls["peer"]) if g > 0 and p > 0]
        summary += f", peer median {statistics.median(ran['peer']):.1f} ms"
        if ratios:
            summary += f", game / peer median {statistics.median(ratios):.3f}"
    print(summary)


if __name__ == "__main__":
    main()
