#!/usr/bin/env bash
# A long run of the shipped game on random input: brasswick on BUILD_DIR/data.win in an X server
# of its own (Xvfb), in a save home of its own, driven by X key events. The first minute walks
# through the title, a new user and New Game as a player does; from then on keys are pressed at
# random, weighted toward moving and the sword (never Escape, whose menu can quit the game).
# The game writes its frame and collector figures once a second to OUT/figures.tsv
# ("-framefigures"); its output goes to OUT/game.log. At the end the script says whether the game
# lasted, whether its log holds an error, and how its resident memory grew after the first ten
# minutes (goal: under 5%).
# Usage: game_soak.sh BUILD_DIR OUT_DIR [SECONDS=3600] [DISPLAY_NUMBER=91] [SEED=1]
# Needs xvfb and xdotool.
set -euo pipefail
BUILD=$(cd "${1:?BUILD dir}" && pwd); OUT=${2:?OUT dir}; RUN_SECONDS=${3:-3600}
DISPLAY_NUMBER=${4:-91}; SEED=${5:-1}
mkdir -p "$OUT"; OUT=$(cd "$OUT" && pwd)
HOME_DIR=$(mktemp -d)
export DISPLAY=":$DISPLAY_NUMBER"
# The server writes its display number on the pipe once it takes connections (-displayfd): the
# game starts only then, and a server that never gets there ends the run with its own words.
mkfifo "$HOME_DIR/ready"
Xvfb "$DISPLAY" -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3> "$HOME_DIR/ready" > "$OUT/xvfb.log" 2>&1 &
XVFB=$!
GAME=
cleanup() {
  [ -n "$GAME" ] && kill "$GAME" 2>/dev/null || true
  kill "$XVFB" 2>/dev/null || true
  rm -rf "$HOME_DIR"
}
trap cleanup EXIT
if ! read -r -t 30 number < "$HOME_DIR/ready" || [ "$number" != "$DISPLAY_NUMBER" ]; then
  echo "soak: the X server $DISPLAY did not take connections within 30 s:" >&2
  cat "$OUT/xvfb.log" >&2
  exit 1
fi

XDG_DATA_HOME=$HOME_DIR SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
  "$BUILD/brasswick" -game "$BUILD/data.win" -randomseed "$SEED" -framefigures "$OUT/figures.tsv" \
  > "$OUT/game.log" 2>&1 &
GAME=$!

press() {  # KEY HOLD_SECONDS AFTER_SECONDS
  xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; sleep "$3"
}
alive() { kill -0 "$GAME" 2>/dev/null; }

# The first minute as a player: the title's fade-in, the user list, a name, New Game, Start.
sleep 14
press Return 0.15 3     # the title leads to the user list
press Return 0.15 1.5   # the first slot: a new user
press Return 0.15 1     # types "A"
for _ in 1 2 3 4 5; do press Down 0.25 0.5; done
press Return 0.15 2     # "Ok"
press Return 0.15 2     # New Game
press Return 0.15 8     # Start

# Then random keys until the time is up.
KEYS=(Left Left Left Right Right Right Up Up Up Down Down Down Control Control Control Control
  Z Z Alt Shift Return M)
RANDOM=$SEED
START=$(date +%s)
while alive && [ $(( $(date +%s) - START )) -lt "$RUN_SECONDS" ]; do
  key=${KEYS[$((RANDOM % ${#KEYS[@]}))]}
  hold=$(printf '0.%02d' $((5 + RANDOM % 60)))
  press "$key" "$hold" "0.0$((RANDOM % 10))"
done

LASTED=yes
alive || LASTED=no
if alive; then kill "$GAME"; wait "$GAME" 2>/dev/null || true; fi
GAME=
echo "soak: ran $(( $(date +%s) - START )) s of random input; the game lasted to the end: $LASTED"
if grep -n -E "ERROR in|runtime error|Unhandled|Segmentation|AddressSanitizer|runtime error:" "$OUT/game.log" | head -5; then
  echo "soak: the game's log holds errors (above)"
else
  echo "soak: no error in the game's log"
fi
# Resident memory: the tenth minute's against the last second's.
awk -F'\t' 'NR > 1 && $1 !~ /^#/ { rss[$1] = $12; last = $1 }
  END {
    base = (600 in rss) ? rss[600] : rss[1]
    printf "soak: resident memory %d kB at second %d, %d kB at second %d: %+.2f%%\n",
      base, (600 in rss) ? 600 : 1, rss[last], last, 100 * (rss[last] - base) / base
  }' "$OUT/figures.tsv"
grep '^#' "$OUT/figures.tsv" || true
[ "$LASTED" = yes ]
