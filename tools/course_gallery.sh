#!/usr/bin/env bash
# Screenshots of the courses' signs, kerbs and edge posts from the chase camera, one per steps
# file of tests/gallery/courses (each names its save keys under "files"):
#   tools/course_gallery.sh build/dustrun OUTDIR
# writes OUTDIR/NAME.png. Needs a display (run it under scripts/with-display.sh). The HUD's map,
# place and clock at two window sizes: DUSTRUN_LOOK_DIR=OUTDIR and MiniMapWindow.Gallery.
set -euo pipefail
bin=$1 out=$2
here=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# One at a time: a window that loses the focus to another pauses its game.
for steps in "$here"/tests/gallery/courses/*.json; do
  name=$(basename "$steps" .json)
  save="$work/$name"
  mkdir -p "$save"
  python3 -c 'import json, os, sys
for key, text in json.load(open(sys.argv[1]))["files"].items():
    open(os.path.join(sys.argv[2], key), "w").write(text)' "$steps" "$save"
  "$bin" --assets "$here/assets" --save-dir "$save" --scene 2 --steps "$steps" --frames 20 \
    --screenshot "$out/$name.png" >/dev/null 2>&1
done

