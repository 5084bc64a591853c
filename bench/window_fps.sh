#!/usr/bin/env bash
# Frame rates of the game in its window, every scene at every quality level, on a software
# rasteriser with few threads (llvmpipe, LP_NUM_THREADS, 2 by default), at 1280 x 720: the
# median fps, the 99th percentile and worst frame, and when the first menu frame appeared.
# Run under a display (make bench does it through scripts/with-display.sh):
#   scripts/with-display.sh bash bench/window_fps.sh build/dustrun
# WINDOW_BENCH_THREADS picks the rasteriser's threads, WINDOW_BENCH_SCALE shortens the runs.
set -euo pipefail

bin=${1:-build/dustrun}
here=$(cd "$(dirname "$0")" && pwd)
threads=${WINDOW_BENCH_THREADS:-2}
scale=${WINDOW_BENCH_SCALE:-1}
frames() { awk -v n="$1" -v s="$scale" 'BEGIN { f = int(n * s); print (f < 30 ? 30 : f) }'; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LP_NUM_THREADS=$threads GALLIUM_DRIVER=llvmpipe

# A returning player's profile: steering chosen, the daily reward collected.
profile() {
  local dir="$work/profile-$RANDOM$RANDOM"
  "$bin" --save-dir "$dir" --steps "$here/window/menu_steps.json" --frames 1 >/dev/null 2>&1
  echo "$dir"
}

# One run; prints "median_ms p99_ms max_ms" from its --stats line or frames event.
measure() {
  local out extra=()
  [ "$2" = race ] && extra=(--json)
  if ! out=$("$@" --stats "${extra[@]}" 2>&1); then
    echo "window_fps: failed: $*" >&2
    echo "$out" | tail -3 >&2
    echo "- - -"
    return
  fi
  echo "$out" | awk '
    /^stats: / { for (i = 1; i <= NF; ++i) {
                   if ($i == "median") m = $(i + 1); if ($i == "percentile") p = $(i + 1);
                   if ($i == "max") x = $(i + 1) } }
    /"event": *"frames"/ { match($0, /"median_ms": *[0-9.]+/); m = substr($0, RSTART, RLENGTH);
                          sub(/.*: */, "", m);
                          match($0, /"p99_ms": *[0-9.]+/); p = substr($0, RSTART, RLENGTH);
                          sub(/.*: */, "", p);
                          match($0, /"max_ms": *[0-9.]+/); x = substr($0, RSTART, RLENGTH);
                          sub(/.*: */, "", x) }
    END { print (m ? m : "-"), (p ? p : "-"), (x ? x : "-") }'
}

echo "window frame rates at 1280x720, software rasteriser with $threads threads ($(uptime | sed 's/.*load/load/'))"
printf '%-9s %-7s %8s %8s %8s %8s  %s\n' scene level fps median p99 max goal
for level in 0 1 2; do
  name=$(echo "Low Medium High" | cut -d' ' -f$((level + 1)))
  for scene in menu openmap drift city; do
    case $scene in
      menu) dir=$(profile)
        r=$(measure "$bin" --save-dir "$dir" --frames "$(frames 300)" --quality $level) ;;
      openmap) # the lap race: intro flight, start count and driving with five opponents
        r=$(measure "$bin" race --mode lap --autopilot --frames "$(frames 720)" --quality $level) ;;
      drift) r=$(measure "$bin" race --mode drift --autopilot --frames "$(frames 300)" --quality $level) ;;
      city) r=$(measure "$bin" --save-dir "$work/city-$level" --scene 3 --frames "$(frames 300)" --quality $level) ;;
    esac
    read -r median p99 max <<<"$r"
    goal=60
    [ "$level" -gt 0 ] && goal=$([ $scene = openmap ] && echo 30 || echo "")
    fps=$(awk -v m="$median" 'BEGIN { if (m + 0 > 0) printf "%.1f", 1000 / m; else print "-" }')
    verdict=""
    if [ -n "$goal" ] && [ "$fps" != "-" ]; then
      verdict=$(awk -v f="$fps" -v g="$goal" 'BEGIN { print (f + 0 >= g ? "meets " g : "below " g) }')
    fi
    printf '%-9s %-7s %8s %8s %8s %8s  %s\n' $scene "$level $name" "$fps" "$median" "$p99" "$max" "$verdict"
  done
done

# The first menu frame of a returning player, best and worst of five starts.
dir=$(profile)
firsts=()
for i in 1 2 3 4 5; do
  firsts+=("$("$bin" --save-dir "$dir" --frames 1 --stats 2>/dev/null |
    sed -n 's/.*first frame \([0-9.]*\) s after start.*/\1/p')")
done
sorted=$(printf '%s\n' "${firsts[@]}" | sort -n)
echo "first menu frame: $(echo "$sorted" | head -1)-$(echo "$sorted" | tail -1) s after start" \
  "(goal 0.3 s; five starts)"
