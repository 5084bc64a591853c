#!/usr/bin/env bash
# Records a run and plays it again: record_and_replay.sh DUSTRUN WORK race ARGS... records with
# `dustrun race ARGS --record`, record_and_replay.sh DUSTRUN WORK scenario FILE MODE records a
# scenario's level into its profile; then `dustrun replay --headless` must verify it.
set -uo pipefail
dustrun=$1 work=$2 kind=$3
shift 3
rm -rf "$work" && mkdir -p "$work"
if [ "$kind" = race ]; then
  file="$work/run.dsr"
  "$dustrun" race "$@" --headless --record "$file" > "$work/race.txt" 2>&1
  echo "race exit code $?"
else
  scenario=$1 mode=$2
  file="$work/profile/replays/last-$mode.dsr"
  "$dustrun" scenario "$scenario" --save-dir "$work/profile" > "$work/scenario.txt" 2>&1 ||
    { cat "$work/scenario.txt"; exit 1; }
fi
[ -f "$file" ] || { echo "no replay written"; cat "$work"/*.txt; exit 1; }
"$dustrun" replay "$file" --headless
