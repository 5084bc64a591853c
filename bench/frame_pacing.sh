#!/usr/bin/env bash
# Frame-time steadiness of a minute of racing in the window: the lap race with the autopilot at
# the wheel for PACING_SECONDS (75 by default: the intro, the count and a minute of driving) of
# game time, once per presentation setting (vsync on at the game's 60 fps target; vsync off with
# a cap of 60 and of 120; vsync off unlimited). Prints the median, 99th percentile and worst frame
# and the spikes: frames longer than twice the median, then each spike with where its time went
# (the game's own log of every frame: physics steps, scripts, load, audio, each render pass,
# interface, swap, the cap's wait) and whether it fell while a scene loaded or in play. Under
# Xvfb there is no display refresh to wait for, so "vsync on" is the cap alone there. Run under
# a display:
#   scripts/with-display.sh bash bench/frame_pacing.sh build/dustrun
# PACING_QUALITY picks the quality level (0 by default, so a software rasteriser keeps up).
set -euo pipefail

bin=${1:-build/dustrun}
seconds=${PACING_SECONDS:-75}
quality=${PACING_QUALITY:-0}
work=$(mktemp -d)
slow=""
total=0
trap 'rm -rf "$work"' EXIT

value() { echo "$1" | sed -n "s/.*\"$2\": *\([0-9.]*\).*/\1/p"; }

echo "frame pacing: lap race, autopilot, ${seconds} s of game time, 1280x720, quality $quality" \
  "($(nproc) cores, $(uptime | sed 's/.*load/load/'))"
printf '%-22s %7s %8s %8s %8s %8s %7s  %-6s %s\n' setting frames median p99 max "2x med" spikes share \
  "load after"
for setting in "vsync 60:true:" "no vsync, cap 60:false:60" "no vsync, cap 120:false:120" \
  "no vsync, unlimited:false:0"; do
  IFS=: read -r name vsync cap <<<"$setting"
  dir="$work/profile-$RANDOM"
  mkdir -p "$dir"
  echo "$vsync" >"$dir/windowvsync"
  [ -n "$cap" ] && echo "$cap" >"$dir/windowframecap"
  all=$("$bin" race --mode lap --autopilot --save-dir "$dir" --max-seconds "$seconds" \
    --quality "$quality" --stats --json 2>&1 || true)
  out=$(echo "$all" | grep '"event": *"frames"' || true)
  if [ -z "$out" ]; then
    echo "$name: no frames event" >&2
    continue
  fi
  n=$(value "$out" count) med=$(value "$out" median_ms) p99=$(value "$out" p99_ms)
  total=$((total + $(value "$out" spikes)))
  max=$(value "$out" max_ms) spikes=$(value "$out" spikes)
  printf '%-22s %7s %8s %8s %8s %8s %7s  %-6s %s\n' "$name" "$n" "$med" "$p99" "$max" \
    "$(awk -v m="$med" 'BEGIN { printf "%.2f", 2 * m }')" "$spikes" \
    "$(awk -v s="$spikes" -v n="$n" 'BEGIN { printf "%.2f%%", (n > 0 ? 100 * s / n : 0) }')" \
    "$(cut -d' ' -f1 /proc/loadavg)"
  slow+=$(echo "$all" | grep '"event": *"slow_frame"' | sed "s/^/$name|/" || true)$'\n'
done
echo
echo "spikes, frame by frame (parts of 0.5 ms or more, longest first):"
echo -n "$slow" | python3 -c '
import json, sys
for line in sys.stdin:
    if "|" not in line:
        continue
    name, event = line.split("|", 1)
    f = json.loads(event)
    parts = sorted(f["parts_ms"].items(), key=lambda kv: -kv[1])
    shown = ", ".join("%s %.1f" % (k, v) for k, v in parts if v >= 0.5)
    print("  %-20s frame %5d at %7.2f s (%s) %7.1f ms: %s; %d steps, %d first uses"
          % (name, f["frame"], f["at_s"], f["phase"], f["ms"], shown, f["steps"], f["first_uses"]))
'
if [ "$total" -eq 0 ]; then
  echo "goal (no frame over twice the median): met"
else
  echo "goal (no frame over twice the median): missed, $total spikes in all"
fi
