#!/usr/bin/env bash
# A long run of the collector in a game: brasswick_gcsoakgame on a data file written here, making
# 1,000 structs a frame and storing into old ones, with its resident memory sampled every
# SAMPLE_SECONDS to OUT/rss.tsv (seconds since start, kB) and its output in OUT/game.log.
# Usage: gc_soak.sh BUILD_DIR OUT_DIR [SECONDS=3600]
# SOAK_SPEED sets the game's frame rate (default 60; a very high one runs frames unthrottled) and
# SOAK_FRAMES the frames to run (default SECONDS at 60 a second), where the run ends.
set -euo pipefail
BUILD=$(cd "${1:?BUILD dir}" && pwd); OUT=${2:?OUT dir}; SECONDS_TO_RUN=${3:-3600}
SAMPLE_SECONDS=${SAMPLE_SECONDS:-10}
SPEED=${SOAK_SPEED:-60}
FRAMES=${SOAK_FRAMES:-$((SECONDS_TO_RUN * 60))}
mkdir -p "$OUT"; OUT=$(cd "$OUT" && pwd)
cat > "$OUT/manifest.json" <<JSON
{
  "header": { "name": "BrasswickSoak", "displayName": "Brasswick soak", "version": 17,
              "width": 320, "height": 240, "speed": $SPEED, "roomOrder": [0] },
  "code": [ "bws_Room_rSoak_Create" ],
  "objects": 0,
  "rooms": [ { "name": "rSoak", "caption": "Brasswick soak", "width": 320, "height": 240,
               "speed": $SPEED, "creationCode": 0 } ]
}
JSON
"$BUILD/datawin" build "$OUT/manifest.json" "$OUT/data.win"
# Frames run at the game's speed; the run ends at its frame count.
BW_SOAK_FRAMES=$FRAMES "$BUILD/brasswick_gcsoakgame" -game "$OUT/data.win" \
  > "$OUT/game.log" 2>&1 &
PID=$!
START=$(date +%s)
printf 'seconds\trss_kb\n' > "$OUT/rss.tsv"
while kill -0 "$PID" 2>/dev/null; do
  RSS=$(awk '/^VmRSS:/{print $2}' "/proc/$PID/status" 2>/dev/null || true)
  [ -n "$RSS" ] && printf '%d\t%s\n' $(( $(date +%s) - START )) "$RSS" >> "$OUT/rss.tsv"
  sleep "$SAMPLE_SECONDS"
done
wait "$PID"
