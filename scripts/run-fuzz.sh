#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for SECONDS each, all at once. New inputs grow
# BUILD/corpus/NAME (seeded from fuzz/corpus/NAME); a crash or hang input is written to
# BUILD/artifacts/NAME/ and should be copied to fuzz/regressions/NAME/ once fixed.
set -uo pipefail
build=${1:-build-fuzz}
seconds=${2:-60}
status=0
pids=()
for binary in "$build"/fuzz_*; do
  [ -x "$binary" ] || continue
  name=$(basename "$binary"); name=${name#fuzz_}
  mkdir -p "$build/corpus/$name" "$build/artifacts/$name"
  "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/$name/" \
    "$build/corpus/$name" "fuzz/corpus/$name" > "$build/fuzz-$name.log" 2>&1 &
  pids+=("$!:$name")
done
for entry in "${pids[@]}"; do
  pid=${entry%%:*}; name=${entry#*:}
  if wait "$pid"; then result=clean; else result="FOUND A CRASH (see $build/artifacts/$name)"; status=1; fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/fuzz-$name.log" | grep -o '[0-9]*$')
  echo "fuzz $name: ${runs:-?} executions, $result"
done
exit $status
