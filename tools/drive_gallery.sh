#!/usr/bin/env bash
# A keyboard player's drive of each course in the window, a chase-camera screenshot every few
# game-seconds, from a fresh profile with its first car:
#   tools/drive_gallery.sh build/dustrun OUTDIR [MODE...]
# writes OUTDIR/MODE/MODE_TTTT.T.png and OUTDIR/MODE/events.txt (where each shot was taken, and
# where the car left the road, hit something or was put back). Fixed frames, so each drive is
# the one `dustrun race --mode MODE --keys --headless` reports. Needs a display (run it under
# scripts/with-display.sh); one drive at a time, as a window that loses the focus pauses.
set -euo pipefail
bin=$1 out=$2
shift 2
modes=("$@")
[ ${#modes[@]} -gt 0 ] || modes=(race lap rally freeroam)
here=$(cd "$(dirname "$0")/.." && pwd)
for mode in "${modes[@]}"; do
  # Frames of 1/60 s: each course's drive and a little over; free roam once round its loop.
  case $mode in
    race) frames=4700 every=2 extra=() ;;
    lap) frames=13000 every=3 extra=() ;;
    rally) frames=7600 every=2 extra=() ;;
    freeroam) frames=9000 every=3 extra=(--roam-seconds 150) ;;
    *) echo "drive_gallery: unknown mode $mode" >&2; exit 2 ;;
  esac
  mkdir -p "$out/$mode"
  "$bin" --assets "$here/assets" race --mode "$mode" --keys --frames "$frames" \
    --shots "$out/$mode" --shot-every "$every" "${extra[@]}" > "$out/$mode/events.txt" 2>&1
done
