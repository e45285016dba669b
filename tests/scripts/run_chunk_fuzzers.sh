#!/usr/bin/env bash
# Runs the chunk readers' fuzz targets on seeds written by chunk_fuzz_seeds.py, each for the
# given seconds with -max_len the size of its largest seed (so whole real chunks fit), a few at
# a time, and prints each run's last status line (runs, coverage) and its exit code.
#   tests/scripts/run_chunk_fuzzers.sh FUZZ_BUILD_DIR SEEDS_DIR SECONDS [PARALLEL]
set -u
build=$1
seeds=$2
seconds=$3
parallel=${4:-3}
work=$(mktemp -d /tmp/bw_chunk_fuzz_XXXXXX)
run() {
  local target=$1
  local max=0
  for f in "$seeds/$target"/*; do
    local n
    n=$(stat -c %s "$f")
    [ "$n" -gt "$max" ] && max=$n
  done
  mkdir -p "$work/$target/corpus" "$work/$target/artifacts"
  (cd "$work/$target" && "$build/$target" -max_len="$max" -max_total_time="$seconds" -timeout=30 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/$target/artifacts/" \
    "$work/$target/corpus" "$seeds/$target" >"$work/$target/log" 2>&1)
  local rc=$?
  echo "$target max_len=$max exit=$rc $(grep -E '^#[0-9]+.*(DONE|pulse|NEW|REDUCE|INITED)' "$work/$target/log" | tail -1)" \
    "$(grep -E 'stat::number_of_executed_units' "$work/$target/log")"
  grep -E 'ERROR: libFuzzer|ERROR: AddressSanitizer|SUMMARY' "$work/$target/log" | head -3
}
export -f run
export build seeds seconds work
ls "$seeds" | xargs -P "$parallel" -I{} bash -c 'run {}'
echo "logs and artifacts: $work"
