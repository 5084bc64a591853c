#!/usr/bin/env bash
# Screenshots of every catalogue car in the garage, for looking at the car bodies:
#   tools/car_gallery.sh build/dustrun OUTDIR [FIRST LAST]
# writes OUTDIR/garage_NN.png. Needs a display (run it under scripts/with-display.sh). FRAMES
# (default 40) turns the garage's platform further before the shot.
set -euo pipefail
bin=$1 out=$2 first=${3:-0} last=${4:-17}
here=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for ((i = first; i <= last; ++i)); do
  steps="$work/steps_$i.json"
  {
    echo '{"steps": [{"frames": 3}, {"click": "Canvas/FirstTime/Touch"}, {"frames": 3},'
    echo '  {"click": "Canvas/DailyReward/Ok"}, {"frames": 10}'
    for ((k = 0; k < i; ++k)); do echo ', {"click": "Canvas/Garage/Next"}, {"frames": 2}'; done
    echo ']}'
  } >"$steps"
  "$bin" --assets "$here/assets" --save-dir "$work/save_$i" --steps "$steps" --frames "${FRAMES:-40}" \
    --screenshot "$(printf '%s/garage_%02d.png' "$out" "$i")" >/dev/null 2>&1 &
  (( (i - first) % 4 == 3 )) && wait
done
wait
