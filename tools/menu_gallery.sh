#!/usr/bin/env bash
# Screenshots of the menus' behaviour, one per steps file of tests/gallery/menus (each names its
# save keys under "files" and, for another scene than the menu, its "scene"):
#   tools/menu_gallery.sh build/dustrun OUTDIR
# writes OUTDIR/NAME.png. Needs a display (run it under scripts/with-display.sh). What only keys
# in the window show (the focus ring on "No" and on a new view's first control, the store
# notice): DUSTRUN_LOOK_DIR=OUTDIR build/dustrun_window_tests --gtest_filter='MenuWindow.*'.
set -euo pipefail
bin=$1 out=$2
here=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# One at a time: a window that loses the focus to another pauses its game.
for steps in "$here"/tests/gallery/menus/*.json; do
  name=$(basename "$steps" .json)
  save="$work/$name"
  mkdir -p "$save"
  scene=$(python3 -c 'import json, os, sys
d = json.load(open(sys.argv[1]))
for key, text in d["files"].items():
    open(os.path.join(sys.argv[2], key), "w").write(text)
print(d.get("scene", 0))' "$steps" "$save")
  "$bin" --assets "$here/assets" --save-dir "$save" --scene "$scene" --steps "$steps" \
    --frames 150 --screenshot "$out/$name.png" >/dev/null 2>&1
done
