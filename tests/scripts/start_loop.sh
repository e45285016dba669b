#!/usr/bin/env bash
# Starts a program N times in a row under the offscreen video driver, each launch headless (start-up,
# the first room, shutdown) with crash reports enabled, and counts the launches that did not end
# with exit code 0 and the crash reports they left. Exits 1 when any launch failed or left a
# report.
#   tests/scripts/start_loop.sh [COUNT] [PROGRAM] [GAME]
# defaults: 1000, build/brasswick_sample, build/sample/data.win
set -u
count=${1:-1000}
program=${2:-build/brasswick_sample}
game=${3:-build/sample/data.win}
reports=$(mktemp -d /tmp/bw_start_loop_XXXXXX)
failed=0
signalled=0
for ((i = 1; i <= count; i++)); do
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 60 "$program" -headless -game "$game" \
    -minidump -minidumpdir "$reports" >"$reports/last.log" 2>&1
  rc=$?
  if [ "$rc" -ne 0 ]; then
    failed=$((failed + 1))
    [ "$rc" -gt 128 ] && signalled=$((signalled + 1))
    cp "$reports/last.log" "$reports/failed_$i.log"
  fi
done
dumps=$(find "$reports" -name '*.dmp' | wc -l)
echo "starts=$count failed=$failed signalled=$signalled crash_reports=$dumps logs=$reports"
[ "$failed" -eq 0 ] && [ "$dumps" -eq 0 ]
