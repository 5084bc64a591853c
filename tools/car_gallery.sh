#!/usr/bin/env bash
# Screenshots of every catalogue car, for looking at the car bodies: in the garage (front three
# quarters) and from the chase camera on the open map's road, and the traffic trucks:
#   tools/car_gallery.sh build/dustrun OUTDIR [FIRST LAST]
# writes OUTDIR/garage_NN.png, OUTDIR/chase_NN.png, the trucks and the opponents' grids. Needs a
# display (run it under scripts/with-display.sh). FRAMES (default 220) turns the garage's platform.
set -euo pipefail
bin=$1 out=$2 first=${3:-0} last=${4:-17}
here=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The open map in free roam with car $1, the car placed at $2 (x, y, z) turned $3 degrees, shot
# to $4; $5: more steps before the wait.
roam() {
  local save="$work/roam_$1_$RANDOM" steps="$work/roam_$1.json"
  mkdir -p "$save"
  printf '"freeroam"' >"$save/mode"
  printf '%s' "$1" >"$save/currentcar"
  printf '2' >"$save/currentlevel"
  printf '"Touch"' >"$save/conmode"
  cat >"$steps" <<JSON
{"steps": [{"wait": 0.3},
  {"set": {"field": "PlayerCar:Transform.position", "value": [$2]}},
  {"set": {"field": "PlayerCar:Transform.rotation", "value": [0, $3, 0]}},${5:-}
  {"wait": 1.2}]}
JSON
  "$bin" --assets "$here/assets" --save-dir "$save" --scene 2 --steps "$steps" --frames 20 \
    --screenshot "$4" >/dev/null 2>&1
}

# One at a time: a window that loses the focus to another pauses its game.
for ((i = first; i <= last; ++i)); do
  steps="$work/steps_$i.json"
  {
    echo '{"steps": [{"frames": 3}, {"click": "Canvas/FirstTime/Touch"}, {"frames": 3},'
    echo '  {"click": "Canvas/DailyReward/Ok"}, {"frames": 10}'
    for ((k = 0; k < i; ++k)); do echo ', {"click": "Canvas/Garage/Next"}, {"frames": 2}'; done
    echo ']}'
  } >"$steps"
  "$bin" --assets "$here/assets" --save-dir "$work/save_$i" --steps "$steps" \
    --frames "${FRAMES:-220}" --screenshot "$(printf '%s/garage_%02d.png' "$out" "$i")" \
    >/dev/null 2>&1
  # A straight on the circuit before the Elbow.
  roam "$i" "179.52, 0.4, -62.96" 180 "$(printf '%s/chase_%02d.png' "$out" "$i")"
done
# Beside the traffic trucks' road where each starts.
roam 5 "-118, 0.8, 148" -20 "$out/boxtruck.png"
roam 5 "112, 0.8, -130" 10 "$out/tanker.png" '
  {"set": {"field": "Tanker:SceneObject.active", "value": true}},
  {"set": {"field": "Tanker:Transform.position", "value": [114, 0.6, -116]}},
  {"set": {"field": "Tanker:Transform.rotation", "value": [0, -88, 0]}},'

# The opponents on the lap race's grid, the weakest field and the strongest.
for wins in 0 40; do
  "$bin" --assets "$here/assets" --save-dir "$work/race_$wins" --frames 330 \
    --screenshot "$out/opponents_$wins.png" race --mode lap --car 0 --wins "$wins" >/dev/null 2>&1
done
