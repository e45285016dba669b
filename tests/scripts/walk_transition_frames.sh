#!/usr/bin/env bash
# The frames of the game's first transitions as a player's window shows them: the first minutes'
# walk (FirstMinutesWalk.ANewPlayerReachesLevelTwoByKeysAlone: the title, a new user, New Game,
# level 0 to the castle and in, level 1's first room fought, the stairs to level 2) played by the
# playthrough driver in its real-window mode on the shipped program, in a full-screen window of an
# Xvfb server of its own at 1600x900, the test and the game pinned to CORES, with the frame figures
# on ("-framefigures": each frame of more than 33 ms of work is listed with its step). Each run has
# a save area and a shader cache of its own, empty as on a player's first run (WARM=1 gives every
# run the cache an unmeasured first run filled; SIZE=WxH another screen than 1600x900).
#
# Per run it prints the worst frame of the title and the menus (before New Game's stage), of New
# Game's Start, of the castle's entry and of level 2's, and every long frame with its step. The
# stages' steps come from the walk's own lines ("walk STAGE at step N").
# PERF=1 records each game with `perf record -g -k CLOCK_MONOTONIC` into OUT/RUN.perf: the long
# frames' end times are on that clock.
# Usage: walk_transition_frames.sh BUILD_DIR OUT_DIR [RUNS=3] [CORES=0-3] [DISPLAY=93]
# Needs xvfb.
set -euo pipefail
BUILD=$(cd "${1:?BUILD dir}" && pwd); OUT=${2:?OUT dir}
RUNS=${3:-3}; CORES=${4:-0-3}; DISPLAY_NUMBER=${5:-93}
mkdir -p "$OUT"; OUT=$(cd "$OUT" && pwd)
WORK=$(mktemp -d)
XVFB=
cleanup() {
  [ -n "$XVFB" ] && kill "$XVFB" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

play() {  # RUN_NAME CACHE_DIR
  local name=$1 cache=$2
  (cd "$BUILD" && MESA_SHADER_CACHE_DIR="$cache" BW_WALK_X_DISPLAY=":$DISPLAY_NUMBER" \
    BW_WALK_ARGS="-framefigures $OUT/$name.tsv" \
    exec taskset -c "$CORES" ./test_tests --gtest_filter=FirstMinutesWalk.ANewPlayerReachesLevelTwoByKeysAlone) \
    > "$OUT/$name.log" 2>&1 &
  local walk=$! game="" profiler=""
  if [ "${PERF:-0}" = 1 ]; then
    # The game the walk starts, as soon as it is there: perf follows it by its process id.
    for _ in $(seq 1 200); do
      game=$(pgrep -P "$walk" -x brasswick || true)
      [ -n "$game" ] && break
      sleep 0.05
    done
    if [ -n "$game" ]; then
      perf record -q -g -k CLOCK_MONOTONIC -p "$game" -o "$OUT/$name.perf" > "$OUT/$name.perf.log" 2>&1 &
      profiler=$!
    fi
  fi
  wait "$walk" || echo "$name: the walk failed (see $OUT/$name.log)"
  if [ -n "$profiler" ]; then
    kill -INT "$profiler" 2>/dev/null || true
    wait "$profiler" 2>/dev/null || true
  fi
}

report() {  # RUN_NAME
  local log="$OUT/$1.log"
  stage() { sed -n "s/^walk $1 at step \([0-9]*\) .*/\1/p" "$log" | head -1; }
  local user game castle fought level2
  user=$(stage "new user"); game=$(stage "new game on level 0"); castle=$(stage "into the castle: level 1")
  fought=$(stage "level 1's first room holds no enemies"); level2=$(stage "down the stairs: level 2")
  awk -F'\t' -v user="${user:--1}" -v game="${game:--1}" -v castle="${castle:--1}" -v fought="${fought:--1}" \
    -v level2="${level2:--1}" -v name="$1" '
    function take(which) {
      if (!(which in worst) || ms > worst[which]) worst[which] = ms
      if (!(which in cpu) || cms > cpu[which]) cpu[which] = cms
    }
    # A second whose worst frame was not long still says how bad its stretch was.
    $1 ~ /^[0-9]+$/ { step = $6; ms = $5 / 1000; cms = $13 / 1000; seen = 1 }
    $1 == "# long" { step = $2; ms = $4 / 1000; cms = $5 / 1000; seen = 1 }
    seen {
      seen = 0
      if (step <= user) take("title")
      else if (step <= game) take("Start")
      else if (step <= castle) take("castle")
      else if (step > fought && step <= level2) take("level 2")
      if (step > user && step <= level2) take("New Game to level 2")
    }
    END {
      printf "%s (worst frame ms, main-thread cpu ms): title and menus %.1f (%.1f) | Start %.1f (%.1f) | castle %.1f (%.1f) | level 2 %.1f (%.1f) | New Game to level 2 %.1f (%.1f) (steps %d %d %d %d %d)\n",
        name, worst["title"], cpu["title"], worst["Start"], cpu["Start"], worst["castle"], cpu["castle"],
        worst["level 2"], cpu["level 2"], worst["New Game to level 2"], cpu["New Game to level 2"],
        user, game, castle, fought, level2
    }' "$OUT/$1.tsv"
  awk -F'\t' '$1 == "# long" { printf "  long frame: step %d room %d %.1f ms (cpu %.1f), ends at %.6f\n", $2, $3, $4 / 1000, $5 / 1000, $6 / 1e6 }' "$OUT/$1.tsv"
}

# REPORT=RUN_NAME only reports a run already played into OUT.
if [ -n "${REPORT:-}" ]; then
  report "$REPORT"
  exit 0
fi
mkfifo "$WORK/ready"
Xvfb ":$DISPLAY_NUMBER" -displayfd 3 -screen 0 "${SIZE:-1600x900}x24" -nolisten tcp 3> "$WORK/ready" > "$OUT/xvfb.log" 2>&1 &
XVFB=$!
if ! read -r -t 30 number < "$WORK/ready" || [ "$number" != "$DISPLAY_NUMBER" ]; then
  echo "walk_transition_frames: the X server :$DISPLAY_NUMBER did not take connections within 30 s" >&2
  exit 1
fi

if [ "${WARM:-0}" = 1 ]; then
  mkdir -p "$WORK/cache"
  play warmup "$WORK/cache"
fi
for run in $(seq 1 "$RUNS"); do
  cache="$WORK/cache"
  [ "${WARM:-0}" = 1 ] || { cache="$WORK/cache_$run"; mkdir -p "$cache"; }
  play "run$run" "$cache"
  report "run$run"
done
